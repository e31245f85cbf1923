#include "app/CTessarynApp.h"
#include "platform/RuntimeFolder.h"

#include <QApplication>
#include <unistd.h>

int main(int argc, char** argv)
{
    // Before Qt looks for it: locks and the hand-over socket live there.
    tessaryn::EnsureRuntimeFolder();
    // The page panes share the window's graphics context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The web engine refuses to start as root with its sandbox.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaryn"));
    QApplication::setOrganizationName(QStringLiteral("Tessaryn"));
    tessaryn::CTessarynApp app;
    const int early = app.start(QCoreApplication::arguments().mid(1));
    if (early >= 0)
        return early;
    return QApplication::exec();
}
