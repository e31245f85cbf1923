#include "automation/ViewDesignerCommands.h"

#include "document/CTessarynDoc.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "view/CTessarynView.h"
#include "view/ViewGeometry.h"

#include <algorithm>

namespace tessaryn {

ViewDesignerCommands::ViewDesignerCommands(CTessarynDoc& document, CTessarynView* view)
    : m_document(document)
    , m_view(view)
{
}

ObjectView* ViewDesignerCommands::objectView()
{
    return m_view.data();
}

std::vector<CDrawObj*> ViewDesignerCommands::selection() const
{
    if (!m_view)
        return m_ownSelection;
    return m_view->selection();
}

void ViewDesignerCommands::notify()
{
    if (m_listener)
        m_listener();
}

void ViewDesignerCommands::select(CDrawObj* object)
{
    if (!object)
        return;
    if (m_view) {
        m_view->select(object);
    } else if (std::find(m_ownSelection.begin(), m_ownSelection.end(), object) == m_ownSelection.end()) {
        m_ownSelection.push_back(object);
    }
    notify();
}

void ViewDesignerCommands::deselect(CDrawObj* object)
{
    if (m_view)
        m_view->dropFromSelection(object);
    else
        std::erase(m_ownSelection, object);
}

void ViewDesignerCommands::clearSelection()
{
    if (m_view)
        m_view->clearSelection();
    else
        m_ownSelection.clear();
    notify();
}

int ViewDesignerCommands::zoom() const
{
    return m_view ? m_view->zoom() : m_zoom;
}

bool ViewDesignerCommands::setZoom(int zoom)
{
    if (m_view)
        return m_view->setZoomScale(zoom);
    if (!ViewGeometry::isValidZoom(zoom)) {
        UiHost::current().messageBox(Translate(QStringLiteral("缩放比例不合法，必须在(1 %- 10000%)之间")),
                                     Translate(QStringLiteral("提示信息")), UiHost::Icon::Information);
        return false;
    }
    m_zoom = zoom;
    return true;
}

bool ViewDesignerCommands::designMode() const
{
    return m_view ? m_view->designMode() : m_designMode;
}

void ViewDesignerCommands::setDesignMode(bool on)
{
    if (m_view) {
        m_view->setDesignMode(on);
        return;
    }
    m_designMode = on;
    m_previewIndex = 0;
}

int ViewDesignerCommands::previewIndex() const
{
    return m_view ? m_view->previewIndex() : m_previewIndex;
}

void ViewDesignerCommands::setPreviewIndex(int index)
{
    if (m_view) {
        m_view->setPreviewIndex(index);
        return;
    }
    if (index >= 0 && index < m_document.records().RowCount())
        m_previewIndex = index;
}

void ViewDesignerCommands::repaint()
{
    if (m_view)
        m_view->update();
}

} // namespace tessaryn
