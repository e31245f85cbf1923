#include "automation/BridgeCall.h"

namespace tessaryn {

namespace {

// Pages call in on the user-interface thread only.
int g_depth = 0;
std::function<void()> g_send;

} // namespace

BridgeCall::BridgeCall()
{
    ++g_depth;
}

BridgeCall::~BridgeCall()
{
    if (--g_depth > 0 || !g_send)
        return;
    const std::function<void()> send = std::move(g_send);
    g_send = nullptr;
    send();
}

void BridgeCall::markStale(std::function<void()> send)
{
    if (!send)
        return;
    if (g_depth > 0) {
        g_send = std::move(send);
        return;
    }
    send();
}

} // namespace tessaryn
