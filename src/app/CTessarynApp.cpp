#include "app/CTessarynApp.h"

#include <optional>

#include "app/AppControlHost.h"
#include "app/CMainFrame.h"
#include "app/CommandLine.h"
#include "app/DesktopRegistration.h"
#include "app/GuiUiHost.h"
#include "app/HandOverQueue.h"
#include "app/OdbcSourceWatch.h"
#include "app/QtTranslations.h"
#include "app/SingleInstance.h"
#include "app/StartupPicture.h"
#include "automation/HtmlHost.h"
#include "automation/ICTessarynCtrl.h"
#include "automation/ViewDesignerCommands.h"
#include "scripting/DesignerService.h"
#include "document/CTessarynDoc.h"
#include "objects/FontSubstitutions.h"
#include "platform/Settings.h"
#include "platform/Translator.h"
#include "view/CTessarynView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

namespace tessaryn {

CTessarynApp::CTessarynApp() = default;

CTessarynApp::~CTessarynApp()
{
    m_service.reset(); // scripts reach nothing from here on
    m_odbcWatch.reset();
    m_handOvers.reset();
    if (m_host)
        m_host->setHtmlHost(nullptr);
    if (m_frame)
        m_frame->setPrintHost(nullptr);
    m_frame.reset(); // its panes go with it
    m_pages.reset();
    m_control.reset();
    m_controlHost.reset();
    m_designer.reset();
    UiHost::install(nullptr);
}

void CTessarynApp::startPages()
{
    m_designer = std::make_unique<ViewDesignerCommands>(*m_document, m_frame->view());
    m_controlHost = std::make_unique<AppControlHost>(*m_document, *m_frame);
    m_control = std::make_unique<ICTessarynCtrl>(*m_document, *m_designer, *m_controlHost);
    m_pages = std::make_unique<HtmlHost>(*m_control, *m_document);
    m_controlHost->attach(*m_pages);
    m_host->setHtmlHost(m_pages.get());
    m_controlHost->createPanes();
    m_frame->setPrintHost(m_controlHost.get());
    m_frame->setGroupOpener([this](const QString& folder) { m_control->openGroupFolder(folder); });
    m_frame->setCloseGuard([this] { return m_controlHost->mayClose(); },
                           [this] { m_controlHost->closePrinterLink(); });
    // The tab strips follow a pane however it was shown or hidden.
    m_controlHost->setPanesChangedHandler([this] { m_control->publish(); });
    // Scripts drive the running designer over D-Bus (org.tessaryn.Designer).
    m_service = std::make_unique<DesignerService>(*m_document, *m_control, *m_controlHost);
    m_serviceOnBus = m_service->registerOnSessionBus();
    // The data-source page lists ODBC sources: it hears when they change.
    m_odbcWatch = std::make_unique<OdbcSourceWatch>();
    QObject::connect(m_odbcWatch.get(), &OdbcSourceWatch::changed, m_control.get(),
                     &ICTessarynCtrl::dataSourcesChanged);
    QObject::connect(m_frame.get(), &CMainFrame::languageSwitched, m_pages.get(), [this] {
        m_qtTexts->apply(CurrentLanguage());
        m_controlHost->reloadPanes();
    });
    // The toolbar and the status line show the zoom, whoever changed it.
    QObject::connect(m_frame->view(), &CTessarynView::zoomChanged, m_pages.get(), [this] {
        m_control->publish();
        m_pages->callPageFunction(QString(), QStringLiteral("callback_ZoomChanged"), {});
    });
}

int CTessarynApp::start(const QStringList& arguments)
{
    m_host = std::make_unique<GuiUiHost>();
    UiHost::install(m_host.get());
    const CommandLine line = CommandLine::parse(arguments);

    switch (line.action) {
    case CommandLine::Action::Register:
        return DesktopRegistration::install(QCoreApplication::applicationFilePath()) ? 0 : 1;
    case CommandLine::Action::Unregister:
        return DesktopRegistration::remove() ? 0 : 1;
    case CommandLine::Action::Embedding:
        break; // the designer without its window, for scripts (below)
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        return 0; // answered by main() before any window
    case CommandLine::Action::Run:
        break;
    }

    const bool embedding = line.action == CommandLine::Action::Embedding;
    m_instance = std::make_unique<SingleInstance>();
    if (!m_instance->acquire()) {
        if (embedding)
            return 0; // the running designer serves the scripts already
        // Asked to open a label: the running copy opens it and comes to the
        // front, and this copy ends quietly.
        if (!line.labelPath.isEmpty() && m_instance->handOver(QFileInfo(line.labelPath).absoluteFilePath()))
            return 0;
        showMessage(QStringLiteral("程序已经在运行"));
        return 1;
    }
    installFontSubstitutions();
    SetCachedLanguage(StartupLanguage());
    m_qtTexts = std::make_unique<QtTranslations>();
    m_qtTexts->apply(CurrentLanguage());
    std::optional<StartupPicture> picture;
    if (!embedding)
        picture.emplace();

    m_document = std::make_unique<CTessarynDoc>();
    m_frame = std::make_unique<CMainFrame>(*m_document);
    m_host->setParentWidget(m_frame.get());
    startPages();

    if (!line.labelPath.isEmpty()) {
        if (!m_frame->openLabel(line.labelPath))
            m_document->NewLabel(); // keep running with an empty label
    } else {
        m_document->NewLabel();
    }
    if (embedding) {
        // A script's designer: no window; it ends when a script says Quit.
        if (!m_serviceOnBus) {
            showMessage(QStringLiteral("没有 D-Bus 会话总线，无法作为脚本服务运行"));
            return 1;
        }
        m_instance->setOpenHandler([this](const QString& path) { openHandedOver(path); });
        return -1;
    }
    m_frame->showMaximized();
    picture->finish(m_frame.get());
    if (line.labelPath.isEmpty() && ReadConfig(QStringLiteral("showNewDialogOnStart"), QStringLiteral("1")) == QStringLiteral("1"))
        m_frame->newLabel();
    m_frame->view()->refreshView(true);
    m_instance->setOpenHandler([this](const QString& path) { openHandedOver(path); });
    return -1;
}

void CTessarynApp::openHandedOver(const QString& path)
{
    // To the front first, so the save question shows over this window.
    m_frame->setWindowState(m_frame->windowState() & ~Qt::WindowMinimized);
    m_frame->show();
    m_frame->raise();
    m_frame->activateWindow();
    if (path.isEmpty())
        return;
    if (!m_handOvers) {
        HandOverQueue::Hooks hooks;
        hooks.busy = [this] {
            return QApplication::activeModalWidget() != nullptr || (m_controlHost && m_controlHost->isBusy());
        };
        hooks.open = [this](const QString& label) {
            UiHost::current().statusText(QString());
            if (m_frame->confirmDiscard())
                m_frame->openLabel(label);
        };
        hooks.waiting = [](const QString& label) {
            UiHost::current().statusText(
                Translate(QStringLiteral("%1 将在当前打印或对话框结束后打开")).arg(QFileInfo(label).fileName()));
        };
        m_handOvers = std::make_unique<HandOverQueue>(std::move(hooks));
    }
    m_handOvers->handOver(path);
}

} // namespace tessaryn
