/*
 * Stands in for the tools' view in tests, with no widget. Coordinate conversion, document and
 * selection access and the label hit test are computed. The calls a real view would act on are
 * kept in public fields that tests read and set: cursor, mouse capture, rubber band, draw-shape
 * notices and queued announcements. The grid step and origin are read from fields as well. Queued
 * announcements stay pending until the test calls runAnnouncements.
 */
#pragma once

#include "document/CTessarynDoc.h"
#include "objects/CDrawObj.h"
#include "view/Selection.h"
#include "view/tools/ToolBox.h"
#include "view/tools/ToolView.h"

#include <vector>

namespace tessaryn::test {

// The tools' view without a widget: 100 % zoom with the printable origin
// at device (0, 0), so device pixel (x, y) is label point (100x, 100y).
class FakeToolView final : public ToolView {
public:
    explicit FakeToolView(CTessarynDoc& doc)
        : m_doc(doc)
    {
    }

    int zoom() const override { return 100; }
    // Integer division truncates toward zero, so logical (250, -150) becomes device (2, -1).
    // toDevice(toLogical(p)) gives p back, but the other order drops anything under 100.
    QPoint toDevice(QPoint logical) const override { return {logical.x() / 100, logical.y() / 100}; }
    QPoint toLogical(QPoint device) const override { return device * 100; }
    void invalidateObject(CDrawObj*) override {}
    void startTextEditor(CDrawObj*) override {}

    CTessarynDoc& document() override { return m_doc; }
    Selection& selectionModel() override { return selection; }
    bool insideLabel(QPoint device) const override
    {
        const LabelSettings& l = m_doc.labelSettings();
        const QPoint p = toLogical(device);
        // The label spans logical x from minus the left margin up to width minus that margin, with
        // the right and bottom edges excluded. For example, width 5000 and left margin 200 accept
        // x from -200 to 4799.
        return p.x() >= -l.leftMargin && p.y() >= -l.topMargin && p.x() < l.width - l.leftMargin
               && p.y() < l.height - l.topMargin;
    }
    void setToolCursor(Qt::CursorShape shape) override { cursor = shape; }
    void setMouseCapture(bool on) override { capture = on; }
    bool hasMouseCapture() const override { return capture; }
    void setRubberBand(std::optional<QRect> b) override { band = b; }
    void invalidateAll() override {}
    void drawShapeChanged() override { ++drawShapeNotices; }
    void announceLater(CDrawObj* object) override { announced.push_back(object); }
    int gridStep() const override { return grid; }
    QPoint gridOrigin() const override { return gridAt; }

    // Runs the announcements the real view posts for after the release.
    void runAnnouncements()
    {
        // Each queued object is told with this view as its argument. The list is cleared only
        // after the loop, so a second call with nothing queued in between announces nothing.
        for (CDrawObj* object : announced)
            object->announceCreated(this);
        announced.clear();
    }

    Selection selection;
    ToolBox tools;
    bool capture = false;
    std::optional<QRect> band;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    int drawShapeNotices = 0;
    std::vector<CDrawObj*> announced;
    int grid = 0; // snapping off
    QPoint gridAt;

private:
    // Held by reference, so the document must outlive this view.
    CTessarynDoc& m_doc;
};

} // namespace tessaryn::test
