/*
 * Draws objects built from damaged or extreme input and checks that each draws what it should
 * without crashing. The input covers missing or false pictures, incomplete box folders, invalid
 * barcodes, dates and times, odd fonts, and rectangles that are empty, inverted or huge. Each
 * kCases entry builds its object on a FakeHost from the fixture's TempRoot, which SetUp fills with
 * box pieces, a grey ramp picture and a dot pattern, and names a Shows outcome. The test renders
 * each object for printing and for screen. It then checks for the presence or absence of ink, or
 * compares the printed image pixel for pixel with a reference drawn from a sound object.
 */
#include "DrawFixture.h"

#include "objects/BitmapCache.h"
#include "objects/CDrawPoly.h"
#include "objects/CDrawRect.h"
#include "objects/CDrawTable.h"
#include "objects/KindCode.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <climits>
#include <functional>
#include <gtest/gtest.h>

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

// The cases and their reference images are drawn at the same size, so images can be compared
// exactly.
constexpr int kSide = 120; // dots of the image every case is drawn on

// Nothing, Something and AnyWithoutCrash are checked by ink alone. The other outcomes are compared
// with an image from BadInput::expected.
enum class Shows {
    Nothing,            // white paper
    PicturePlaceholder, // the text an image without a picture shows
    InvalidDate,        // "非法日期" where the date would be
    InvalidTime,        // "非法时间"
    Something,          // some ink; what exactly is not the point
    SameAsNormalized,   // the same as the object with its rectangle normalised
    AnyWithoutCrash,    // only that drawing returns
};

struct Case {
    int line;
    const char* what;
    // Receives the host to add the object to and the root that holds the case's files. Returns the
    // object to draw.
    std::function<CDrawObj*(FakeHost&, const TempRoot&)> make;
    Shows shows;
};

// The default rectangle is 5000 by 3000 logical units. Every object gets the Arial font unless a
// case changes it.
CDrawRect* rectObject(FakeHost& host, short kind, const LogicalRect& r = {1000, 1000, 6000, 4000})
{
    auto* o = host.add(new CDrawRect(r, kind));
    o->fields().fontname = QStringLiteral("Arial");
    return o;
}

CDrawRect* image(FakeHost& host, const QString& value)
{
    CDrawRect* o = rectObject(host, kKindImage, {1000, 1000, 9000, 5000});
    o->fields().value = value;
    return o;
}

CDrawRect* barcode(FakeHost& host, const char* type, const QString& value)
{
    CDrawRect* o = rectObject(host, kKindBarcode, {1000, 1000, 9000, 5000});
    o->fields().barcodetype = QString::fromLatin1(type);
    o->fields().value = value;
    return o;
}

CDrawRect* dated(FakeHost& host, short textType, const QString& value, const QString& format)
{
    // The cases pass textType 1 with date values, 2 with time values and 0 with plain text. The
    // font size is set to 12 so the invalid-text references match.
    CDrawRect* o = rectObject(host, kKindText, {1000, 1000, 9000, 3000});
    o->fields().textType = textType;
    o->fields().value = value;
    o->fields().format = format;
    o->fields().fontsize = 12;
    return o;
}

CDrawRect* box(FakeHost& host, const QString& name, const LogicalRect& r = {800, 800, 6400, 4000})
{
    CDrawRect* o = rectObject(host, kKindBox, r);
    o->fields().box = name;
    return o;
}

QString writeBytes(const TempRoot& root, const QString& name, const QByteArray& bytes)
{
    // Writes the bytes under the root and returns the full path for a case to point at.
    const QString path = root.path(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// A bitmap header that claims 100000 x 100000 pixels and carries none.
QByteArray hugeBmpHeader()
{
    // 54 bytes are the 14-byte file header and the 40-byte info header of the BMP format. Both the
    // file size and the pixel offset are 54, so no pixel data follows the declared 100000 by
    // 100000 by 24-bit image.
    QByteArray bytes(54, '\0');
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, bytes.data() + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, bytes.data() + at); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, 100000);
    put32(22, 100000);
    put16(26, 1);
    put16(28, 24);
    return bytes;
}

// Box folders with pieces missing: a B8 box with only its top-left corner, a
// B3 bar without its right end; and a whole B8 box.
void writeBoxes(const TempRoot& root)
{
    // The full B8 box has all eight pieces, LT to RB. Each is an 8×8 white tile with one black
    // pixel at (0, 0).
    QDir(root.path(QString())).mkpath(QStringLiteral("box/B8/full"));
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(Qt::white);
    tile.setPixel(0, 0, qRgb(0, 0, 0));
    for (const char* piece : {"LT", "T", "RT", "L", "R", "LB", "B", "RB"})
        tile.save(root.path(QStringLiteral("box/B8/full/%1.bmp").arg(QLatin1String(piece))));
    // "lonely" holds only LT, all black. "short" holds left and middle but no right piece.
    QDir(root.path(QString())).mkpath(QStringLiteral("box/B8/lonely"));
    QDir(root.path(QString())).mkpath(QStringLiteral("box/B3/short"));
    QImage piece(8, 8, QImage::Format_RGB32);
    piece.fill(Qt::black);
    piece.save(root.path(QStringLiteral("box/B8/lonely/LT.bmp")));
    piece.save(root.path(QStringLiteral("box/B3/short/left.bmp")));
    piece.save(root.path(QStringLiteral("box/B3/short/middle.bmp")));
}

LogicalRect inverted(const LogicalRect& r)
{
    // Swaps the corners, so left is greater than right and top is greater than bottom. For example
    // {1000, 1000, 6000, 4000} becomes {6000, 4000, 1000, 1000}.
    return {r.right, r.bottom, r.left, r.top};
}

const Case kCases[] = {
    // Pictures
    {__LINE__, "missing picture file",
     [](FakeHost& h, const TempRoot& root) { return image(h, root.path(QStringLiteral("gone.png"))); },
     Shows::PicturePlaceholder},
    {__LINE__, "picture that is not a picture",
     [](FakeHost& h, const TempRoot& root) {
         return image(h, writeBytes(root, QStringLiteral("text.png"), "this is no PNG"));
     },
     Shows::PicturePlaceholder},
    {__LINE__, "empty picture file",
     [](FakeHost& h, const TempRoot& root) { return image(h, writeBytes(root, QStringLiteral("empty.jpg"), {})); },
     Shows::PicturePlaceholder},
    {__LINE__, "picture path that is a folder",
     [](FakeHost& h, const TempRoot& root) { return image(h, root.path(QStringLiteral("box"))); },
     Shows::PicturePlaceholder},
    {__LINE__, "picture claiming 100000 x 100000 pixels",
     [](FakeHost& h, const TempRoot& root) {
         return image(h, writeBytes(root, QStringLiteral("huge.bmp"), hugeBmpHeader()));
     },
     Shows::PicturePlaceholder},
    {__LINE__, "saved label without the picture's resource",
     [](FakeHost& h, const TempRoot& root) {
         // Giving the host a label path makes this the case of a saved label. The picture's path
         // points outside the root.
         h.path = root.path(QStringLiteral("label.kql"));
         return image(h, QStringLiteral("D:\\elsewhere\\logo.png"));
     },
     Shows::PicturePlaceholder},
    {__LINE__, "missing symbol",
     [](FakeHost& h, const TempRoot&) {
         CDrawRect* o = image(h, QStringLiteral("{symbol_root}\\no\\such.bmp"));
         // With the symbol shape, the {symbol_root} path leads to a file that does not exist, and
         // the placeholder is expected.
         o->fields().shape = kKindSymbol;
         return o;
     },
     Shows::PicturePlaceholder},
    {__LINE__, "missing picture, turned", [](FakeHost& h, const TempRoot& root) {
         CDrawRect* o = image(h, root.path(QStringLiteral("gone.png")));
         // A turned placeholder is only checked for ink, because expected() would draw its
         // reference unturned.
         o->fields().degree = 90;
         return o;
     },
     Shows::Something},

    // Boxes
    {__LINE__, "B8 box with only its top-left piece",
     [](FakeHost& h, const TempRoot&) { return box(h, QStringLiteral("B8/lonely")); }, Shows::Something},
    {__LINE__, "B3 bar without its right end",
     [](FakeHost& h, const TempRoot&) { return box(h, QStringLiteral("B3/short")); }, Shows::Nothing},
    {__LINE__, "R6 box without a folder",
     [](FakeHost& h, const TempRoot&) { return box(h, QStringLiteral("R6/none")); }, Shows::Nothing},
    {__LINE__, "box name leaving the box folder",
     [](FakeHost& h, const TempRoot&) { return box(h, QStringLiteral("../../etc")); }, Shows::Nothing},
    {__LINE__, "box of an unknown construction",
     [](FakeHost& h, const TempRoot&) { return box(h, QStringLiteral("Q9/lonely")); }, Shows::Nothing},

    // Barcodes
    {__LINE__, "unknown barcode type",
     [](FakeHost& h, const TempRoot&) { return barcode(h, "CODE93", QStringLiteral("123")); }, Shows::Nothing},
    {__LINE__, "empty barcode type",
     [](FakeHost& h, const TempRoot&) { return barcode(h, "", QStringLiteral("123")); }, Shows::Nothing},
    {__LINE__, "EAN-13 of letters",
     [](FakeHost& h, const TempRoot&) { return barcode(h, "EAN13", QStringLiteral("ABCDEFGHIJKL")); },
     Shows::AnyWithoutCrash},
    {__LINE__, "Code 128 A of lower-case letters",
     [](FakeHost& h, const TempRoot&) {
         CDrawRect* o = barcode(h, "CODE128A", QStringLiteral("abc"));
         o->fields().barCodeTextVisible = false;
         return o;
     },
     Shows::Nothing},
    {__LINE__, "Code 39 of characters it lacks",
     [](FakeHost& h, const TempRoot&) {
         CDrawRect* o = barcode(h, "CODE39", QStringLiteral("a~b"));
         o->fields().barCodeTextVisible = false;
         return o;
     },
     Shows::Nothing},
    {__LINE__, "QR Code too long for any version",
     [](FakeHost& h, const TempRoot&) { return barcode(h, "QR", QString(8000, QLatin1Char('x'))); },
     Shows::Nothing},
    {__LINE__, "module width far beyond any label",
     [](FakeHost& h, const TempRoot&) {
         CDrawRect* o = barcode(h, "QR", QStringLiteral("A"));
         // INT_MAX and -5 module widths check that drawing still produces a mark and does not
         // overflow or draw backwards.
         o->fields().barCodeLineWidth = INT_MAX;
         return o;
     },
     Shows::Something},
    {__LINE__, "negative module width",
     [](FakeHost& h, const TempRoot&) {
         CDrawRect* o = barcode(h, "CODE128", QStringLiteral("A1"));
         o->fields().barCodeLineWidth = -5;
         return o;
     },
     Shows::Something},

    // Dates and times
    {__LINE__, "date that is no date",
     [](FakeHost& h, const TempRoot&) { return dated(h, 1, QStringLiteral("tomorrow"), QStringLiteral("YYYY-MM-DD")); },
     Shows::InvalidDate},
    {__LINE__, "impossible date",
     [](FakeHost& h, const TempRoot&) { return dated(h, 1, QStringLiteral("2024-02-30"), QString()); },
     Shows::InvalidDate},
    {__LINE__, "empty date", [](FakeHost& h, const TempRoot&) { return dated(h, 1, QString(), QString()); },
     Shows::InvalidDate},
    {__LINE__, "time that is no time",
     [](FakeHost& h, const TempRoot&) { return dated(h, 2, QStringLiteral("noon"), QStringLiteral("hh:mm")); },
     Shows::InvalidTime},
    {__LINE__, "time cut short", [](FakeHost& h, const TempRoot&) { return dated(h, 2, QStringLiteral("12:3"), {}); },
     Shows::InvalidTime},

    // Fonts
    {__LINE__, "unknown font",
     [](FakeHost& h, const TempRoot&) {
         CDrawRect* o = dated(h, 0, QStringLiteral("Cable 7"), {});
         o->fields().fontname = QStringLiteral("No Such Face 9000");
         return o;
     },
     Shows::Something},
    {__LINE__, "empty font name",
     [](FakeHost& h, const TempRoot&) {
         CDrawRect* o = dated(h, 0, QStringLiteral("Cable 7"), {});
         o->fields().fontname.clear();
         return o;
     },
     Shows::Something},
    {__LINE__, "font size zero and negative width",
     [](FakeHost& h, const TempRoot&) {
         CDrawRect* o = dated(h, 0, QStringLiteral("Cable 7"), {});
         o->fields().fontsize = 0;
         o->fields().fontwidth = -3;
         return o;
     },
     Shows::AnyWithoutCrash},
    {__LINE__, "font far larger than any label",
     [](FakeHost& h, const TempRoot&) {
         CDrawRect* o = dated(h, 0, QStringLiteral("W"), {});
         o->fields().fontsize = 32767;
         return o;
     },
     Shows::AnyWithoutCrash},

    // Rectangles
    {__LINE__, "text of zero size",
     [](FakeHost& h, const TempRoot&) {
         CDrawRect* o = dated(h, 0, QStringLiteral("Cable 7"), {});
         // All four coordinates are equal, so the text has no area and no ink may appear.
         o->fields().position = {1000, 1000, 1000, 1000};
         return o;
     },
     Shows::Nothing},
    {__LINE__, "turned text of zero width",
     [](FakeHost& h, const TempRoot&) {
         CDrawRect* o = dated(h, 0, QStringLiteral("Cable 7"), {});
         o->fields().position = {1000, 1000, 1000, 4000};
         o->fields().degree = 90;
         return o;
     },
     Shows::Nothing},
    {__LINE__, "picture of zero height",
     [](FakeHost& h, const TempRoot& root) {
         CDrawRect* o = image(h, root.path(QStringLiteral("ramp.png")));
         o->fields().position = {1000, 1000, 5000, 1000};
         return o;
     },
     Shows::Nothing},
    {__LINE__, "barcode of zero height",
     [](FakeHost& h, const TempRoot&) {
         CDrawRect* o = barcode(h, "CODE128", QStringLiteral("A1"));
         o->fields().position = {1000, 1000, 9000, 1000};
         return o;
     },
     Shows::Nothing},
    {__LINE__, "table of zero size",
     [](FakeHost& h, const TempRoot&) { return h.add(new CDrawTable({1000, 1000, 1000, 1000}, 2, 2)); },
     Shows::AnyWithoutCrash},
    {__LINE__, "table without rows or columns",
     [](FakeHost& h, const TempRoot&) { return h.add(new CDrawTable({1000, 1000, 5000, 4000}, 0, 0)); },
     Shows::AnyWithoutCrash},
    {__LINE__, "polygon without points", [](FakeHost& h, const TempRoot&) { return h.add(new CDrawPoly()); },
     Shows::Nothing},
    {__LINE__, "inverted rectangle",
     [](FakeHost& h, const TempRoot&) {
         // The inverted cases must draw exactly as the same object with its corners in order.
         return rectObject(h, kKindRectangle, inverted({1000, 1000, 6000, 4000}));
     },
     Shows::SameAsNormalized},
    {__LINE__, "inverted ellipse, turned",
     [](FakeHost& h, const TempRoot&) {
         CDrawRect* o = rectObject(h, kKindEllipse, inverted({1000, 1000, 6000, 4000}));
         o->fields().degree = 90;
         return o;
     },
     Shows::SameAsNormalized},
    {__LINE__, "inverted text",
     [](FakeHost& h, const TempRoot&) {
         CDrawRect* o = dated(h, 0, QStringLiteral("Cable 7"), {});
         o->fields().position = inverted(o->position());
         return o;
     },
     Shows::SameAsNormalized},
    {__LINE__, "inverted barcode, flipped",
     [](FakeHost& h, const TempRoot&) {
         CDrawRect* o = barcode(h, "CODE128", QStringLiteral("A1"));
         o->fields().position = inverted(o->position());
         o->fields().flip = 2;
         return o;
     },
     Shows::SameAsNormalized},
    {__LINE__, "inverted picture",
     [](FakeHost& h, const TempRoot& root) {
         CDrawRect* o = image(h, root.path(QStringLiteral("ramp.png")));
         o->fields().position = inverted(o->position());
         return o;
     },
     Shows::SameAsNormalized},
    {__LINE__, "inverted B8 box",
     [](FakeHost& h, const TempRoot&) { return box(h, QStringLiteral("B8/lonely"), inverted({800, 800, 6400, 4000})); },
     Shows::SameAsNormalized},
    {__LINE__, "inverted table",
     [](FakeHost& h, const TempRoot&) {
         // The table is made in order first and then given inverted corners, so its cells are laid
         // out for the sound rectangle.
         auto* t = h.add(new CDrawTable({1000, 1000, 7000, 5000}, 2, 3));
         t->fields().position = inverted(t->position());
         return t;
     },
     Shows::SameAsNormalized},
    {__LINE__, "rectangle far beyond any label",
     [](FakeHost& h, const TempRoot&) { return rectObject(h, kKindRectangle, {-INT_MAX / 2, 0, INT_MAX / 2, 3000}); },
     Shows::AnyWithoutCrash},
    {__LINE__, "B8 box far beyond any label",
     [](FakeHost& h, const TempRoot&) {
         return box(h, QStringLiteral("B8/lonely"), {0, 0, INT_MAX / 2, INT_MAX / 2});
     },
     Shows::Something},
    {__LINE__, "whole B8 box far beyond any label",
     [](FakeHost& h, const TempRoot&) { return box(h, QStringLiteral("B8/full"), {0, 0, INT_MAX / 2, INT_MAX / 2}); },
     Shows::Something},
    {__LINE__, "turned B8 box far beyond any label",
     [](FakeHost& h, const TempRoot&) {
         CDrawRect* o = box(h, QStringLiteral("B8/full"), {0, 0, INT_MAX / 2, INT_MAX / 2});
         o->fields().degree = 90;
         return o;
     },
     Shows::AnyWithoutCrash},
    {__LINE__, "patterned text far beyond any label",
     [](FakeHost& h, const TempRoot&) {
         CDrawRect* o = dated(h, 0, QStringLiteral("Cable 7"), {});
         // The span from -INT_MAX to INT_MAX is about twice INT_MAX, more than an int width can
         // hold. The background pattern is still expected to leave ink.
         o->fields().position = {-INT_MAX, -INT_MAX, INT_MAX, INT_MAX};
         o->fields().background = QStringLiteral("bad-input-dots.bmp");
         return o;
     },
     Shows::Something},
    {__LINE__, "turned text far beyond any label",
     [](FakeHost& h, const TempRoot&) {
         CDrawRect* o = dated(h, 0, QStringLiteral("Cable 7"), {});
         o->fields().position = {0, 0, INT_MAX / 2, INT_MAX / 2};
         // Turning by 270 with a huge rectangle is only required to return.
         o->fields().degree = 270;
         return o;
     },
     Shows::AnyWithoutCrash},
};

// Lets GoogleTest print a case by its description instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.what;
}

class BadInput : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        // Writes the shared files for every case: the box folders, a 16×8 grey ramp, and a 4×4
        // pattern with one black dot at (1, 1) in the background folder.
        writeBoxes(m_root);
        QImage ramp(16, 8, QImage::Format_RGB32);
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 8; ++y)
                ramp.setPixel(x, y, qRgb(x * 16, x * 16, x * 16));
        ramp.save(m_root.path(QStringLiteral("ramp.png")));
        QDir(m_root.path(QString())).mkpath(QStringLiteral("background"));
        QImage dots(4, 4, QImage::Format_RGB32);
        dots.fill(Qt::white);
        dots.setPixel(1, 1, qRgb(0, 0, 0));
        dots.save(m_root.path(QStringLiteral("background/bad-input-dots.bmp")));
    }

    // What the case must look like, drawn from a sound object.
    QImage expected(Shows shows, CDrawObj& object, FakeHost& host)
    {
        switch (shows) {
        case Shows::PicturePlaceholder: {
            // The reference is an image with an empty value, the case's position and the case's
            // shape, so it draws the placeholder. It is added to the same host.
            CDrawRect* empty = image(host, QString());
            empty->fields().position = object.position();
            empty->fields().shape = object.shape();
            return renderObject(*empty, kSide, kSide);
        }
        case Shows::InvalidDate:
        case Shows::InvalidTime: {
            // The reference is plain text holding the literal invalid wording, with the case's
            // rectangle, font name and size.
            CDrawRect* text = dated(host, 0, shows == Shows::InvalidDate ? QStringLiteral("非法日期")
                                                                          : QStringLiteral("非法时间"), {});
            text->fields().position = object.position();
            text->fields().fontname = object.fields().fontname;
            text->fields().fontsize = object.fields().fontsize;
            return renderObject(*text, kSide, kSide);
        }
        case Shows::SameAsNormalized: {
            // Renders the case's own object with its corners put in order, then restores the
            // inverted rectangle so that later checks see the case as it was built.
            const LogicalRect before = object.position();
            object.fields().position = before.normalized();
            const QImage normal = renderObject(object, kSide, kSide);
            object.fields().position = before;
            return normal;
        }
        default:
            // Nothing, Something and AnyWithoutCrash have no reference image.
            return {};
        }
    }

    TempRoot m_root;
};

} // namespace

TEST_P(BadInput, DrawsWhatItShouldAndNeverCrashes)
{
    const Case& c = GetParam();
    SCOPED_TRACE(testing::Message() << c.what << " (line " << c.line << ")");
    FakeHost host;
    // Every instance builds its object on a fresh host from the fixture's freshly filled root.
    CDrawObj* object = c.make(host, m_root);
    for (const bool printing : {true, false}) {
        SCOPED_TRACE(printing ? "printing" : "on screen");
        // Passes printing, and its negation as the last argument, so the two passes differ in both
        // flags.
        const QImage drawn = renderObject(*object, kSide, kSide, printing, !printing);
        // An empty ink box counts as nothing drawn.
        const bool inked = !inkBox(drawn).isEmpty();
        switch (c.shows) {
        case Shows::Nothing:
            EXPECT_FALSE(inked);
            break;
        case Shows::Something:
            EXPECT_TRUE(inked);
            break;
        case Shows::AnyWithoutCrash:
            break;
        default:
            if (!printing)
                break; // one look is enough: the placeholders are drawn alike on screen
            // The reference is built only on the printing pass. Only that pass is compared pixel
            // for pixel.
            const QImage want = expected(c.shows, *object, host);
            EXPECT_TRUE(inked);
            EXPECT_EQ(drawn, want);
            break;
        }
    }
    if (c.shows == Shows::InvalidDate) {
        // Besides the image, the resolved value itself must be the invalid-date text, and below
        // the invalid-time text.
        EXPECT_EQ(object->resolvedValue(0, false), QStringLiteral("非法日期"));
    }
    if (c.shows == Shows::InvalidTime) {
        EXPECT_EQ(object->resolvedValue(0, false), QStringLiteral("非法时间"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, testing::ValuesIn(kCases), [](const testing::TestParamInfo<Case>& info) {
    // Names each instance "line" plus the case's line, so a failure points at its kCases entry.
    return "line" + std::to_string(info.param.line);
});
