#include "automation/IDrawObject_.h"

#include "automation/BridgeCall.h"
#include "automation/DesignerCommands.h"
#include "automation/ICTessarynCtrl.h"
#include "automation/ITableCells.h"
#include "automation/ObjectFieldPuts.h"
#include "document/CTessarynDoc.h"
#include "objects/CDrawObj.h"
#include "objects/KindCode.h"


#include <algorithm>

namespace tessaryn {

IDrawObject_::IDrawObject_(ICTessarynCtrl* control, const QString& guid)
    : QObject(control)
    , m_control(control)
    , m_guid(guid)
{
    m_last = snapshot();
    if (control)
        connect(control, &ICTessarynCtrl::changed, this, &IDrawObject_::refresh);
}

CDrawObj* IDrawObject_::object() const
{
    if (!m_control)
        return nullptr;
    // Undo rebuilds objects: a remembered pointer counts only while no
    // object has joined or left the document since, and the object still
    // has this identifier.
    const quint64 generation = m_control->document().objectListGeneration();
    if (m_cached && generation == m_cachedGeneration && m_cached->fields().guid == m_guid)
        return m_cached;
    m_cached = m_control->findObject(m_guid);
    m_cachedGeneration = generation;
    return m_cached;
}

QVariantList IDrawObject_::snapshot() const
{
    QVariantList values;
    const CDrawObj* o = object();
    for (const ObjectFieldPut& row : ObjectFieldPuts::rows())
        values << (o ? row.get(*o) : QVariant());
    values << ShapeName() << Summary() << Selected();
    return values;
}

void IDrawObject_::refresh()
{
    QVariantList now = snapshot();
    if (now == m_last)
        return;
    m_last = std::move(now);
    emit changed();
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
    // The page already shows the value it put; a put that was refused or
    // changed nothing must still send the real one back.
    m_last = snapshot();
    emit changed();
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
    // The choosers are pages: the object's change reaches the pages
    // through their callbacks.
    BridgeCall::afterReturn(this, [this] {
        if (CDrawObj* o = object()) {
            o->editProperties();
            if (m_control)
                m_control->publish();
        }
    });
}

QObject* IDrawObject_::Cells()
{
    const CDrawObj* o = object();
    if (!o || o->shape() != kKindTable)
        return nullptr;
    if (!m_cells)
        m_cells = new ITableCells(m_control, m_guid, this);
    return m_cells;
}

} // namespace tessaryn
