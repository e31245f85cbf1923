#pragma once

#include "objects/LabelChange.h"

class QString;

namespace tessaryn {

class CDrawObj;

// How views and panes learn of document changes. The document only says
// what happened to the label; what the window shows for it is the
// observer's business. Every member has a quiet default so a headless
// program needs no observer at all.
class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;

    // Recalculate scrolling and repaint; rulerToo repaints the ruler strip.
    virtual void refreshView(bool rulerToo) { (void)rulerToo; }
    virtual void updateObject(CDrawObj* object) { (void)object; }
    virtual void clearSelection() {}
    virtual void dropFromSelection(CDrawObj* object) { (void)object; }
    // The label was replaced or resized (the control object's ChangeLabelSize).
    virtual void labelSizeChanged() {}
    virtual void titleChanged(const QString& title) { (void)title; }
    // A label file is about to be read in place of the current label.
    virtual void labelOpening() {}
    // The document now holds a new, empty, unnamed label.
    virtual void labelCreated() {}
    // Another label is in hand, new or opened (also when opening failed and
    // left an empty one): everything shown about the label before, its
    // records above all, is read again. Sent last, once the label is whole.
    virtual void labelReplaced() {}
    // The label was saved (to a file or aside as a snapshot).
    virtual void labelSaved() {}
    // Objects moved, changed, chosen: what the panes show of the label.
    virtual void labelChanged(LabelChange change) { (void)change; }
};

} // namespace tessaryn
