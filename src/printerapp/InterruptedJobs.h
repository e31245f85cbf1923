#pragma once

#include <pappl/pappl.h>

#include <QByteArray>
#include <QList>
#include <QString>

namespace tessaryn {

// Jobs the server was printing when it stopped (killed, the machine turned
// off). The framework would load them as still printing, and nothing would
// ever finish them; they may have printed part of their labels, so they are
// not started again either: they end as aborted, saying why.
class InterruptedJobs {
public:
    struct Job {
        int printerId = 0;
        int jobId = 0;
    };

    // The saved state `text` with every job that was printing marked as
    // aborted; `jobs` gets which ones.
    static QByteArray abort(const QByteArray& text, QList<Job>* jobs);
    // Does that to the state file at `path` before the framework loads it.
    static QList<Job> abortInFile(const QString& path);
    // Once loaded: each of them says why it ended.
    static void explain(pappl_system_t* system, const QList<Job>& jobs);
};

} // namespace tessaryn
