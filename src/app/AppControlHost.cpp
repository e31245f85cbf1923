#include "app/AppControlHost.h"

#include "app/CMainFrame.h"
#include "app/FontList.h"
#include "app/PrinterList.h"
#include "automation/BatchPrint.h"
#include "automation/BridgePage.h"
#include "automation/CActionView.h"
#include "automation/HtmlHost.h"
#include "document/CTessarynDoc.h"
#include "platform/Translator.h"

#include <algorithm>
#include <QDockWidget>
#include <QFileInfo>
#include <QStatusBar>
#include <mutex>

namespace tessaryn {

namespace {

// The panes the control object shows and hides, by page.
struct PaneSpec {
    const char* name;
    const char* page;
    Qt::DockWidgetArea area;
};
const PaneSpec kPanes[] = {
    {"property", "../html/property.htm", Qt::RightDockWidgetArea},
    {"data", "../html/dataEdit.htm?unused=1", Qt::BottomDockWidgetArea},
    {"group", "../html/groupPanel.htm", Qt::LeftDockWidgetArea},
};

constexpr int kDataPaneMinHeight = 240;

bool pageInstalled(const QString& page)
{
    return QFileInfo(CActionView::pageUrl(page).toLocalFile()).isFile();
}

} // namespace

AppControlHost::AppControlHost(CTessarynDoc& document, CMainFrame& frame)
    : m_document(document)
    , m_frame(frame)
    , m_source(document)
    , m_connection(m_state)
    , m_protocol(m_connection, m_state, m_source)
    , m_job(m_source, m_state, m_connection, m_protocol)
{
    m_job.showProgress = [this] {
        // Workers ask from their own thread; the window answers on its own.
        QMetaObject::invokeMethod(&m_frame, [this] { showPrintProgress(); }, Qt::QueuedConnection);
    };
}

AppControlHost::~AppControlHost() = default;

void AppControlHost::attach(HtmlHost& pages)
{
    m_pages = &pages;
}

QDockWidget* AppControlHost::makeDock(const QString& name, const QString& page, Qt::DockWidgetArea area)
{
    if (!m_pages || !pageInstalled(page))
        return nullptr;
    auto* dockWidget = new QDockWidget(&m_frame);
    dockWidget->setObjectName(name);
    dockWidget->setWidget(m_pages->createPane(name, page, dockWidget));
    m_frame.addDockWidget(area, dockWidget);
    return dockWidget;
}

void AppControlHost::createPanes()
{
    if (!m_pages)
        return;
    if (QDockWidget* toolbar = makeDock(QStringLiteral("toolbar"), QStringLiteral("../html/toolbar.htm"),
                                        Qt::TopDockWidgetArea)) {
        toolbar->setTitleBarWidget(new QWidget(toolbar));
    }
    for (int i = 0; i < 3; ++i) {
        m_docks[i] = makeDock(QString::fromLatin1(kPanes[i].name), QString::fromLatin1(kPanes[i].page), kPanes[i].area);
        if (m_docks[i])
            m_docks[i]->setVisible(ControlHost::paneVisible(Pane(i)));
    }
}

QDockWidget* AppControlHost::dock(Pane pane) const
{
    return m_docks[int(pane)];
}

bool AppControlHost::paneVisible(Pane pane) const
{
    QDockWidget* d = dock(pane);
    return d ? d->isVisible() : ControlHost::paneVisible(pane);
}

void AppControlHost::setPaneVisible(Pane pane, bool visible)
{
    ControlHost::setPaneVisible(pane, visible);
    if (QDockWidget* d = dock(pane))
        d->setVisible(visible);
}

void AppControlHost::setPaneExpanded(Pane pane, bool expanded)
{
    ControlHost::setPaneExpanded(pane, expanded);
    // A collapsed pane keeps only its title bar.
    if (QDockWidget* d = dock(pane); d && d->widget())
        d->widget()->setVisible(expanded);
}

void AppControlHost::showInfo(const QString& text)
{
    ControlHost::showInfo(text);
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

QString AppControlHost::allPrinterNames(bool)
{
    return PrinterList::AllPrinterNames();
}

QString AppControlHost::odbcSourceNames()
{
    return OdbcSourceNames();
}

bool AppControlHost::startPrint(const QString& settingsText, bool needPrintZZ)
{
    return m_job.start(settingsText, needPrintZZ);
}

int AppControlHost::paperBoxHeight(bool force)
{
    if (!m_source.labelSettings().isSerialPrinter())
        return PrinterProtocol::kSystemPrinterWidth;
    const std::unique_lock lock(m_connection.printLock(), std::try_to_lock);
    if (!lock.owns_lock())
        return 0; // a job holds the printer; its cassette is known to it
    return m_protocol.queryCassette(force).width;
}

bool AppControlHost::continuePrint()
{
    return m_job.continuePrint();
}

void AppControlHost::showPrintProgress()
{
    // The job and the pages may both ask; one window at a time.
    if (!m_pages || m_progressShowing)
        return;
    m_progressShowing = true;
    m_pages->showDialog(QStringLiteral("../html/printprogress.htm"), QString(), Translate(QStringLiteral("正在打印")),
                        388, 255, &m_frame);
    m_progressShowing = false;
}

void AppControlHost::printMore(const QString& config)
{
    BatchPrint::run(m_document, m_state, config,
                    [this](const QString& settings, bool needPrintZZ) { return m_job.start(settings, needPrintZZ); });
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

void AppControlHost::openDataPanel(const QString& page)
{
    setPaneVisible(Pane::Data, true);
    setPaneExpanded(Pane::Data, true);
    giveDataPaneRoom();
    if (m_pages) {
        if (CActionView* view = m_pages->pane(QStringLiteral("data")))
            view->loadPage(page);
    }
}

void AppControlHost::expandDataPanel()
{
    setPaneVisible(Pane::Data, true);
    setPaneExpanded(Pane::Data, true);
    giveDataPaneRoom();
}

void AppControlHost::showGroupPanel(const QString& page)
{
    setPaneVisible(Pane::Group, true);
    setPaneExpanded(Pane::Group, true);
    if (m_pages) {
        if (CActionView* view = m_pages->pane(QStringLiteral("group")))
            view->loadPage(page);
    }
}

} // namespace tessaryn
