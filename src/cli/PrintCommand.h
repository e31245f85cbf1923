#pragma once

#include "cli/CliCommand.h"
#include "print/PrintTimings.h"
#include "print/SerialPrintJob.h"

#include <optional>

namespace tessaryn {

class PrintLabelSource;

// tessaryn-cli print LABEL [--settings JSON] [--port DEV | --printer QUEUE]
// [--yes]: a real
// job. "print --resume [JOB]" prints what a stopped job did not, "print
// --reprint JOB [--records LIST]" chosen records of a journaled job again. The serial label printer prints here with progress on stderr and a
// final line on stdout; Ctrl+C or SIGTERM cancels it as the cancel button
// does. A label for a system printer goes to tessaryn-system-print, the
// program that carries the system printing (it needs the widget library,
// which the command line leaves out).
CliCommand printCommand();

struct PrintRequest {
    QString settings;
    QString port;
    // The system printer queue to print on, whatever the label's printer
    // type; empty for the one the type names.
    QString printer = {};
    bool yes = false;
    // The print journal the job is written into; empty for none.
    QString journalPath = {};
    // Part of an earlier job (print --resume, print --reprint).
    std::optional<SerialPrintJob::FollowUp> followUp = {};
};

// The serial job for any label source. Exit 0 only when every label was
// sent and no failure was shown.
int printSerial(PrintLabelSource& source, const PrintRequest& request,
                std::optional<PrintTimings> timings = std::nullopt);

// True when another job holds the serial device (the lock the printer link
// takes while it is open).
bool serialPortBusy(const QString& path);
// Says the port is busy and, where it can be seen, which program holds it.
QString busyPortMessage(const QString& port);

} // namespace tessaryn
