#pragma once

#include "automation/DesignerCommands.h"
#include "document/PreviewIndex.h"
#include "view/Selection.h"
#include "view/editing/EditCommands.h"

#include <QMetaObject>
#include <QPointer>

namespace tessaryn {

class CTessarynDoc;
class CTessarynView;

// The designer commands over the editing view: its selection, its tools,
// its editing commands and the document's undo history. Works without a
// view too (tests, no window): the selection and the editing commands are
// then kept here, over the same document.
class ViewDesignerCommands final : public DesignerCommands {
public:
    ViewDesignerCommands(CTessarynDoc& document, CTessarynView* view);
    ~ViewDesignerCommands() override;

    ObjectView* objectView() override;
    std::vector<CDrawObj*> selection() const override;
    void select(CDrawObj* object) override;
    void deselect(CDrawObj* object) override;
    void clearSelection() override;
    void setSelectionListener(std::function<void()> listener) override { m_listener = std::move(listener); }
    void setDrawShapeListener(std::function<void()> listener) override { m_shapeListener = std::move(listener); }
    // The view tells the panes itself when its selection or tool changes.
    bool viewTellsPages() const override;

    int drawShape() const override;
    void setDrawShape(int shape) override;
    int textType() const override;
    void setTextType(int type) override;

    int zoom() const override;
    bool setZoom(int zoom) override;
    bool designMode() const override;
    void setDesignMode(bool on) override;
    int previewIndex() const override;
    void setPreviewIndex(int index) override;
    void resetPreviewIndex() override;
    void repaint() override;

    bool align(Align how, bool toPrintableArea) override;
    bool moveLayer(Layer where) override;
    bool clipboard(Clipboard command) override;
    bool insertTemplate() override;
    bool undo() override;
    bool redo() override;
    bool historyEnabled() const override { return m_history; }
    void setHistoryEnabled(bool on) override { m_history = on; }

private:
    void notify();
    EditCommands& commands();
    Selection& selectionModel();
    // Repaints and lets the menus refresh after a command.
    void afterCommand();

    CTessarynDoc& m_document;
    QPointer<CTessarynView> m_view;
    Selection m_own;                                  // without a view
    EditCommands m_ownCommands{m_document, m_own, nullptr, nullptr};
    std::function<void()> m_listener;
    std::function<void()> m_shapeListener;
    QMetaObject::Connection m_selectionConnection;
    QMetaObject::Connection m_shapeConnection;
    int m_drawShape = 0;
    int m_textType = 0;
    int m_zoom = 100;
    bool m_designMode = true;
    PreviewIndex m_previewIndex;
    bool m_history = true;
};

} // namespace tessaryn
