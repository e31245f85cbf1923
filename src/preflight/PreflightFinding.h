#pragma once

#include <QRect>
#include <QString>

namespace tessaryn {

// One thing the check found on a label of a job, small enough to list by
// the thousand and to mark on a thumbnail of the label.
struct PreflightFinding {
    enum class Kind {
        // barcodes
        BarcodeUnreadable,       // nothing decodes from the printed symbol
        BarcodeOtherText,        // the printed symbol decodes to other text
        BarcodeNotEncoded,       // the encoder refused the value: no bars print
        BarcodeModuleTooNarrow,  // modules narrower than the printer makes reliably
        BarcodeExceedsBox,       // the symbol is wider or taller than its object
        BarcodeQuietZoneCut,     // the label edge cuts into the quiet zone
        BarcodeQuietZoneCovered, // another object prints over the symbol or its quiet zone
        BarcodeCheckDigitReplaced, // an EAN value's own check digit differs from the printed one
        BarcodeValueCut,         // an EAN value longer than the symbol holds
        // texts
        TextClippedByBox,
        TextClippedByPrintableArea,
        TextClippedByLabelEdge,
        TextTooSmall,            // the glyphs print too few dots high to be read
        FontReplaced,            // the font named is not installed; another one draws
        ValueEmpty,              // a text or barcode with nothing to show
        InvalidDateTime,         // a date or time that prints as its placeholder
        // data
        DataColumnMissing,
        DataValueEmpty,
        SerialWraps,
        SerialOverflows,
        SerialWidthChanges,      // labels of one job print serial numbers of different widths
        // pictures and placement
        PictureMissing,
        BoxPiecesMissing,
        OutsidePrintableArea,
    };

    // 1-based number of the label in the printed order (the first copy of
    // its record); 0 when the finding holds for every label of the job.
    int label = 0;
    // 1-based copy; 0 for every copy. Copies of a record print the same
    // image, so findings are made once per record.
    int copy = 0;
    // 0-based record index within the job; -1 for every record.
    int record = -1;
    // The object: its position in the label's object list, its guid and kind
    // (the stored "shape"); index -1 for the label itself.
    int objectIndex = -1;
    QString objectId;
    int objectKind = 0;
    Kind kind = Kind::BarcodeUnreadable;
    // What the user reads, already translated.
    QString message;
    // Where on the printed label image (one pixel per dot).
    QRect rect;

    // The stable name of a kind, for JSON and pages ("barcodeUnreadable").
    static QString kindKey(Kind kind);
};

} // namespace tessaryn
