#pragma once

#include <QString>
#include <functional>

namespace tessaryn {

class CTessarynDoc;
class PrintJobState;

// Prints several label files one after another (the batch print of the
// label-group pages). The list is a JSON array of {"name": label file,
// "copy": copies}; the print settings page chooses mirror and auto cut once
// for all. Each file is opened in the document and printed when the job of
// the file before it has ended; a cancelled or failed job ends the batch.
class BatchPrint {
public:
    // Starts one job; true when it was started.
    using StartJob = std::function<bool(const QString& settingsText, bool needPrintZZ)>;
    // Lets the program run for the given milliseconds while a job prints.
    using Wait = std::function<void(int ms)>;

    // Returns how many jobs were started.
    static int run(CTessarynDoc& document, PrintJobState& state, const QString& config, const StartJob& start,
                   const Wait& wait = {});

    // The settings text of one job of the batch.
    static QString jobSettings(int copies, bool autoCut, bool hflip);
};

} // namespace tessaryn
