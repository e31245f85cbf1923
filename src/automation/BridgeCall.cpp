#include "automation/BridgeCall.h"

#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

namespace tessaryn {

namespace {

// Pages call in on the user-interface thread only.
int g_depth = 0;
std::function<void()> g_send;
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> g_after;

// Posted, so that each runs from the event loop once the page has its answer.
void post(QPointer<QObject> context, std::function<void()> work)
{
    if (context)
        QTimer::singleShot(0, context.data(), std::move(work));
}

} // namespace

BridgeCall::BridgeCall()
{
    ++g_depth;
}

BridgeCall::~BridgeCall()
{
    if (--g_depth > 0)
        return;
    for (auto& [context, work] : std::exchange(g_after, {}))
        post(context, std::move(work));
    if (!g_send)
        return;
    const std::function<void()> send = std::move(g_send);
    g_send = nullptr;
    send();
}

void BridgeCall::afterReturn(QObject* context, std::function<void()> work)
{
    if (!work)
        return;
    if (g_depth > 0)
        g_after.emplace_back(context, std::move(work));
    else
        post(context, std::move(work));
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
