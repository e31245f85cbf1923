#pragma once

#include "objects/CDrawObj.h"

namespace tessaryn {

// Every kind but polygons and tables: text of all types, lines, rectangles,
// rounded rectangles, ellipses, barcodes, images, boxes and symbols. The kind
// is the `shape` field.
class CDrawRect : public CDrawObj {
public:
    explicit CDrawRect(const LogicalRect& position = {}, short shape = 0);

    void announceCreated(ObjectView* view) override;
    int handleCount() const override;
    QPoint handlePoint(int handle, int zoom) const override;
    Qt::CursorShape handleCursor(int handle) const override;
    void draw(QPainter& painter, QPoint origin, int zoom, bool designMode, bool printing, int recordIndex,
              bool selected) override;
    bool intersects(const LogicalRect& rect) const override;
    void moveHandleTo(int handle, QPoint point, ObjectView* view) override;
    CDrawObj* clone(ObjectHost* document) const override;
    void layoutNew(ObjectView* view) override;
    void afterResize(bool ctrlWidth) override;
    bool canAutoSize() const override;

    // Draws the unturned content into rect (device coordinates of painter).
    virtual void drawContent(QPainter& painter, const LogicalRect& rect, int zoom, bool designMode, bool printing,
                             int recordIndex);

protected:
    // Kind-specific reactions to a resize; the drawing kinds refine them.
    virtual void fitTextToRect(bool ctrlWidth, Qt::KeyboardModifiers modifiers);
    virtual void fitBarcodeToRect();
    virtual QSize pictureSize() const;
    virtual int boxLeftPieceHeight() const;
};

} // namespace tessaryn
