/*
 * Finds the guide's HTML file for a language in the doc asset folder and shows it in one view that
 * is created on first use and reused while it exists. ManualPage lets navigation proceed only to
 * files inside the guide's folder. It hands http and https links the user clicks to the desktop's
 * browser and opens no new windows.
 */
#include "app/ManualWindow.h"

#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace tessaryn {

namespace {

// Stays inside the guide's folder; web links open in the browser.
class ManualPage final : public QWebEnginePage {
public:
    ManualPage(QWebEngineProfile* profile, QString folder, QObject* parent)
        : QWebEnginePage(profile, parent)
        , m_folder(std::move(folder))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool) override
    {
        if (url.isLocalFile()) {
            // The canonical path resolves links and ".." parts and is empty for a missing file;
            // the trailing '/' keeps a sibling folder such as "doc2" from matching "doc".
            const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
            if (!file.isEmpty() && file.startsWith(m_folder + QLatin1Char('/')))
                return true;
        }
        if (type == NavigationTypeLinkClicked
            && (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https")))
            QDesktopServices::openUrl(url);
        return false;
    }
    // Links that ask for a new window open nothing.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    QString m_folder;
};

// Becomes null once the view is closed, since WA_DeleteOnClose deletes it, and show then builds a
// new one.
QPointer<QWebEngineView> g_window;

} // namespace

QString ManualWindow::manualPath(const QString& language)
{
    const QString name = language == QStringLiteral("Chinese") ? QStringLiteral("manual.zh_CN.html")
                                                                : QStringLiteral("manual.html");
    const QString manual = AssetFolder(QStringLiteral("doc")) + name;
    return QFileInfo(manual).isFile() ? manual : QString();
}

QString ManualWindow::manualPath()
{
    return manualPath(QStringLiteral("English"));
}

bool ManualWindow::show(QWidget* parent)
{
    QString manual = manualPath(CurrentLanguage());
    if (manual.isEmpty()) {
        manual = manualPath();
        if (manual.isEmpty())
            return false;
        UiHost::current().messageBox(Translate(QStringLiteral("操作指南没有当前界面语言的版本，将显示英文版。")),
                                     Translate(QStringLiteral("提示")), UiHost::Icon::Information);
    }
    if (!g_window) {
        auto* view = new QWebEngineView(parent);
        view->setWindowFlag(Qt::Window);
        view->setAttribute(Qt::WA_DeleteOnClose);
        // Off the record: the guide leaves nothing on disk.
        auto* profile = new QWebEngineProfile(view);
        // The allowed folder is set from the first file shown; both languages' files lie in the
        // same doc folder.
        const QString folder = QFileInfo(QFileInfo(manual).absolutePath()).canonicalFilePath();
        view->setPage(new ManualPage(profile, folder, view));
        view->resize(900, 700);
        g_window = view;
    }
    g_window->setWindowTitle(Translate(QStringLiteral("操作指南")));
    // Loaded on every call, so a language change since the last show displays the other file.
    g_window->load(QUrl::fromLocalFile(manual));
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    return true;
}

} // namespace tessaryn
