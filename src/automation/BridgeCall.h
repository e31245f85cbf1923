#pragma once

#include <functional>

namespace tessaryn {

// One call from a page into the program. The page channel sends changed
// property values in batches and holds back a batch until the page has
// taken the one before; a call that sent two batches would leave the page
// one batch behind on every call after it. So a call sends at most one
// batch, when it ends: members mark the pages stale through markStale(),
// and the outermost BridgeCall sends. Outside any call (a change made in
// the designer) markStale() sends at once.
class BridgeCall {
public:
    BridgeCall();
    ~BridgeCall();
    BridgeCall(const BridgeCall&) = delete;
    BridgeCall& operator=(const BridgeCall&) = delete;

    // `send` delivers the pending values to the pages.
    static void markStale(std::function<void()> send);
};

} // namespace tessaryn
