#pragma once

#include "preflight/PreflightReport.h"

#include <QImage>
#include <QString>

namespace tessaryn {

class CTessarynDoc;

// Checks a print job before it starts, label by label, as it will print:
// the print settings go through the same settings step as printing, every
// record is drawn by the render worker's own code into the bitmap the
// printer would get, and each object is checked against those dots.
//
// The check shows nothing and asks nothing (a text asked at print time is
// left to the print job) and never changes the label: only the document's
// loaded records are refilled, as printing refills them. So it runs on the
// user-interface thread before a job starts, never while one runs.
//
// For the print settings step: run() with the page's settings text gives
// the findings; report.thumbnails holds the printed image of the first
// labels with findings, labelImage() draws any other (findings for every
// label show on the first record's image), markedThumbnail() frames the
// finding's rectangle and PreflightReportFormat turns it all into JSON and
// image addresses for a page.
class PreflightCheck {
public:
    struct Options {
        // Thinnest module, in dots, the printer makes reliably; 0 reads
        // "minModuleDots" from config.ini (default 2: a single heated dot
        // line spreads and fades on thermal tape).
        int minModuleDots = 0;
        // Keep the printed image of labels with findings for thumbnails.
        bool keepThumbnails = true;
    };

    // `settingsText` is the print settings page's JSON; empty means one copy
    // of every record.
    static PreflightReport run(CTessarynDoc& document, const QString& settingsText);
    static PreflightReport run(CTessarynDoc& document, const QString& settingsText, const Options& options);

    // The printed image of one label of the job (1 bit per dot); null when
    // the job or the label cannot be drawn.
    static QImage labelImage(CTessarynDoc& document, const QString& settingsText, int record);

    // A thumbnail for the findings list: the label at `scale` pixels per
    // dot with `rect` (dots) framed in red.
    static QImage markedThumbnail(const QImage& label, const QRect& rect, int scale = 2);

    static QString defaultSettings() { return QStringLiteral("{\"copycount\":1}"); }
};

} // namespace tessaryn
