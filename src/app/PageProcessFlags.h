#pragma once

#include <QByteArray>

namespace tessaryn {

// How the web engine runs the page panes. Every pane and dialog page comes
// from the program's own folder, so they share one page process instead of
// one each: eight panes cost one renderer. A flag the user set in
// QTWEBENGINE_CHROMIUM_FLAGS is kept.
QByteArray PageProcessFlags(const QByteArray& userFlags);

// Sets QTWEBENGINE_CHROMIUM_FLAGS to the above; before the application is made.
void SharePageProcesses();

} // namespace tessaryn
