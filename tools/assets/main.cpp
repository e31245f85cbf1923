// tessaryn-asset-gen: draws the decoration boxes, symbols and background
// patterns that ship with Tessaryn into box/, symbol/ and background/ below a
// root folder (the repository root when regenerating the shipped files).

#include "BackgroundSet.h"
#include "BoxSet.h"
#include "SymbolSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

using namespace tessaryn;

int main(int argc, char** argv)
{
    // Painting on images needs the GUI module's font and raster setup, but no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    QTextStream out(stdout);

    const QStringList args = app.arguments().mid(1);
    if (args.size() > 1 || (args.size() == 1 && (args[0] == "-h" || args[0] == "--help"))) {
        err << "usage: tessaryn-asset-gen [ROOT]\n"
               "  writes box/, symbol/ and background/ below ROOT (default: the current folder)\n";
        return 2;
    }
    const QDir root(args.isEmpty() ? QDir::currentPath() : args[0]);
    if (!root.exists()) {
        err << "no such folder: " << root.path() << "\n";
        return 1;
    }

    QString error;
    QStringList boxes;
    QStringList symbols;
    QStringList backgrounds;
    if (!BoxSet::writeAll(root.filePath("box"), boxes, error)
        || !SymbolSet::writeAll(root.filePath("symbol"), symbols, error)
        || !BackgroundSet::writeAll(root.filePath("background"), backgrounds, error)) {
        err << "tessaryn-asset-gen: " << error << "\n";
        return 1;
    }
    out << "box: " << BoxSet::styles().size() << " styles, " << boxes.size() << " pieces\n"
        << "symbol: " << symbols.size() << " symbols\n"
        << "background: " << backgrounds.size() << " patterns\n";
    return 0;
}
