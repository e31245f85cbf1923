/*
 * Hosts a page of the html folder in a web view whose BridgePage carries a channel with the
 * control registered as "ctl". Calls into the page use generated script that passes the name and
 * arguments as JSON, and they are skipped while a page waits in m_pendingPage to be shown. A
 * filter on the view's child widgets keeps reserved keys and right clicks from the page and passes
 * those keys to the top window.
 */
#include "automation/CActionView.h"

#include "automation/BridgePage.h"
#include "automation/HtmlHost.h"
#include "automation/ICTessarynCtrl.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWebChannel>
#include <utility>
#include <memory>

namespace tessaryn {

namespace {

// This is stripped once from the front, so "../html/x.htm" and "x.htm" name the same page.
const QString kHtmlPrefix = QStringLiteral("../html/");

// The call as script: the arguments travel as JSON, never spliced in as
// code, so any text is safe to pass.
QString callScript(const QString& name, const QVariantList& args)
{
    const QJsonArray list = QJsonArray::fromVariantList(args);
    const QString jsonArgs = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
    // The name is wrapped in a one-element array and read back as %1[0], so it reaches the script
    // as a string literal. A missing function and an undefined return both give null.
    const QString jsonName = QString::fromUtf8(QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact));
    return QStringLiteral("(function(n,a){var f=window[n];if(typeof f!=='function')return null;"
                          "var r=f.apply(window,a);return r===undefined?null:r;})(%1[0],%2)")
        .arg(jsonName, jsonArgs);
}

} // namespace

CActionView::CActionView(ICTessarynCtrl* control, QWidget* parent)
    : QWebEngineView(parent)
{
    m_channel = new QWebChannel(this);
    if (control) {
        m_channel->registerObject(QStringLiteral("ctl"), control);
        control->addChannel(m_channel);
    }
    m_page = new BridgePage(HtmlHost::profile(), m_channel, this);
    setPage(m_page);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Each load start and finish rescans the children, as well as the ChildAdded and ChildPolished
    // events handled in event().
    connect(m_page, &QWebEnginePage::loadStarted, this, &CActionView::watchFocusProxy);
    connect(m_page, &QWebEnginePage::loadFinished, this, &CActionView::watchFocusProxy);
}

CActionView::~CActionView()
{
    // The page must go before the profile it was made with.
    setPage(nullptr);
    delete m_page;
}

QUrl CActionView::pageUrl(const QString& relativePath)
{
    // Trace: "..\html\color.htm?color=ff0000" becomes "../html/color.htm?color=ff0000" and loses
    // the prefix. It then splits into "color.htm" and "color=ff0000", giving a file URL in the
    // html folder with that query. Splitting before fromLocalFile keeps "?" out of the file name.
    QString path = relativePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(kHtmlPrefix))
        path = path.mid(kHtmlPrefix.size());
    QString query;
    const int mark = path.indexOf(QLatin1Char('?'));
    if (mark >= 0) {
        query = path.mid(mark + 1);
        path = path.left(mark);
    }
    QUrl url = QUrl::fromLocalFile(BridgePage::htmlFolder() + path);
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

void CActionView::loadPage(const QString& relativePath)
{
    m_pendingPage.clear();
    HtmlHost::markPagesLanguage();
    load(pageUrl(relativePath));
}

void CActionView::loadPageWhenShown(const QString& relativePath)
{
    if (isVisible())
        loadPage(relativePath);
    else
        m_pendingPage = relativePath;
}

// A page waiting to be shown has nothing to call, and a script run into it
// would start a page process for an empty document; it reads the program's
// state when it loads.
void CActionView::callFunction(const QString& name, const QVariantList& args)
{
    if (!m_pendingPage.isEmpty())
        return;
    m_page->runJavaScript(callScript(name, args));
}

void CActionView::callFunctionForValue(const QString& name, std::function<void(const QVariant&)> done)
{
    if (!m_pendingPage.isEmpty()) {
        // This is answered at once, before the call returns, with an invalid QVariant.
        if (done)
            done(QVariant());
        return;
    }
    m_page->runJavaScript(callScript(name, {}), [done = std::move(done)](const QVariant& result) {
        if (done)
            done(result);
    });
}

bool CActionView::swallows(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const int k = key->key();
        // Only Ctrl, Alt and Shift count, and the tests below want an exact set: Ctrl+N is
        // withheld, but Ctrl+Shift+N reaches the page.
        const Qt::KeyboardModifiers m = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        if ((k >= Qt::Key_F1 && k <= Qt::Key_F12) || k == Qt::Key_Help || k == Qt::Key_Escape)
            return true;
        if (m == Qt::ControlModifier && (k == Qt::Key_N || k == Qt::Key_P || k == Qt::Key_D))
            return true;
        return m == Qt::AltModifier && (k == Qt::Key_Left || k == Qt::Key_Right);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton;
    default:
        return false;
    }
}

bool CActionView::eventFilter(QObject* watched, QEvent* event)
{
    // Only events on child widgets are filtered; events sent to the view itself pass.
    if (watched != this && swallows(event)) {
        // The window still hears the key (a dialog closes on Escape); the
        // page does not.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            if (QWidget* top = window(); top && top != this) {
                // The original is consumed here, so a clone goes to the window, and the unique_ptr
                // frees it afterwards.
                const std::unique_ptr<QEvent> copy(event->clone());
                QCoreApplication::sendEvent(top, copy.get());
            }
        }
        return true;
    }
    return QWebEngineView::eventFilter(watched, event);
}

bool CActionView::event(QEvent* event)
{
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
        watchFocusProxy();
    // It is exchanged out first, so the pending page loads once and stops blocking calls.
    if (event->type() == QEvent::Show && !m_pendingPage.isEmpty())
        loadPage(std::exchange(m_pendingPage, QString()));
    return QWebEngineView::event(event);
}

void CActionView::watchFocusProxy()
{
    // The engine draws into a child widget that receives the input.
    for (QObject* child : children()) {
        if (child->isWidgetType()) {
            // Removing before installing leaves one filter per child however often the scan
            // repeats.
            child->removeEventFilter(this);
            child->installEventFilter(this);
        }
    }
}

} // namespace tessaryn
