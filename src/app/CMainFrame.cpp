/*
 * The main window: a label canvas in the centre, menus for file, editing, inserting, arranging,
 * view and help, and, once a print host is set, print, data and printer commands that hand work to
 * that host. Menus are built from Chinese source texts that are kept as action properties, so
 * translateMenus can rename every action whenever the language changes. Edit commands come from
 * the view's command table; their enabled states are refreshed when a menu opens and when the
 * view's edit state changes. setPrintHost removes what an earlier call added before adding its own
 * entries, so it may be called again, or with null to strip them. closeEvent checks a running
 * print job, the close hook and unsaved changes, in that order.
 */
#include "app/CMainFrame.h"

#include "app/AboutBox.h"
#include "app/AppControlHost.h"
#include "app/ManualWindow.h"
#include "automation/NewLabelFlow.h"
#include "document/CTessarynDoc.h"
#include "document/DataCommands.h"
#include "document/LabelFileCommands.h"
#include "document/TemplateStore.h"
#include "platform/FileHelpers.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "objects/CDrawObj.h"
#include "objects/KindCode.h"
#include "view/CTessarynView.h"
#include "view/LabelTitle.h"
#include "view/editing/EditCommands.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <functional>

namespace tessaryn {

// The view is made before any menu because the menu actions connect to it and commandAction looks
// up its command table.
CMainFrame::CMainFrame(CTessarynDoc& document, QWidget* parent)
    : QMainWindow(parent)
    , m_document(document)
{
    m_view = new CTessarynView(document, this);
    setCentralWidget(m_view);
    statusBar();
    {
        // The menus are built from their Chinese texts, remembered, and
        // then shown in the interface language.
        const QString language = CurrentLanguage();
        // The language is switched only around the build, so each Translate call gives the Chinese
        // text that rememberMenuSources stores; the language the user chose is put back right
        // after.
        SetCachedLanguage(QStringLiteral("Chinese"));
        buildMenus();
        rememberMenuSources();
        SetCachedLanguage(language);
        // The shown language starts as Chinese because that is what the menus now show; they are
        // translated only when the interface language differs, e.g. English, and a Chinese
        // interface leaves them as built.
        m_shownLanguage = QStringLiteral("Chinese");
        if (language != m_shownLanguage)
            translateMenus();
        m_shownLanguage = language;
    }
    // Paired with removeObserver in the destructor; titleChanged is the call that keeps the window
    // title in step with the document.
    m_document.addObserver(this);
    // Lets eventFilter see double clicks on the canvas.
    m_view->installEventFilter(this);
    setWindowTitle(LabelTitle::of(m_document));
    resize(1100, 700);
    m_view->setFocus(); // the editing keys work from the start
}

// The passed text is ignored; the title is built again from the document, so it always has
// LabelTitle's form.
void CMainFrame::titleChanged(const QString&)
{
    setWindowTitle(LabelTitle::of(m_document));
}

CMainFrame::~CMainFrame()
{
    m_document.removeObserver(this);
}

// The order of addMenu calls is the order on the menu bar. m_fileMenu, m_exitAction, m_viewMenu,
// m_paneActionsBefore and m_helpMenu are kept as anchors where setPrintHost later inserts its
// entries.
void CMainFrame::buildMenus()
{
    QMenu* file = menuBar()->addMenu(Translate(QStringLiteral("文件(&F)")));
    QAction* newAction = file->addAction(Translate(QStringLiteral("新建(&N)")), this, &CMainFrame::newLabel);
    newAction->setShortcut(QKeySequence::New);
    // Opening replaces the label in the window, so unsaved changes are confirmed first, as
    // newLabel does for New.
    QAction* open = file->addAction(Translate(QStringLiteral("打开(&O)...")), this, [this] {
        if (confirmDiscard())
            openLabel(QString()); // asks which
    });
    open->setShortcut(QKeySequence::Open);
    file->addAction(Translate(QStringLiteral("保存(&S)")), this, &CMainFrame::save)->setShortcut(QKeySequence::Save);
    file->addAction(Translate(QStringLiteral("另存为(&A)...")), this, &CMainFrame::saveAs);
    file->addAction(Translate(QStringLiteral("另存为模板(&T)...")), this, &CMainFrame::saveAsTemplate);
    file->addSeparator();
    m_fileMenu = file;
    // Exit only asks the window to close, so it takes the same checks in closeEvent as the title
    // bar's button.
    m_exitAction = file->addAction(Translate(QStringLiteral("退出(&X)")), this, &QWidget::close);

    buildEditMenus();

    QMenu* viewMenu = menuBar()->addMenu(Translate(QStringLiteral("视图(&V)")));
    // The group makes the two unit actions exclusive, so checking one unchecks the other.
    auto* units = new QActionGroup(this);
    m_unitMm = viewMenu->addAction(Translate(QStringLiteral("毫米 mm")),
                                   this, [this] { m_view->setRulerUnit(QStringLiteral("mm")); });
    m_unitPx = viewMenu->addAction(Translate(QStringLiteral("像素 px")),
                                   this, [this] { m_view->setRulerUnit(QStringLiteral("px")); });
    for (QAction* a : {m_unitMm, m_unitPx}) {
        a->setCheckable(true);
        units->addAction(a);
    }
    // Millimetres are checked at the start; the rulerUnitChanged connection below moves the check
    // when the view changes unit some other way.
    m_unitMm->setChecked(true);
    viewMenu->addSeparator();
    buildZoomActions(viewMenu);
    viewMenu->addSeparator();
    m_viewMenu = viewMenu;
    // setPrintHost inserts the pane toggles before this separator, so they sit between the grid
    // items and the language submenu.
    m_paneActionsBefore = viewMenu->addSeparator();
    buildLanguageMenu(viewMenu->addMenu(Translate(QStringLiteral("语言"))));

    QMenu* help = menuBar()->addMenu(Translate(QStringLiteral("帮助(&H)")));
    m_helpMenu = help;
    help->addAction(Translate(QStringLiteral("操作指南")), this, [this] {
        // When the manual cannot be shown, the warning names the path where the manual file is
        // looked for.
        if (!ManualWindow::show(this))
            UiHost::current().messageBox(Translate(QStringLiteral("找不到操作指南：")) + AssetFolder(QStringLiteral("doc"))
                                             + QStringLiteral("manual.html"),
                                         Translate(QStringLiteral("提示")), UiHost::Icon::Warning);
    });
    help->addSeparator();
    help->addAction(Translate(QStringLiteral("关于 Tessaryn...")), this, &CMainFrame::showAbout);
    // Any unit other than "px" checks the millimetre action.
    connect(m_view, &CTessarynView::rulerUnitChanged, this, [this](const QString& unit) {
        (unit == QStringLiteral("px") ? m_unitPx : m_unitMm)->setChecked(true);
    });
}

void CMainFrame::buildZoomActions(QMenu* viewMenu)
{
    // The same steps as the toolbar's zoom buttons.
    static const int kSteps[] = {25, 50, 75, 100, 150, 200, 300, 400, 600, 800};
    // Zoom in takes the first step above the current zoom: at 120 it goes to 150; at 800 or more
    // no step is larger and nothing happens.
    QAction* in = viewMenu->addAction(Translate(QStringLiteral("放大")), m_view, [this] {
        const int zoom = m_view->zoom();
        for (int step : kSteps) {
            if (step > zoom) {
                m_view->setZoomScale(step);
                return;
            }
        }
    });
    in->setShortcuts({QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))});
    // Zoom out walks the steps from the end and takes the first below the current zoom: at 120 it
    // goes to 100; at 25 or less nothing happens.
    QAction* out = viewMenu->addAction(Translate(QStringLiteral("缩小")), m_view, [this] {
        const int zoom = m_view->zoom();
        for (auto it = std::rbegin(kSteps); it != std::rend(kSteps); ++it) {
            if (*it < zoom) {
                m_view->setZoomScale(*it);
                return;
            }
        }
    });
    out->setShortcut(QKeySequence(QStringLiteral("Ctrl+-")));
    QAction* fit = viewMenu->addAction(Translate(QStringLiteral("缩放到合适大小")), m_view, &CTessarynView::zoomToFit);
    fit->setShortcut(QKeySequence(QStringLiteral("Ctrl+0")));
    fit->setObjectName(QStringLiteral("zoomToFit"));
    viewMenu->addAction(Translate(QStringLiteral("实际大小")), m_view, [this] { m_view->setZoomScale(100); })
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+1")));
    viewMenu->addSeparator();

    // The grid and snapping are the user's habit: remembered between runs.
    m_showGrid = viewMenu->addAction(Translate(QStringLiteral("显示网格")));
    m_showGrid->setObjectName(QStringLiteral("showGrid"));
    m_snapToGrid = viewMenu->addAction(Translate(QStringLiteral("对齐到网格")));
    m_snapToGrid->setObjectName(QStringLiteral("snapToGrid"));
    for (QAction* a : {m_showGrid, m_snapToGrid})
        a->setCheckable(true);
    // Only a stored "1" turns either option on; a missing key or any other value leaves it off.
    m_showGrid->setChecked(ReadConfig(QStringLiteral("showGrid"), QStringLiteral("0")) == QStringLiteral("1"));
    m_snapToGrid->setChecked(ReadConfig(QStringLiteral("snapToGrid"), QStringLiteral("0")) == QStringLiteral("1"));
    // The view is set before the toggled connections exist, so loading the saved state does not
    // write it straight back to the settings.
    m_view->setShowGrid(m_showGrid->isChecked());
    m_view->setSnapToGrid(m_snapToGrid->isChecked());
    connect(m_showGrid, &QAction::toggled, this, [this](bool on) {
        m_view->setShowGrid(on);
        WriteConfig(QStringLiteral("showGrid"), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(m_snapToGrid, &QAction::toggled, this, [this](bool on) {
        m_view->setSnapToGrid(on);
        WriteConfig(QStringLiteral("snapToGrid"), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

// Returns null when the view's command table has no command with this id, and then no menu entry
// is made. A non-zero runs makes the entry show and enable by id but run the other command.
QAction* CMainFrame::commandAction(QMenu* menu, int id, const QList<QKeySequence>& keys, int runs)
{
    const EditCommands::Command* command = m_view->commands().find(id);
    if (!command)
        return nullptr;
    QAction* action = menu->addAction(Translate(command->text), m_view, [this, id, runs] {
        // States are refreshed right after each command, since undo, paste or delete change what
        // the next command may do.
        m_view->runCommand(runs ? runs : id);
        updateCommandStates();
    });
    if (!keys.isEmpty()) {
        action->setShortcuts(keys);
        // The keys belong to the canvas: a text field elsewhere keeps its own
        // Ctrl+C and Ctrl+Z.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Adding the action to the view gives the shortcut a widget whose focus it follows; the
        // menu alone would not keep the keys to the canvas.
        m_view->addAction(action);
    }
    // Keyed by the shown id, not by runs, so updateCommandStates asks the table whether Select All
    // is enabled, not Add All. A second action with the same id would take the first one's place
    // here.
    m_commandActions.insert(id, action);
    return action;
}

// The id is kept only as the action's data; the shape and the variant number go to the view's
// insertCommand. These actions are not in m_commandActions, so updateCommandStates never disables
// them.
QAction* CMainFrame::insertAction(QMenu* menu, int id, const QString& text, short shape, short textType)
{
    QAction* action = menu->addAction(Translate(text), m_view,
                                      [this, shape, textType] { m_view->insertCommand(shape, textType); });
    action->setData(id);
    return action;
}

void CMainFrame::buildEditMenus()
{
    using E = EditCommands;
    QMenu* edit = menuBar()->addMenu(Translate(QStringLiteral("编辑(&E)")));
    commandAction(edit, E::kUndo, {QKeySequence(QStringLiteral("Ctrl+Z")), QKeySequence(QStringLiteral("Alt+Backspace"))});
    commandAction(edit, E::kRedo, {QKeySequence(QStringLiteral("Ctrl+Y"))});
    edit->addSeparator();
    commandAction(edit, E::kCut, {QKeySequence(QStringLiteral("Ctrl+X")), QKeySequence(QStringLiteral("Shift+Del"))});
    commandAction(edit, E::kCopy, {QKeySequence(QStringLiteral("Ctrl+C")), QKeySequence(QStringLiteral("Ctrl+Ins"))});
    commandAction(edit, E::kPaste,
                  {QKeySequence(QStringLiteral("Ctrl+V")), QKeySequence(QStringLiteral("Shift+Ins"))});
    commandAction(edit, E::kDelete); // the canvas handles Del itself
    edit->addSeparator();
    // Select all adds the rest to the selection, so the object selected
    // first stays the reference for aligning.
    commandAction(edit, E::kSelectAll, {QKeySequence(QStringLiteral("Ctrl+A"))}, E::kAddAll);
    edit->addSeparator();
    commandAction(edit, E::kMirror);
    commandAction(edit, E::kProperties);

    QMenu* insert = menuBar()->addMenu(Translate(QStringLiteral("插入(&I)")));
    QMenu* text = insert->addMenu(Translate(QStringLiteral("文本")));
    // The last number picks which variant of a kind the view creates; shapes, pictures and boxes
    // pass 0 and the symbol passes -1.
    insertAction(text, 32795, QStringLiteral("静态文本"), kKindText, 0);
    insertAction(text, 32837, QStringLiteral("日期"), kKindText, 1);
    insertAction(text, 32838, QStringLiteral("时间"), kKindText, 2);
    insertAction(text, 32839, QStringLiteral("序列号"), kKindText, 3);
    insertAction(text, 32919, QStringLiteral("数据库绑定"), kKindText, 4);
    insertAction(text, 32841, QStringLiteral("打印时输入"), kKindText, 5);
    QMenu* barcode = insert->addMenu(Translate(QStringLiteral("条形码")));
    insertAction(barcode, 32801, QStringLiteral("静态条形码"), kKindBarcode, 0);
    insertAction(barcode, 32846, QStringLiteral("自动序列号条形码"), kKindBarcode, 3);
    insertAction(barcode, 32937, QStringLiteral("绑定到数据库的条形码"), kKindBarcode, 4);
    insertAction(barcode, 32847, QStringLiteral("打印时输入的条形码"), kKindBarcode, 5);
    QMenu* shapes = insert->addMenu(Translate(QStringLiteral("图形")));
    insertAction(shapes, 32796, QStringLiteral("直线"), kKindLine, 0);
    insertAction(shapes, 32797, QStringLiteral("矩形框"), kKindRectangle, 0);
    insertAction(shapes, 32852, QStringLiteral("圆角矩形"), kKindRoundRect, 0);
    insertAction(shapes, 32854, QStringLiteral("椭圆"), kKindEllipse, 0);
    insertAction(shapes, 32850, QStringLiteral("多边形"), kKindPolygon, 0);
    QMenu* picture = insert->addMenu(Translate(QStringLiteral("图片")));
    insertAction(picture, 32802, QStringLiteral("来自文件"), kKindImage, 0);
    commandAction(picture, E::kScreenCapture);
    insertAction(insert, 32799, QStringLiteral("装饰框"), kKindBox, 0);
    insertAction(insert, 32818, QStringLiteral("符号"), kKindSymbol, -1);
    commandAction(insert, E::kNewTable);
    insert->addSeparator();
    commandAction(insert, E::kTemplate);
    commandAction(insert, E::kBackground);

    QMenu* arrange = menuBar()->addMenu(Translate(QStringLiteral("排列(&A)")));
    for (int id : {E::kToTop, E::kLayerUp, E::kLayerDown, E::kToBottom})
        commandAction(arrange, id);
    arrange->addSeparator();
    commandAction(arrange, E::kAutoSize);
    QMenu* rotate = arrange->addMenu(Translate(QStringLiteral("旋转")));
    for (int id : {E::kRotate0, E::kRotate90, E::kRotate180, E::kRotate270})
        commandAction(rotate, id);
    QMenu* flip = arrange->addMenu(Translate(QStringLiteral("翻转")));
    for (int id : {E::kFlipHorizontal, E::kFlipVertical, E::kFlipNone})
        commandAction(flip, id);
    QMenu* align = arrange->addMenu(Translate(QStringLiteral("对齐")));
    for (int id : {E::kAlignLeft, E::kAlignMiddle, E::kAlignRight, E::kAlignTop, E::kAlignCenter, E::kAlignBottom})
        commandAction(align, id);
    QMenu* font = arrange->addMenu(Translate(QStringLiteral("字体大小")));
    for (int id : {E::kFontBigger, E::kFontSmaller, E::kFontMaximum})
        commandAction(font, id);
    QMenu* move = arrange->addMenu(Translate(QStringLiteral("移动")));
    for (int id : {E::kNudgeLeft, E::kNudgeRight, E::kNudgeUp, E::kNudgeDown})
        commandAction(move, id);
    QMenu* table = arrange->addMenu(Translate(QStringLiteral("表格")));
    for (int id : {E::kRowBefore, E::kRowAfter, E::kColumnBefore, E::kColumnAfter, E::kDeleteRows, E::kDeleteColumns,
                   E::kMerge, E::kSplit, E::kCellProperties})
        commandAction(table, id);

    // Enabled states are refreshed when any of these menus or submenus is about to show and
    // whenever the view reports an edit state change, so a shortcut of a disabled command stays
    // inert too.
    for (QMenu* menu : {edit, insert, arrange, rotate, flip, align, font, move, table})
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateCommandStates);
    connect(m_view, &CTessarynView::editStateChanged, this, &CMainFrame::updateCommandStates);
    updateCommandStates();
}

void CMainFrame::updateCommandStates()
{
    for (auto it = m_commandActions.constBegin(); it != m_commandActions.constEnd(); ++it)
        it.value()->setEnabled(m_view->commands().enabled(it.key()));
}

// The selection is cleared and the view refreshed whether or not the open succeeded; the result is
// only passed back.
bool CMainFrame::openLabel(const QString& path)
{
    const bool ok = LabelFileCommands(m_document).open(path);
    m_view->clearSelection();
    m_view->refreshView(true);
    return ok;
}

void CMainFrame::newLabel()
{
    if (!confirmDiscard())
        return;
    NewLabelFlow(m_document, m_openGroup).run();
    m_view->refreshView(true);
}

// Saving keeps the label in the window, so the view is refreshed with false, as after Save As,
// Save As Template and the discard question; open and New refresh with true.
bool CMainFrame::save()
{
    const bool saved = LabelFileCommands(m_document).save();
    m_view->refreshView(false);
    return saved;
}

bool CMainFrame::saveAs()
{
    const bool saved = LabelFileCommands(m_document).saveAs();
    m_view->refreshView(false);
    return saved;
}

// The label becomes one of the user's own templates ("我的模板"), which
// Insert > Template offers from then on.
bool CMainFrame::saveAsTemplate()
{
    const bool saved = TemplateStore::SaveAsTemplate(m_document);
    m_view->refreshView(false);
    return saved;
}

// Whether the label in the window may be dropped; open, New and closeEvent all ask this before
// replacing or leaving it.
bool CMainFrame::confirmDiscard()
{
    const bool mayGo = LabelFileCommands(m_document).confirmDiscard();
    m_view->refreshView(false);
    return mayGo;
}

// First takes away everything an earlier call added: the print entries, separators and the data
// and printer menus' bar entries are deleted, while the pane toggles are only taken out of the
// View menu because their docks own them. With a null host, or before the File menu exists, that
// is all it does.
void CMainFrame::setPrintHost(AppControlHost* host)
{
    for (QAction* action : std::as_const(m_printActions))
        delete action;
    m_printActions.clear();
    // The panes' own actions belong to their docks.
    for (const QPointer<QAction>& action : std::as_const(m_paneActions)) {
        if (action && m_viewMenu)
            m_viewMenu->removeAction(action);
    }
    m_paneActions.clear();
    m_printHost = host;
    if (!host || !m_fileMenu)
        return;
    // Each added action keeps its Chinese text in "translatableText", since rememberMenuSources
    // ran before it existed, and goes into m_printActions so the next call can delete it. A null
    // before appends to the menu.
    const auto add = [this](QMenu* menu, QAction* before, const QString& text, auto slot) {
        auto* action = new QAction(Translate(text), menu);
        action->setProperty("translatableText", text);
        connect(action, &QAction::triggered, this, slot);
        menu->insertAction(before, action);
        m_printActions << action;
        return action;
    };
    // Print goes just above Exit; Check Label is then inserted above Print, and the later entries
    // land between Print and Exit in the order they are added.
    QAction* print = add(m_fileMenu, m_exitAction, QStringLiteral("打印(&P)..."), [this] { m_printHost->printLabel(); });
    print->setShortcut(QKeySequence::Print);
    // Every label of the next job, checked as it would print before any
    // tape is spent; the check page can go on to the print dialog.
    add(m_fileMenu, print, QStringLiteral("检查标签..."), [this, print] {
        // When the station is not ready for a new job, the check page is not shown at all.
        if (!m_printHost->printStation().readyForNewJob())
            return;
        const QString answer = UiHost::current().htmlDialog(QStringLiteral("check.htm"), QString(),
                                                            Translate(QStringLiteral("检查标签")), 620, 460);
        // Only the answer "print" goes on, through the Print action itself, so it takes the same
        // path as the menu entry.
        if (answer == QLatin1String("print"))
            print->trigger();
    });
    add(m_fileMenu, m_exitAction, QStringLiteral("打印预览"), [this] { m_printHost->printPreview(); });
    add(m_fileMenu, m_exitAction, QStringLiteral("打印机及页面设置"), [this] { m_printHost->pageSetup(); });
    // The separators go into the list as well, so the next setPrintHost removes them with the
    // entries.
    m_printActions << m_fileMenu->insertSeparator(m_exitAction);
    add(m_fileMenu, m_exitAction, QStringLiteral("生成标签组"), [this] { m_printHost->generateLabelGroup(); });
    add(m_fileMenu, m_exitAction, QStringLiteral("打开标签组"), [this] {
        m_printHost->openLabelGroup();
    })->setData(33015);
    m_printActions << m_fileMenu->insertSeparator(m_exitAction);

    // The panes can be shown and hidden from the keyboard too.
    if (m_viewMenu) {
        for (const char* name : {"property", "data", "group"}) {
            // dockNamed gives null for a pane whose page is not installed, and then that pane
            // simply has no toggle in the menu.
            if (QDockWidget* pane = host->dockNamed(QString::fromLatin1(name))) {
                QAction* toggle = pane->toggleViewAction();
                m_viewMenu->insertAction(m_paneActionsBefore, toggle);
                // Held as QPointer, so a toggle whose dock is already gone is skipped when the
                // next call takes them out.
                m_paneActions << toggle;
            }
        }
    }

    // The data commands, as the data pane's own buttons run them.
    auto* data = new QMenu(Translate(QStringLiteral("数据(&D)")), this);
    // Both new menus go before Help, so the bar reads View, Data, Printer, Help; their bar entries
    // carry the translatable text and are deleted with the rest.
    menuBar()->insertMenu(m_helpMenu->menuAction(), data);
    data->menuAction()->setProperty("translatableText", QStringLiteral("数据(&D)"));
    m_printActions << data->menuAction();
    add(data, nullptr, QStringLiteral("数据导入"), [this] {
        DataCommands::ImportData(m_document, *m_printHost);
    })->setData(32826);
    add(data, nullptr, QStringLiteral("数据编辑"), [this] {
        DataCommands::EditData(m_document, *m_printHost);
    })->setData(32827);
    add(data, nullptr, QStringLiteral("批量生成序列号或条码"), [this] {
        DataCommands::CreateSequence(m_document, *m_printHost);
    })->setData(32858);

    auto* printer = new QMenu(Translate(QStringLiteral("打印机(&R)")), this);
    menuBar()->insertMenu(m_helpMenu->menuAction(), printer);
    printer->menuAction()->setProperty("translatableText", QStringLiteral("打印机(&R)"));
    m_printActions << printer->menuAction();
    add(printer, nullptr, QStringLiteral("批量打印标签组..."), [this] { m_printHost->printLabelGroup(); });
    add(printer, nullptr, QStringLiteral("打印进度"), [this] { m_printHost->showPrintProgress(); });
    add(printer, nullptr, QStringLiteral("继续上次的打印任务..."), [this] { m_printHost->resumeJob(0); });
    add(printer, nullptr, QStringLiteral("打印日志..."), [this] {
        // Whatever the journal page answers is handed to the print station as it is.
        m_printHost->printFromJournal(UiHost::current().htmlDialog(
            QStringLiteral("journal.htm"), QString(), Translate(QStringLiteral("打印日志")), 760, 440));
    });
    printer->addSeparator();
    add(printer, nullptr, QStringLiteral("走纸"), [this] { m_printHost->feedPaper(); });
    add(printer, nullptr, QStringLiteral("裁剪"), [this] { m_printHost->cutPaper(); });
    // Between jobs the link stays open to keep the printer awake; another
    // program (the command line, the print queue) may want the port now.
    add(printer, nullptr, QStringLiteral("释放打印机端口"), [this] { m_printHost->releasePort(); });
    // Which port the label printer hangs on, and the system printers.
    printer->addSeparator();
    // Needs nothing from the host, so this lambda captures nothing.
    add(printer, nullptr, QStringLiteral("打印机设置..."), [] {
        UiHost::current().ask(PrinterSettingsQuestion{});
    });
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The view acts on the double click first (editor, dialog, tool).
    if (watched == m_view && event->type() == QEvent::MouseButtonDblClick)
        QTimer::singleShot(0, this, &CMainFrame::showPropertiesOfSelection);
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::showPropertiesOfSelection()
{
    // Without a print host there is no property pane; with no selection or several objects
    // selected, nothing is shown.
    if (!m_printHost || m_view->selection().size() != 1)
        return;
    const short kind = m_view->selection().front()->shape();
    // The range test takes every kind code whose value lies between kKindLine and kKindPolygon,
    // besides text and barcodes.
    const bool edited = kind == kKindText || kind == kKindBarcode || (kind >= kKindLine && kind <= kKindPolygon);
    if (!edited)
        return;
    // The pane is made visible only when hidden, then expanded, and then its page is told which
    // tab to show.
    if (!m_printHost->paneVisible(ControlHost::Pane::Property))
        m_printHost->setPaneVisible(ControlHost::Pane::Property, true);
    m_printHost->setPropertyPanelVisible(true);
    UiHost::current().callPageFunction(QStringLiteral("property"), QStringLiteral("showTab"), {QStringLiteral("tab1")});
}

void CMainFrame::showAbout()
{
    AboutBox box(this);
    box.exec();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Checked before anything else, so a running job keeps the window open without asking about
    // unsaved changes.
    if (m_printHost && m_printHost->isPrinting()) {
        // A job half sent leaves the printer mid-label: the person cancels
        // it from the progress first.
        event->ignore();
        showMessage(QStringLiteral("正在打印，禁止退出，除非取消打印。"));
        // Queued, so the progress appears after this close event has been ignored and has
        // returned.
        QMetaObject::invokeMethod(this, [this] {
            if (m_printHost)
                m_printHost->showPrintProgress();
        }, Qt::QueuedConnection);
        return;
    }
    // A close hook that answers false keeps the window open before anything else is asked.
    if (m_mayClose && !m_mayClose()) {
        event->ignore();
        return;
    }
    // This hook runs before the unsaved-changes question, so it also runs when that question then
    // keeps the window open.
    if (m_closing)
        m_closing();
    if (confirmDiscard())
        event->accept();
    else
        event->ignore();
}

void CMainFrame::buildLanguageMenu(QMenu* menu)
{
    // The language names are not passed through Translate and translateMenus skips these two
    // actions, so each name stays in its own language. Their checks are set from CurrentLanguage
    // each time the menu opens.
    m_chinese = menu->addAction(QStringLiteral("简单中文"), this,
                                [this] { askToSwitchLanguage(QStringLiteral("Chinese")); });
    m_chinese->setData(33027);
    m_english = menu->addAction(QStringLiteral("English"), this,
                                [this] { askToSwitchLanguage(QStringLiteral("English")); });
    m_english->setData(33028);
    for (QAction* a : {m_chinese, m_english})
        a->setCheckable(true);
    connect(menu, &QMenu::aboutToShow, this, [this] {
        m_chinese->setChecked(CurrentLanguage() == QStringLiteral("Chinese"));
        m_english->setChecked(CurrentLanguage() == QStringLiteral("English"));
    });
}

void CMainFrame::askToSwitchLanguage(const QString& language)
{
    // Each question is asked in the language it offers.
    const QString question = language == QStringLiteral("Chinese") ? QStringLiteral("Change language to Chinese?")
                                                                   : QStringLiteral("确信要切换到英语?");
    // Read before the question box, while the keys are still held: with Ctrl or Shift down the
    // translations are cleared and read again on the switch.
    const bool reread = QGuiApplication::queryKeyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const UiHost::Answer answer =
        UiHost::current().question(question, Translate(QStringLiteral("提示")), UiHost::Buttons::YesNoCancel);
    // No and Cancel both leave the language as it is.
    if (answer != UiHost::Answer::Yes)
        return;
    if (reread)
        ClearTranslations();
    // Choosing the language already shown returns early in SwitchLanguage, though a forced reread
    // has still cleared the translations.
    SwitchLanguage(language);
}

// Stores each action's present text as "sourceText". Top-level entries are always overwritten,
// while submenu actions keep a source they already have; separators get none. Run once, right
// after the build in Chinese.
void CMainFrame::rememberMenuSources()
{
    const std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            if (!action->property("sourceText").isValid())
                action->setProperty("sourceText", action->text());
            if (action->menu())
                walk(action->menu());
        }
    };
    for (QAction* top : menuBar()->actions()) {
        top->setProperty("sourceText", top->text());
        if (top->menu())
            walk(top->menu());
    }
}

void CMainFrame::translateMenus()
{
    const QString language = CurrentLanguage();
    // Actions with a source are looked up in the menu texts for the current language; an action
    // that also carries "translatableText" ends with the Translate result, since that is set
    // second. Separators have neither property and are only passed through.
    const std::function<void(QAction*)> translate = [&](QAction* action) {
        const QVariant source = action->property("sourceText");
        if (source.isValid() && action != m_chinese && action != m_english)
            action->setText(LookupString(QStringLiteral("菜单"), QStringLiteral("-1"), source.toString(), language));
        // Commands added once the print stack exists use the program's texts.
        if (const QVariant text = action->property("translatableText"); text.isValid())
            action->setText(Translate(text.toString()));
        if (QMenu* sub = action->menu()) {
            for (QAction* a : sub->actions())
                translate(a);
        }
    };
    for (QAction* top : menuBar()->actions())
        translate(top);
}

void CMainFrame::SwitchLanguage(const QString& language)
{
    // Nothing happens when the menus already show this language.
    if (language == m_shownLanguage)
        return;
    // Both the stored and the cached language change before the menus are renamed, since
    // translateMenus reads CurrentLanguage and Translate uses the cached one.
    SetLanguage(language);
    SetCachedLanguage(language);
    m_shownLanguage = language;
    translateMenus();
    setWindowTitle(LabelTitle::of(m_document));
    m_view->update();
    // Emitted last, so listeners find the menus, title and language already switched.
    emit languageSwitched();
}

} // namespace tessaryn
