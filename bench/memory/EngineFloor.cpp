// The least a program with the designer's web engine set-up holds: one
// window, one web view showing a small form, the engine started with the
// same flags (PrepareWebEngine) and nothing of the designer. Measured by
// designer_memory.py beside the designer.
#include "app/PageProcessFlags.h"

#include <QApplication>
#include <QMainWindow>
#include <QWebEngineView>

int main(int argc, char** argv)
{
    tessaryn::PrepareWebEngine();
    QApplication app(argc, argv);
    QMainWindow window;
    auto* view = new QWebEngineView(&window);
    view->setHtml(QStringLiteral("<!DOCTYPE html><html><head><title>engine floor</title></head>"
                                 "<body><form><label>Copies <input type=number value=1></label>"
                                 "<button type=button>OK</button></form></body></html>"));
    window.setCentralWidget(view);
    window.resize(1200, 800);
    window.show();
    return app.exec();
}
