#pragma once

#include <QObject>

namespace tessaryn {

// What a print job tells as it goes: it started, one more label copy came
// out, it ended. The job code every path shares sends them on its own
// threads (the sender's, or the window's for the start); a receiver on the
// window's thread gets them queued, in the order they were sent, so it
// hears every job to its end without looking at the job's state.
class PrintJobEvents : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // A serial job started with `labels` label copies to print (a resumed
    // job only its part).
    void started(int labels);
    // `printed` of the job's `labels` label copies have come out.
    void printed(int printed, int labels);
    // The job ended; `completed` when every label was printed. A job for a
    // system printer tells only this, once it has printed.
    void ended(bool completed);
};

} // namespace tessaryn
