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
#include "platform/UiHost.h"
#include "print/RenderWorker.h"
#include "print/system/SystemPrinterOutput.h"

#include <QDir>
#include <algorithm>
#include <QDockWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QStatusBar>
#include <mutex>

namespace tessaryn {

namespace {

// The panes the control object shows and hides, by page: their title,
// side and starting size (the height of a pane at the top or bottom, the
// width of one at a side).
struct PaneEntry {
    const char* name;
    const char* page;
    Qt::DockWidgetArea area;
    const char* title;
    int size;
};
const PaneEntry kPanes[] = {
    {"property", "../html/property.htm", Qt::LeftDockWidgetArea, "属性", 330},
    {"data", "../html/dataEdit.htm?unused=1", Qt::RightDockWidgetArea, "数据", 600},
    {"group", "../html/groupPanel.htm", Qt::RightDockWidgetArea, "标签组", 400},
};

// Gives a freshly docked pane its starting size.
void sizeDock(QMainWindow& frame, QDockWidget* dockWidget, Qt::DockWidgetArea area, int size)
{
    const Qt::Orientation along =
        (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea) ? Qt::Vertical : Qt::Horizontal;
    frame.resizeDocks({dockWidget}, {size}, along);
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
    , m_source(document)
    , m_connection(m_state)
    , m_protocol(m_connection, m_state, m_source)
    , m_job(m_source, m_state, m_connection, m_protocol)
    , m_menuCommands(m_source, m_state, m_connection, m_protocol)
    , m_keepAlive(m_connection, m_state)
{
    SystemPrinterOutput::attachTo(m_job, m_source, m_state);
    m_keepAlive.start();
    m_job.showProgress = [this] {
        // Workers ask from their own thread; the window answers on its own.
        QMetaObject::invokeMethod(&m_frame, [this] { showPrintProgress(); }, Qt::QueuedConnection);
    };
}

AppControlHost::~AppControlHost()
{
    m_keepAlive.stop();
    m_menuCommands.waitForFeed();
}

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
    for (const PaneEntry& pane : kPanes) {
        if (name == QLatin1String(pane.name))
            dockWidget->setWindowTitle(Translate(QString::fromUtf8(pane.title)));
    }
    dockWidget->setWidget(m_pages->createPane(name, page, dockWidget));
    m_frame.addDockWidget(area, dockWidget);
    return dockWidget;
}

void AppControlHost::createPanes()
{
    if (!m_pages)
        return;
    // The toolbar and the status line are bands without a title bar.
    if (QDockWidget* toolbar = makeDock(QStringLiteral("toolbar"), QStringLiteral("../html/toolbar.htm"),
                                        Qt::TopDockWidgetArea)) {
        toolbar->setTitleBarWidget(new QWidget(toolbar));
        toolbar->setFeatures(QDockWidget::NoDockWidgetFeatures);
        sizeDock(m_frame, toolbar, Qt::TopDockWidgetArea, 78);
    }
    for (int i = 0; i < 3; ++i) {
        m_docks[i] = makeDock(QString::fromLatin1(kPanes[i].name), QString::fromLatin1(kPanes[i].page), kPanes[i].area);
        if (m_docks[i]) {
            m_docks[i]->setVisible(ControlHost::paneVisible(Pane(i)));
            sizeDock(m_frame, m_docks[i], kPanes[i].area, kPanes[i].size);
        }
    }
    if (QDockWidget* status = makeDock(QStringLiteral("statusbar"), QStringLiteral("../html/statusbar.htm"),
                                       Qt::BottomDockWidgetArea)) {
        status->setTitleBarWidget(new QWidget(status));
        status->setFeatures(QDockWidget::NoDockWidgetFeatures);
        sizeDock(m_frame, status, Qt::BottomDockWidgetArea, 38);
    }
}

void AppControlHost::reloadPanes()
{
    if (!m_pages)
        return;
    for (int i = 0; i < 3; ++i) {
        if (m_docks[i])
            m_docks[i]->setWindowTitle(Translate(QString::fromUtf8(kPanes[i].title)));
    }
    for (const char* name : {"toolbar", "property", "statusbar", "group"}) {
        if (CActionView* pane = m_pages->pane(QString::fromLatin1(name)))
            pane->reload();
    }
    // The data pane starts over from its empty page.
    if (CActionView* data = m_pages->pane(QStringLiteral("data")); data && pageInstalled(QStringLiteral("../html/blank.htm")))
        data->loadPage(QStringLiteral("../html/blank.htm"));
    else if (data)
        data->reload();
}

bool AppControlHost::mayClose()
{
    if (!m_state.isPrinting)
        return true;
    showMessage(QStringLiteral("正在打印，禁止退出，除非取消打印。"));
    showPrintProgress();
    return false;
}

void AppControlHost::closePrinterLink()
{
    m_connection.close();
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
    const int entries = int(QJsonDocument::fromJson(config.toUtf8()).array().size());
    const int started = BatchPrint::run(m_document, m_state, config, [this](const QString& settings, bool needPrintZZ) {
        return m_job.start(settings, needPrintZZ);
    });
    // Only the last file's job feeds the tape out. When the batch stops
    // early at a file that does not open or print, the labels of the job
    // before it would stay inside the printer: feed them out. A cancelled
    // or failed job has fed the tape itself.
    if (started > 0 && started < entries && !m_state.isPrinting && m_job.workersRunning() == 0
        && m_job.lastResult() == SendWorker::Result::Done)
        m_menuCommands.feedCommand();
}

void AppControlHost::printPreview()
{
    if (m_state.isPrinting) {
        showMessage(QStringLiteral("请在当前打印任务结束后再开始新的打印"));
        return;
    }
    SystemPrinterOutput output(m_source, m_state);
    output.preview(QString());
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

void AppControlHost::createPreviewImage()
{
    // The preview of every label as it would print, without asking.
    PrintJobState scratch;
    scratch.printDesignMode = true;
    RenderWorker::Job job = RenderWorker::jobFromState(scratch, 1360);
    RenderWorker worker(m_source);
    worker.runPreview(job);
}

void AppControlHost::printLabelGroup()
{
    const QString folder = labelGroupDir();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        showMessage(QStringLiteral("请先生成标签组"));
        return;
    }
    QJsonArray entries;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.kql")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files)
        entries.append(QJsonObject{{QStringLiteral("name"), file.absoluteFilePath()}, {QStringLiteral("copy"), 1}});
    if (entries.isEmpty()) {
        showMessage(QStringLiteral("没有数据"), QStringLiteral("提示信息"), UiHost::Icon::Information);
        return;
    }
    printMore(QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact)));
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
