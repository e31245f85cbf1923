#pragma once

class QString;

namespace tessaryn {

class CDrawObj;

// How views and panes learn of document changes. Every member has a quiet
// default so a headless program needs no observer at all.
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
    virtual void setDataPanelVisible(bool visible) { (void)visible; }
    virtual void setGroupPanelVisible(bool visible) { (void)visible; }
    virtual bool groupPanelVisible() const { return false; }
    // After a save: the label-group panel reloads the saved file.
    virtual void reloadGroupEntry() {}
    // A new group of identical labels was written into folder.
    virtual void openGroupFolder(const QString& folder) { (void)folder; }
    virtual void pageCallback(const QString& callback) { (void)callback; }
};

} // namespace tessaryn
