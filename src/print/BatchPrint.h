#pragma once

#include "print/journal/PrintJournal.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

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

    // What a batch prints and how.
    struct Plan {
        QList<JournalBatchFile> files;
        bool autoCut = false;
        bool hflip = false;
        // The journal's job of the batch (0: not journaled).
        qint64 journalBatch = 0;
    };
    // Records a batch about to print; its journal job, 0 for none.
    using Journal = std::function<qint64(const Plan& plan)>;

    // Asks for the settings and prints the list from its first file.
    // Returns how many jobs were started.
    static int run(CTessarynDoc& document, PrintJobState& state, const QString& config, const StartJob& start,
                   const Wait& wait = {}, const Journal& journal = {});
    // The same for a list already read; an empty list is refused with the
    // same message as a list that is no list.
    static int run(CTessarynDoc& document, PrintJobState& state, const QList<JournalBatchFile>& files,
                   const StartJob& start, const Wait& wait = {}, const Journal& journal = {});

    // Prints the plan's files from `first` on (the earlier ones printed).
    static int print(CTessarynDoc& document, PrintJobState& state, const Plan& plan, int first,
                     const StartJob& start, const Wait& wait = {});

    // The settings text of one job of the batch.
    static QString jobSettings(int copies, bool autoCut, bool hflip);
    // The batch's own settings as the journal keeps them, and back (false
    // for a text that is no settings object).
    static QString planSettings(const Plan& plan);
    static bool readPlanSettings(const QString& text, Plan* plan);
};

} // namespace tessaryn
