#pragma once

#include "cups/CupsStatus.h"

#include <pappl/pappl.h>

#include <QString>
#include <mutex>

namespace tessaryn {

// The job code's status lines, turned into the IPP state of the job and the
// printer instead of lines for a print scheduler: messages become the job's
// state message, state keywords the printer's state reasons, the marker
// lines its supply, and every label printed an impression.
class JobStatus final : public CupsStatus {
public:
    JobStatus(pappl_printer_t* printer, pappl_job_t* job);

    // Count "PAGE:" lines as impressions: set for the printing step, whose
    // lines are labels that left the printer.
    void setCountsPages(bool counts) { m_countsPages = counts; }
    // The last "ERROR:" text: why the job stopped.
    QString lastError() const;

    // The printer's reason for a status keyword; none for keywords that
    // mean nothing to an IPP client.
    static pappl_preason_t reasonFor(const QString& keyword);

protected:
    void emitLine(const QByteArray& prefix, const QString& text) override;

private:
    void supplyLine(const QString& text);

    pappl_printer_t* m_printer;
    pappl_job_t* m_job;
    bool m_countsPages = false;
    mutable std::mutex m_mutex;
    QString m_lastError;
    QString m_supplyName;
};

} // namespace tessaryn
