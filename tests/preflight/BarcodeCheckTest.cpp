// Barcodes are read back from the dots a job would print and compared with
// their values; layout faults that keep scanners from reading them are found
// before the tape is used.
#include "preflight/BarcodeInspector.h"
#include "PreflightFixture.h"

#include "document/LabelRenderer.h"
#include "objects/ColourMode.h"
#include "objects/PrintedDot.h"

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

// Every symbology reads back as its value from a well laid out label: the
// check raises no false alarm on good symbols.
TEST(BarcodeCheck, EveryTypeReadsBackClean)
{
    struct Row {
        int line;
        const char* type;
        const char* value;
    };
    const Row rows[] = {
        {__LINE__, "CODE128", "W-0042"},
        {__LINE__, "CODE128C", "123456"},
        {__LINE__, "CODE39", "AB-12"},
        {__LINE__, "EAN13", "695505390001"},
        {__LINE__, "EAN8", "1234567"},
        {__LINE__, "QR", "https://example.com/cable/7"},
        {__LINE__, "QR", "电缆 W-01"},
        {__LINE__, "PDF417", "W-001"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        PreflightLabel label(480, 240);
        label.barcode(QString::fromLatin1(row.type), QString::fromUtf8(row.value), 40, 20, 2, 60);
        const PreflightReport report = label.check();
        EXPECT_TRUE(report.findings.empty()) << listed(report);
    }
    // EAN digits under the bars and in the quiet zone are the symbol's own.
    PreflightLabel label(480, 240);
    CDrawRect* ean = label.barcode("EAN13", "695505390001", 40, 20, 2, 60);
    ean->fields().barCodeTextVisible = true;
    ean->fields().fontsize = 12;
    label.text("W-1", 0, 0, 30, 20);
    const PreflightReport report = label.check();
    EXPECT_TRUE(report.findings.empty()) << listed(report);
}

// The same symbol in a box too narrow for it and in one wide enough: only the
// first is reported. Turned, the narrow box really cuts the symbol, which then
// no longer reads.
TEST(BarcodeCheck, SymbolCutByItsBoxIsReportedAndAWideBoxIsNot)
{
    struct Row {
        int line;
        const char* type;
        int degree;
        int shrinkDots; // taken off the box's width
        std::vector<Kind> expected;
    };
    const Row rows[] = {
        {__LINE__, "CODE128", 0, 0, {}},
        {__LINE__, "CODE128", 0, 40, {Kind::BarcodeExceedsBox}},
        {__LINE__, "QR", 90, 0, {}},
        {__LINE__, "QR", 90, 12, {Kind::BarcodeExceedsBox, Kind::BarcodeUnreadable}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        PreflightLabel label;
        CDrawRect* b = label.barcode(QString::fromLatin1(row.type), QStringLiteral("AB12"), 120, 10, 2, 50);
        auto& f = b->fields();
        f.degree = short(row.degree);
        if (row.degree == 90) {
            // Sideways the content's width runs down the label.
            f.position.bottom -= row.shrinkDots * kDot;
            f.position.right -= row.shrinkDots * kDot;
        } else {
            f.position.right -= row.shrinkDots * kDot;
        }
        const PreflightReport report = label.check();
        EXPECT_EQ(kindsOf(report), row.expected) << listed(report);
    }
}

// Layout and data faults, each on an otherwise sound label.
TEST(BarcodeCheck, FaultsThatKeepASymbolFromScanning)
{
    struct Row {
        int line;
        std::function<void(PreflightLabel&)> make;
        Kind expected;
        bool everyLabel;
    };
    const Row rows[] = {
        {__LINE__, [](PreflightLabel& l) { l.barcode("CODE128", "AB12", 120, 10, 1); },
         Kind::BarcodeModuleTooNarrow, true},
        // Starts at the label's left edge: no room for the quiet zone.
        {__LINE__, [](PreflightLabel& l) { l.barcode("CODE128", "AB12", -16, 10); }, Kind::BarcodeQuietZoneCut,
         false},
        // A frame drawn in the quiet zone, clear of the bars.
        {__LINE__,
         [](PreflightLabel& l) {
             l.barcode("CODE128", "AB12", 120, 10);
             l.add(kKindRectangle, 108, 10, 116, 50)->fields().penWidth = QPoint(200, 200);
         },
         Kind::BarcodeQuietZoneCovered, false},
        // EAN digits stand in the quiet zone; a frame beside them still counts.
        {__LINE__,
         [](PreflightLabel& l) {
             CDrawRect* b = l.barcode("EAN13", "695505390001", 40, 10);
             b->fields().barCodeTextVisible = true;
             b->fields().fontsize = 10;
             l.add(kKindLine, 36, 10, 36, 50)->fields().penWidth = QPoint(100, 100);
         },
         Kind::BarcodeQuietZoneCovered, false},
        // Typed with a wrong check digit: the printed symbol carries the right one.
        {__LINE__, [](PreflightLabel& l) { l.barcode("EAN13", "6955053900016", 40, 10); },
         Kind::BarcodeCheckDigitReplaced, false},
        {__LINE__, [](PreflightLabel& l) { l.barcode("EAN8", "123456701", 40, 10); }, Kind::BarcodeValueCut, false},
        // The EAN encoder takes a letter as some digit: the symbol scans as a
        // number nobody typed.
        {__LINE__, [](PreflightLabel& l) { l.barcode("EAN13", "69550539000AB", 40, 10); }, Kind::BarcodeOtherText,
         false},
        // Set C stored from an earlier value: the letters print as digits.
        {__LINE__, [](PreflightLabel& l) { l.barcode("CODE128C", "ab", 120, 10); }, Kind::BarcodeOtherText, false},
        {__LINE__,
         [](PreflightLabel& l) {
             CDrawRect* b = l.barcode("CODE128", "电缆", 120, 10);
             b->fields().position.right = b->fields().position.left + 100 * kDot;
         },
         Kind::BarcodeNotEncoded, false},
        {__LINE__,
         [](PreflightLabel& l) {
             CDrawRect* b = l.barcode("CODE128", "", 120, 10);
             b->fields().textType = 0;
         },
         Kind::ValueEmpty, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        PreflightLabel label;
        row.make(label);
        const PreflightReport report = label.check();
        const auto found = findingsOf(report, row.expected);
        ASSERT_EQ(found.size(), 1u) << listed(report);
        EXPECT_EQ(found[0]->label, row.everyLabel ? 0 : 1);
        EXPECT_EQ(found[0]->objectIndex, 0);
        EXPECT_FALSE(found[0]->message.isEmpty());
        EXPECT_FALSE(found[0]->rect.isEmpty());
    }
}

// A second barcode printed over the first: the dots read as the top one's
// value, which is what a scanner would beep.
TEST(BarcodeCheck, SymbolPrintedOverAnotherReadsAsOtherText)
{
    PreflightLabel label;
    label.barcode("CODE128", "AB12", 120, 10);
    label.barcode("CODE128", "XY99", 120, 10);
    const PreflightReport report = label.check();
    const auto other = findingsOf(report, Kind::BarcodeOtherText);
    ASSERT_EQ(other.size(), 1u) << listed(report);
    EXPECT_EQ(other[0]->objectIndex, 0);
    EXPECT_TRUE(other[0]->message.contains(QStringLiteral("XY99")));
}

// The line under a Code 128 symbol is only as wide as the symbol.
TEST(BarcodeCheck, HumanReadableLineWiderThanItsSymbol)
{
    for (const short size : {16, 40}) {
        SCOPED_TRACE(size);
        PreflightLabel label(480, 240);
        CDrawRect* b = label.barcode("CODE128", "AB12", 60, 20, 1, 100);
        b->fields().barCodeTextVisible = true;
        b->fields().fontsize = size;
        b->fields().alignment = 1;
        const PreflightReport report = label.check(kDesignSettings, 1);
        EXPECT_EQ(kindsOf(report), size == 16 ? std::vector<Kind>{} : std::vector<Kind>{Kind::TextClippedByBox})
            << listed(report);
    }
}

TEST(BarcodeCheck, EanCheckDigits)
{
    EXPECT_EQ(BarcodeInspector::eanCheckDigit(QStringLiteral("695505390001")), 9);
    EXPECT_EQ(BarcodeInspector::eanCheckDigit(QStringLiteral("400638133393")), 1);
    EXPECT_EQ(BarcodeInspector::eanCheckDigit(QStringLiteral("9638507")), 4);
}

} // namespace

namespace {

// A white-on-black label prints as its negative in every output: each dot
// that would print on a black-on-white label stays blank and every other
// dot of the label prints. The check reads its symbols from that negative.
TEST(BarcodeCheck, AWhiteOnBlackLabelPrintsItsNegativeAndItsSymbolsStillRead)
{
    PreflightLabel label(480, 120);
    label.barcode(QStringLiteral("CODE128"), QStringLiteral("W-0042"), 40, 20, 2, 60);
    label.text(QStringLiteral("PWR-L1"), 300, 20, 470, 60);
    const QImage positive = LabelRenderer::render(label.doc, {});
    label.doc.settings().colormode = ColourMode::whiteOnBlack();
    const QImage negative = LabelRenderer::render(label.doc, {});
    ASSERT_EQ(negative.size(), positive.size());
    int printed = 0;
    for (int y = 0; y < negative.height(); ++y) {
        for (int x = 0; x < negative.width(); ++x) {
            const QRgb n = negative.pixel(x, y);
            ASSERT_TRUE(n == qRgb(0, 0, 0) || n == qRgb(255, 255, 255)) << x << "," << y;
            ASSERT_NE(isPrintedDot(n), isPrintedDot(positive.pixel(x, y))) << x << "," << y;
            printed += isPrintedDot(n);
        }
    }
    EXPECT_GT(printed, negative.width() * negative.height() / 2);

    const PreflightReport report = label.check();
    EXPECT_FALSE(has(report, Kind::BarcodeUnreadable)) << listed(report);
    EXPECT_FALSE(has(report, Kind::BarcodeOtherText)) << listed(report);
}

} // namespace
