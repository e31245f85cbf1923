#include "cli/CommandRegistry.h"
#include "objects/FontSubstitutions.h"
#include "platform/RuntimeFolder.h"
#include "platform/Settings.h"

#include <QGuiApplication>

using namespace tessaryn;

int main(int argc, char** argv)
{
    // Drawing needs fonts and images but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    EnsureRuntimeFolder();
    QGuiApplication app(argc, argv);
    SetCachedLanguage(StartupLanguage());
    installFontSubstitutions();
    return runCli(QCoreApplication::arguments().mid(1));
}
