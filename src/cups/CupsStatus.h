#pragma once

#include <QString>
#include <mutex>

namespace tessaryn {

// The status lines a CUPS backend or filter writes on stderr; the scheduler
// turns them into the printer's and the job's state. Messages are shown as
// they are; callers translate them first. A repeated message is written once.
class CupsStatus {
public:
    // "ERROR:", "INFO:" lines: the job's and the printer's state message.
    void error(const QString& text);
    void info(const QString& text);
    void debug(const QString& text);
    // "STATE: +keyword" / "STATE: -keyword": printer-state-reasons.
    void addReason(const char* keyword);
    void removeReason(const char* keyword);
    // "ATTR: name=value" for printer attributes such as marker levels.
    void attribute(const QString& name, const QString& value);
    // "PAGE: n copies": one label printed, for the page log and job-impressions.
    void page(int number, int copies);

    QString lastMessage() const;

private:
    void line(const QByteArray& prefix, const QString& text, bool dedupe);

    mutable std::mutex m_mutex;
    QString m_lastMessage;
};

} // namespace tessaryn
