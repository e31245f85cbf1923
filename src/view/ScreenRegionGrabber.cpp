/*
 * Captures a part of the primary screen that the user chooses. grab waits briefly, freezes the
 * whole screen through freezeScreen, shows the picture in a ScreenRegionOverlay dialog and returns
 * the chosen area as an image. freezeScreen tries a direct grab unless the session looks like
 * Wayland. If that gives nothing, it falls back to the desktop portal's Screenshot call on the
 * session D-Bus, which portalScreenshot runs synchronously with a local event loop and a
 * PortalResponse receiver.
 */
#include "view/ScreenRegionGrabber.h"

#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "view/ScreenRegionOverlay.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUuid>

namespace tessaryn {

namespace {

const char* const kPortalService = "org.freedesktop.portal.Desktop";
const char* const kPortalPath = "/org/freedesktop/portal/desktop";

// Receives the portal's answer to one request.
class PortalResponse final : public QObject {
    Q_OBJECT
public:
    QEventLoop loop;
    QString uri;

public slots:
    // Response code 0 is success. With any other code, uri stays empty, which later fails the
    // local-file check and gives a null picture.
    void response(uint code, const QVariantMap& results)
    {
        if (code == 0)
            uri = results.value(QStringLiteral("uri")).toString();
        loop.quit();
    }
};

bool isWayland()
{
    // A session counts as Wayland by the Qt platform name, or when a Wayland display is set and no
    // X display is.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
           || (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("DISPLAY"));
}

} // namespace

QPixmap ScreenRegionGrabber::portalScreenshot()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()
        || !bus.interface()->isServiceRegistered(QString::fromLatin1(kPortalService)).value())
        return {};
    // The request's object path is known before the call, so the answer
    // cannot arrive before we listen for it.
    const QString token = QStringLiteral("tessaryn") + QUuid::createUuid().toString(QUuid::Id128);
    // The request path uses the unique bus name without its leading colon and with dots as
    // underscores, so ":1.42" becomes "1_42".
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString requestPath = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    PortalResponse answer;
    // If the subscription fails, returning null leads grab to show its message instead of waiting
    // for a signal that cannot arrive.
    if (!bus.connect(QString::fromLatin1(kPortalService), requestPath, QStringLiteral("org.freedesktop.portal.Request"),
                     QStringLiteral("Response"), &answer, SLOT(response(uint, QVariantMap))))
        return {};
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService),
                                                       QString::fromLatin1(kPortalPath),
                                                       QStringLiteral("org.freedesktop.portal.Screenshot"),
                                                       QStringLiteral("Screenshot"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("interactive"), false);
    // The empty first argument is the parent window identifier. Non-interactive asks for the whole
    // screen without the desktop's own area picker.
    call << QString() << options;
    const QDBusReply<QDBusObjectPath> reply = bus.call(call);
    if (!reply.isValid())
        return {};
    // The desktop may ask the user first; give up after two minutes.
    QTimer::singleShot(120000, &answer.loop, &QEventLoop::quit);
    // This blocks here, with events still running, until the Response slot or the timer quits the
    // loop. On timeout, uri is empty and the result is null.
    answer.loop.exec();
    const QUrl url(answer.uri);
    if (!url.isLocalFile())
        return {};
    QPixmap picture(url.toLocalFile());
    // The service leaves its file behind; it held only this screenshot.
    QFile::remove(url.toLocalFile());
    return picture;
}

QPixmap ScreenRegionGrabber::freezeScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    QPixmap frozen;
    // No direct grab is tried under Wayland. Elsewhere, a null grab still falls through to the
    // portal.
    if (!isWayland())
        frozen = screen->grabWindow(0);
    if (frozen.isNull())
        frozen = portalScreenshot();
    return frozen;
}

std::optional<QImage> ScreenRegionGrabber::grab()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    QThread::msleep(200); // let the hidden window leave the screen
    const QPixmap frozen = freezeScreen();
    if (frozen.isNull()) {
        showMessage(QStringLiteral("无法截取屏幕：当前桌面不允许程序读取屏幕，也没有可用的截屏服务"));
        return std::nullopt;
    }
    ScreenRegionOverlay overlay(frozen);
    overlay.setWindowTitle(Translate(QStringLiteral("图面捕捉")));
    overlay.setGeometry(screen->geometry());
    // The overlay covers the primary screen's geometry, and only an accepted dialog yields an
    // image.
    if (overlay.exec() != QDialog::Accepted)
        return std::nullopt;
    const QImage picture = overlay.selectedImage();
    // An empty pick is reported as nothing chosen, with no message.
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return std::nullopt;
    return picture;
}

} // namespace tessaryn

#include "ScreenRegionGrabber.moc"
