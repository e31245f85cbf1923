#pragma once

#include "objects/DrawObjectFields.h"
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

    // 1
    virtual void announceCreated(ObjectView* view);
    // 2-4: handles are numbered from 1.
    virtual int handleCount() const;
    virtual QPoint handlePoint(int handle, int zoom) const;
    virtual Qt::CursorShape handleCursor(int handle) const;
    // 5-6
    virtual void setLineColor(std::uint32_t colour);
    virtual void setFillColor(std::uint32_t colour);
    // 7: origin is added to position; zoom in percent.
    virtual void draw(QPainter& painter, QPoint origin, int zoom, bool designMode, bool printing,
                      int recordIndex, bool selected);
    // 8: state 1 selected, 2 active; anything else draws nothing.
    virtual void drawTracker(QPainter& painter, QPoint origin, int state, int zoom) const;
    // 9: hatched frame around text and tables.
    virtual void drawEditFrame(QPainter& painter, QPoint origin, int zoom) const;
    // 10
    // modifiers: the keys held by the user making the change (Ctrl and Shift
    // make squares, straight lines and kept aspect ratios on a resize).
    virtual void moveTo(const LogicalRect& rect, ObjectView* view, Qt::KeyboardModifiers modifiers = {});
    // 11: with selected, the number of the handle under the point (0 for
    // none); otherwise 1 when the point lies inside the object.
    virtual int hitTest(QPoint point, const ObjectView* view, bool selected) const;
    // 12
    virtual bool hitEditFrame(QPoint point, const ObjectView* view) const;
    // 13
    virtual bool containsPoint(QPoint point) const;
    // 14: rubber-band selection.
    virtual bool intersects(const LogicalRect& rect) const;
    // 15
    virtual void moveHandleTo(int handle, QPoint point, ObjectView* view, Qt::KeyboardModifiers modifiers = {});
    // 16-17
    virtual void open(ObjectView* view);
    virtual void editProperties();
    // 18-19: clone appends the copy to the document when one is given.
    virtual CDrawObj* clone(ObjectHost* document) const;
    virtual void copyTo(CDrawObj& target) const;
    // 20
    virtual void remove();
    // 21-22
    virtual void layoutNew(ObjectView* view);
    virtual void beginEdit(QPoint point);
    // 23: the stored record; with recordIndex >= 0 a static snapshot of the
    // value resolved for that data record.
    virtual Json::Value toJson(int recordIndex) const;
    // 24-26
    virtual QSize suggestedSizeFor(const ObjectView* view, const QString& text, bool flag) const;
    virtual QSize suggestedSize(const ObjectView* view) const;
    virtual LogicalRect layoutRect(const ObjectView* view) const;
    // 27-29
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
    void notifyPages(const char* callback);

    DrawObjectFields m_fields;
    ObjectHost* m_document = nullptr;
    // Filled by drawing (also from the print worker); guarded inside.
    mutable QrSymbolCache m_qrCache;

private:
    CDrawObj* findByGuid(const QString& guid) const;
};

} // namespace tessaryn
