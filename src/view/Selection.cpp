/*
 * Keeps the selected objects in a vector in selection order, with no nulls and no duplicates, and
 * emits changed only when the contents really change, so listeners repaint only after a real edit.
 */
#include "view/Selection.h"

#include <algorithm>

namespace tessaryn {

bool Selection::contains(const CDrawObj* object) const
{
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

void Selection::add(CDrawObj* object)
{
    if (!object || contains(object))
        return;
    m_objects.push_back(object);
    emit changed();
}

void Selection::remove(CDrawObj* object)
{
    // std::erase returns how many entries it removed, so removing an object that is not selected
    // emits nothing.
    if (std::erase(m_objects, object) > 0)
        emit changed();
}

void Selection::clear()
{
    if (m_objects.empty())
        return;
    m_objects.clear();
    emit changed();
}

void Selection::setOnly(CDrawObj* object)
{
    // Asking for the object that is already the only selection, or for none when nothing is
    // selected, leaves everything as it is and stays silent.
    if (object && m_objects.size() == 1 && m_objects.front() == object)
        return;
    if (!object && m_objects.empty())
        return;
    m_objects.clear();
    if (object)
        m_objects.push_back(object);
    emit changed();
}

} // namespace tessaryn
