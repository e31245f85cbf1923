#pragma once

#include "print/PrintCache.h"

#include <QImage>
#include <QString>

namespace tessaryn {

class PrintJobState;
class PrintLabelSource;
class PrintStation;
class SerialPrintJob;
class SystemQueue;
struct SystemPageChoice;

// Printing on a system printer queue (any printer type other than the
// serial label printer, or a queue named for the job): every label is drawn
// for the queue's own dots in black and white, and the whole print goes as
// one job with a page per label copy, followed to its end. Also print
// preview.
class SystemPrinterOutput {
public:
    SystemPrinterOutput(PrintLabelSource& source, PrintJobState& state);

    void setPrintCache(const PrintCache& cache) { m_cache = cache; }
    // Prints on this queue whatever printer type the label names.
    void setQueue(const QString& queue) { m_queueOverride = queue; }

    // Lets the job print labels meant for a system printer through this
    // output.
    static void attachTo(SerialPrintJob& job, PrintLabelSource& source, PrintJobState& state);
    // The same for the window's print station, whose print preview draws
    // through this output too.
    static void attachTo(PrintStation& station);

    // True when the scheduler completed the job. A printer type that names
    // no printer of the system says so and what to do about it, and the
    // printer choice offers another; a job the scheduler refuses, cancels,
    // aborts or stops is shown with the scheduler's reason and is false.
    bool print(const QString& settingsText);

    // The message for a printer type that names no system printer.
    static QString missingPrinterText(const QString& printerName);
    // The printer driver's PPD where this installation put it (beside the
    // program's own tree, else the system's CUPS model folder); the first
    // of them when neither holds it.
    static QString installedPpdPath();
    // The dialog that hands back the printer to print this job on instead of
    // `unusable`; empty when cancelled or when the system has no printer.
    static QString choosePrinter(const QString& unusable);

    // Writes print_N.bmp for every label, shows the preview page and returns
    // how many images were written (0 when the settings were cancelled).
    int preview(const QString& settingsText);

    // The page label `index` prints on for `queue`: drawn at the queue's
    // resolution, black and white only, with the cut-line marks, turned as
    // `page` lies and mirrored with `hflip`, one pixel per device dot of a
    // page `page` large. Also kept in the cache. Null when the label could
    // not be drawn.
    QImage pageImage(int index, bool designMode, bool hflip, const SystemQueue& queue, const SystemPageChoice& page);

    // The queue the last print went to, its job number (0 for none) and
    // the label copies that job had.
    const QString& queue() const { return m_printer; }
    int jobId() const { return m_jobId; }
    int labelsPrinted() const { return m_labels; }

private:
    bool resolveQueue();
    bool sendJob(const SystemQueue& queue);

    PrintLabelSource& m_source;
    PrintJobState& m_state;
    PrintCache m_cache;
    QString m_queueOverride;
    QString m_printer; // the queue this job goes to
    int m_jobId = 0;
    int m_labels = 0;
};

} // namespace tessaryn
