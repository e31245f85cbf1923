#include "automation/IDrawObject_.h"

#include "automation/BridgeCall.h"
#include "automation/DesignerCommands.h"
#include "automation/ICTessarynCtrl.h"
#include "automation/ObjectFieldPuts.h"
#include "objects/CDrawObj.h"

#include <algorithm>

namespace tessaryn {

IDrawObject_::IDrawObject_(ICTessarynCtrl* control, const QString& guid)
    : m_control(control)
    , m_guid(guid)
{
    if (control)
        connect(control, &ICTessarynCtrl::changed, this, &IDrawObject_::changed);
}

CDrawObj* IDrawObject_::object() const
{
    return m_control ? m_control->findObject(m_guid) : nullptr;
}

QVariant IDrawObject_::read(const QString& member) const
{
    const CDrawObj* o = object();
    return o ? ObjectFieldPuts::get(*o, member) : ObjectFieldPuts::emptyValue(member);
}

void IDrawObject_::write(const QString& member, const QVariant& value)
{
    const BridgeCall call;
    if (!m_control)
        return;
    // A put on a gone object changes nothing; the page's copy of the value
    // is put back all the same.
    if (CDrawObj* o = object())
        ObjectFieldPuts::put(*o, member, value, m_control->designer().objectView());
    m_control->publish();
}

QString IDrawObject_::ShapeName() const
{
    const CDrawObj* o = object();
    return o ? o->kindName() : QString();
}

QString IDrawObject_::Summary() const
{
    const CDrawObj* o = object();
    return o ? o->summary() : QString();
}

bool IDrawObject_::Selected() const
{
    CDrawObj* o = object();
    if (!o)
        return false;
    const std::vector<CDrawObj*> selected = m_control->designer().selection();
    return std::find(selected.begin(), selected.end(), o) != selected.end();
}

void IDrawObject_::setSelected(bool selected)
{
    const BridgeCall call;
    if (!m_control)
        return;
    if (CDrawObj* o = object()) {
        if (selected)
            m_control->designer().select(o);
        else
            m_control->designer().deselect(o);
    }
    m_control->publish();
}

void IDrawObject_::setMoreSequenceProperty(const QString& prefix, const QString& suffix,
                                           const QString& firstSequence, const QString& text)
{
    const BridgeCall call;
    CDrawObj* o = object();
    if (!o)
        return;
    ObjectFieldPuts::setSequence(*o, prefix, suffix, firstSequence, text, m_control->designer().objectView());
    m_control->publish();
}

void IDrawObject_::ShowPropertyPane()
{
    const BridgeCall call;
    if (CDrawObj* o = object()) {
        o->editProperties();
        m_control->publish();
    }
}

} // namespace tessaryn
