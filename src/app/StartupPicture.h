#pragma once

#include <QPointer>

class QSplashScreen;
class QWidget;

namespace tessaryn {

// The picture shown while the main window is made. It never waits for
// anything: a click closes it early, and it goes once the window shows.
// Without a screen to show it on (offscreen tests, a headless session)
// nothing is shown.
class StartupPicture {
public:
    StartupPicture();
    ~StartupPicture();
    StartupPicture(const StartupPicture&) = delete;
    StartupPicture& operator=(const StartupPicture&) = delete;

    bool isShown() const;
    // Closes the picture once `window` is on screen.
    void finish(QWidget* window);

    // Whether this session has a screen a picture can show on.
    static bool wanted();

private:
    QPointer<QSplashScreen> m_splash;
};

} // namespace tessaryn
