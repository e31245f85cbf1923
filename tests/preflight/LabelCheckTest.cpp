// Texts, data, serial numbers, pictures and placement checked over a whole
// job as it would print; a clean label stays clean and is never changed.
#include "PreflightFixture.h"
#include "document/BoundText.h"
#include "document/DataRecords.h"
#include "objects/TextTypeCode.h"
#include "preflight/CheckedLabel.h"

#include <QCryptographicHash>
#include <QFile>
#include <functional>

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

// Returns the SHA-256 of the file's bytes, or an empty array when the file cannot be opened.
QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Builds a label with each kind of value the job fills in and checks it over three saved records,
// two copies each: 3 times 2 gives the 6 labels counted. The check must find nothing and keep no
// thumbnails. It must leave the saved file, the modified flag and each object's value as they
// were.
TEST(LabelCheck, CleanCableLabelOverItsRecordsLeavesTheLabelAsItWas)
{
    PreflightLabel label;
    CDrawRect* name = label.text(QString(), 0, 0, 90, 20);
    name->fields().textType = 4;
    name->fields().dbcol = QStringLiteral("A");
    CDrawRect* serial = label.text(QString(), 0, 22, 90, 42);
    auto& s = serial->fields();
    s.textType = 3;
    s.prefix = QStringLiteral("W-");
    s.firstSequence = QStringLiteral("001");
    s.sequenceLength = 3;
    CDrawRect* code = label.barcode("CODE128", QStringLiteral("L1"), 100, 4, 2, 40);
    code->fields().textType = 4;
    code->fields().dbcol = QStringLiteral("A");
    CDrawRect* qr = label.barcode("QR", QStringLiteral("P-A"), 240, 20, 2);
    qr->fields().textType = 4;
    qr->fields().dbcol = QStringLiteral("B");
    // Asked when printing: the check leaves it to the job and asks nothing.
    CDrawRect* asked = label.text(QStringLiteral("   "), 0, 44, 90, 64);
    asked->fields().textType = 5;
    const QString file = label.saveWithRows({{"L1", "P-A"}, {"L2", "P-B"}, {"N3", "R-1"}});
    // Cleared here so that IsModified after the check shows whether checking marked the document.
    label.doc.SetModified(false);
    const QByteArray before = fileHash(file);

    const PreflightReport report = label.check(QStringLiteral("{\"copycount\":2}"));
    EXPECT_TRUE(report.clean()) << listed(report);
    EXPECT_EQ(report.records, 3);
    EXPECT_EQ(report.labelCount(), 6);
    EXPECT_TRUE(report.thumbnails.empty());
    EXPECT_EQ(fileHash(file), before);
    EXPECT_FALSE(label.doc.IsModified());
    // The column-bound text keeps its empty designed value; values read per record are not written
    // back into the object.
    EXPECT_EQ(name->fields().value, QString());
    EXPECT_EQ(asked->fields().value, QStringLiteral("   "));
}

// Each row builds a label holding one text and expects that fault to be the only finding. A
// finding at label 0 belongs to the whole job, as a replaced font does. A finding at label 1 is
// found on the first printed label.
TEST(LabelCheck, TextFaults)
{
    struct Row {
        int line;
        std::function<void(PreflightLabel&)> make;
        Kind expected;
        bool everyLabel;
    };
    // Font sizes in these rows are dots. 2024-02-30 is a day that does not exist, so a text with
    // textType 1 holding it is reported as an invalid date.
    const Row rows[] = {
        {__LINE__, [](PreflightLabel& l) { l.text("A much longer wire name", 0, 0, 40, 20); }, Kind::TextClippedByBox,
         false},
        // Runs past the label's right edge (its box does too).
        {__LINE__, [](PreflightLabel& l) { l.text("WIRE-1", 280, 0, 345, 20); }, Kind::TextClippedByLabelEdge, false},
        // Inside the label but up in the top margin.
        {__LINE__, [](PreflightLabel& l) { l.text("W-1", 0, -6, 60, 14); }, Kind::TextClippedByPrintableArea, false},
        {__LINE__,
         [](PreflightLabel& l) {
             // A face name the test expects no system to have, so the job reports FontReplaced
             // once for every label.
             l.text("W-1", 0, 0, 60, 20)->fields().fontname = QStringLiteral("No Such Face Anywhere");
         },
         Kind::FontReplaced, true},
        {__LINE__, [](PreflightLabel& l) { l.text(QString(), 0, 0, 60, 20); }, Kind::ValueEmpty, false},
        // Sizes are dots: 6 typed as if points prints glyphs under a
        // millimetre high, and 3 prints next to nothing.
        {__LINE__, [](PreflightLabel& l) { l.text("From", 0, 0, 60, 20)->fields().fontsize = 6; }, Kind::TextTooSmall,
         false},
        {__LINE__, [](PreflightLabel& l) { l.text("007", 0, 0, 60, 20)->fields().fontsize = 3; }, Kind::TextTooSmall,
         false},
        {__LINE__,
         [](PreflightLabel& l) { l.text("2024-02-30", 0, 0, 120, 20)->fields().textType = 1; },
         Kind::InvalidDateTime, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        PreflightLabel label;
        row.make(label);
        const PreflightReport report = label.check();
        const auto found = findingsOf(report, row.expected);
        // ASSERT returns from the whole test, so rows after a failing one go unchecked.
        // SCOPED_TRACE names the failing row's line.
        ASSERT_EQ(found.size(), 1u) << listed(report);
        // Nothing else may be reported, so a fault must not also raise a second kind.
        EXPECT_EQ(report.findings.size(), 1u) << listed(report);
        EXPECT_EQ(found[0]->label, row.everyLabel ? 0 : 1);
        EXPECT_EQ(found[0]->objectIndex, 0);
        EXPECT_EQ(found[0]->objectKind, kKindText);
        EXPECT_EQ(found[0]->objectId, QStringLiteral("OBJ-0"));
    }
}

// A text is reported cut by its box exactly when its box costs it printed
// dots: the line's cell may overhang a box its glyphs still fit.
TEST(LabelCheck, TextCutByItsBoxExactlyWhenDotsAreLost)
{
    // Renders a plain text and one with descenders in an ample 80 by 40 box as the reference, then
    // renders each in smaller boxes. TextClippedByBox must be reported exactly when the label
    // image differs from that reference in any dot.
    for (const char* value : {"W-1", "Wgy-1"}) {
        PreflightLabel tall;
        tall.text(QString::fromUtf8(value), 0, 0, 80, 40);
        // labelImage counts labels from 0, while findings number them from 1.
        const QImage whole = PreflightCheck::labelImage(tall.doc, kDesignSettings, 0);
        ASSERT_FALSE(whole.isNull());
        int reported = 0;
        for (int height = 8; height <= 20; ++height) {
            SCOPED_TRACE(std::string(value) + " in a box " + std::to_string(height) + " dots high");
            PreflightLabel label;
            label.text(QString::fromUtf8(value), 0, 0, 80, height);
            const bool lost = PreflightCheck::labelImage(label.doc, kDesignSettings, 0) != whole;
            const PreflightReport report = label.check();
            EXPECT_EQ(has(report, Kind::TextClippedByBox), lost) << listed(report);
            reported += lost ? 1 : 0;
        }
        // Heights 8 to 20 are 13 boxes. At least one must lose dots and not all may, so both
        // outcomes of the comparison are exercised.
        EXPECT_GT(reported, 0);
        EXPECT_LT(reported, 13);

        reported = 0;
        for (int width = 16; width <= 44; width += 2) {
            SCOPED_TRACE(std::string(value) + " in a box " + std::to_string(width) + " dots wide");
            PreflightLabel label;
            label.text(QString::fromUtf8(value), 0, 0, width, 40);
            const bool lost = PreflightCheck::labelImage(label.doc, kDesignSettings, 0) != whole;
            const PreflightReport report = label.check();
            EXPECT_EQ(has(report, Kind::TextClippedByBox), lost) << listed(report);
            reported += lost ? 1 : 0;
        }
        EXPECT_GT(reported, 0);
        // Widths 16 to 44 in steps of 2 are 15 boxes, hence the bound of 15.
        EXPECT_LT(reported, 15);

        // Boxes that start between two dots.
        PreflightLabel shifted;
        // Positions are in units, kDot to a dot. An offset of 37 units is what the trace below
        // calls 0.37 dots, so the box edges fall between dots. The reference uses the same offset,
        // so only the width varies.
        shifted.text(QString::fromUtf8(value), 0, 0, 80, 40)->fields().position = {37, 0, 37 + 80 * kDot, 40 * kDot};
        const QImage reference = PreflightCheck::labelImage(shifted.doc, kDesignSettings, 0);
        reported = 0;
        for (int width = 20; width <= 44; width += 3) {
            SCOPED_TRACE(std::string(value) + " in a box " + std::to_string(width) + " dots wide, 0.37 dots in");
            PreflightLabel label;
            label.text(QString::fromUtf8(value), 0, 0, 80, 40);
            label.doc.objectList()[0]->fields().position = {37, 0, 37 + width * kDot, 40 * kDot};
            const bool lost = PreflightCheck::labelImage(label.doc, kDesignSettings, 0) != reference;
            const PreflightReport report = label.check();
            EXPECT_EQ(has(report, Kind::TextClippedByBox), lost) << listed(report);
            reported += lost ? 1 : 0;
        }
        EXPECT_GT(reported, 0);
        // Widths 20 to 44 in steps of 3 are 9 boxes.
        EXPECT_LT(reported, 9);
    }
}

// An empty record is found on its own label, copies counted in the label
// number; a column the data does not have is found once for the whole job.
TEST(LabelCheck, DataRecordsAndColumns)
{
    // Object 0 reads column A and object 1 reads column Z, which the data lacks. Object 2, a
    // barcode, reads column B. The second record is empty in both columns.
    PreflightLabel label;
    CDrawRect* bound = label.text(QString(), 0, 0, 120, 20);
    bound->fields().textType = 4;
    bound->fields().dbcol = QStringLiteral("A");
    CDrawRect* missing = label.text(QString(), 0, 30, 120, 50);
    missing->fields().textType = 4;
    missing->fields().dbcol = QStringLiteral("Z");
    CDrawRect* code = label.barcode("CODE128", QStringLiteral("A1"), 130, 4, 2, 40);
    code->fields().textType = 4;
    code->fields().dbcol = QStringLiteral("B");
    label.saveWithRows({{"PWR-1", "A1"}, {"", ""}, {"PWR-3", "A3"}});

    const PreflightReport report = label.check(QStringLiteral("{\"copycount\":2}"));
    const auto empty = findingsOf(report, Kind::DataValueEmpty);
    // There are two findings, one per object bound to an existing column: the second copy of
    // record 1 (label 4) adds none.
    ASSERT_EQ(empty.size(), 2u) << listed(report);
    EXPECT_EQ(empty[0]->objectIndex, 0);
    EXPECT_EQ(empty[0]->record, 1);
    // Records count from 0, and labels count from 1 with two copies each. Record 0 prints labels 1
    // and 2, so record 1 starts at label 3.
    EXPECT_EQ(empty[0]->label, 3);
    EXPECT_EQ(empty[1]->objectIndex, 2);
    EXPECT_TRUE(empty[1]->message.contains(QStringLiteral("695505390001"))) << empty[1]->message.toStdString();
    const auto column = findingsOf(report, Kind::DataColumnMissing);
    ASSERT_EQ(column.size(), 1u) << listed(report);
    EXPECT_EQ(column[0]->objectIndex, 1);
    // Label 0 marks the missing column as a finding for the whole job, reported once rather than
    // per record.
    EXPECT_EQ(column[0]->label, 0);
    // The records that have their values are clean.
    for (const PreflightFinding& f : report.findings)
        EXPECT_TRUE(f.label == 0 || f.record == 1) << listed(report);
}

TEST(LabelCheck, SerialNumbersThatWrapOutgrowTheirLengthOrChangeWidth)
{
    struct Row {
        int line;
        short kind;
        const char* first;
        short step;
        short length;
        short count;
        std::optional<Kind> expected; // at the third label
    };
    // Each row sets a serial text's sequence type, first value, step, length and count. For
    // example, 998 counting up by 1 gives 998, 999, then 1000 on the third label: four digits
    // against a length of 3. Starting from 8, a length of 1 is reported as a width change, while a
    // length of 2 stays clean.
    const Row rows[] = {
        {__LINE__, 0, "001", 1, 3, 5, std::nullopt},
        {__LINE__, 0, "998", 1, 3, 4, Kind::SerialOverflows},
        {__LINE__, 0, "1", -1, 1, 3, Kind::SerialWraps},
        {__LINE__, 3, "01", -1, 0, 3, Kind::SerialWraps},
        {__LINE__, 3, "A-98", 1, 0, 3, Kind::SerialOverflows},
        // Marks of one job that change their width.
        {__LINE__, 0, "8", 1, 1, 3, Kind::SerialWidthChanges},
        {__LINE__, 0, "11", -1, 0, 3, Kind::SerialWidthChanges},
        {__LINE__, 2, "Y", 1, 0, 3, Kind::SerialWidthChanges},
        {__LINE__, 0, "8", 1, 2, 3, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        PreflightLabel label;
        auto& f = label.text(QString(), 0, 0, 200, 20)->fields();
        f.textType = 3;
        f.sequenceType = row.kind;
        f.firstSequence = QString::fromLatin1(row.first);
        f.sequenceStep = row.step;
        f.sequenceLength = row.length;
        f.sequenceCount = row.count;
        const PreflightReport report = label.check();
        // With no saved data, the serial count alone sets how many records are checked.
        EXPECT_EQ(report.records, row.count);
        if (!row.expected) {
            EXPECT_TRUE(report.clean()) << listed(report);
            continue;
        }
        const auto found = findingsOf(report, *row.expected);
        ASSERT_EQ(found.size(), 1u) << listed(report);
        EXPECT_EQ(found[0]->label, 3);
    }
}

// A field bound to a column fits every record's value, also after what
// sizes it again: a click on a handle, a put that refits it.
TEST(LabelCheck, BoundFieldsFitEveryRecord)
{
    struct Row {
        int line;
        short kind;
        std::function<void(CDrawObj&)> then;
    };
    // After rows of different lengths are saved (the longest is W-1001-XL), a field bound to
    // column A is added. Each row then resizes it in one way, or not at all, and no record may
    // overflow.
    const Row rows[] = {
        {__LINE__, kKindBarcode, [](CDrawObj&) {}},
        {__LINE__, kKindBarcode, [](CDrawObj& o) { o.afterPropertyChange(); }},
        {__LINE__, kKindBarcode, [](CDrawObj& o) { o.autoSize(nullptr); }},
        {__LINE__, kKindBarcode, [](CDrawObj& o) { o.afterResize(false); }},
        {__LINE__, kKindText, [](CDrawObj& o) { o.autoSize(nullptr); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        PreflightLabel label;
        label.saveWithRows({{"W-7", ""}, {"W-1001-XL", ""}, {"W-100", ""}});
        CDrawObj* field = row.kind == kKindBarcode ? BoundText::AddBoundBarcode(label.doc, QStringLiteral("A"))
                                                   : BoundText::AddBoundText(label.doc, QStringLiteral("A"));
        ASSERT_NE(field, nullptr);
        DrawObjectFields& f = field->fields();
        // Sets the face and hides the barcode's human-readable line before the resize under test.
        f.fontname = QStringLiteral("Liberation Sans");
        f.barCodeTextVisible = false;
        // Moves the field 20 dots right and 4 down. Only overflow kinds are asserted below, so
        // other findings on the label do not fail a row.
        f.position = f.position.translated(20 * kDot, 4 * kDot);
        row.then(*field);
        const PreflightReport report = label.check(kDataSettings);
        EXPECT_EQ(report.records, 3);
        for (const Kind overflow : {Kind::BarcodeExceedsBox, Kind::TextClippedByBox, Kind::BarcodeUnreadable,
                                    Kind::BarcodeOtherText})
            EXPECT_FALSE(has(report, overflow)) << listed(report);
    }
}

TEST(LabelCheck, MissingPicturesAndObjectsOutsideThePrintableArea)
{
    // Findings come in object order: the missing symbol file, the missing box pieces, the
    // rectangle and the ellipse outside the printable area, then the missing background picture.
    // The rectangle well inside adds nothing.
    PreflightLabel label;
    label.add(kKindSymbol, 0, 0, 20, 20)->fields().value = QStringLiteral("/no/such/folder/picture.png");
    label.add(kKindBox, 30, 0, 60, 20)->fields().box = QStringLiteral("B8/none/999");
    label.add(kKindRectangle, -10, 30, 20, 40);   // reaches into the left margin
    label.add(kKindEllipse, -60, 30, -40, 40);    // off the label altogether
    label.add(kKindRectangle, 100, 30, 140, 40);  // well inside
    label.text("W-1", 160, 0, 220, 20)->fields().background = QStringLiteral("no-such-pattern.bmp");
    const PreflightReport report = label.check();
    EXPECT_EQ(kindsOf(report), (std::vector<Kind>{Kind::PictureMissing, Kind::BoxPiecesMissing,
                                                  Kind::OutsidePrintableArea, Kind::OutsidePrintableArea,
                                                  Kind::PictureMissing}))
        << listed(report);
    // Every finding here sits at label 0, as a finding for the whole job.
    for (const PreflightFinding& f : report.findings)
        EXPECT_EQ(f.label, 0);
    // The rectangle that is partly outside and the ellipse that is wholly outside get different
    // messages.
    EXPECT_NE(report.findings[2].message, report.findings[3].message);
}

// A narrow label printed along the tape (direction 1) is drawn 4 dots off
// the tape edge; the check places its objects where the printer puts them.
TEST(LabelCheck, LabelTurnedAlongTheTape)
{
    // The label is 96 dots wide and 320 long, with direction 1. The barcode is turned 90 degrees
    // into a box 40 dots across and as long as the symbol's width before turning, so the first
    // check finds nothing.
    PreflightLabel label(96, 320, 1);
    label.text("W-1", 0, 0, 60, 20);
    CDrawRect* code = label.barcode("CODE128", QStringLiteral("A1"), 0, 30, 1, 40);
    auto& f = code->fields();
    const int symbol = f.position.width();
    f.degree = 90;
    f.position.right = f.position.left + 40 * kDot;
    f.position.bottom = f.position.top + symbol;
    EXPECT_TRUE(label.check(kDesignSettings, 1).clean()) << listed(label.check(kDesignSettings, 1));

    // This text box runs to x 100, past the label's 96-dot width, so it alone is reported.
    label.text("W-1", 60, 200, 100, 220);
    const PreflightReport edge = label.check(kDesignSettings, 1);
    EXPECT_EQ(kindsOf(edge), std::vector<Kind>{Kind::TextClippedByLabelEdge}) << listed(edge);
}

// Objects a damaged label may hold: huge modules, huge boxes, odd turns.
// They are checked and reported like any other, without harm.
TEST(LabelCheck, DamagedObjectsAreCheckedWithoutHarm)
{
    // The label holds a QR with module 1000 widened to 3000 dots, and a wrapped text in a box far
    // larger than the label. It also holds a Code 128 turned 33 degrees with flip 2. The check
    // must still finish with checked set and report the oversize barcode and the text past the
    // label edge.
    PreflightLabel label;
    CDrawRect* huge = label.barcode("QR", QStringLiteral("https://example.com/a/rather/long/address/1234567890"), 0,
                                    0, 1000);
    huge->fields().position.right = 3000 * kDot;
    label.text("A text in a box wider than any label, running on and on past its edge", 0, 0, 900000, 400000)
        ->fields()
        .fontwordwrap = true;
    CDrawRect* odd = label.barcode("CODE128", QStringLiteral("AB12"), 100, 10);
    odd->fields().degree = 33;
    odd->fields().flip = 2;
    const PreflightReport report = label.check();
    EXPECT_TRUE(report.checked);
    EXPECT_TRUE(has(report, Kind::BarcodeExceedsBox)) << listed(report);
    EXPECT_TRUE(has(report, Kind::TextClippedByLabelEdge)) << listed(report);
}

// A job that cannot start gets printing's own message and no findings.
TEST(LabelCheck, JobsThatCannotStartReportPrintingsMessage)
{
    struct Row {
        int line;
        const char* settings;
        bool saved;
    };
    // Zero copies, settings that are not JSON, and a label with no saved data each stop the job
    // before any label is checked.
    const Row rows[] = {
        {__LINE__, "{\"copycount\":0}", true},
        {__LINE__, "not json", true},
        {__LINE__, "{\"copycount\":1}", false}, // data mode without data
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        PreflightLabel label;
        label.text("W-1", 0, 0, 60, 20);
        if (row.saved)
            label.saveWithRows({{"A", "B"}});
        // run is called directly with the row's settings string as written.
        const PreflightReport report = PreflightCheck::run(label.doc, QString::fromLatin1(row.settings));
        EXPECT_FALSE(report.checked);
        // clean() is false even with no findings, so an unchecked job does not pass as clean.
        EXPECT_FALSE(report.clean());
        EXPECT_FALSE(report.error.isEmpty());
        EXPECT_TRUE(report.findings.empty());
    }
}

// What the print settings step shows: each finding with its label's image
// and the object framed.
TEST(LabelCheck, ThumbnailsOfLabelsWithFindings)
{
    // The one finding yields one thumbnail, stored under key 0: the first label's image as a
    // one-bit picture.
    PreflightLabel label;
    label.text("A much longer wire name", 0, 0, 40, 20);
    const PreflightReport report = label.check();
    ASSERT_EQ(report.findings.size(), 1u) << listed(report);
    ASSERT_EQ(report.thumbnails.count(0), 1u);
    const QImage kept = report.thumbnails.at(0);
    EXPECT_EQ(kept.format(), QImage::Format_Mono);
    EXPECT_EQ(kept.size(), QSize(320, 96 + 16)); // narrow tape: padded across
    EXPECT_EQ(PreflightCheck::labelImage(label.doc, kDesignSettings, 0), kept);
    // A one-label job has no image at index 1.
    EXPECT_TRUE(PreflightCheck::labelImage(label.doc, kDesignSettings, 1).isNull());

    const QRect rect = report.findings[0].rect;
    // The 40 by 20 dot box at the origin appears at (16, 8) in the image.
    EXPECT_EQ(rect, QRect(16, 8, 40, 20));
    // Scale 2 doubles the size. The red frame lies just outside the scaled rect, one pixel left of
    // its left edge, and is not drawn over the object inside.
    const QImage marked = PreflightCheck::markedThumbnail(kept, rect, 2);
    EXPECT_EQ(marked.size(), kept.size() * 2);
    EXPECT_EQ(marked.pixelColor(rect.x() * 2 - 1, rect.y() * 2 + 10), QColor(220, 0, 0));
    EXPECT_NE(marked.pixelColor(rect.x() * 2 + 10, rect.y() * 2 + 10), QColor(220, 0, 0));

    const QString url = PreflightReportFormat::pngDataUrl(marked);
    ASSERT_TRUE(url.startsWith(QStringLiteral("data:image/png;base64,")));
    // The prefix data:image/png;base64, is 22 characters long, so the base64 PNG starts there.
    // Both images are compared as RGB32 because decoding may pick another format.
    const QImage back = QImage::fromData(QByteArray::fromBase64(url.mid(22).toLatin1()), "PNG");
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), marked.convertToFormat(QImage::Format_RGB32));

    const Json::Value json = PreflightReportFormat::toJsonWithThumbnails(report, QImage());
    // The JSON form carries the same data URL in the finding's thumbnail field.
    EXPECT_EQ(json["findings"][0]["thumbnail"].asString(), url.toStdString());
}

} // namespace

// The check reads each object's value for a record as drawing does, in
// design and in print mode alike.
TEST(CheckedValue, IsTheValueTheObjectDraws)
{
    // Each row makes a text or a Code 128 of one text type. Its value while designing, and when
    // printing each of two records, must equal the object's resolvedValue. The serial row shows 7
    // in design and 8 for the second printed record, counting on from firstSequence.
    PreflightLabel label;
    struct Row {
        int line;
        short kind;
        short textType;
        const char* value;
        const char* column;
        const char* designed; // the value shown while designing
        const char* second;   // the value printed for the second record
    };
    const Row rows[] = {
        {__LINE__, kKindText, kTextStatic, "Cable", "", "Cable", "Cable"},
        {__LINE__, kKindText, kTextSerial, "7", "", "7", "8"},
        {__LINE__, kKindText, kTextData, "", "A", "W001", "W002"},
        {__LINE__, kKindBarcode, kTextData, "", "B", "X1", "X2"},
        {__LINE__, kKindBarcode, kTextStatic, "12345", "", "12345", "12345"},
        {__LINE__, kKindText, kTextDate, "", "", nullptr, nullptr},
    };
    std::vector<CDrawRect*> objects;
    for (const Row& row : rows) {
        CDrawRect* object = row.kind == kKindBarcode ? label.barcode(QStringLiteral("code128"), QString(), 10, 10)
                                                     : label.text(QString(), 10, 10, 200, 40);
        DrawObjectFields& f = object->fields();
        f.textType = row.textType;
        f.value = QString::fromLatin1(row.value);
        f.dbcol = QString::fromLatin1(row.column);
        f.format = QStringLiteral("yyyy-MM-dd");
        f.firstSequence = QStringLiteral("7"); // a serial shows its value while designing, counts from here printing
        objects.push_back(object);
    }
    // The rows give column A W001 and W002 and column B X1 and X2. Loading them lets the
    // data-bound rows resolve per record.
    const QString file =
        label.saveWithRows({{QStringLiteral("W001"), QStringLiteral("X1")}, {QStringLiteral("W002"), QStringLiteral("X2")}});
    ASSERT_TRUE(loadDataRecords(label.doc, file));
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "line " << rows[i].line);
        for (const bool design : {true, false}) {
            for (const int record : {0, 1})
                EXPECT_EQ(checkedValue(*objects[i], design, record), objects[i]->resolvedValue(record, design));
        }
        // Rows with a null designed value (the date row here) are compared only with
        // resolvedValue.
        if (rows[i].designed) {
            EXPECT_EQ(checkedValue(*objects[i], true, 0), QString::fromLatin1(rows[i].designed));
            EXPECT_EQ(checkedValue(*objects[i], false, 1), QString::fromLatin1(rows[i].second));
        }
    }
}
