/*
 * Keeps a web page inside the html folder. Each navigation is checked against the folder's
 * canonical path: allowed ones get the web channel, and a page that lands elsewhere has the
 * channel taken away. Other navigations are refused, with clicked web links passed to the desktop
 * browser.
 */
#include "automation/BridgePage.h"

#include "platform/Folders.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QWebChannel>
#include <cstdio>

namespace tessaryn {

namespace {

// The real path of a file, or of the nearest folder above it that exists
// followed by the rest (a page may name a file that is not there yet).
QString resolvedPath(const QString& path)
{
    QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    if (!real.isEmpty())
        return real;
    QString rest = info.fileName();
    QDir dir = info.absoluteDir();
    // Walks up through missing folders, gathering their names: for "/a/b/c.htm" where only /a
    // exists, rest becomes "b/c.htm" and is joined to /a's canonical path. When cdUp fails, the
    // cleaned absolute path is used as it is.
    while (!dir.exists()) {
        rest = dir.dirName() + QLatin1Char('/') + rest;
        if (!dir.cdUp())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return QDir::cleanPath(dir.canonicalPath() + QLatin1Char('/') + rest);
}

} // namespace

BridgePage::BridgePage(QWebEngineProfile* profile, QWebChannel* channel, QObject* parent)
    : QWebEnginePage(profile, parent)
    , m_channel(channel)
{
    connect(this, &QWebEnginePage::urlChanged, this, &BridgePage::offerChannel);
}

QString BridgePage::htmlFolder()
{
    return AssetFolder(QStringLiteral("html"));
}

bool BridgePage::isBridgeUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QString folder = QFileInfo(htmlFolder()).canonicalFilePath();
    if (folder.isEmpty())
        return false;
    const QString file = resolvedPath(url.toLocalFile());
    // The added "/" stops a sibling such as "html2" from matching the prefix, and the folder
    // itself is not a match.
    return file.startsWith(folder + QLatin1Char('/'));
}

void BridgePage::offerChannel(const QUrl& url)
{
    QWebChannel* wanted = isBridgeUrl(url) ? m_channel.data() : nullptr;
    if (webChannel() != wanted)
        setWebChannel(wanted);
}

bool BridgePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (isBridgeUrl(url)) {
        // Only a main-frame navigation changes the channel offer; subframes inside the folder are
        // allowed without it.
        if (isMainFrame)
            offerChannel(url);
        return true;
    }
    const QString scheme = url.scheme();
    if (type == NavigationTypeLinkClicked && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")))
        QDesktopServices::openUrl(url);
    emit refused(url);
    return false;
}

QWebEnginePage* BridgePage::createWindow(WebWindowType)
{
    // Returning null refuses every new window or tab a page asks for.
    return nullptr;
}

void BridgePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                          const QString& source)
{
    // Page authors see their messages with TESSARYN_PAGE_CONSOLE=1 or in
    // the remote DevTools.
    emit consoleMessage(int(level), message, line, source);
    // This is read once, at the first message, so setting the variable later in the run has no
    // effect.
    static const bool show = qEnvironmentVariableIsSet("TESSARYN_PAGE_CONSOLE");
    if (show)
        std::fprintf(stderr, "%s:%d: %s\n", qPrintable(source), line, qPrintable(message));
}

} // namespace tessaryn
