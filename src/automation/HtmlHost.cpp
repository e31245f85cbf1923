#include "automation/HtmlHost.h"

#include "automation/CActionView.h"
#include "automation/CHtmlDialog.h"
#include "automation/ICTessarynCtrl.h"
#include "document/CTessarynDoc.h"
#include "platform/Settings.h"
#include "print/PrintJobEvents.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace tessaryn {

HtmlHost::HtmlHost(ICTessarynCtrl& control, CTessarynDoc& document, QObject* parent)
    : QObject(parent)
    , m_control(control)
    , m_document(document)
{
    m_document.addObserver(this);
}

HtmlHost::~HtmlHost()
{
    m_document.removeObserver(this);
}

QWebEngineProfile* HtmlHost::profile()
{
    static QWebEngineProfile* shared = [] {
        // Parented to the application so it outlives every page.
        auto* p = new QWebEngineProfile(QCoreApplication::instance());
        p->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        p->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        if (library.open(QIODevice::ReadOnly)) {
            QWebEngineScript script;
            script.setName(QStringLiteral("qwebchannel"));
            script.setSourceCode(QString::fromUtf8(library.readAll()));
            script.setInjectionPoint(QWebEngineScript::DocumentCreation);
            script.setWorldId(QWebEngineScript::MainWorld);
            script.setRunsOnSubFrames(false);
            p->scripts()->insert(script);
        }
        return p;
    }();
    return shared;
}

// The pages are written in Chinese and say so (lang="zh"); an English
// interface translates them as they start. The engine picks fonts by a
// page's language from the moment it styles the page: an English window
// whose pages were still marked Chinese then had a CJK font (several MiB)
// loaded into its page process, and screen readers read the English words
// as Chinese. So every page is marked with the interface's language the
// moment its root element exists, before the parser reaches its style
// sheets and scripts.
void HtmlHost::markPagesLanguage()
{
    static QString marked;
    const QString language = CurrentLanguage() == QStringLiteral("Chinese") ? QStringLiteral("zh") : QStringLiteral("en");
    if (language == marked)
        return;
    QWebEngineScriptCollection& scripts = *profile()->scripts();
    for (const QWebEngineScript& old : scripts.find(QStringLiteral("pageLanguage")))
        scripts.remove(old);
    QWebEngineScript script;
    script.setName(QStringLiteral("pageLanguage"));
    script.setSourceCode(QStringLiteral("new MutationObserver(function (changes, observer) {"
                                        "  if (!document.documentElement) return;"
                                        "  document.documentElement.lang = '%1';"
                                        "  observer.disconnect();"
                                        "}).observe(document, { childList: true });")
                             .arg(language));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    scripts.insert(script);
    marked = language;
}

CActionView* HtmlHost::createPane(const QString& name, const QString& page, QWidget* parent, bool whenShown)
{
    auto* view = new CActionView(&m_control, parent);
    m_panes.push_back({name, view});
    if (whenShown)
        view->loadPageWhenShown(page);
    else
        view->loadPage(page);
    return view;
}

CActionView* HtmlHost::pane(const QString& name) const
{
    for (const Pane& p : m_panes) {
        if (p.name == name)
            return p.view;
    }
    return nullptr;
}

void HtmlHost::callPageFunction(const QString& pane, const QString& function, const QStringList& args)
{
    QVariantList values;
    for (const QString& a : args)
        values << a;
    for (const Pane& p : m_panes) {
        if (p.view && (pane.isEmpty() || p.name == pane))
            p.view->callFunction(function, values);
    }
}

QString HtmlHost::showDialog(const QString& page, const QString& query, const QString& title, int width, int height,
                             QWidget* parent)
{
    // A page that is not installed answers as a cancelled dialog, without
    // showing an empty window.
    if (!QFileInfo(CActionView::pageUrl(page).toLocalFile()).isFile())
        return QString();
    QString target = page;
    if (!query.isEmpty())
        target += query.startsWith(QLatin1Char('?')) ? query : QLatin1Char('?') + query;
    CHtmlDialog dialog(&m_control, target, title, width, height, parent);
    m_dialogs.push_back(dialog.view());
    const QString result = dialog.run();
    std::erase(m_dialogs, QPointer<CActionView>(dialog.view()));
    return result;
}

void HtmlHost::callEveryPage(const QString& function, const QVariantList& args)
{
    for (const Pane& p : m_panes) {
        if (p.view)
            p.view->callFunction(function, args);
    }
    // A copy: a page's call may open or close a dialog meanwhile.
    const std::vector<QPointer<CActionView>> dialogs = m_dialogs;
    for (const QPointer<CActionView>& view : dialogs) {
        if (view)
            view->callFunction(function, args);
    }
}

void HtmlHost::followPrintJob(const PrintJobEvents& events)
{
    // Queued all three, also the start the window's thread sends itself:
    // the end of one job then always reaches the pages before the start of
    // the next.
    connect(&events, &PrintJobEvents::started, this, [this](int labels) {
        callEveryPage(QStringLiteral("callback_PrintStarted"), {labels});
    }, Qt::QueuedConnection);
    connect(&events, &PrintJobEvents::printed, this, [this](int printed, int labels) {
        callEveryPage(QStringLiteral("callback_LabelPrinted"), {printed, labels});
    }, Qt::QueuedConnection);
    connect(&events, &PrintJobEvents::ended, this, [this](bool completed) {
        callEveryPage(QStringLiteral("callback_PrintEnded"), {completed});
    }, Qt::QueuedConnection);
}

QString HtmlHost::pageCallbackFor(LabelChange change)
{
    switch (change) {
    case LabelChange::Selection: return QStringLiteral("callback_SelectionChanged");
    case LabelChange::Position: return QStringLiteral("callback_PositionChanged");
    case LabelChange::Properties: return QStringLiteral("callback_PropertyChanged");
    case LabelChange::Text: return QStringLiteral("callback_TextChanged");
    case LabelChange::BarcodeType: return QStringLiteral("callback_BarCodeTypeChanged");
    case LabelChange::FontSize: return QStringLiteral("callback_FontSizeChanged");
    }
    return QString();
}

void HtmlHost::labelChanged(LabelChange change)
{
    callPageFunction(QString(), pageCallbackFor(change), {});
}

} // namespace tessaryn
