#pragma once

#include <functional>

class QObject;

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

    // Runs `work` from the event loop once the outermost call has returned
    // to its page, unless `context` has gone by then. Members
    // that open a dialog use it: a dialog is a page too, and shown from
    // inside a page's call it would wait on the engine that waits for the
    // call to return.
    static void afterReturn(QObject* context, std::function<void()> work);
};

} // namespace tessaryn
