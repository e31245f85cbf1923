#include "document/CTessarynDoc.h"
#include "objects/CDrawPoly.h"
#include "objects/CDrawRect.h"
#include "objects/CDrawTable.h"
#include "objects/KindCode.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"
#include "view/FakeToolView.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace tessaryn;

namespace {

enum class Ev { Down, Move, Drag, Up, Double };

// One mouse event; points are device pixels (one pixel = 100 units).
struct Step {
    Ev ev;
    QPoint p;
    Qt::KeyboardModifiers mods = {};
};

const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;

// Runs mouse events through the tools; Drag is a move with the button held.
void play(test::FakeToolView& view, const std::vector<Step>& steps)
{
    for (const Step& s : steps) {
        const Qt::MouseButtons held = s.ev == Ev::Drag ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons();
        const ToolInput in{s.p, s.mods, held};
        switch (s.ev) {
        case Ev::Down: view.tools.mouseDown(view, {s.p, s.mods, Qt::LeftButton}); break;
        case Ev::Move:
        case Ev::Drag: view.tools.mouseMove(view, in); break;
        case Ev::Up: view.tools.mouseUp(view, in); break;
        case Ev::Double: view.tools.doubleClick(view, {s.p, s.mods, Qt::LeftButton}); break;
        }
    }
}

struct Fixture {
    test::TempRoot root;
    CTessarynDoc doc;
    test::FakeToolView view{doc};

    Fixture()
    {
        doc.setDialogsEnabled(false);
        doc.NewLabel(); // 240 × 112 dots, margins 16/8: printable 208 × 96
        doc.history().reset();
    }
    CDrawObj* add(const LogicalRect& r, short kind = kKindRectangle)
    {
        auto* object = new CDrawRect(r, kind);
        doc.AddObject(object);
        return object;
    }
    std::vector<int> selectedIndexes() const
    {
        std::vector<int> out;
        for (CDrawObj* s : view.selection.objects()) {
            const auto& all = doc.objectList();
            out.push_back(int(std::find(all.begin(), all.end(), s) - all.begin()));
        }
        return out;
    }
};

const LogicalRect kA{1000, 1000, 3000, 3000};
const LogicalRect kB{2000, 2000, 4000, 4000};

} // namespace

TEST(SelectTool, PressMoveReleaseRows)
{
    struct Row {
        int line;
        std::vector<int> preselect; // indexes of A (0) and B (1)
        bool fixedSize;             // label without auto width
        std::vector<Step> steps;
        LogicalRect a, b;           // rectangles afterwards
        std::vector<int> selected;
        QString summary;            // pending history entry, "" for none
    };
    const QString moved = QStringLiteral("对象坐标改变");
    const std::vector<Row> rows = {
        // A click picks the topmost object.
        {__LINE__, {}, false, {{Ev::Down, {25, 25}}, {Ev::Up, {25, 25}}}, kA, kB, {1}, {}},
        // Shift-click adds; a plain click on another object replaces.
        {__LINE__, {0}, false, {{Ev::Down, {35, 35}, kShift}, {Ev::Up, {35, 35}, kShift}}, kA, kB, {0, 1}, {}},
        {__LINE__, {0}, false, {{Ev::Down, {35, 35}}, {Ev::Up, {35, 35}}}, kA, kB, {1}, {}},
        // Ctrl adds as Shift does, on an object and on empty canvas.
        {__LINE__, {0}, false, {{Ev::Down, {35, 35}, kCtrl}, {Ev::Up, {35, 35}, kCtrl}}, kA, kB, {0, 1}, {}},
        {__LINE__, {0}, false, {{Ev::Down, {100, 80}, kCtrl}, {Ev::Up, {100, 80}, kCtrl}}, kA, kB, {0}, {}},
        // A click on empty canvas clears; with Shift it keeps the selection.
        {__LINE__, {0}, false, {{Ev::Down, {100, 80}}, {Ev::Up, {100, 80}}}, kA, kB, {}, {}},
        {__LINE__, {0}, false, {{Ev::Down, {100, 80}, kShift}, {Ev::Up, {100, 80}, kShift}}, kA, kB, {0}, {}},
        // Rubber band either way selects in drawing order; with Shift it adds.
        {__LINE__, {}, false, {{Ev::Down, {5, 5}}, {Ev::Move, {50, 50}}, {Ev::Up, {50, 50}}}, kA, kB, {0, 1}, {}},
        {__LINE__, {}, false, {{Ev::Down, {50, 50}}, {Ev::Move, {5, 5}}, {Ev::Up, {5, 5}}}, kA, kB, {0, 1}, {}},
        {__LINE__, {0}, false, {{Ev::Down, {50, 50}, kShift}, {Ev::Move, {38, 38}}, {Ev::Up, {38, 38}}}, kA, kB,
         {0, 1}, {}},
        // Moving drags the whole selection by the pointer's travel.
        {__LINE__, {0}, false, {{Ev::Down, {15, 15}}, {Ev::Drag, {20, 18}}, {Ev::Drag, {25, 20}}, {Ev::Up, {25, 20}}},
         kA.translated(1000, 500), kB, {0}, moved},
        {__LINE__, {0, 1}, false, {{Ev::Down, {25, 25}}, {Ev::Drag, {20, 25}}, {Ev::Up, {20, 25}}},
         kA.translated(-500, 0), kB.translated(-500, 0), {0, 1}, moved},
        // Objects may be moved off the label.
        {__LINE__, {0}, true, {{Ev::Down, {15, 15}}, {Ev::Drag, {300, 15}}, {Ev::Up, {300, 15}}},
         kA.translated(28500, 0), kB, {0}, moved},
        // Handle 5 (bottom-right) and handle 1 dragged past the far corner.
        {__LINE__, {0}, false, {{Ev::Down, {30, 30}}, {Ev::Drag, {40, 35}}, {Ev::Up, {40, 35}}},
         {1000, 1000, 4000, 3500}, kB, {0}, moved},
        {__LINE__, {0}, false, {{Ev::Down, {10, 10}}, {Ev::Drag, {35, 36}}, {Ev::Up, {35, 36}}},
         {3000, 3000, 3500, 3600}, kB, {0}, moved},
        // A fixed-size label stops an inside object at its edge; growing
        // labels let it follow.
        {__LINE__, {0}, true, {{Ev::Down, {30, 30}}, {Ev::Drag, {250, 30}}, {Ev::Up, {250, 30}}}, kA, kB, {0},
         moved},
        {__LINE__, {0}, false, {{Ev::Down, {30, 30}}, {Ev::Drag, {250, 30}}, {Ev::Up, {250, 30}}},
         {1000, 1000, 25000, 3000}, kB, {0}, moved},
        // A click without travel records nothing.
        {__LINE__, {0}, false, {{Ev::Down, {15, 15}}, {Ev::Up, {15, 15}}}, kA, kB, {0}, {}},
        // Shift-double-click drops the object from the selection.
        {__LINE__, {0, 1}, false, {{Ev::Double, {15, 15}, kShift}}, kA, kB, {1}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        Fixture f;
        f.doc.settings().autoWidth = !row.fixedSize;
        CDrawObj* a = f.add(kA);
        CDrawObj* b = f.add(kB);
        for (int i : row.preselect)
            f.view.selection.add(i == 0 ? a : b);
        play(f.view, row.steps);
        EXPECT_EQ(a->position(), row.a);
        EXPECT_EQ(b->position(), row.b);
        EXPECT_EQ(f.selectedIndexes(), row.selected);
        EXPECT_EQ(f.doc.history().pending() ? f.doc.history().pendingSummary() : QString(), row.summary);
        EXPECT_FALSE(f.view.capture);
        EXPECT_FALSE(f.view.band.has_value());
        EXPECT_EQ(f.view.tools.drawShape(), 1);
    }
}

TEST(SelectTool, MovesAndResizesSnapToTheGridUnlessAltIsHeld)
{
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    // A 1 mm grid (8 dots) counted from the label's edge, 16 and 8 dots
    // left and above the printable area.
    struct Row {
        int line;
        std::vector<int> preselect;
        std::vector<Step> steps;
        LogicalRect a, b;
    };
    const std::vector<Row> rows = {
        // The moved object's corner lands on the nearest crossing.
        {__LINE__, {0}, {{Ev::Down, {15, 15}}, {Ev::Drag, {20, 18}}, {Ev::Up, {20, 18}}}, {1600, 1600, 3600, 3600}, kB},
        // Small steps add up from the press, not from each move.
        {__LINE__, {0}, {{Ev::Down, {15, 15}}, {Ev::Drag, {16, 16}}, {Ev::Drag, {17, 17}}, {Ev::Drag, {20, 18}},
          {Ev::Up, {20, 18}}}, {1600, 1600, 3600, 3600}, kB},
        // Alt moves freely.
        {__LINE__, {0}, {{Ev::Down, {15, 15}, alt}, {Ev::Drag, {20, 18}, alt}, {Ev::Up, {20, 18}, alt}},
         kA.translated(500, 300), kB},
        // With two selected, the first is snapped and the other keeps its
        // place beside it.
        {__LINE__, {0, 1}, {{Ev::Down, {25, 25}}, {Ev::Drag, {20, 25}}, {Ev::Up, {20, 25}}}, {800, 800, 2800, 2800},
         {1800, 1800, 3800, 3800}},
        // A resized corner lands on the grid; the other corner stays.
        {__LINE__, {0}, {{Ev::Down, {30, 30}}, {Ev::Drag, {40, 35}}, {Ev::Up, {40, 35}}}, {1000, 1000, 4000, 3200}, kB},
        {__LINE__, {0}, {{Ev::Down, {30, 30}, alt}, {Ev::Drag, {40, 35}, alt}, {Ev::Up, {40, 35}, alt}},
         {1000, 1000, 4000, 3500}, kB},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        Fixture f;
        f.view.grid = 800;
        f.view.gridAt = {-1600, -800};
        CDrawObj* a = f.add(kA);
        CDrawObj* b = f.add(kB);
        for (int i : row.preselect)
            f.view.selection.add(i == 0 ? a : b);
        play(f.view, row.steps);
        EXPECT_EQ(a->position(), row.a);
        EXPECT_EQ(b->position(), row.b);
    }
}

TEST(SelectTool, LockedObjectsStayAndRoundCornersFollowTheNinthHandle)
{
    Fixture f;
    CDrawObj* locked = f.add(kA);
    locked->fields().locked = true;
    f.view.selection.add(locked);
    play(f.view, {{Ev::Down, {15, 15}}, {Ev::Drag, {40, 40}}, {Ev::Up, {40, 40}}});
    EXPECT_EQ(locked->position(), kA);
    play(f.view, {{Ev::Down, {30, 30}}, {Ev::Drag, {60, 60}}, {Ev::Up, {60, 60}}});
    EXPECT_EQ(locked->position(), kA);

    // Handle 9 sits at (right − roundness/2, bottom − roundness/2).
    CDrawObj* round = f.add({0, 0, 8000, 4000}, kKindRoundRect);
    f.view.selection.setOnly(round);
    play(f.view, {{Ev::Down, {72, 32}}, {Ev::Drag, {75, 38}}, {Ev::Up, {75, 38}}});
    EXPECT_EQ(round->fields().roundness, QPoint(1000, 400));
    EXPECT_EQ(round->position(), (LogicalRect{0, 0, 8000, 4000}));
}

TEST(SelectTool, TableRowsColumnsAndCellRanges)
{
    struct Row {
        int line;
        std::vector<Step> steps;
        std::vector<int> heights, widths;
        CDrawTable::CellRange range;
        QString summary;
    };
    const std::vector<Row> rows = {
        // Row line 0 dragged down to 1800 and up to 100: the pair keeps 2000
        // and neither gets below 4 dots.
        {__LINE__, {{Ev::Down, {5, 10}}, {Ev::Drag, {5, 18}}, {Ev::Up, {5, 18}}}, {1600, 400}, {1000, 1000},
         {1, 0, 1, 0}, QStringLiteral("对象坐标改变")},
        {__LINE__, {{Ev::Down, {5, 10}}, {Ev::Drag, {5, 1}}, {Ev::Up, {5, 1}}}, {400, 1600}, {1000, 1000},
         {1, 0, 1, 0}, QStringLiteral("对象坐标改变")},
        {__LINE__, {{Ev::Down, {10, 5}}, {Ev::Drag, {13, 5}}, {Ev::Up, {13, 5}}}, {1000, 1000}, {1300, 700},
         {0, 1, 0, 1}, QStringLiteral("对象坐标改变")},
        // Dragging over cells selects the range between them.
        {__LINE__, {{Ev::Down, {15, 5}}, {Ev::Drag, {5, 15}}, {Ev::Up, {5, 15}}}, {1000, 1000}, {1000, 1000},
         {0, 0, 1, 1}, QStringLiteral("对象坐标改变")},
        {__LINE__, {{Ev::Down, {15, 15}}, {Ev::Up, {15, 15}}}, {1000, 1000}, {1000, 1000}, {1, 1, 1, 1}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        Fixture f;
        auto* table = new CDrawTable({0, 0, 2000, 2000}, 2, 2);
        f.doc.AddObject(table);
        f.view.selection.add(table);
        play(f.view, row.steps);
        EXPECT_EQ((std::vector{*table->rowHeight(0), *table->rowHeight(1)}), row.heights);
        EXPECT_EQ((std::vector{*table->columnWidth(0), *table->columnWidth(1)}), row.widths);
        EXPECT_EQ(table->cellRange(), row.range);
        EXPECT_EQ(table->position(), (LogicalRect{0, 0, 2000, 2000}));
        EXPECT_EQ(f.doc.history().pending() ? f.doc.history().pendingSummary() : QString(), row.summary);
    }
}

TEST(CreateTools, RectangleToolDrawsAndAnnouncesTheNewObject)
{
    struct Row {
        int line;
        short shape;
        std::vector<Step> steps;
        LogicalRect rect;
        QString summary;
    };
    const std::vector<Row> rows = {
        {__LINE__, kKindRectangle, {{Ev::Down, {10, 10}}, {Ev::Drag, {40, 30}}, {Ev::Up, {40, 30}}},
         {1000, 1000, 4000, 3000}, QStringLiteral("新建装饰框")},
        {__LINE__, kKindEllipse, {{Ev::Down, {40, 30}}, {Ev::Drag, {10, 10}}, {Ev::Up, {10, 10}}},
         {1000, 1000, 4000, 3000}, QStringLiteral("新建椭圆形")},
        // A plain click leaves a default-sized object at the point.
        {__LINE__, kKindLine, {{Ev::Down, {10, 10}}, {Ev::Up, {10, 10}}}, {1000, 1000, 6000, 4000},
         QStringLiteral("新建线条")},
        // The table tool covers the printable area whatever the drag.
        {__LINE__, kKindTable, {{Ev::Down, {10, 10}}, {Ev::Drag, {20, 20}}, {Ev::Up, {20, 20}}},
         {0, 0, 20800, 9600}, QStringLiteral("新建表格")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        Fixture f;
        f.view.tools.setDrawShape(row.shape);
        play(f.view, row.steps);
        ASSERT_EQ(f.doc.objectList().size(), 1u);
        CDrawObj* created = f.doc.objectList().front();
        EXPECT_EQ(f.view.selection.single(), created);
        EXPECT_EQ(f.view.tools.drawShape(), 1);
        EXPECT_GE(f.view.drawShapeNotices, 1);
        ASSERT_EQ(f.view.announced.size(), 1u);
        f.view.runAnnouncements();
        EXPECT_EQ(created->position(), row.rect);
        EXPECT_EQ(f.doc.history().pendingSummary(), row.summary);
        if (row.shape == kKindTable) {
            const auto* table = static_cast<CDrawTable*>(created);
            EXPECT_EQ(table->rowCount(), 4);
            EXPECT_EQ(table->columnCount(), 4);
        }
    }
}

TEST(CreateTools, TextsTakeTheDraggedHeightAndBarcodesStartAsCode128)
{
    // Texts on a label 96 dots high inside its margins.
    const auto drawText = [](const std::vector<Step>& steps) {
        auto f = std::make_unique<Fixture>();
        f->view.tools.setDrawShape(kKindText);
        f->view.tools.setTextType(0);
        play(f->view, steps);
        f->view.runAnnouncements();
        const DrawObjectFields fields = f->doc.objectList().front()->fields();
        return fields;
    };
    const DrawObjectFields clicked = drawText({{Ev::Down, {10, 10}}, {Ev::Up, {10, 10}}});
    struct Row {
        int line;
        int from, to; // device rows of the drag
    };
    for (const Row& row : {Row{__LINE__, 10, 40}, Row{__LINE__, 60, 20}, Row{__LINE__, 5, 20}}) {
        SCOPED_TRACE(row.line);
        const DrawObjectFields dragged =
            drawText({{Ev::Down, {10, row.from}}, {Ev::Drag, {150, row.to}}, {Ev::Up, {150, row.to}}});
        const int dots = std::abs(row.to - row.from);
        // The font fills the dragged height, and the text stays where it
        // was drawn.
        EXPECT_GE(dragged.fontsize, dots * 7 / 10);
        EXPECT_LE(dragged.fontsize, dots * 12 / 10);
        EXPECT_NEAR(dragged.position.normalized().top, std::min(row.from, row.to) * 100, 100);
        EXPECT_NE(dragged.fontsize, clicked.fontsize);
    }
    // A click keeps the usual: the text at the top, half the height.
    EXPECT_EQ(clicked.position.normalized().top, 0);

    Fixture f;
    f.view.tools.setDrawShape(kKindBarcode);
    f.view.tools.setTextType(0);
    play(f.view, {{Ev::Down, {10, 10}}, {Ev::Up, {10, 10}}});
    f.view.runAnnouncements();
    const DrawObjectFields barcode = f.doc.objectList().front()->fields();
    EXPECT_TRUE(barcode.barcodetype.startsWith(QStringLiteral("CODE128"))) << barcode.barcodetype.toStdString();
    // The readable line leaves the bars most of the height.
    EXPECT_LE(barcode.fontsize * 100 * 4, barcode.position.height());
    EXPECT_LE(barcode.position.height(), f.doc.labelSettings().printableHeight());
}

TEST(CreateTools, RectangleToolRefusesOutsideAFixedLabel)
{
    Fixture f;
    f.doc.settings().autoWidth = false;
    CDrawObj* a = f.add(kA);
    f.view.selection.add(a);
    f.view.tools.setDrawShape(kKindRectangle);
    play(f.view, {{Ev::Down, {400, 10}}, {Ev::Up, {400, 10}}});
    EXPECT_EQ(f.doc.objectList().size(), 1u);
    EXPECT_TRUE(f.view.announced.empty()); // the selected object is not re-created
    EXPECT_EQ(a->position(), kA);
}

TEST(CreateTools, PolygonPointByPointAndItsEndRules)
{
    struct Row {
        int line;
        std::vector<Step> steps;
        std::vector<QPoint> points; // empty: the polygon was dropped
    };
    const std::vector<Row> rows = {
        // Back on the first vertex closes it.
        {__LINE__,
         {{Ev::Down, {10, 10}}, {Ev::Up, {10, 10}}, {Ev::Move, {30, 10}}, {Ev::Down, {30, 10}}, {Ev::Up, {30, 10}},
          {Ev::Move, {20, 30}}, {Ev::Down, {20, 30}}, {Ev::Up, {20, 30}}, {Ev::Move, {10, 10}},
          {Ev::Down, {10, 10}}},
         {{1000, 1000}, {3000, 1000}, {2000, 3000}}},
        // A double click drops the vertex that followed the mouse.
        {__LINE__,
         {{Ev::Down, {10, 10}}, {Ev::Up, {10, 10}}, {Ev::Move, {30, 10}}, {Ev::Down, {30, 10}}, {Ev::Up, {30, 10}},
          {Ev::Double, {30, 10}}},
         {{1000, 1000}, {3000, 1000}}},
        // Freehand with the button held.
        {__LINE__, {{Ev::Down, {10, 10}}, {Ev::Drag, {12, 11}}, {Ev::Drag, {14, 13}}, {Ev::Double, {14, 13}}},
         {{1000, 1000}, {1001, 1000}, {1200, 1100}, {1400, 1300}}},
        // Fewer than two vertices: the polygon goes.
        {__LINE__, {{Ev::Down, {10, 10}}, {Ev::Up, {10, 10}}, {Ev::Down, {10, 10}}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        Fixture f;
        f.view.tools.setDrawShape(kKindPolygon);
        play(f.view, row.steps);
        EXPECT_EQ(f.view.tools.drawShape(), 1);
        EXPECT_FALSE(f.view.capture);
        if (row.points.empty()) {
            EXPECT_TRUE(f.doc.objectList().empty());
            EXPECT_TRUE(f.view.selection.isEmpty());
            continue;
        }
        ASSERT_EQ(f.doc.objectList().size(), 1u);
        auto* poly = static_cast<CDrawPoly*>(f.doc.objectList().front());
        EXPECT_EQ(poly->points(), row.points);
        EXPECT_EQ(f.doc.history().pendingSummary(), QStringLiteral("新建多边形"));
    }
}

TEST(SelectTool, DoubleClickOnAPictureChoosesItsFile)
{
    Fixture f;
    test::ScriptedUiHost host;
    const QString picture = f.root.path(QStringLiteral("dot.png"));
    host.answerFiles({picture});
    QImage dot(40, 20, QImage::Format_RGB32);
    dot.fill(Qt::black);
    ASSERT_TRUE(dot.save(picture));
    CDrawObj* image = f.add({1000, 1000, 3000, 3000}, kKindImage);
    f.view.selection.add(image);
    play(f.view, {{Ev::Double, {20, 20}}});
    EXPECT_EQ(image->fields().value, picture);
    EXPECT_EQ(image->position(), (LogicalRect{1000, 0, 5000, 2000})); // the picture's own size
    EXPECT_EQ(f.doc.history().pendingSummary(), QStringLiteral("属性改变"));

    // Cancelled (no answer left): nothing changes.
    f.doc.history().reset();
    play(f.view, {{Ev::Double, {20, 10}}});
    EXPECT_EQ(image->fields().value, f.root.path(QStringLiteral("dot.png")));
    EXPECT_FALSE(f.doc.history().pending());
}
