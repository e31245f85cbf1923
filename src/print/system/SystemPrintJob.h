#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace tessaryn {

// One job on a system printer queue, followed through the scheduler to
// its end: only a job the scheduler completes has printed.
class SystemPrintJob {
public:
    enum class End {
        Completed,
        Refused,   // the scheduler did not take the job
        Cancelled, // cancelled (by someone, or by the scheduler for options the printer cannot do)
        Aborted,   // the driver or the printer failed
        Stopped,   // held, or the queue stopped with the job waiting in it
    };

    using Options = QList<QPair<QString, QString>>;

    // Sends `pdf` as one job named `title` with `options`; the job's number,
    // or 0 when the scheduler refused it (then `reason()` says why).
    int submit(const QString& queue, const QString& title, const QByteArray& pdf, const Options& options);

    // Waits for the submitted job to end. `stop` is asked between looks at
    // the job; when it answers true the job is cancelled.
    End follow(const std::function<bool()>& stop = {});

    int jobId() const { return m_jobId; }
    // The scheduler's own words about why the job ended as it did.
    const QString& reason() const { return m_reason; }

    // How often the job is looked at while it runs.
    static constexpr int kPollMs = 200;

private:
    QString m_queue;
    int m_jobId = 0;
    QString m_reason;
};

} // namespace tessaryn
