#pragma once

#include <QImage>
#include <optional>

namespace tessaryn {

// Freezes the screen and lets the user drag a rectangle over it: a double
// click inside the rectangle or Enter takes that part of the screen,
// Escape or a right click cancels.
class ScreenRegionGrabber {
public:
    static std::optional<QImage> grab();
};

} // namespace tessaryn
