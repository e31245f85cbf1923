#pragma once

#include "cups/LabelPage.h"
#include "print/PrintTimings.h"
#include "print/SerialPortScanner.h"

#include "print/LabelRaster.h"
#include "print/PrinterProtocol.h"

#include <QString>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace tessaryn {

class CupsStatus;
class PrinterConnection;

// The job side of the tessaryn backend: reads the labels the queue's filter
// made, checks the printer and its cassette, then sends every label with the
// serial print code the designer uses and reports through CUPS status lines.
//
// Exit codes follow the backend contract: OK when printed or cancelled by the
// user; RETRY when no printer answers (CUPS tries the job again later);
// HOLD when the job needs a person (a page wider than the cassette, a job
// longer than the tape, a printer lost mid-job): the job keeps its data and
// the queue goes on with the next one; CANCEL for jobs that can never print
// (an unknown device URI, damaged print data).
class LabelBackend {
public:
    LabelBackend(CupsStatus& status, const std::atomic<bool>& terminate);

    // Where tessaryn://auto looks for the printer.
    void setScanner(const SerialPortScanner& scanner) { m_scanner = scanner; }
    // The print journal each job is written into under `title` (the queue's
    // job title), as printed by `program` (a print server names the
    // printer in it); an empty path journals nothing.
    void setJournal(const QString& path, const QString& title,
                    const QString& program = QStringLiteral("print queue"))
    {
        m_journalPath = path;
        m_jobTitle = title;
        m_journalProgram = program;
    }
    // The journal's number for the last job run; 0 when none was written.
    qint64 journalJob() const { return m_journalJob; }

    int run(const QString& deviceUri, std::FILE* input, int copies);
    // After a HOLD: true when the job stopped before anything was sent
    // because a person must act (a cassette too narrow for the labels,
    // too little tape left), so the same job may simply be run again once
    // the cassette is right.
    bool heldForCassette() const { return m_heldForCassette; }

private:
    int runJob(const QString& deviceUri, std::FILE* input, int copies);
    bool readPages(std::FILE* input, std::vector<LabelPage>& pages);
    // The marker attributes of the cassette last read, written when they change.
    void reportSupply(const CassetteInfo& cassette);
    // Opens the printer and waits until its cassette is ready; nothing with
    // `exitCode` set when the job ends here.
    std::optional<CassetteInfo> waitForCassette(PrinterConnection& connection, PrinterProtocol& protocol,
                                                int& exitCode);
    // The raster commands of every label; returns the lines the whole job
    // prints, copies and trailer included, or nothing when the encoder
    // refused a label.
    std::optional<qint64> encodeLabels(std::vector<LabelPage>& pages, int copies,
                        std::vector<std::unique_ptr<LabelRaster>>& rasters) const;

    CupsStatus& m_status;
    const std::atomic<bool>& m_terminate;
    PrintTimings m_timings;
    SerialPortScanner m_scanner;
    QString m_journalPath;
    QString m_jobTitle;
    QString m_journalProgram = QStringLiteral("print queue");
    qint64 m_journalJob = 0;
    // How often a waiting job asks the printer again (cassette missing,
    // paused for tape).
    int m_recheckMs = 3000;
    QString m_supplyShown;
    bool m_heldForCassette = false;
};

} // namespace tessaryn
