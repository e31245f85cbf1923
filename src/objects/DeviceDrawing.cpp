/*
 * Keeps a per-thread flag that is set while any DeviceDrawing lives; a nested instance restores
 * the value it found when it was made.
 */
#include "objects/DeviceDrawing.h"

namespace tessaryn {

namespace {

thread_local bool t_active = false;

} // namespace

DeviceDrawing::DeviceDrawing()
    : m_previous(t_active)
{
    t_active = true;
}

DeviceDrawing::~DeviceDrawing()
{
    t_active = m_previous;
}

bool DeviceDrawing::active()
{
    return t_active;
}

} // namespace tessaryn
