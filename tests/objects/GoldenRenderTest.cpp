/*
 * Runs parameterised golden tests for the label renderer. Each Case builds objects into a fresh
 * document, and fitLabel sizes the label around them. The label is then rendered for one record,
 * and any expected barcode is read back from the picture. Finally GoldenImage::check compares the
 * render with its stored reference. The fixture installs font substitutions once per suite and,
 * before every case, draws box tiles and a grey ramp into a temporary root. The object helpers
 * start from zero-width rectangles and call autoSize only after all their fields are set.
 */
#include "GoldenImage.h"

#include "document/CTessarynDoc.h"
#include "document/LabelRenderer.h"
#include "objects/CDrawPoly.h"
#include "objects/CDrawRect.h"
#include "objects/CDrawTable.h"
#include "objects/FontSubstitutions.h"
#include "objects/KindCode.h"
#include "support/ReadSymbol.h"
#include "support/TempRoot.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

// Logical units per printed dot; every size below is a multiple of it, so 8 * kDot is 800 units.
constexpr int kDot = 100;
// Every label is rendered for this record, so serial numbers count on.
constexpr int kRecord = 3;
// Share of inked dots allowed to differ: bars and lines must match, glyph
// edges may move a little with another font rasteriser.
constexpr double kTolerance = 0.03;

// Gives the object to the document and returns the same pointer, so a case can go on setting its
// fields.
template <typename T> T* add(CTessarynDoc& doc, T* object)
{
    doc.AddObject(object);
    return object;
}

// Starts from a zero-size rectangle at the given point with pen width 0. autoSize runs last so it
// sees the final value, font and size.
CDrawRect* text(CTessarynDoc& doc, QPoint at, const QString& value, int size)
{
    auto* t = add(doc, new CDrawRect({at.x(), at.y(), at.x(), at.y()}, kKindText));
    auto& f = t->fields();
    f.value = value;
    f.fontname = QStringLiteral("Arial");
    f.fontsize = short(size);
    f.penWidth = QPoint(0, 0);
    t->autoSize(nullptr);
    return t;
}

// The rectangle starts with zero width and the given height, 40 dots by default. module goes into
// the bar line width and digits into the text-visible flag. autoSize is called only once every
// field is in place.
CDrawRect* barcode(CTessarynDoc& doc, QPoint at, const char* type, const QString& value, int module, bool digits,
                   int height = 40 * kDot)
{
    auto* b = add(doc, new CDrawRect({at.x(), at.y(), at.x(), at.y() + height}, kKindBarcode));
    auto& f = b->fields();
    f.barcodetype = QString::fromLatin1(type);
    f.value = value;
    f.barCodeLineWidth = module;
    f.barCodeTextVisible = digits;
    f.fontname = QStringLiteral("Courier New");
    f.fontsize = 12;
    f.alignment = 1;
    b->autoSize(nullptr);
    return b;
}

// The label just holds its objects with a margin of four dots and eight
// more dots of paper round them (the quiet zone of the symbols).
void fitLabel(CTessarynDoc& doc)
{
    LabelSettings& l = doc.settings();
    l.leftMargin = l.rightMargin = l.topMargin = l.bottomMargin = 4 * kDot;
    l.autoWidth = false;
    // Only the largest right and bottom edges are gathered. Positions are normalised first because
    // a mirrored rectangle may have right < left.
    int right = 0, bottom = 0;
    for (const CDrawObj* o : doc.objectList()) {
        const LogicalRect r = o->position().normalized();
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
    }
    // Example: objects reaching right = 5000 give width 5000 + 800 + 400 + 400 = 6600.
    l.width = right + 8 * kDot + l.leftMargin + l.rightMargin;
    l.height = bottom + 8 * kDot + l.topMargin + l.bottomMargin;
}

void blackPixels(QImage& image, std::initializer_list<QRect> rects)
{
    // Both bounds are inclusive: QRect(1, 1, 7, 1) blackens x 1 to 7 on row 1.
    for (const QRect& r : rects)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                image.setPixel(x, y, qRgb(0, 0, 0));
}

QImage whiteImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// One golden case. line is printed in the trace so a failure points at its table row. name serves
// as both the test name and the reference file name. build adds the objects.
struct Case {
    int line;
    const char* name;
    std::function<void(CTessarynDoc&)> build;
    const char* symbol = nullptr; // the one barcode the label must read back as
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// The pieces of a "B8" and a "B3" box and a grey picture for a symbol: drawn
// here rather than taken from the shipped folders, so the references follow
// the drawing code and not the artwork.
void writeAssets(const TempRoot& root)
{
    // The tiles go into test subfolders, which the boxes case selects as B8/test and B3/test.
    const QString b8 = root.path(QStringLiteral("box/B8/test/"));
    const QString b3 = root.path(QStringLiteral("box/B3/test/"));
    QDir().mkpath(b8);
    QDir().mkpath(b3);
    QDir().mkpath(root.path(QStringLiteral("symbol")));
    const struct {
        const char* name;
        std::initializer_list<QRect> black;
    } tiles[] = {
        {"LT.bmp", {QRect(1, 1, 7, 1), QRect(1, 1, 1, 7), QRect(3, 3, 1, 1)}},
        {"T.bmp", {QRect(0, 1, 8, 1), QRect(3, 3, 2, 1)}},
        {"RT.bmp", {QRect(0, 1, 7, 1), QRect(6, 1, 1, 7), QRect(4, 3, 1, 1)}},
        {"L.bmp", {QRect(1, 0, 1, 8), QRect(3, 3, 1, 2)}},
        {"R.bmp", {QRect(6, 0, 1, 8)}},
        {"LB.bmp", {QRect(1, 0, 1, 7), QRect(1, 6, 7, 1), QRect(3, 4, 1, 1)}},
        {"B.bmp", {QRect(0, 6, 8, 1)}},
        {"RB.bmp", {QRect(6, 0, 1, 7), QRect(0, 6, 7, 1), QRect(4, 4, 1, 1)}},
    };
    // Each tile is 8 by 8 white pixels with its black rectangles drawn in, saved under its listed
    // file name.
    for (const auto& t : tiles) {
        QImage tile = whiteImage(8, 8);
        blackPixels(tile, t.black);
        tile.save(b8 + QString::fromLatin1(t.name));
    }
    QImage left = whiteImage(6, 10);
    blackPixels(left, {QRect(0, 2, 2, 6), QRect(1, 0, 5, 2), QRect(1, 8, 5, 2)});
    left.save(b3 + QStringLiteral("left.bmp"));
    // The right end is the left piece mirrored horizontally, so both ends match.
    left.mirrored(true, false).save(b3 + QStringLiteral("right.bmp"));
    QImage middle = whiteImage(1, 10);
    blackPixels(middle, {QRect(0, 0, 1, 2), QRect(0, 8, 1, 2)});
    middle.save(b3 + QStringLiteral("middle.bmp"));

    // Grey rises by 8 per column, from 0 to 248, so columns 0 to 15 fall below the 128 threshold
    // and 16 to 31 above it.
    QImage ramp(32, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x)
            ramp.setPixel(x, y, qRgb(x * 8, x * 8, x * 8));
    ramp.save(root.path(QStringLiteral("symbol/ramp.png")));
}

void turnedLabel(CTessarynDoc& doc, int degree, int flip)
{
    CDrawRect* b = barcode(doc, {8 * kDot, 8 * kDot}, "CODE128", QStringLiteral("TURN-7"), 1, true, 30 * kDot);
    // degree and flip are set after the first autoSize, and autoSize is called again so the size
    // follows the turn.
    b->fields().degree = short(degree);
    b->fields().flip = flip;
    b->autoSize(nullptr);
    // The text starts 8 dots right of the barcode's right edge as it stands after turning, so the
    // two sit side by side.
    CDrawRect* t = text(doc, {b->position().right + 8 * kDot, 8 * kDot}, QStringLiteral("Ab7"), 16);
    t->fields().degree = short(degree);
    t->fields().flip = flip;
    t->autoSize(nullptr);
}

// Cases that give a fourth member also require readSymbol to decode exactly that text from the
// render.
const Case kCases[] = {
    {__LINE__, "text",
     [](CTessarynDoc& doc) {
         text(doc, {0, 0}, QStringLiteral("Tessaryn 0123"), 14);
         CDrawRect* bold = text(doc, {0, 18 * kDot}, QStringLiteral("BOLD ex"), 16);
         bold->fields().fontbold = true;
         bold->autoSize(nullptr);
         // A serial number counts on with the record: W-0007 becomes W-0010.
         CDrawRect* serial = text(doc, {0, 38 * kDot}, QStringLiteral("W-0007"), 14);
         auto& s = serial->fields();
         s.textType = 3;
         s.prefix = QStringLiteral("W-");
         s.firstSequence = QStringLiteral("0007");
         s.sequenceLength = 4;
         // Centred in an outlined frame wider than the text.
         auto* framed = add(doc, new CDrawRect({70 * kDot, 38 * kDot, 130 * kDot, 56 * kDot}, kKindText));
         auto& f = framed->fields();
         f.value = QStringLiteral("mid");
         f.fontname = QStringLiteral("Arial");
         f.fontsize = 12;
         f.alignment = 1;
         f.penWidth = QPoint(100, 100);
     }},
    {__LINE__, "code128-auto",
     [](CTessarynDoc& doc) { barcode(doc, {8 * kDot, 8 * kDot}, "CODE128", QStringLiteral("CAB-0042"), 2, true); },
     "CAB-0042"},
    {__LINE__, "code128a",
     [](CTessarynDoc& doc) { barcode(doc, {8 * kDot, 8 * kDot}, "CODE128A", QStringLiteral("CAB-01"), 2, true); },
     "CAB-01"},
    {__LINE__, "code128b",
     [](CTessarynDoc& doc) { barcode(doc, {8 * kDot, 8 * kDot}, "CODE128B", QStringLiteral("cab-01"), 2, true); },
     "cab-01"},
    {__LINE__, "code128c",
     [](CTessarynDoc& doc) { barcode(doc, {8 * kDot, 8 * kDot}, "CODE128C", QStringLiteral("123456"), 2, true); },
     "123456"},
    {__LINE__, "code39",
     [](CTessarynDoc& doc) { barcode(doc, {8 * kDot, 8 * kDot}, "CODE39", QStringLiteral("CAB-01"), 2, true); },
     "CAB-01"},
    {__LINE__, "ean13",
     [](CTessarynDoc& doc) {
         // Twelve digits are given; the read-back has a thirteenth, the EAN check digit.
         barcode(doc, {8 * kDot, 8 * kDot}, "EAN13", QStringLiteral("690123456789"), 2, true, 50 * kDot);
     },
     "6901234567892"},
    {__LINE__, "ean8",
     [](CTessarynDoc& doc) {
         // Seven digits are given; the read-back adds the EAN-8 check digit.
         barcode(doc, {8 * kDot, 8 * kDot}, "EAN8", QStringLiteral("1234567"), 2, true, 50 * kDot);
     },
     "12345670"},
    {__LINE__, "pdf417",
     [](CTessarynDoc& doc) { barcode(doc, {8 * kDot, 8 * kDot}, "PDF417", QStringLiteral("Tessaryn PDF417"), 2, false); },
     "Tessaryn PDF417"},
    {__LINE__, "qr",
     [](CTessarynDoc& doc) { barcode(doc, {8 * kDot, 8 * kDot}, "QR", QStringLiteral("TESSARYN-7 电缆"), 2, false); },
     "TESSARYN-7 电缆"},
    {__LINE__, "turn-90", [](CTessarynDoc& doc) { turnedLabel(doc, 90, 0); }, "TURN-7"},
    {__LINE__, "turn-180", [](CTessarynDoc& doc) { turnedLabel(doc, 180, 0); }, "TURN-7"},
    {__LINE__, "turn-270", [](CTessarynDoc& doc) { turnedLabel(doc, 270, 0); }, "TURN-7"},
    {__LINE__, "flip-vertical", [](CTessarynDoc& doc) { turnedLabel(doc, 0, 1); }, "TURN-7"},
    {__LINE__, "flip-horizontal", [](CTessarynDoc& doc) { turnedLabel(doc, 0, 2); }},
    {__LINE__, "boxes",
     [](CTessarynDoc& doc) {
         // 2401 units wide: the tiles cover 3200, one tile more than asked.
         add(doc, new CDrawRect({0, 0, 2401, 2401}, kKindBox))->fields().box = QStringLiteral("B8/test");
         add(doc, new CDrawRect({40 * kDot, 0, 80 * kDot, 24 * kDot}, kKindBox))->fields().box = QStringLiteral("B8/test");
         add(doc, new CDrawRect({0, 40 * kDot, 80 * kDot, 50 * kDot}, kKindBox))->fields().box = QStringLiteral("B3/test");
     }},
    {__LINE__, "shapes",
     [](CTessarynDoc& doc) {
         auto* rect = add(doc, new CDrawRect({0, 0, 30 * kDot, 20 * kDot}, kKindRectangle));
         rect->fields().penWidth = QPoint(200, 200);
         auto* dashed = add(doc, new CDrawRect({36 * kDot, 0, 66 * kDot, 20 * kDot}, kKindRectangle));
         dashed->fields().penStyle = 1;
         add(doc, new CDrawRect({72 * kDot, 0, 102 * kDot, 20 * kDot}, kKindRoundRect));
         auto* ellipse = add(doc, new CDrawRect({0, 26 * kDot, 30 * kDot, 46 * kDot}, kKindEllipse));
         ellipse->fields().bkColor = 0; // filled black
         add(doc, new CDrawRect({36 * kDot, 26 * kDot, 66 * kDot, 46 * kDot}, kKindLine))->fields().penWidth =
             QPoint(300, 300);
     }},
    {__LINE__, "table-merged",
     [](CTessarynDoc& doc) {
         // Four columns, three rows; the first two cells of row 0 and the
         // block of rows 1-2, columns 2-3 are merged.
         auto* table = add(doc, new CDrawTable({0, 0, 120 * kDot, 48 * kDot}, 3, 4));
         // merge takes first row, first column, last row, last column, so (0, 0, 0, 1) joins the
         // first two cells of row 0.
         table->merge(0, 0, 0, 1);
         table->merge(1, 2, 2, 3);
     }},
    {__LINE__, "polygon",
     [](CTessarynDoc& doc) {
         auto* arrow = add(doc, new CDrawPoly());
         for (const QPoint p : {QPoint(0, 1000), QPoint(3000, 1000), QPoint(3000, 0), QPoint(5000, 2000),
                                QPoint(3000, 4000), QPoint(3000, 3000), QPoint(0, 3000)})
             arrow->addPoint(p, nullptr);
         // recalcBounds runs after the points are added, because fitLabel sizes the label from
         // position() alone.
         arrow->recalcBounds(nullptr);
         arrow->fields().penWidth = QPoint(200, 200);
         auto* triangle = add(doc, new CDrawPoly());
         for (const QPoint p : {QPoint(6000, 4000), QPoint(8000, 0), QPoint(10000, 4000)})
             triangle->addPoint(p, nullptr);
         triangle->recalcBounds(nullptr);
         triangle->fields().fillEnabled = true;
         triangle->fields().bkColor = 0;
     }},
    {__LINE__, "picture-dithered",
     [](CTessarynDoc& doc) {
         // A grey ramp, twice its size: error diffusion above, threshold below.
         for (const int dither : {0, 8}) {
             // The dither 0 ramp is placed at the top and the dither 8 ramp 20 dots lower. Each is
             // drawn 64 by 16 dots from a 32 by 8 pixel picture.
             const int top = dither == 0 ? 0 : 20 * kDot;
             auto* symbol = add(doc, new CDrawRect({0, top, 64 * kDot, top + 16 * kDot}, kKindSymbol));
             symbol->fields().value = QStringLiteral("{symbol_root}\\ramp.png");
             symbol->fields().usedefaultdither = false;
             symbol->fields().dither = dither;
         }
     }},
};

class GoldenRender : public testing::TestWithParam<Case> {
protected:
    // Font substitutions are installed once, before any render. SetUp writes the assets again into
    // each test's own TempRoot.
    static void SetUpTestSuite() { installFontSubstitutions(); }
    void SetUp() override { writeAssets(m_root); }
    TempRoot m_root;
};

} // namespace

TEST_P(GoldenRender, MatchesTheReference)
{
    const Case& c = GetParam();
    // The table line in the trace shows which row of kCases built a failing label.
    SCOPED_TRACE(testing::Message() << c.name << " (line " << c.line << ")");
    CTessarynDoc doc;
    c.build(doc);
    // fitLabel runs after build because it measures the finished objects.
    fitLabel(doc);
    LabelRenderer::Options options;
    options.recordIndex = kRecord;
    const QImage render = LabelRenderer::render(doc, options);

    // The symbol is read before the golden check. ASSERT_TRUE ends the test when nothing decodes,
    // so no comparison runs then.
    if (c.symbol) {
        const auto read = readSymbol(render);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, c.symbol);
    }
    const GoldenImage::Outcome outcome = GoldenImage::check(QString::fromLatin1(c.name), render, kTolerance);
    // A run that rewrote the reference is reported as skipped, not passed. A failed write leaves
    // written false, so the test fails on matched with the cannot-write message.
    if (outcome.written)
        GTEST_SKIP() << outcome.message.toStdString();
    EXPECT_TRUE(outcome.matched) << outcome.message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Labels, GoldenRender, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.name;
                             // gtest parameter names allow only letters, digits and underscores,
                             // so code128-auto becomes code128_auto.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
