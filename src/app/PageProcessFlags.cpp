#include "app/PageProcessFlags.h"

#include <QCoreApplication>
#include <QList>
#include <QtGlobal>
#include <algorithm>
#include <unistd.h>

namespace tessaryn {

QByteArray PageProcessFlags(const QByteArray& userFlags, bool drawnInSoftware)
{
    const QList<QByteArray> given = userFlags.simplified().split(' ');
    QByteArray flags = userFlags.trimmed();
    const auto add = [&flags](const QByteArray& flag) { flags = flags.isEmpty() ? flag : flags + ' ' + flag; };
    if (!given.contains("--process-per-site") && !given.contains("--process-per-tab")
        && !given.contains("--single-process"))
        add("--process-per-site");
    // Pages are the only processes the engine starts for us (the network
    // and the graphics work run inside the program): the second zygote,
    // kept ready for unsandboxed helpers, would only take memory.
    if (!given.contains("--no-unsandboxed-zygote"))
        add("--no-unsandboxed-zygote");
    // A user who said anything about the graphics card is left to it.
    const bool gpuChosen = std::any_of(given.begin(), given.end(),
                                       [](const QByteArray& flag) { return flag.contains("gpu"); });
    if (drawnInSoftware && !gpuChosen)
        add("--disable-gpu");
    return flags;
}

namespace {

// Sets the environment Qt reads to draw the pages in software; false when
// the user chose a backend.
bool drawPagesInSoftware()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return false;
    // The engine's views draw through Qt Quick; the engine itself makes a
    // shared OpenGL context at start unless the platform has none to give.
    qputenv("QT_QUICK_BACKEND", "software");
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    return true;
}

} // namespace

void PrepareWebEngine()
{
    const bool software = drawPagesInSoftware();
    if (!software)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // the panes share the window's context
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", PageProcessFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), software));
}

} // namespace tessaryn
