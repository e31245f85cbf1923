#include "app/CTessarynApp.h"
#include "app/CommandLine.h"
#include "app/DebugOutput.h"
#include "app/PageProcessFlags.h"
#include "platform/RuntimeFolder.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // Answered without a display: scripts and package checks ask these.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const tessaryn::CommandLine line = tessaryn::CommandLine::parse(arguments);
    if (line.action == tessaryn::CommandLine::Action::Version) {
        std::printf("tessaryn %s\n", TESSARYN_VERSION);
        return 0;
    }
    if (line.action == tessaryn::CommandLine::Action::Help) {
        std::fputs(tessaryn::CommandLine::usage(QStringLiteral("tessaryn")).toLocal8Bit().constData(), stdout);
        return 0;
    }
    // A script's designer has no window: it needs no display.
    if (line.action == tessaryn::CommandLine::Action::Embedding && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Before Qt looks for it: locks and the hand-over socket live there.
    tessaryn::EnsureRuntimeFolder();
    tessaryn::PrepareWebEngine();
    QApplication application(argc, argv);
    tessaryn::DebugOutput::configure();
    QApplication::setApplicationName(QStringLiteral("Tessaryn"));
    QApplication::setOrganizationName(QStringLiteral("Tessaryn"));
    tessaryn::CTessarynApp app;
    const int early = app.start(QCoreApplication::arguments().mid(1));
    if (early >= 0)
        return early;
    return QApplication::exec();
}
