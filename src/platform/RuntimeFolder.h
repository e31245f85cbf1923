#pragma once

#include <QString>

namespace tessaryn {

// Gives the process a private runtime folder before Qt looks for one: when
// XDG_RUNTIME_DIR is not set (a root shell, a container, a cron job) it
// points to <temp>/tessaryn-runtime-<uid>, created with mode 0700, so locks
// and sockets have a home and Qt has nothing to warn about. A folder of that
// name that is not ours, or not private, is not used: a fresh one is made
// instead. Returns the folder in use (empty when none could be made).
QString EnsureRuntimeFolder();

} // namespace tessaryn
