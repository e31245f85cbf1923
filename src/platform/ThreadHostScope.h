#pragma once

#include "platform/UiHost.h"

namespace tessaryn {

// Gives this thread its own host for as long as the scope lasts, and puts
// back the one it had. A job that runs on threads of its own (the printer
// application's, a CUPS backend's send worker) reports to its host this
// way, so jobs of other printers in the same process keep theirs.
class ThreadHostScope {
public:
    explicit ThreadHostScope(UiHost* host)
        : m_previous(UiHost::installedForThisThread())
    {
        UiHost::installForThisThread(host);
    }
    ~ThreadHostScope() { UiHost::installForThisThread(m_previous); }
    ThreadHostScope(const ThreadHostScope&) = delete;
    ThreadHostScope& operator=(const ThreadHostScope&) = delete;

private:
    UiHost* m_previous;
};

} // namespace tessaryn
