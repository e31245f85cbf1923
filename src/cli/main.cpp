/*
 * Entry point of tessaryn-cli: it answers --version at once, chooses the offscreen platform unless
 * one is set, prepares the runtime folder, starts a QGuiApplication without widgets, sets the
 * language and font substitutions, and hands the remaining words to runCli.
 */
#include "cli/CommandRegistry.h"
#include "objects/FontSubstitutions.h"
#include "platform/RuntimeFolder.h"
#include "platform/Settings.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstring>

using namespace tessaryn;

int main(int argc, char** argv)
{
    // Checked before any Qt setup, so it needs no display or runtime folder.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tessaryn-cli %s\n", TESSARYN_VERSION);
        return 0;
    }
    // Drawing needs fonts and images but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    EnsureRuntimeFolder();
    QGuiApplication app(argc, argv);
    SetCachedLanguage(StartupLanguage());
    installFontSubstitutions();
    return runCli(QCoreApplication::arguments().mid(1));
}
