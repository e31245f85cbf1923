#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <future>
#include <thread>
#include <type_traits>

namespace tessaryn {

// Waits on the window's thread for work done on another thread, serving the
// window's events meanwhile: the worker may ask the window to show a message
// and waits for it, and the window goes on painting.
inline void waitWithEvents(const std::function<bool()>& done)
{
    if (done())
        return;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start();
    loop.exec();
}

// Runs `work` on a thread of its own and answers its result once done,
// serving the window's events while it runs.
template <class Work>
auto runWithEvents(Work work) -> std::invoke_result_t<Work>
{
    std::packaged_task<std::invoke_result_t<Work>()> task(std::move(work));
    auto result = task.get_future();
    std::thread worker(std::move(task));
    waitWithEvents([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    worker.join();
    return result.get();
}

} // namespace tessaryn
