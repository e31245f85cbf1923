#pragma once

#include <Qt>
#include <functional>

namespace tessaryn {

// The modifier keys held right now. Resizing reads them at the moment it
// happens (Ctrl makes squares, keeps aspect ratios...). Tests and headless
// tools install their own source.
Qt::KeyboardModifiers currentModifiers();
void setModifierSource(std::function<Qt::KeyboardModifiers()> source);

} // namespace tessaryn
