/*
 * Exercises text objects: how each textType turns the stored value into the shown one, font
 * caching and bold weight, alignment, word wrap, the outline and data-field frame, reversed
 * colours, suggested sizes, creation defaults and turned text. The text helper makes a borderless
 * 24-point object on a FakeHost, and most checks render it with renderObject and compare ink
 * boxes, pixel colours or whole images. resolvedValue takes a record index and a flag for
 * designing, which shows stored values and never prompts.
 */
#include "DrawFixture.h"

#include "objects/CDrawRect.h"
#include "objects/FontCache.h"
#include "objects/KindCode.h"
#include "support/ScriptedUiHost.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace tessaryn;
using namespace tessaryn::test;

namespace {


// The default rectangle spans dots 10 to 210 by 10 to 50, inside the 230 x 60 images used below;
// pen width 0 means only glyphs leave ink.
CDrawRect* text(FakeHost& host, const QString& value, LogicalRect rect = {1000, 1000, 21000, 5000})
{
    auto* t = host.add(new CDrawRect(rect, kKindText));
    t->fields().value = value;
    t->fields().fontname = QStringLiteral("Arial");
    t->fields().fontsize = 24;
    t->fields().penWidth = QPoint(0, 0);
    return t;
}

} // namespace

TEST(TextDraw, SerialTextOfRecordThreeShowsItsOwnNumber)
{
    FakeHost host;
    CDrawRect* serial = text(host, QStringLiteral("W-001"));
    serial->fields().textType = 3;
    serial->fields().prefix = QStringLiteral("W-");
    serial->fields().firstSequence = QStringLiteral("001");
    serial->fields().sequenceLength = 3;
    // Record 3 counts on from the first sequence, 001 + 3 = 004, padded to sequenceLength 3 and
    // preceded by the prefix.
    EXPECT_EQ(serial->resolvedValue(3, false), QStringLiteral("W-004"));
    EXPECT_EQ(serial->resolvedValue(3, true), QStringLiteral("W-001")); // designing shows the stored value
    // The JSON export carries the resolved value for that record, not the stored one.
    EXPECT_EQ(QString::fromStdString(serial->toJson(3)["value"].asString()), QStringLiteral("W-004"));

    CDrawRect* expected = text(host, QStringLiteral("W-004"));
    CDrawRect* other = text(host, QStringLiteral("W-003"));
    const QImage drawn = renderObject(*serial, 230, 60, true, false, 3);
    EXPECT_FALSE(inkBox(drawn).isEmpty());
    // A plain text holding W-004 must render pixel for pixel the same, and one holding W-003 must
    // not.
    EXPECT_EQ(drawn, renderObject(*expected, 230, 60));
    EXPECT_NE(drawn, renderObject(*other, 230, 60));
}

TEST(TextDraw, ValuesOfEveryTextType)
{
    FakeHost host;
    host.columns[QStringLiteral("A")] = {QStringLiteral("PWR-1"), QStringLiteral("PWR-2")};
    CDrawRect* t = text(host, QString());
    auto& f = t->fields();
    // Prefix and suffix wrap every resolved value below except the invalid-date message.
    f.prefix = QStringLiteral("<");
    f.suffix = QStringLiteral(">");

    f.textType = 1;
    // Type 1 reads the value as ISO yyyy-MM-dd and rewrites it with format, so 2024-03-05 becomes
    // 05/03/2024.
    f.value = QStringLiteral("2024-03-05");
    f.format = QStringLiteral("DD/MM/YYYY");
    EXPECT_EQ(t->resolvedValue(0, false), QStringLiteral("<05/03/2024>"));
    f.value = QStringLiteral("2024-02-30");
    // February 30 fails to parse and yields a fixed message with neither prefix nor suffix.
    EXPECT_EQ(t->resolvedValue(0, false), QString::fromUtf8("非法日期"));

    f.textType = 2;
    f.value = QStringLiteral("07:05:00");
    f.format = QString::fromUtf8("hh时mm分");
    EXPECT_EQ(t->resolvedValue(0, false), QString::fromUtf8("<07时05分>"));

    f.textType = 4;
    f.dbcol = QStringLiteral("A");
    // Type 4 indexes column A by the record: record 1 picks its second entry, PWR-2.
    EXPECT_EQ(t->resolvedValue(1, false), QStringLiteral("<PWR-2>"));
    // While designing with no panel value the column name shows after an @.
    EXPECT_EQ(t->resolvedValue(0, true), QStringLiteral("<@A>")); // data panel hidden
    host.panelValue = QStringLiteral("on panel");
    EXPECT_EQ(t->resolvedValue(0, true), QStringLiteral("<on panel>"));

    // A barcode resolves the same way; other kinds show their value as stored.
    auto* line = host.add(new CDrawRect({0, 0, 100, 100}, kKindLine));
    line->fields().textType = 3;
    line->fields().value = QStringLiteral("kept");
    // The line kind ignores textType 3 and keeps its stored value.
    EXPECT_EQ(line->resolvedValue(5, false), QStringLiteral("kept"));
}

TEST(TextDraw, TextAskedAtPrintTimeIsAskedOnceAndKept)
{
    ScriptedUiHost input;
    FakeHost host;
    CDrawRect* t = text(host, QStringLiteral("      "));
    t->fields().textType = 5;
    // The stored value is six blanks, returned unchanged while designing.
    EXPECT_EQ(t->resolvedValue(0, true), QStringLiteral("      ")); // never asked while designing
    EXPECT_TRUE(input.inputBoxes().isEmpty());

    // ScriptedUiHost answers the next input box with the scripted text.
    input.answerInputs({QStringLiteral("typed")});
    renderObject(*t, 230, 60, true, false, 0);
    // The prompt is recorded as title and message joined by a bar.
    EXPECT_EQ(input.inputBoxes(), QStringList{QString::fromUtf8("输入|请输入：")});
    EXPECT_EQ(t->fields().value, QStringLiteral("typed"));
    // The typed answer was stored into value, so a later record resolves to it without opening
    // another box.
    EXPECT_EQ(t->resolvedValue(1, false), QStringLiteral("typed"));
    EXPECT_EQ(input.inputBoxes().size(), 1);

    // Cancelling prints the (blank) value as it is.
    t->fields().value.clear();
    // An empty value opens a second box; with no scripted answer left the result stays empty.
    EXPECT_EQ(t->resolvedValue(0, false), QString());
    EXPECT_EQ(input.inputBoxes().size(), 2);
}

TEST(TextDraw, FontCacheKeysAndHeavyBold)
{
    // Booleans appear in the key as 1 or 0; a false last argument here adds the NO-ANTIALIASED
    // suffix.
    EXPECT_EQ(FontCache::key(QStringLiteral("Arial"), 1600, 0, true, false, true, 90, false),
              QStringLiteral("Arial-1600-0-1-0-1-90-NO-ANTIALIASED"));
    const QFont bold = FontCache::getFont(QStringLiteral("Arial"), 1600, 0, true, false, false, 0, true);
    // Bold is mapped to weight 900 rather than the usual 700.
    EXPECT_EQ(bold.weight(), 900);
    const QFont normal = FontCache::getFont(QStringLiteral("Arial"), 1600, 0, false, false, false, 0, true);
    EXPECT_EQ(normal.weight(), 400);
    const int cached = FontCache::size();
    FontCache::getFont(QStringLiteral("Arial"), 1600, 0, true, false, false, 0, true);
    // Asking again with the same arguments must reuse the entry, leaving the cache size unchanged.
    EXPECT_EQ(FontCache::size(), cached);
}

TEST(TextDraw, AlignmentPlacesTheText)
{
    FakeHost host;
    host.columns[QStringLiteral("A")] = {QStringLiteral("AB")};
    struct Case {
        int line;
        int alignment;
        bool dataField;
        bool nearLeft, nearRight, nearBottom, middle;
    };
    // Each case says which edges the ink reaches in a 200 x 80 dot box: within 20 dots of the left
    // or right, below row 60, or centred within 6 dots of row 40.
    const Case cases[] = {
        {__LINE__, 0, false, true, false, false, false},
        {__LINE__, 2, false, false, true, false, false},
        {__LINE__, 1, false, false, false, false, false},
        {__LINE__, 2 | 8 | 32, false, false, true, true, false}, // bottom counts on a single line
        {__LINE__, 8, false, true, false, false, false},         // and only there
        {__LINE__, 1 | 4 | 32, false, false, false, false, true},
        // A data field grows downwards, but a single line aligned to the
        // middle or bottom stays in its box.
        {__LINE__, 0, true, true, false, false, false},
        {__LINE__, 4 | 32, true, true, false, false, true},
        {__LINE__, 2 | 8 | 32, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CDrawRect* t = text(host, QStringLiteral("AB"), {0, 0, 20000, 8000});
        t->fields().alignment = short(c.alignment);
        if (c.dataField) {
            t->fields().textType = 4;
            t->fields().dbcol = QStringLiteral("A");
        }
        const QRect ink = inkBox(renderObject(*t, 200, 80));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_EQ(ink.left() < 20, c.nearLeft) << ink.left();
        EXPECT_EQ(ink.right() > 180, c.nearRight) << ink.right();
        EXPECT_EQ(ink.bottom() > 60, c.nearBottom) << ink.bottom();
        // Only the pure value 1 checks horizontal centring, within 6 dots of column 100.
        if (c.alignment == 1) {
            EXPECT_NEAR(ink.center().x(), 100, 6);
        }
        if (c.middle) {
            EXPECT_NEAR(ink.center().y(), 40, 6);
        }
    }
}

TEST(TextDraw, WordWrapOutlineAndDataFieldFrame)
{
    FakeHost host;
    CDrawRect* wrapped = text(host, QStringLiteral("one two three four"), {0, 0, 8000, 3000});
    // Height of one unwrapped line, measured before wrap and outline are turned on.
    const int oneLine = inkBox(renderObject(*wrapped, 120, 120)).height();
    wrapped->fields().fontwordwrap = true;
    wrapped->fields().penWidth = QPoint(100, 100);
    const QImage image = renderObject(*wrapped, 120, 120);
    // Wrapped lines run on below the rectangle; the outline stays on it.
    EXPECT_GT(inkBox(image).height(), 2 * oneLine);
    // The outline covers the 80 x 30 dot rectangle: the top edge at row 0 and the right edge at
    // column 79.
    EXPECT_EQ(image.pixelColor(40, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(40, 29), QColor(Qt::black)); // right and bottom edges are exclusive
    EXPECT_EQ(image.pixelColor(79, 5), QColor(Qt::black));

    CDrawRect* field = text(host, QString(), {1000, 1000, 9000, 4000});
    field->fields().textType = 4;
    // Column Z is absent from host.columns.
    field->fields().dbcol = QStringLiteral("Z");
    const QImage design = renderObject(*field, 100, 50, false, true);
    int grey = 0;
    // Counting light grey pixels along row 10 tells a dotted design frame from a solid one, which
    // would fill all 80.
    for (int x = 10; x < 90; ++x)
        grey += design.pixelColor(x, 10) == QColor(220, 220, 220);
    EXPECT_GT(grey, 20); // a dotted frame, not a solid one
    EXPECT_LT(grey, 80);
    EXPECT_TRUE(inkBox(renderObject(*field, 100, 50, true, false)).isEmpty()); // never printed
}

TEST(TextDraw, ReversedTextIsLightOnTheForeground)
{
    FakeHost host;
    host.label.color = QStringLiteral("#0000ff");
    CDrawRect* t = text(host, QStringLiteral("X"), {0, 0, 4000, 4000});
    t->fields().colorreverse = true;
    // The bottom-right corner lies outside the glyph, so it shows the fill: the label colour on
    // screen, black in print.
    EXPECT_EQ(renderObject(*t, 40, 40, false).pixelColor(39, 39), QColor(0, 0, 255));
    EXPECT_EQ(renderObject(*t, 40, 40, true).pixelColor(39, 39), QColor(Qt::black));
}

TEST(TextDraw, SuggestedSizesAndNewTextDefaults)
{
    FakeHost host;
    CDrawRect* t = text(host, QStringLiteral("AB"));
    const QSize one = t->suggestedSize(nullptr);
    t->fields().value = QStringLiteral("AB\nAB");
    const QSize two = t->suggestedSize(nullptr);
    EXPECT_EQ(two.width(), one.width());
    // A 200 unit margin is subtracted before comparing, so the second line must add exactly one
    // more line height.
    EXPECT_EQ(two.height() - 200, 2 * (one.height() - 200));
    EXPECT_GT(one.height(), 2400);

    host.label.printerType = QStringLiteral("RM6420");
    for (int type : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(type);
        // Made by a click: the usual place and size.
        auto* n = host.add(new CDrawRect({1000, 1000, 1000, 1000}, kKindText));
        n->fields().textType = short(type);
        if (type == 0)
            n->fields().value = QStringLiteral("Cable");
        n->announceCreated(nullptr);
        const auto& f = n->fields();
        EXPECT_EQ(f.penWidth, QPoint(0, 0));
        EXPECT_EQ(n->position().top, 0);
        EXPECT_GT(f.fontsize, 10);
        if (type == 1) {
            EXPECT_EQ(f.format, QStringLiteral("YYYY-MM-DD"));
            // A new date text holds today's date in ISO form.
            EXPECT_EQ(f.value, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        }
        if (type == 3) {
            EXPECT_EQ(f.value, QStringLiteral("1"));
            EXPECT_EQ(f.firstSequence, QStringLiteral("1"));
            EXPECT_EQ(f.sequenceLength, 1);
        }
        if (type == 5) {
            EXPECT_EQ(f.value, QStringLiteral("      "));
        }
        // Without word wrap the new text is sized to its text, which it shows whole.
        EXPECT_NE(n->position().width(), 8000);
        const QRect ink = inkBox(renderObject(*n, 600, 200, false, true));
        if (type == 5)
            continue; // blanks leave no ink
        ASSERT_FALSE(ink.isEmpty());
        // Position divided by 100 gives dots, so the ink must stay within the sized rectangle.
        EXPECT_GE(ink.left(), n->position().left / 100);
        EXPECT_LE(ink.right(), n->position().right / 100);
        EXPECT_LE(ink.bottom(), n->position().bottom / 100);
    }
    // Creating the texts must have announced a font size change to the host.
    EXPECT_TRUE(host.heard(LabelChange::FontSize));
}

TEST(TextDraw, BoldIsHeavierEvenForFacesWithoutABoldStyle)
{
    FakeHost host;
    // 黑体 stands in as a face that has no bold style of its own.
    for (const char* face : {"黑体", "Arial"}) {
        SCOPED_TRACE(face);
        CDrawRect* t = text(host, QStringLiteral("PWR-L1"), {0, 0, 15000, 3000});
        t->fields().fontname = QString::fromUtf8(face);
        const auto inkCount = [&] {
            const QImage image = renderObject(*t, 150, 30);
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += qGray(image.pixel(x, y)) < 128;
            return n;
        };
        const int regular = inkCount();
        t->fields().fontbold = true;
        // Bold must raise the count of dark pixels by more than a quarter, for both faces.
        EXPECT_GT(inkCount(), regular * 5 / 4);
    }
}

TEST(TextDraw, TurnedTextRunsUpThePage)
{
    FakeHost host;
    CDrawRect* t = text(host, QStringLiteral("CABLE-01"), {1000, 1000, 4000, 16000}); // 30 x 150 dots
    t->fields().degree = 90;
    const QRect ink = inkBox(renderObject(*t, 50, 180));
    ASSERT_FALSE(ink.isEmpty());
    // Text turned 90 degrees in a 30 x 150 dot box must be at least three times taller than wide.
    EXPECT_GT(ink.height(), 3 * ink.width());
    EXPECT_TRUE(QRect(10, 10, 30, 150).contains(ink));
    // Counter-clockwise: the start of the line is at the bottom.
    EXPECT_GT(ink.bottom(), 140);
}
