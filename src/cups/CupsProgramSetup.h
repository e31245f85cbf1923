#pragma once

#include <QString>

namespace tessaryn {

// What the backend and the filters set up before a job: CUPS runs them from
// its own folders, as root or lp, for whoever sent the job.
class CupsProgramSetup {
public:
    // The job's language: cupsd puts the job's natural language in LANG (as
    // zh_CN.UTF-8, en.UTF-8...). "Chinese" for zh_*, "English" for any other.
    static QString jobLanguage();

    // Finds the shipped files (pages, the English rows, symbols) beside the
    // program's CUPS folder, speaks the job's language and keeps the
    // translations to the shipped rows: nothing is written where a queue's
    // program runs.
    static void prepare(const QString& programFolder);
};

} // namespace tessaryn
