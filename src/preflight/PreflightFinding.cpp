/*
 * Maps each finding kind to the fixed key that JSON and pages use; the keys are literals, so they
 * stay the same whatever language the translated messages are in.
 */
#include "preflight/PreflightFinding.h"

namespace tessaryn {

QString PreflightFinding::kindKey(Kind kind)
{
    // There is one key per enumerator: its name with a lower-case first letter.
    switch (kind) {
    // A key is part of the JSON output, so renaming one changes what pages and scripts read.
    case Kind::BarcodeUnreadable: return QStringLiteral("barcodeUnreadable");
    case Kind::BarcodeOtherText: return QStringLiteral("barcodeOtherText");
    case Kind::BarcodeNotEncoded: return QStringLiteral("barcodeNotEncoded");
    case Kind::BarcodeModuleTooNarrow: return QStringLiteral("barcodeModuleTooNarrow");
    case Kind::BarcodeExceedsBox: return QStringLiteral("barcodeExceedsBox");
    case Kind::BarcodeQuietZoneCut: return QStringLiteral("barcodeQuietZoneCut");
    case Kind::BarcodeQuietZoneCovered: return QStringLiteral("barcodeQuietZoneCovered");
    case Kind::BarcodeCheckDigitReplaced: return QStringLiteral("barcodeCheckDigitReplaced");
    case Kind::BarcodeValueCut: return QStringLiteral("barcodeValueCut");
    case Kind::TextClippedByBox: return QStringLiteral("textClippedByBox");
    case Kind::TextTooSmall: return QStringLiteral("textTooSmall");
    case Kind::TextClippedByPrintableArea: return QStringLiteral("textClippedByPrintableArea");
    case Kind::TextClippedByLabelEdge: return QStringLiteral("textClippedByLabelEdge");
    case Kind::FontReplaced: return QStringLiteral("fontReplaced");
    case Kind::ValueEmpty: return QStringLiteral("valueEmpty");
    case Kind::InvalidDateTime: return QStringLiteral("invalidDateTime");
    case Kind::DataColumnMissing: return QStringLiteral("dataColumnMissing");
    case Kind::DataValueEmpty: return QStringLiteral("dataValueEmpty");
    case Kind::SerialWraps: return QStringLiteral("serialWraps");
    case Kind::SerialOverflows: return QStringLiteral("serialOverflows");
    case Kind::SerialWidthChanges: return QStringLiteral("serialWidthChanges");
    case Kind::PictureMissing: return QStringLiteral("pictureMissing");
    case Kind::BoxPiecesMissing: return QStringLiteral("boxPiecesMissing");
    case Kind::OutsidePrintableArea: return QStringLiteral("outsidePrintableArea");
    }
    // Reached only by a value outside the enumerators, which gets an empty key.
    return QString();
}

} // namespace tessaryn
