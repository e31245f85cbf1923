/*
 * Every protocol pause goes through wait. When a recorder is installed, wait hands the duration to
 * it instead of sleeping. setRecorder installs a recorder, or clears it with an empty function.
 * Both take the same mutex.
 */
#include "print/PrinterPause.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace tessaryn {

namespace {

std::mutex& recorderMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void(int)>& recorder()
{
    static std::function<void(int)> function;
    return function;
}

} // namespace

void PrinterPause::wait(int ms)
{
    // Zero and negative durations return here, so a recorder never sees them.
    if (ms <= 0)
        return;
    {
        std::lock_guard lock(recorderMutex());
        if (recorder()) {
            recorder()(ms);
            return;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void PrinterPause::setRecorder(std::function<void(int)> function)
{
    std::lock_guard lock(recorderMutex());
    recorder() = std::move(function);
}

} // namespace tessaryn
