#include "automation/CHtmlDialog.h"

#include "automation/CActionView.h"
#include "automation/ICTessarynCtrl.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWebEnginePage>
#include <memory>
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

// The page's content size and its window's, once its words are translated.
const char* const kMeasureContent = R"((function(){
  var d = document.documentElement;
  if (!d || !document.body || d.dataset.shown !== '1') return [];
  return [d.scrollWidth, d.scrollHeight, window.innerWidth, window.innerHeight];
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
    growToContent();
}

void CHtmlDialog::growToContent()
{
    // A page whose content is larger than the size it asked for (longer
    // words in another language, a larger desktop font) gets the room, up
    // to the screen; checked while the page fills itself in.
    auto* timer = new QTimer(this);
    timer->setInterval(150);
    auto rounds = std::make_shared<int>(0);
    connect(timer, &QTimer::timeout, this, [this, timer, rounds] {
        if (++*rounds > 24 || m_closing) {
            timer->stop();
            return;
        }
        m_view->page()->runJavaScript(QString::fromUtf8(kMeasureContent), [this](const QVariant& answer) {
            const QVariantList m = answer.toList();
            if (m.size() != 4 || m_closing)
                return;
            const QSize extra(std::max(0, m[0].toInt() - m[2].toInt()), std::max(0, m[1].toInt() - m[3].toInt()));
            if (extra.width() == 0 && extra.height() == 0)
                return;
            const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
            const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
            const QSize frame = frameGeometry().size() - size();
            const QSize grown = (size() + extra).boundedTo(room.size() - frame);
            if (grown == size())
                return;
            resize(grown);
            // Kept on the screen when it grew past its edge.
            QRect placed = frameGeometry();
            placed.moveRight(std::min(placed.right(), room.right()));
            placed.moveBottom(std::min(placed.bottom(), room.bottom()));
            move(std::max(placed.left(), room.left()), std::max(placed.top(), room.top()));
        });
    });
    timer->start();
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
