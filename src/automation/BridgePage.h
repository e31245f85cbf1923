#pragma once

#include <QPointer>
#include <QWebEnginePage>

class QWebChannel;
class QWebEngineProfile;

namespace tessaryn {

// A page of the html folder. Only files inside that folder may be shown and
// only they are offered the channel to the program: any other navigation is
// refused (web links the user clicks open in the browser instead), new
// windows are refused, and a page that ends up anywhere else loses the
// channel.
class BridgePage : public QWebEnginePage {
    Q_OBJECT
public:
    BridgePage(QWebEngineProfile* profile, QWebChannel* channel, QObject* parent = nullptr);

    // True for a local file inside the html folder (links resolved, so a
    // symbolic link cannot lead outside).
    static bool isBridgeUrl(const QUrl& url);
    // The html folder the pages are read from; ends with "/".
    static QString htmlFolder();

signals:
    // A navigation to somewhere outside the html folder was refused.
    void refused(const QUrl& url);
    // Every console message of the page (tests watch for script errors).
    void consoleMessage(int level, const QString& message, int line, const QString& source);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    void offerChannel(const QUrl& url);

    QPointer<QWebChannel> m_channel;
};

} // namespace tessaryn
