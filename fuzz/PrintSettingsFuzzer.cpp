// The print settings text a page or a script hands a job.
#include "document/PrintJobSettings.h"
#include "print/JobSequence.h"

#include <QString>
#include <cstddef>
#include <cstdint>

using namespace tessaryn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto settings = PrintJobSettings::parse(text, &error);
    if (!settings)
        return 0;
    // A settings text that parses must give a copy count from 1 to kMaxCopies; any other count
    // stops the run as a crash.
    if (settings->copyCount < 1 || settings->copyCount > PrintJobSettings::kMaxCopies)
        __builtin_trap();
    // The last pass built for the accepted count is read, so passesFor must yield at least one
    // pass for every count that parses.
    const JobSequence passes = JobSequence::passesFor(0, 1, settings->copyCount);
    (void)passes.at(passes.count() - 1);
    return 0;
}
