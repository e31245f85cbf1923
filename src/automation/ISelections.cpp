/*
 * Exposes the designer's current selection to pages without storing any of it. Each member asks
 * the designer at call time, and the control's changed signal is passed straight on so pages read
 * Count again.
 */
#include "automation/ISelections.h"

#include "automation/BridgeCall.h"
#include "automation/DesignerCommands.h"
#include "automation/ICTessarynCtrl.h"
#include "automation/IDrawObject_.h"
#include "objects/CDrawObj.h"

namespace tessaryn {

ISelections::ISelections(ICTessarynCtrl* control)
    : QObject(control)
    , m_control(control)
{
    connect(control, &ICTessarynCtrl::changed, this, &ISelections::changed);
}

int ISelections::Count() const
{
    return m_control ? int(m_control->designer().selection().size()) : 0;
}

QObject* ISelections::Item(int index) const
{
    if (!m_control || index < 0)
        return nullptr;
    const std::vector<CDrawObj*> selected = m_control->designer().selection();
    if (index >= int(selected.size()))
        return nullptr;
    // The page gets the control's wrapper for the object's identifier, not the object itself.
    return m_control->wrapperFor(selected[size_t(index)]->fields().guid);
}

void ISelections::UnSelectAll()
{
    const BridgeCall call;
    if (!m_control)
        return;
    m_control->designer().clearSelection();
    m_control->publish();
}

void ISelections::SelectObject(const QString& id)
{
    const BridgeCall call;
    if (!m_control)
        return;
    DesignerCommands& designer = m_control->designer();
    // Cleared first so the call leaves at most this one object selected; publish runs even when
    // the identifier is unknown.
    designer.clearSelection();
    if (CDrawObj* object = m_control->findObject(id))
        designer.select(object);
    m_control->publish();
}

} // namespace tessaryn
