#include "app/CMainFrame.h"

#include "document/CTessarynDoc.h"
#include "platform/FileHelpers.h"
#include "platform/Folders.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "view/CTessarynView.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace tessaryn {

namespace {

QString labelFilter()
{
    return Translate(QStringLiteral("kql文件(*.kql)|*.kql||"));
}

} // namespace

CMainFrame::CMainFrame(CTessarynDoc& document, QWidget* parent)
    : QMainWindow(parent)
    , m_document(document)
{
    m_view = new CTessarynView(document, this);
    setCentralWidget(m_view);
    statusBar();
    buildMenus();
    m_document.addObserver(this);
    setWindowTitle(m_document.titleText());
    resize(1100, 700);
}

CMainFrame::~CMainFrame()
{
    m_document.removeObserver(this);
}

void CMainFrame::buildMenus()
{
    QMenu* file = menuBar()->addMenu(Translate(QStringLiteral("文件(&F)")));
    QAction* newAction = file->addAction(Translate(QStringLiteral("新建(&N)")), this, &CMainFrame::newLabel);
    newAction->setShortcut(QKeySequence::New);
    QAction* open = file->addAction(Translate(QStringLiteral("打开(&O)...")), this, [this] {
        if (!confirmDiscard())
            return;
        const QString path = UiHost::current().openFileName(Translate(QStringLiteral("打开")), labelFilter());
        if (!path.isEmpty())
            openLabel(path);
    });
    open->setShortcut(QKeySequence::Open);
    file->addAction(Translate(QStringLiteral("保存(&S)")), this, &CMainFrame::save)->setShortcut(QKeySequence::Save);
    file->addAction(Translate(QStringLiteral("另存为(&A)...")), this, &CMainFrame::saveAs);
    file->addSeparator();
    file->addAction(Translate(QStringLiteral("退出(&X)")), this, &QWidget::close);

    QMenu* viewMenu = menuBar()->addMenu(Translate(QStringLiteral("视图(&V)")));
    auto* units = new QActionGroup(this);
    m_unitMm = viewMenu->addAction(Translate(QStringLiteral("毫米 mm")),
                                   this, [this] { m_view->setRulerUnit(QStringLiteral("mm")); });
    m_unitPx = viewMenu->addAction(Translate(QStringLiteral("像素 px")),
                                   this, [this] { m_view->setRulerUnit(QStringLiteral("px")); });
    for (QAction* a : {m_unitMm, m_unitPx}) {
        a->setCheckable(true);
        units->addAction(a);
    }
    m_unitMm->setChecked(true);
    connect(m_view, &CTessarynView::rulerUnitChanged, this, [this](const QString& unit) {
        (unit == QStringLiteral("px") ? m_unitPx : m_unitMm)->setChecked(true);
    });

    QToolBar* bar = addToolBar(Translate(QStringLiteral("缩放")));
    bar->setObjectName(QStringLiteral("zoomBar"));
    auto* zoom = new QComboBox(bar);
    zoom->setEditable(true);
    zoom->setInsertPolicy(QComboBox::NoInsert);
    for (int z : {25, 50, 100, 200, 400, 800})
        zoom->addItem(QString::number(z) + QLatin1Char('%'));
    zoom->setCurrentText(QStringLiteral("100%"));
    zoom->setObjectName(QStringLiteral("zoom"));
    bar->addWidget(zoom);
    connect(zoom, &QComboBox::textActivated, this, [this, zoom](const QString& text) {
        QString digits = text;
        digits.remove(QLatin1Char('%'));
        bool ok = false;
        const int value = digits.trimmed().toInt(&ok);
        if (!m_view->setZoomScale(ok ? value : 0))
            zoom->setCurrentText(QString::number(m_view->zoom()) + QLatin1Char('%'));
    });
    connect(m_view, &CTessarynView::zoomChanged, zoom,
            [zoom](int z) { zoom->setCurrentText(QString::number(z) + QLatin1Char('%')); });
}

bool CMainFrame::openLabel(const QString& path)
{
    const bool ok = m_document.OpenLabel(path);
    m_view->clearSelection();
    m_view->refreshView(true);
    return ok;
}

void CMainFrame::newLabel()
{
    if (!confirmDiscard())
        return;
    m_document.NewLabel();
    m_view->refreshView(true);
}

bool CMainFrame::save()
{
    const QString path = m_document.PathName();
    // A label saved only to the temporary cache still needs a real name.
    if (path.isEmpty() || NormalizeSeparators(path).contains(QStringLiteral("cache/tempsave/")))
        return saveAs();
    if (!m_document.SaveLabel(path, true, -1))
        return false;
    m_document.SetModified(false);
    return true;
}

bool CMainFrame::saveAs()
{
    QString target = UiHost::current().saveFileName(Translate(QStringLiteral("另存为")), labelFilter());
    if (target.isEmpty())
        return false;
    if (!target.endsWith(QStringLiteral(".kql")))
        target += QStringLiteral(".kql");
    const QString current = m_document.PathName();
    if (!current.isEmpty() && NormalizeSeparators(current).contains(QStringLiteral("cache/tempsave/"))) {
        // Imported data and settings travel with the temporary file.
        QFile::remove(target);
        CopyFileBytes(current, target);
    }
    return m_document.SaveLabelAs(target);
}

bool CMainFrame::confirmDiscard()
{
    if (!m_document.IsModified())
        return true;
    switch (UiHost::current().question(Translate(QStringLiteral("标签发生了修改，需要保存吗?")),
                                       Translate(QStringLiteral("提示")), UiHost::Buttons::YesNoCancel)) {
    case UiHost::Answer::Yes:
        save();
        return !m_document.IsModified();
    case UiHost::Answer::No:
        m_document.SetModified(false);
        return true;
    default:
        return false;
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (confirmDiscard())
        event->accept();
    else
        event->ignore();
}

} // namespace tessaryn
