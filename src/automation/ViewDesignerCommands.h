#pragma once

#include "automation/DesignerCommands.h"

#include <QPointer>

namespace tessaryn {

class CTessarynDoc;
class CTessarynView;

// The designer commands over today's editing view: selection, zoom, design
// and preview mode. Alignment, layer order, the clipboard, templates and
// undo belong to the designer's editing commands and answer false until the
// view provides them. Works without a view too (tests, no window): the
// selection is then kept here.
class ViewDesignerCommands final : public DesignerCommands {
public:
    ViewDesignerCommands(CTessarynDoc& document, CTessarynView* view);

    ObjectView* objectView() override;
    std::vector<CDrawObj*> selection() const override;
    void select(CDrawObj* object) override;
    void deselect(CDrawObj* object) override;
    void clearSelection() override;
    void setSelectionListener(std::function<void()> listener) override { m_listener = std::move(listener); }
    // Today's view has no drawing tools, so the tool never changes by itself.
    void setDrawShapeListener(std::function<void()> listener) override { m_shapeListener = std::move(listener); }

    int drawShape() const override { return m_drawShape; }
    void setDrawShape(int shape) override { m_drawShape = shape; }
    int textType() const override { return m_textType; }
    void setTextType(int type) override { m_textType = type; }

    int zoom() const override;
    bool setZoom(int zoom) override;
    bool designMode() const override;
    void setDesignMode(bool on) override;
    int previewIndex() const override;
    void setPreviewIndex(int index) override;
    void repaint() override;

    bool align(Align, bool) override { return false; }
    bool moveLayer(Layer) override { return false; }
    bool clipboard(Clipboard) override { return false; }
    bool insertTemplate() override { return false; }
    bool undo() override { return false; }
    bool redo() override { return false; }
    bool historyEnabled() const override { return m_history; }
    void setHistoryEnabled(bool on) override { m_history = on; }

private:
    void notify();

    CTessarynDoc& m_document;
    QPointer<CTessarynView> m_view;
    std::vector<CDrawObj*> m_ownSelection; // without a view
    std::function<void()> m_listener;
    std::function<void()> m_shapeListener;
    int m_drawShape = 0;
    int m_textType = 0;
    int m_zoom = 100;
    bool m_designMode = true;
    int m_previewIndex = 0;
    bool m_history = true;
};

} // namespace tessaryn
