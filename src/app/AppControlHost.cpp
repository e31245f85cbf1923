#include "app/AppControlHost.h"

#include "app/CMainFrame.h"
#include "app/FontList.h"
#include "app/PrinterList.h"
#include "automation/BridgePage.h"
#include "automation/CActionView.h"
#include "automation/HtmlHost.h"
#include "document/CTessarynDoc.h"
#include "document/LabelGroupFolder.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "print/system/SystemPrinterOutput.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QHash>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

namespace tessaryn {

namespace {

// The panes in the order they are docked: their page name, page, side,
// title and starting size (the height of a band at the top or bottom, the
// width of a pane or strip at a side). Bands and tab strips have no title
// bar; each tab strip shows and hides the panel named beside it.
enum class PaneKind { Band, Strip, Panel };
struct PaneEntry {
    const char* name;
    const char* page;
    Qt::DockWidgetArea area;
    const char* title;
    int size;
    PaneKind kind;
    int panel; // ControlHost::Pane of a panel, else -1
};
const PaneEntry kPanes[] = {
    {"toolbar", "../html/toolbar.htm", Qt::TopDockWidgetArea, "工具栏", 78, PaneKind::Band, -1},
    {"leftTabBar", "../html/dockBar.htm?pane=property", Qt::LeftDockWidgetArea, "leftTabBar", 20, PaneKind::Strip, -1},
    {"property", "../html/property.htm", Qt::LeftDockWidgetArea, "属性", 330, PaneKind::Panel, 0},
    {"statusbar", "../html/statusbar.htm", Qt::BottomDockWidgetArea, "状态栏", 38, PaneKind::Band, -1},
    {"data", "../html/dataEdit.htm?unused=1", Qt::RightDockWidgetArea, "数据", 600, PaneKind::Panel, 1},
    {"group", "../html/groupPanel.htm", Qt::RightDockWidgetArea, "标签组", 400, PaneKind::Panel, 2},
    // One strip, one page, for both right-hand panes: a page of its own
    // for each tab would cost the window a second web view.
    {"rightTabBar", "../html/dockBar.htm?pane=data,group", Qt::RightDockWidgetArea, "RightTabBar", 24, PaneKind::Strip, -1},
};
constexpr int kPanelMinWidth = 220;

const PaneEntry* paneEntry(const QString& name)
{
    for (const PaneEntry& pane : kPanes) {
        if (name == QLatin1String(pane.name))
            return &pane;
    }
    return nullptr;
}

Qt::Orientation across(Qt::DockWidgetArea area)
{
    return (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea) ? Qt::Vertical : Qt::Horizontal;
}

// Gives a freshly docked pane its starting size.
void sizeDock(QMainWindow& frame, QDockWidget* dockWidget, Qt::DockWidgetArea area, int size)
{
    frame.resizeDocks({dockWidget}, {size}, across(area));
}
constexpr int kDataPaneMinHeight = 240;

bool pageInstalled(const QString& page)
{
    return QFileInfo(CActionView::pageUrl(page).toLocalFile()).isFile();
}

} // namespace

AppControlHost::AppControlHost(CTessarynDoc& document, CMainFrame& frame)
    : m_document(document)
    , m_frame(frame)
    , m_station(document)
    , m_groupRun(document, frame)
{
    SystemPrinterOutput::attachTo(m_station);
    m_station.progressWindow = [this] {
        if (m_pages)
            m_pages->showDialog(QStringLiteral("../html/printprogress.htm"), QString(),
                                Translate(QStringLiteral("正在打印")), 388, 255, &m_frame);
    };
    m_groupRun.setInputEnabled = [this](bool enabled) { setWindowInputEnabled(enabled); };
    m_groupRun.callGroupPage = [this](const QString& function, const QStringList& args) {
        if (m_pages)
            m_pages->callPageFunction(QStringLiteral("group"), function, args);
    };
    m_groupRun.openFolder = [this](const QString& folder) { openGroupFolder(folder); };
}

AppControlHost::~AppControlHost() = default;

void AppControlHost::attach(HtmlHost& pages)
{
    m_pages = &pages;
    // The progress page hears the job's start, each label and its end.
    pages.followPrintJob(m_station.events());
}

QDockWidget* AppControlHost::makeDock(const QString& name, const QString& page, bool startsHidden)
{
    // A pane whose page is missing still docks: the engine shows its error
    // page there and the rest of the window works on.
    if (!m_pages)
        return nullptr;
    auto* dockWidget = new QDockWidget(&m_frame);
    dockWidget->setObjectName(name);
    if (const PaneEntry* entry = paneEntry(name))
        dockWidget->setWindowTitle(entry->kind == PaneKind::Panel ? Translate(QString::fromUtf8(entry->title))
                                                                  : QString::fromUtf8(entry->title));
    dockWidget->setWidget(m_pages->createPane(name, page, dockWidget, startsHidden));
    return dockWidget;
}

void AppControlHost::createPanes()
{
    if (!m_pages)
        return;
    QHash<QString, QDockWidget*> made;
    for (const PaneEntry& entry : kPanes) {
        const QString name = QString::fromLatin1(entry.name);
        // A side pane hidden at start loads its page when first shown.
        const bool shownAtStart = entry.panel < 0
                                  || (ControlHost::paneVisible(Pane(entry.panel))
                                      && ControlHost::paneExpanded(Pane(entry.panel)));
        QDockWidget* d = makeDock(name, QString::fromLatin1(entry.page), !shownAtStart);
        if (!d)
            continue;
        made.insert(name, d);
        m_allDocks << d;
        if (entry.kind != PaneKind::Panel) {
            // Bands and strips are part of the window's frame: no title bar,
            // nothing to close or float.
            d->setTitleBarWidget(new QWidget(d));
            d->setFeatures(QDockWidget::NoDockWidgetFeatures);
        }
        if (entry.kind == PaneKind::Strip) {
            // Wide enough for a line of the desktop's text set sideways.
            const int width = std::max(entry.size, d->fontMetrics().height() + 8);
            d->setFixedWidth(width);
        }
        // Side by side: the left strip at the window's edge with the
        // property pane inside it; on the right the data and group panes
        // and the strip of their tabs at the edge.
        if (name == QLatin1String("property") && made.contains(QStringLiteral("leftTabBar")))
            m_frame.splitDockWidget(made.value(QStringLiteral("leftTabBar")), d, Qt::Horizontal);
        else
            m_frame.addDockWidget(entry.area, d, across(entry.area) == Qt::Horizontal ? Qt::Horizontal : Qt::Vertical);
        if (entry.kind != PaneKind::Strip)
            sizeDock(m_frame, d, entry.area, entry.size);
        if (entry.panel >= 0) {
            // Never squeezed so narrow that its page cannot be read.
            d->setMinimumWidth(kPanelMinWidth);
            m_docks[entry.panel] = d;
            const Pane pane = Pane(entry.panel);
            d->setVisible(shownAtStart);
            QObject::connect(d, &QDockWidget::visibilityChanged, &m_connections,
                             [this, pane](bool) { dockVisibilityChanged(pane); });
        }
    }
}

QDockWidget* AppControlHost::dockNamed(const QString& name) const
{
    for (const QPointer<QDockWidget>& d : m_allDocks) {
        if (d && d->objectName() == name)
            return d;
    }
    return nullptr;
}

void AppControlHost::reloadPanes()
{
    if (!m_pages)
        return;
    HtmlHost::markPagesLanguage(); // the panes reload in the new language
    for (const PaneEntry& entry : kPanes) {
        if (QDockWidget* d = dockNamed(QString::fromLatin1(entry.name)); d && entry.kind == PaneKind::Panel)
            d->setWindowTitle(Translate(QString::fromUtf8(entry.title)));
    }
    for (const char* name : {"toolbar", "property", "statusbar", "group", "leftTabBar", "rightTabBar"}) {
        if (CActionView* pane = m_pages->pane(QString::fromLatin1(name)))
            pane->reload();
    }
    // The data pane starts over from its empty page, or at once from the
    // records when it is open.
    if (CActionView* data = m_pages->pane(QStringLiteral("data")); data && pageInstalled(QStringLiteral("../html/blank.htm"))) {
        data->loadPage(QStringLiteral("../html/blank.htm"));
        m_dataOnBlank = true;
        if (!dock(Pane::Data) || !dock(Pane::Data)->isHidden())
            leaveBlankDataPage();
    } else if (data) {
        data->reload();
    }
}

bool AppControlHost::mayClose()
{
    if (isGeneratingGroup()) {
        // Closing now would leave the group half written.
        showMessage(QStringLiteral("正在生成标签组，请等它完成后再退出。"));
        return false;
    }
    if (!m_station.isPrinting())
        return true;
    showMessage(QStringLiteral("正在打印，禁止退出，除非取消打印。"));
    m_station.showProgress();
    return false;
}

QDockWidget* AppControlHost::dock(Pane pane) const
{
    return m_docks[int(pane)];
}

bool AppControlHost::paneVisible(Pane pane) const
{
    return ControlHost::paneVisible(pane);
}

// A side pane that is collapsed has its tab strip to show it again, so it
// leaves the window altogether rather than keep an empty column.
void AppControlHost::applyPane(Pane pane)
{
    QDockWidget* d = dock(pane);
    if (!d)
        return;
    const bool shown = ControlHost::paneVisible(pane) && ControlHost::paneExpanded(pane);
    if (d->isHidden() == !shown)
        return;
    if (!shown)
        rememberWidth(d);
    m_applying = true;
    d->setVisible(shown);
    m_applying = false;
    if (shown)
        giveWidth(d);
    if (m_panesChanged)
        m_panesChanged();
}

// A side pane shown again gets the width it had when it was hidden, or its
// starting width the first time: the dock layout alone would give it its
// least width, too narrow to read its fields. The width is set once the
// layout has taken the pane in.
void AppControlHost::giveWidth(QDockWidget* d)
{
    const PaneEntry* entry = paneEntry(d->objectName());
    if (!entry || across(entry->area) != Qt::Horizontal)
        return;
    const int width = m_paneWidths.value(d->objectName(), entry->size);
    QTimer::singleShot(0, d, [this, d, width] {
        if (!d->isHidden() && d->width() != width)
            m_frame.resizeDocks({d}, {width}, Qt::Horizontal);
    });
}

void AppControlHost::rememberWidth(const QDockWidget* d)
{
    if (!d->isHidden() && d->width() >= kPanelMinWidth)
        m_paneWidths.insert(d->objectName(), d->width());
}

void AppControlHost::dockVisibilityChanged(Pane pane)
{
    QDockWidget* d = dock(pane);
    if (m_applying || !d)
        return;
    // Closed with its own button, or shown from the View menu.
    // The property pane is shown and hidden by its expansion alone
    // (`PropertyPanelVisible`); the others by their visibility.
    const bool shown = !d->isHidden();
    if (shown)
        giveWidth(d);
    if (shown) {
        ControlHost::setPaneVisible(pane, true);
        ControlHost::setPaneExpanded(pane, true);
    } else if (pane == Pane::Property) {
        ControlHost::setPaneExpanded(pane, false);
    } else {
        ControlHost::setPaneVisible(pane, false);
    }
    if (pane == Pane::Data && shown)
        leaveBlankDataPage();
    if (m_panesChanged)
        m_panesChanged();
}

void AppControlHost::setPaneVisible(Pane pane, bool visible)
{
    ControlHost::setPaneVisible(pane, visible);
    if (pane == Pane::Data && visible)
        leaveBlankDataPage();
    applyPane(pane);
}

void AppControlHost::setPaneExpanded(Pane pane, bool expanded)
{
    ControlHost::setPaneExpanded(pane, expanded);
    if (pane == Pane::Data && expanded)
        leaveBlankDataPage();
    applyPane(pane);
}

// After a language switch the data pane waits on the empty page; it shows
// the records again when it is opened.
void AppControlHost::leaveBlankDataPage()
{
    if (!m_dataOnBlank || !m_pages)
        return;
    m_dataOnBlank = false;
    if (CActionView* data = m_pages->pane(QStringLiteral("data")))
        data->loadPage(QString::fromLatin1(paneEntry(QStringLiteral("data"))->page));
}

void AppControlHost::showInfo(const QString& text)
{
    m_frame.statusBar()->showMessage(text);
}

void AppControlHost::newOrOpen()
{
    m_frame.newLabel();
}

QString AppControlHost::allFontNames(bool forceRefresh)
{
    return FontList::AllFontNames(forceRefresh);
}

void AppControlHost::markFontUsed(const QString& name)
{
    FontList::MarkFontUsed(name);
}

QString AppControlHost::allPrinterNames(bool)
{
    return PrinterList::AllPrinterNames();
}

QString AppControlHost::odbcSourceNames()
{
    return OdbcSourceNames();
}

void AppControlHost::pageSetup()
{
    UiHost::current().htmlDialog(QStringLiteral("size.htm"), QStringLiteral("selecttemplate=false"),
                                 Translate(QStringLiteral("打印机及页面设置")), 580, 430);
    if (m_pages) {
        for (const QString& pane : {QStringLiteral("property"), QStringLiteral("toolbar")})
            m_pages->callPageFunction(pane, QStringLiteral("reloadLabelsizeSetting"), {});
    }
}

bool AppControlHost::dataPanelExists() const
{
    return dock(Pane::Data) != nullptr;
}

// The data pane opens under the label with room for a page of records; a
// height the user gave it stays.
void AppControlHost::giveDataPaneRoom()
{
    QDockWidget* d = dock(Pane::Data);
    if (!d || d->height() >= kDataPaneMinHeight)
        return;
    const int height = std::max(kDataPaneMinHeight, m_frame.height() * 2 / 5);
    m_frame.resizeDocks({d}, {height}, Qt::Vertical);
}

void AppControlHost::openDataPanel(DataPanelStart start)
{
    QString page = QString::fromLatin1(paneEntry(QStringLiteral("data"))->page);
    if (start == DataPanelStart::CreateSequence)
        page += QStringLiteral("&action=createBarCode");
    m_dataOnBlank = false; // the page given replaces the empty one
    setPaneVisible(Pane::Data, true);
    setPaneExpanded(Pane::Data, true);
    giveDataPaneRoom();
    if (m_pages) {
        if (CActionView* view = m_pages->pane(QStringLiteral("data")))
            view->loadPage(page);
    }
}

// The property pane stays open beside the data or group pane (binding a
// field to a column needs both) while the label keeps a readable width; in
// a narrower window it folds away and its strip brings it back.
void AppControlHost::giveSidePanelRoom()
{
    constexpr int kLabelRoom = 400;
    const PaneEntry* property = paneEntry(QStringLiteral("property"));
    const PaneEntry* data = paneEntry(QStringLiteral("data"));
    if (m_frame.width() < property->size + data->size + kLabelRoom)
        setPaneExpanded(Pane::Property, false);
}

void AppControlHost::expandDataPanel()
{
    setPaneVisible(Pane::Data, true);
    setPaneExpanded(Pane::Data, true);
    giveDataPaneRoom();
}

void AppControlHost::showGroupPanel()
{
    const QString page = QString::fromLatin1(paneEntry(QStringLiteral("group"))->page);
    setPaneVisible(Pane::Group, true);
    setPaneExpanded(Pane::Group, true);
    if (m_pages) {
        if (CActionView* view = m_pages->pane(QStringLiteral("group")))
            view->loadPage(page);
    }
}

void AppControlHost::openGroupFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    ControlHost::setLabelGroupDir(folder);
    LabelGroupFolder(*this).OpenGroupFolder(folder);
    if (m_panesChanged)
        m_panesChanged();
}

void AppControlHost::openLabelGroup()
{
    LabelGroupFolder chooser(*this);
    if (chooser.OpenLabelGroup(m_document, [this] { return m_frame.save(); })) {
        ControlHost::setLabelGroupDir(chooser.LabelGroupDir());
        if (m_panesChanged)
            m_panesChanged();
    }
}

void AppControlHost::setWindowInputEnabled(bool enabled)
{
    if (QWidget* central = m_frame.centralWidget())
        central->setEnabled(enabled);
    m_frame.menuBar()->setEnabled(enabled);
    for (const QPointer<QDockWidget>& d : std::as_const(m_allDocks)) {
        if (d)
            d->setEnabled(enabled);
    }
}

} // namespace tessaryn
