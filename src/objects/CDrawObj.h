#pragma once

#include "objects/DrawObjectFields.h"
#include "objects/LabelChange.h"
#include "objects/QrSymbolCache.h"

#include <QSize>
#include <QString>
#include <json/value.h>
#include <memory>

class QPainter;

namespace tessaryn {

class ObjectHost;
class ObjectView;

// The base of every drawing object: the common fields and the default
// behaviour of handles, hit tests, moving and resizing. Objects never show
// messages; failures are return values.
class CDrawObj {
public:
    explicit CDrawObj(const LogicalRect& position = {});
    virtual ~CDrawObj();
    CDrawObj(const CDrawObj&) = delete;
    CDrawObj& operator=(const CDrawObj&) = delete;

    DrawObjectFields& fields() { return m_fields; }
    const DrawObjectFields& fields() const { return m_fields; }
    const LogicalRect& position() const { return m_fields.position; }
    short shape() const { return m_fields.shape; }

    ObjectHost* document() const { return m_document; }
    void setDocument(ObjectHost* document) { m_document = document; }

    // A newly drawn object tells the document, which records an undo step.
    virtual void announceCreated(ObjectView* view);
    // Resize handles: how many, where each lies on screen and the cursor
    // shown over it. Handles are numbered from 1.
    virtual int handleCount() const;
    virtual QPoint handlePoint(int handle, int zoom) const;
    virtual Qt::CursorShape handleCursor(int handle) const;
    // Draws the object for the screen or for printing; origin is added to
    // position; zoom in percent.
    virtual void draw(QPainter& painter, QPoint origin, int zoom, bool designMode, bool printing,
                      int recordIndex, bool selected);
    // Selection marks: state 1 selected, 2 active; anything else draws nothing.
    virtual void drawTracker(QPainter& painter, QPoint origin, int state, int zoom) const;
    // The hatched frame around text and tables by which they are dragged.
    virtual void drawEditFrame(QPainter& painter, QPoint origin, int zoom) const;
    // Moves or resizes the object to `rect`, redrawing old and new places.
    // modifiers: the keys held by the user making the change (Ctrl and Shift
    // make squares, straight lines and kept aspect ratios on a resize).
    virtual void moveTo(const LogicalRect& rect, ObjectView* view, Qt::KeyboardModifiers modifiers = {});
    // Mouse hit test: with selected, the number of the handle under the point (0 for
    // none); otherwise 1 when the point lies inside the object.
    virtual int hitTest(QPoint point, const ObjectView* view, bool selected) const;
    // Whether the point lies on the hatched frame of a text or table.
    virtual bool hitEditFrame(QPoint point, const ObjectView* view) const;
    // Whether the point lies inside the object.
    virtual bool containsPoint(QPoint point) const;
    // Whether the rubber band of a selection catches the object.
    virtual bool intersects(const LogicalRect& rect) const;
    // Drags one resize handle to the point.
    virtual void moveHandleTo(int handle, QPoint point, ObjectView* view, Qt::KeyboardModifiers modifiers = {});
    // A double click opens the object; both show its properties to the pages.
    virtual void open(ObjectView* view);
    virtual void editProperties();
    // Copying: clone appends the copy to the document when one is given.
    virtual CDrawObj* clone(ObjectHost* document) const;
    virtual void copyTo(CDrawObj& target) const;
    // Deletes the object.
    virtual void remove();
    // Sizes a newly drawn object; starts in-place editing at the point.
    virtual void layoutNew(ObjectView* view);
    virtual void beginEdit(QPoint point);
    // The record stored in the label file; with recordIndex >= 0 a static snapshot of the
    // value resolved for that data record.
    virtual Json::Value toJson(int recordIndex) const;
    // The size the content asks for (for a given text, or the object's own).
    virtual QSize suggestedSizeFor(const ObjectView* view, const QString& text, bool flag) const;
    virtual QSize suggestedSize(const ObjectView* view) const;
    // Reactions to a property change and to a resize; whether the object
    // may size itself to its content.
    virtual void afterPropertyChange();
    virtual void afterResize(bool ctrlWidth, Qt::KeyboardModifiers modifiers = {});
    virtual bool canAutoSize() const;

    // The object's value for a data record, as printing shows it.
    virtual QString resolvedValue(int recordIndex, bool designMode) const;
    // Hint shown to the pages; barcodes explain what their type accepts.
    virtual QString summary() const;

    // The common value setter: stores the value and drops what was derived
    // from the old one. Barcodes also re-choose their Code 128 set.
    virtual void setValue(const QString& value);
    // Drops the cached QR symbol; the next drawing encodes it afresh.
    void discardQrCache() { m_qrCache.discard(); }
    bool hasQrCache() const { return !m_qrCache.isEmpty(); }

    QString kindName() const;
    bool isTextOrTable() const;
    CDrawObj* findMirrorTarget() const;
    CDrawObj* findMirrorSource() const;
    // Refreshes the document's derived state and redraws this object.
    void invalidate();
    void autoSize(const ObjectView* view, const QString* text = nullptr);

protected:
    void markModified();
    void reportChange(LabelChange change);

    DrawObjectFields m_fields;
    ObjectHost* m_document = nullptr;
    // Filled by drawing (also from the print worker); guarded inside.
    mutable QrSymbolCache m_qrCache;

private:
    CDrawObj* findByGuid(const QString& guid) const;
};

} // namespace tessaryn
