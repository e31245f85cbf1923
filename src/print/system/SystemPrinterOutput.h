#pragma once

#include "print/PrintCache.h"

#include <QImage>
#include <QString>

namespace tessaryn {

class PrintJobState;
class PrintLabelSource;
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

    // True when every document went to the printer.
    bool print(const QString& settingsText);

    // Writes print_N.bmp for every label, shows the preview page and returns
    // how many images were written (0 when the settings were cancelled).
    int preview(const QString& settingsText);

    // The page of label `index` as it goes to the printer: cut-line marks,
    // turned for direction 0, mirrored with HFlip. Also kept in the cache.
    QImage pageImage(int index, bool designMode, bool hflip);

    int documentsPrinted() const { return m_documents; }

private:
    bool printDocument(const QString& printerName, const QImage& page, int dotsPerMm);

    PrintLabelSource& m_source;
    PrintJobState& m_state;
    PrintCache m_cache;
    int m_documents = 0;
};

} // namespace tessaryn
