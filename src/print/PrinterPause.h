#pragma once

#include <functional>

namespace tessaryn {

// The pauses the printer conversation makes because the printer needs them
// (before a block, a cassette question, the final cut...). They all pass
// through here, so the job's estimate and the job can be held to the same
// account: a test hands them to a recorder instead of waiting them out.
class PrinterPause {
public:
    static void wait(int ms);
    // While a recorder is set, pauses are handed to it and not waited.
    static void setRecorder(std::function<void(int ms)> recorder);
};

} // namespace tessaryn
