#pragma once

#include <QString>
#include <QStringList>
#include <mutex>

namespace tessaryn {

// The status lines a CUPS backend or filter writes on stderr; the scheduler
// turns them into the printer's and the job's state. Messages are shown as
// they are; callers translate them first. A repeated message is written once.
class CupsStatus {
public:
    virtual ~CupsStatus() = default;

    // "ERROR:", "INFO:" lines: the job's and the printer's state message.
    void error(const QString& text);
    void info(const QString& text);
    void debug(const QString& text);
    // "STATE: +keyword" / "STATE: -keyword": printer-state-reasons. Only
    // changes are written; clearReasons() takes back every reason this
    // process set, so none outlives its job.
    void addReason(const char* keyword);
    void removeReason(const char* keyword);
    void clearReasons();
    // "ATTR: name=value" for printer attributes such as marker levels.
    void attribute(const QString& name, const QString& value);
    // "PAGE: n copies": one label printed, for the page log and job-impressions.
    void page(int number, int copies);

    QString lastMessage() const;

protected:
    // Where each finished line goes: stderr, for the scheduler. A program
    // that runs the same job code without a scheduler (the printer
    // application) takes the lines itself. `prefix` is "ERROR: ", "INFO: ",
    // "STATE: +" ... and `text` is one line without its line break.
    virtual void emitLine(const QByteArray& prefix, const QString& text);

private:
    void line(const QByteArray& prefix, const QString& text, bool dedupe);

    mutable std::mutex m_mutex;
    QString m_lastMessage;
    QStringList m_reasons;
};

} // namespace tessaryn
