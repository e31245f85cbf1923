#pragma once

#include "platform/UiHost.h"

namespace tessaryn::bench {

// Benchmarks time the work, not the talk: every message is dropped and
// every question answered Yes.
class SilentUiHost final : public UiHost {
public:
    void messageBox(const QString&, const QString&, Icon) override {}
    Answer question(const QString&, const QString&, Buttons) override { return Answer::Yes; }
};

} // namespace tessaryn::bench
