#pragma once

#include <QByteArray>

namespace tessaryn {

// How the web engine runs the page panes. Every pane and dialog page comes
// from the program's own folder, so they share one page process instead of
// one each: eight panes cost one renderer, and no second zygote waits for
// helpers the program never starts. Pages drawn in software also keep the
// engine off the graphics card. A flag the user set in
// QTWEBENGINE_CHROMIUM_FLAGS is kept.
QByteArray PageProcessFlags(const QByteArray& userFlags, bool drawnInSoftware);

// Every start-up choice for the web engine in one place, for the program
// and for anything that must run its pages as it does (page tests,
// benchmarks), made before the application is:
// - the panes are small forms, drawn in software unless the user chose a
//   graphics backend for Qt Quick (QT_QUICK_BACKEND or QSG_RHI_BACKEND);
//   then no graphics driver, with its shader compiler, is loaded into the
//   program on X11: about 40 MiB less memory and a quicker start (the
//   window itself draws with QPainter); otherwise they share the window's
//   OpenGL context;
// - no sandbox as root (the engine refuses to start otherwise);
// - QTWEBENGINE_CHROMIUM_FLAGS set to PageProcessFlags.
void PrepareWebEngine();

} // namespace tessaryn
