#pragma once

#include "print/PrintCache.h"

#include <QImage>
#include <QString>

namespace tessaryn {

class PrintJobState;
class PrintLabelSource;
class PrintStation;
class SerialPrintJob;

// Printing on a named system printer (any printer type other than the serial
// label printer): every copy of every label is a one-page print document.
// Also print preview.
class SystemPrinterOutput {
public:
    SystemPrinterOutput(PrintLabelSource& source, PrintJobState& state);

    void setPrintCache(const PrintCache& cache) { m_cache = cache; }

    // Lets the job print labels meant for a system printer through this
    // output.
    static void attachTo(SerialPrintJob& job, PrintLabelSource& source, PrintJobState& state);
    // The same for the window's print station, whose print preview draws
    // through this output too.
    static void attachTo(PrintStation& station);

    // True when every document went to the printer. A printer type that
    // names no printer of the system says so and what to do about it; a
    // printer that is missing or cannot be opened leads to the printer
    // choice, and the job goes on with the printer chosen there.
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

    // The page of label `index` as it goes to the printer: cut-line marks,
    // turned for direction 0, mirrored with HFlip. Also kept in the cache.
    QImage pageImage(int index, bool designMode, bool hflip);

    int documentsPrinted() const { return m_documents; }

private:
    bool printDocument(const QImage& page, int dotsPerMm);

    PrintLabelSource& m_source;
    PrintJobState& m_state;
    PrintCache m_cache;
    QString m_printer; // the printer this job goes to
    int m_documents = 0;
};

} // namespace tessaryn
