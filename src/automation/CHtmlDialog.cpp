#include "automation/CHtmlDialog.h"

#include "automation/CActionView.h"
#include "automation/ICTessarynCtrl.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace tessaryn {

namespace {

// Asks getConfig for the result. A plain value comes back at once; a
// Promise hands its value over through CurrentDialogResult when it settles.
const char* const kCollectConfig = R"((function(){
  if (typeof window.getConfig !== 'function') return {kind: 'value', value: ''};
  var v = window.getConfig();
  if (v && typeof v.then === 'function') {
    v.then(function (r) { tessaryn.ready.then(function (ctl) { ctl.CurrentDialogResult(r == null ? '' : String(r)); }); },
           function () { tessaryn.ready.then(function (ctl) { ctl.CurrentDialogResult(''); }); });
    return {kind: 'later'};
  }
  return {kind: 'value', value: v == null ? '' : String(v)};
})())";

} // namespace

CHtmlDialog::CHtmlDialog(ICTessarynCtrl* control, const QString& pageAndQuery, const QString& title, int width,
                         int height, QWidget* parent)
    : QDialog(parent)
    , m_control(control)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new CActionView(control, this);
    layout->addWidget(m_view);
    // 0 means the whole screen in that direction.
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableSize()
                                                          : QSize(1024, 768);
    // The page's size is where the dialog starts and the least it needs; a
    // longer list (the check's findings, many records) gets room when the
    // user makes the dialog larger.
    const QSize start(width > 0 ? width : screen.width(), height > 0 ? height : screen.height());
    setMinimumSize(start);
    resize(start);
    m_view->loadPage(pageAndQuery);
}

CHtmlDialog::~CHtmlDialog()
{
    if (m_control && m_control->currentDialog() == this)
        m_control->setCurrentDialog(nullptr);
}

QString CHtmlDialog::run()
{
    CHtmlDialog* previous = m_control ? m_control->currentDialog() : nullptr;
    if (m_control)
        m_control->setCurrentDialog(this);
    const int code = exec();
    if (m_control)
        m_control->setCurrentDialog(previous);
    return code == QDialog::Accepted ? m_result : QString();
}

void CHtmlDialog::requestOk()
{
    if (m_closing)
        return;
    m_view->page()->runJavaScript(QString::fromUtf8(kCollectConfig), [this](const QVariant& answer) {
        const QVariantMap map = answer.toMap();
        if (map.value(QStringLiteral("kind")).toString() == QStringLiteral("later"))
            return;
        finishOk(map.value(QStringLiteral("value")).toString());
    });
}

void CHtmlDialog::finishOk(const QString& result)
{
    if (m_closing)
        return;
    m_closing = true;
    m_result = result;
    accept();
}

void CHtmlDialog::cancelDialog()
{
    if (m_closing)
        return;
    m_closing = true;
    m_result.clear();
    reject();
}

} // namespace tessaryn
