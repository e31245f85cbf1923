/*
 * Tests how barcode objects draw by building them on a FakeHost, sizing them with autoSize or
 * fitModuleWidth, drawing them with renderObject and decoding the image with readSymbol. Most
 * tests check that the decoded text equals the value the object resolves for the drawn record,
 * across types, module widths and turns. Others check exact pixel colours in print and screen
 * modes, the plain fill drawn for data a type cannot encode, hint texts and the sample value,
 * module fitting, the QR symbol cache, Code 128 set switching and the defaults of a newly created
 * barcode.
 */
#include "DrawFixture.h"

#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "support/ReadSymbol.h"

#include <gtest/gtest.h>

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

// A barcode whose value is a serial number, so what is drawn must be the
// value resolved for the record, not the stored one.
CDrawRect* serialBarcode(FakeHost& host, const QString& type, int module, int degree)
{
    // Positions are in hundredths of a dot, so this 6000 by 4000 box starts 20 dots in from the
    // image corner.
    auto* b = host.add(new CDrawRect({2000, 2000, 2000 + 6000, 2000 + 4000}, kKindBarcode));
    auto& f = b->fields();
    f.barcodetype = type;
    // With prefix "CAB-", first sequence "0007" and length 4, record 3 must resolve to "CAB-0010",
    // as the test asserts below.
    f.textType = 3;
    f.value = QStringLiteral("CAB-0007");
    f.prefix = QStringLiteral("CAB-");
    f.firstSequence = QStringLiteral("0007");
    f.sequenceLength = 4;
    f.barCodeLineWidth = module;
    f.barCodeTextVisible = false;
    f.degree = short(degree);
    // Sizing runs after every field is set, so the box matches this type, module width and turn.
    b->autoSize(nullptr);
    return b;
}

// The image reaches 20 dots past the object's far edges; with the object 20 dots in from the
// origin, the symbol has a quiet margin on every side.
QImage renderWithMargin(CDrawRect& b, int record, bool printing = true)
{
    // normalized() makes right and bottom the far edges even if the box was stored inverted; for
    // right 8000 the image is 80 + 20 = 100 dots wide.
    const LogicalRect r = b.position().normalized();
    return renderObject(b, r.right / 100 + 20, r.bottom / 100 + 20, printing, false, record);
}

} // namespace

TEST(BarcodeDraw, PrintedSymbolsReadBackAsTheResolvedValue)
{
    const char* const types[] = {"CODE128", "CODE128B", "CODE39", "QR", "PDF417"};
    for (const char* type : types) {
        for (int module : {1, 2, 3}) {
            for (int degree : {0, 90}) {
                SCOPED_TRACE(testing::Message() << type << " module " << module << " degree " << degree);
                FakeHost host;
                CDrawRect* b = serialBarcode(host, QString::fromLatin1(type), module, degree);
                // The expected text comes from the object itself for record 3, not from the stored
                // value "CAB-0007".
                const QString expected = b->resolvedValue(3, false);
                ASSERT_EQ(expected, QStringLiteral("CAB-0010"));
                const QImage image = renderWithMargin(*b, 3);
                const auto text = readSymbol(image);
                // A failed decode stops this case here, before the optional is dereferenced.
                ASSERT_TRUE(text.has_value());
                EXPECT_EQ(QString::fromStdString(*text), expected);
            }
        }
    }
}

TEST(BarcodeDraw, EveryTypeReadsBackAtEveryModuleWidthAndTurn)
{
    const struct {
        const char* type;
        const char* value;
        const char* reads; // what a reader returns: EAN adds its check digit
    } symbols[] = {
        {"CODE128", "CAB-0010", "CAB-0010"}, {"CODE128A", "CAB-0010", "CAB-0010"},
        {"CODE128B", "cab-0010", "cab-0010"}, {"CODE128C", "20240010", "20240010"},
        {"CODE39", "CAB-0010", "CAB-0010"},   {"EAN13", "690123456789", "6901234567892"},
        {"EAN8", "1234567", "12345670"},      {"PDF417", "CAB-0010", "CAB-0010"},
        {"QR", "CAB-0010 电缆", "CAB-0010 电缆"},
    };
    for (const auto& s : symbols) {
        for (int module : {1, 2, 3}) {
            for (int degree : {0, 90, 180, 270}) {
                SCOPED_TRACE(testing::Message() << s.type << " module " << module << " degree " << degree);
                FakeHost host;
                // Bars as tall as 30 modules, across the label when turned.
                const int bars = 3000 * module;
                const bool upright = degree % 180 == 0;
                // Only the bar length is given, along the height when upright and along the width
                // when turned; the other side starts at zero and autoSize is called on it below.
                auto* b = host.add(new CDrawRect({2000, 2000, 2000 + (upright ? 0 : bars), 2000 + (upright ? bars : 0)},
                                                 kKindBarcode));
                auto& f = b->fields();
                f.barcodetype = QString::fromLatin1(s.type);
                f.value = QString::fromUtf8(s.value);
                f.barCodeLineWidth = module;
                f.barCodeTextVisible = false;
                f.degree = short(degree);
                b->autoSize(nullptr);
                // Record 0 is drawn, and these values have no serial part, so the stored value is
                // what is read.
                const auto text = readSymbol(renderWithMargin(*b, 0));
                ASSERT_TRUE(text.has_value());
                EXPECT_EQ(*text, s.reads);
            }
        }
    }
}

TEST(BarcodeDraw, Ean13CarriesTheCheckDigitAndReadsBack)
{
    for (int module : {1, 2, 3}) {
        SCOPED_TRACE(module);
        FakeHost host;
        auto* b = host.add(new CDrawRect({2000, 2000, 2000, 8000}, kKindBarcode));
        b->fields().barcodetype = QStringLiteral("EAN13");
        b->fields().value = QStringLiteral("690123456789");
        b->fields().barCodeLineWidth = module;
        // The readable line grows with the module: module 3 uses font size 30.
        b->fields().fontsize = short(10 * module);
        b->autoSize(nullptr);
        // The width is 113 dots per module step, in hundredths: module 2 gives 22600.
        EXPECT_EQ(b->position().width(), 113 * module * 100);
        const auto text = readSymbol(renderWithMargin(*b, 0));
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, "6901234567892");
    }
}

TEST(BarcodeDraw, BarsAndModulesLandOnWholeDotsInPrintColours)
{
    for (const char* type : {"CODE128", "QR", "PDF417", "EAN8"}) {
        SCOPED_TRACE(type);
        FakeHost host;
        host.label.bkcolor = QStringLiteral("#00ff00"); // printing ignores the label colours
        CDrawRect* b = serialBarcode(host, QString::fromLatin1(type), 2, 0);
        const QImage image = renderWithMargin(*b, 0);
        int bars = 0, spaces = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The mask drops the alpha byte so only the RGB value is compared.
                const QRgb p = image.pixel(x, y) & 0xFFFFFF;
                // No blended pixels: a module edge between two dots would leave grey.
                ASSERT_TRUE(p == 0 || p == 0xFFFFFF || p == 0xFFFFFE) << x << "," << y << " " << std::hex << p;
                bars += p == 0;
                // Pure white is paper outside the symbol; the value 0xFFFFFE is counted as a drawn
                // space.
                spaces += p == 0xFFFFFE;
            }
        }
        EXPECT_GT(bars, 0);
        // Only the 1-D types are required to show spaces; for QR and PDF417 this test makes no
        // claim about them.
        if (QString::fromLatin1(type) != QLatin1String("QR") && QString::fromLatin1(type) != QLatin1String("PDF417")) {
            EXPECT_GT(spaces, 0); // spaces of a printed 1-D symbol are 254, not paper white
        }
    }
}

TEST(BarcodeDraw, ScreenColoursFollowTheLabelAndReverseSwapsThem)
{
    FakeHost host;
    host.label.color = QStringLiteral("#0000ff");
    host.label.bkcolor = QStringLiteral("#ffff00");
    CDrawRect* b = serialBarcode(host, QStringLiteral("CODE128"), 2, 0);
    // Screen mode, not printing, so the label's foreground and background colours apply.
    QImage image = renderWithMargin(*b, 0, false);
    // The object's left edge in dots, 5 dots below its top, lands on the first bar.
    const QPoint inside(b->position().left / 100, b->position().top / 100 + 5);
    EXPECT_EQ(image.pixelColor(inside), QColor(0, 0, 255)); // Code 128 starts with a bar
    // Reversing swaps the two colours, so the same pixel takes the background colour.
    b->fields().colorreverse = true;
    image = renderWithMargin(*b, 0, false);
    EXPECT_EQ(image.pixelColor(inside), QColor(255, 255, 0));
}

TEST(BarcodeDraw, UnknownTypeOrRejectedDataDrawsOnlyTheFill)
{
    for (const char* type : {"NOSUCH", "CODE128C", "EAN13"}) {
        SCOPED_TRACE(type);
        FakeHost host;
        // The 10000 by 4000 box is drawn into an image of exactly 100 by 40 dots, with no margin
        // and without autoSize.
        auto* b = host.add(new CDrawRect({0, 0, 10000, 4000}, kKindBarcode));
        b->fields().barcodetype = QString::fromLatin1(type);
        b->fields().value = QString::fromUtf8("中文"); // set C and EAN reject it
        b->fields().barCodeTextVisible = false;
        b->fields().colorreverse = true; // the fill is then black
        const QImage image = renderObject(*b, 100, 40, true);
        // The centre pixel shows the reversed fill.
        EXPECT_EQ(image.pixelColor(50, 20), QColor(Qt::black));
        // An empty box with black as the background means every pixel is black: the fill covers
        // the image and nothing else was drawn.
        EXPECT_EQ(inkBox(image, Qt::black), QRect());
    }
}

TEST(BarcodeDraw, HintTextsAndSampleData)
{
    // summary() gives a hint for types with input rules, an empty string for CODE128 and an empty
    // string for a non-barcode object.
    CDrawRect b({0, 0, 100, 100}, kKindBarcode);
    b.fields().barcodetype = QStringLiteral("EAN8");
    EXPECT_EQ(b.summary(), QString::fromUtf8("请输入定长7位数字"));
    b.fields().barcodetype = QStringLiteral("CODE128");
    EXPECT_EQ(b.summary(), QString());
    b.fields().barcodetype = QStringLiteral("QR");
    EXPECT_EQ(b.summary(), QString::fromUtf8("QR二维码中允许有字母数字汉字等"));
    CDrawRect text({0, 0, 100, 100}, kKindText);
    EXPECT_EQ(text.summary(), QString());

    // An empty value draws the sample, so the symbol is always visible.
    FakeHost host;
    auto* sample = host.add(new CDrawRect({2000, 2000, 2000, 6000}, kKindBarcode));
    sample->fields().barcodetype = QStringLiteral("CODE128");
    sample->fields().barCodeTextVisible = false;
    sample->autoSize(nullptr);
    const auto text2 = readSymbol(renderWithMargin(*sample, 0));
    ASSERT_TRUE(text2.has_value());
    // With no value set, the sample data is what gets encoded and read back.
    EXPECT_EQ(*text2, "695505390001");
}

TEST(BarcodeDraw, ModuleWidthFollowsTheObjectWidth)
{
    FakeHost host;
    auto* b = host.add(new CDrawRect({0, 0, 10000, 6000}, kKindBarcode));
    b->fields().barcodetype = QStringLiteral("CODE128");
    b->fields().value = QStringLiteral("W-001");
    b->fields().barCodeLineWidth = 1;
    // The suggested width at module 1 is the unit the cases below are measured in.
    const int unit = b->suggestedSize(nullptr).width(); // symbol width at one dot
    ASSERT_GT(unit, 0);
    struct Case {
        int line;
        double widthInUnits;
        int module;
        int fontsize;
    };
    // __LINE__ goes into SCOPED_TRACE so a failure names its case; the cases show the module as
    // the whole units that fit, with 1 as the least, 6.5 units falling back to 1, and font size 12
    // per module up to 36.
    const Case cases[] = {
        {__LINE__, 1.0, 1, 12}, {__LINE__, 2.5, 2, 24}, {__LINE__, 3.4, 3, 36},
        {__LINE__, 5.2, 5, 36}, {__LINE__, 6.5, 1, 12}, {__LINE__, 0.5, 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        b->fields().position = {0, 0, int(unit * c.widthInUnits), 6000};
        // With both flags false, only the module and font are set and the box keeps its width.
        b->fitModuleWidth(false, false);
        EXPECT_EQ(b->fields().barCodeLineWidth, c.module);
        EXPECT_EQ(b->fields().fontsize, c.fontsize);
        EXPECT_EQ(b->position().width(), int(unit * c.widthInUnits)); // the rectangle is left alone
    }
    // After a property change the width snaps to the symbol.
    b->fields().position = {0, 0, int(unit * 2.5), 6000};
    // With both flags true, 2.5 units give module 2 and the width snaps to two units.
    b->fitModuleWidth(true, true);
    EXPECT_EQ(b->position().width(), unit * 2);
    EXPECT_EQ(b->position().height(), 6000); // only PDF417 and QR take the symbol's height
}

TEST(BarcodeDraw, QrSymbolIsCachedOnlyForStaticValuesAndDroppedOnChange)
{
    FakeHost host;
    auto* qr = host.add(new CDrawRect({2000, 2000, 6000, 6000}, kKindBarcode));
    qr->fields().barcodetype = QStringLiteral("QR");
    qr->fields().value = QStringLiteral("first");
    qr->fields().barCodeLineWidth = 2;
    qr->fields().barCodeTextVisible = false;
    // A static value is drawn once so the QR symbol gets cached.
    renderWithMargin(*qr, 0);
    EXPECT_TRUE(qr->hasQrCache());
    // setValue drops the cache, so the next drawing encodes the new value.
    qr->setValue(QStringLiteral("second"));
    EXPECT_FALSE(qr->hasQrCache());
    auto text = readSymbol(renderWithMargin(*qr, 0));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "second");

    // A value changed behind the cache's back still draws its own symbol.
    qr->fields().value = QStringLiteral("third");
    text = readSymbol(renderWithMargin(*qr, 0));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "third");

    auto* bound = host.add(new CDrawRect({2000, 2000, 6000, 6000}, kKindBarcode));
    bound->fields().barcodetype = QStringLiteral("QR");
    // The value is taken from column "A" per record, so record 1 reads "row1"; such a bound value
    // is never cached.
    bound->fields().textType = 4;
    bound->fields().dbcol = QStringLiteral("A");
    host.columns[QStringLiteral("A")] = {QStringLiteral("row0"), QStringLiteral("row1")};
    bound->fields().barCodeTextVisible = false;
    bound->fields().barCodeLineWidth = 2;
    text = readSymbol(renderWithMargin(*bound, 1));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "row1");
    EXPECT_FALSE(bound->hasQrCache());

    // With its text line shown a QR code suggests room for it but draws none.
    qr->fields().barCodeTextVisible = true;
    // The extra suggested height with the text line shown is exactly one font size in hundredths.
    const QSize withText = qr->suggestedSize(nullptr);
    qr->fields().barCodeTextVisible = false;
    EXPECT_EQ(withText.height() - qr->suggestedSize(nullptr).height(), qr->fields().fontsize * 100);
}

TEST(BarcodeDraw, Code128SetFollowsNewValues)
{
    FakeHost host;
    auto* b = host.add(new CDrawRect({0, 0, 10000, 4000}, kKindBarcode));
    b->fields().barcodetype = QStringLiteral("CODE128C");
    // Letters cannot go in set C, so the type moves to set B and the change is reported to the
    // host.
    b->setValue(QStringLiteral("abc"));
    EXPECT_EQ(b->fields().barcodetype, QStringLiteral("CODE128B"));
    EXPECT_TRUE(host.heard(LabelChange::BarcodeType));

    // Old notices are cleared so the next checks see only new ones.
    host.changes.clear();
    b->fields().barcodetype = QStringLiteral("CODE128");
    b->setValue(QStringLiteral("123456"));
    EXPECT_EQ(b->fields().barcodetype, QStringLiteral("CODE128")); // chosen at every drawing instead
    EXPECT_FALSE(host.heard(LabelChange::BarcodeType));

    // Setting the value it already has changes nothing, not even the set.
    b->fields().barcodetype = QStringLiteral("CODE128C");
    b->fields().value = QStringLiteral("abc");
    b->setValue(QStringLiteral("abc"));
    EXPECT_EQ(b->fields().barcodetype, QStringLiteral("CODE128C"));
    EXPECT_FALSE(host.heard(LabelChange::BarcodeType));
}

TEST(BarcodeDraw, NewBarcodeDefaults)
{
    FakeHost host;
    auto* b = host.add(new CDrawRect({1000, 1000, 1000, 1000}, kKindBarcode));
    // announceCreated fills in the defaults of a new barcode.
    b->announceCreated(nullptr);
    const auto& f = b->fields();
    // Code 128, which takes the letters, digits and dashes cable labels hold.
    EXPECT_TRUE(f.barcodetype.startsWith(QStringLiteral("CODE128"))) << f.barcodetype.toStdString();
    EXPECT_EQ(f.barCodeLineWidth, 2);
    // The readable line a fifth of the height: the bars keep the rest.
    EXPECT_EQ(f.fontsize, 14);
    EXPECT_TRUE(f.fontbold);
    EXPECT_EQ(f.alignment, 1);
    EXPECT_GT(b->position().width(), 0);
    // The 7000 height is five times the 14-point font in hundredths: 14 * 100 * 5.
    EXPECT_EQ(b->position().height(), 7000);

    // On a label lower than that, as high as it can print.
    host.label.height = 6400;
    auto* low = host.add(new CDrawRect({1000, 1000, 1000, 1000}, kKindBarcode));
    low->announceCreated(nullptr);
    EXPECT_EQ(low->position().height(), host.label.printableHeight());
    // The font may take at most a fifth of that height, plus one point: 13 points for a 6000
    // height would pass.
    EXPECT_LE(low->fields().fontsize * 100 * 5, low->position().height() + 500);
}
