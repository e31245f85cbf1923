#pragma once

#include <QImage>
#include <QPixmap>
#include <optional>

namespace tessaryn {

// Takes a picture of part of the screen: the desktop is frozen, the user
// picks a rectangle on it (ScreenRegionOverlay) and gets that part back.
class ScreenRegionGrabber {
public:
    // Nothing when the user cancels, picks nothing or the screen cannot be
    // read (the user is told why).
    static std::optional<QImage> grab();

    // The whole primary screen now: a direct grab where the session allows
    // it, else the desktop's screenshot service. Null when neither works.
    static QPixmap freezeScreen();

private:
    // The screenshot service of Wayland and sandboxed desktops: asks for a
    // picture of the screen and waits for the answer (the desktop may ask
    // the user first).
    static QPixmap portalScreenshot();
};

} // namespace tessaryn
