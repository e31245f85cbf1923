#pragma once

#include "objects/CDrawObj.h"

#include <QImage>

namespace tessaryn {

struct DrawColours;
struct ResolvedText;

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
    // Draws the content directly, or turned and mirrored through
    // off-screen surfaces when `degree` or `flip` is set.
    void draw(QPainter& painter, QPoint origin, int zoom, bool designMode, bool printing, int recordIndex,
              bool selected) override;
    bool intersects(const LogicalRect& rect) const override;
    void moveHandleTo(int handle, QPoint point, ObjectView* view, Qt::KeyboardModifiers modifiers = {}) override;
    CDrawObj* clone(ObjectHost* document) const override;
    void layoutNew(ObjectView* view) override;
    QSize suggestedSizeFor(const ObjectView* view, const QString& text, bool flag) const override;
    QSize suggestedSize(const ObjectView* view) const override;
    // The choosers: a date's format page, a picture file, a box page, the
    // symbol page (several symbols make several objects). A page that
    // answers nothing changes nothing.
    void editProperties() override;
    void afterPropertyChange() override;
    void afterResize(bool ctrlWidth, Qt::KeyboardModifiers modifiers = {}) override;
    bool canAutoSize() const override;
    QString resolvedValue(int recordIndex, bool designMode) const override;
    QString summary() const override;
    void setValue(const QString& value) override;

    // Draws the unturned content into rect (coordinates of painter).
    virtual void drawContent(QPainter& painter, const LogicalRect& rect, int zoom, bool designMode, bool printing,
                             int recordIndex);

    // The value text and barcode objects show for a record. A text asked at
    // print time stores what the user typed, so later records reuse it.
    QString resolveValue(bool designMode, int recordIndex);
    // The same value without asking anyone or storing anything: what a
    // check of the label before printing reads. A text asked at print time
    // and still empty gives its (empty) value.
    QString recordValue(bool designMode, int recordIndex) const;

    // Fits the barcode module width (and font size) to the object's width;
    // setWidth / setHeight also snap the rectangle to the symbol.
    void fitModuleWidth(bool setWidth, bool setHeight);

    // The picture of an image, symbol or built-in image; null when missing.
    QImage objectPicture() const;
    // An image's picture inside the label file: `guid` followed by the
    // value from its first "." on (the extension of the chosen file).
    QString resourceName() const;
    // Where the picture of an image is copied out of the label file: the
    // image cache folder and the resource name.
    QString workingCopyPath() const;

protected:
    // Kind-specific reactions to a resize; the drawing kinds refine them.
    virtual void fitTextToRect(bool ctrlWidth, Qt::KeyboardModifiers modifiers);
    virtual void fitBarcodeToRect();
    virtual QSize pictureSize() const;
    virtual int boxLeftPieceHeight() const;

    DrawColours colours(bool printing) const;

private:
    ResolvedText valueFor(bool designMode, int recordIndex, bool ask) const;
    void initialiseNewText();
    void initialiseNewBarcode();
    void applySuggestedFontSize(bool setWidth);
    // Width and height in the content's own orientation (turned objects
    // have them swapped).
    QSize contentSize() const;
    QString qrCacheData() const;
    void drawPicture(QPainter& painter, const LogicalRect& rect, bool printing) const;
    QSize suggestedPictureSize() const;
    void setImageValue(const QString& value);
};

} // namespace tessaryn
