/*
 * Shows the about box's picture, drawn for the primary screen's pixel ratio, while the main window
 * is built, but only when wanted() finds a real screen and the environment variable is unset.
 * finish() lets the splash close itself once the window shows; otherwise the destructor closes it.
 */
#include "app/StartupPicture.h"

#include "app/AboutBox.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplashScreen>

namespace tessaryn {

bool StartupPicture::wanted()
{
    const QString platform = QGuiApplication::platformName();
    return QGuiApplication::primaryScreen() && platform != QLatin1String("offscreen")
        && platform != QLatin1String("minimal") && qEnvironmentVariableIsEmpty("TESSARYN_NO_STARTUP_PICTURE");
}

StartupPicture::StartupPicture()
{
    if (!wanted())
        return;
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    m_splash = new QSplashScreen(AboutBox::picture(ratio));
    // The splash deletes itself on close; because m_splash is a QPointer, it then reads null, and
    // isShown, finish and the destructor skip it.
    m_splash->setAttribute(Qt::WA_DeleteOnClose);
    m_splash->show();
    // Painted now, before the window's pages start loading.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

StartupPicture::~StartupPicture()
{
    if (m_splash)
        m_splash->close();
}

bool StartupPicture::isShown() const
{
    return m_splash && m_splash->isVisible();
}

void StartupPicture::finish(QWidget* window)
{
    if (m_splash && window)
        m_splash->finish(window);
    else if (m_splash)
        m_splash->close();
}

} // namespace tessaryn
