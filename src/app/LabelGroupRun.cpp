#include "app/LabelGroupRun.h"

#include "app/GroupProgressBox.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"

namespace tessaryn {

// Hands what the generator reports on its own thread to the window's
// thread. The box is the calls' context: once it is gone (the run is being
// destroyed) nothing queued runs.
class LabelGroupRun::Relay final : public LabelGroupProgress {
public:
    explicit Relay(LabelGroupRun& run)
        : m_run(run)
    {
    }
    void labelWritten(int done, int total, const QString& text) override
    {
        QMetaObject::invokeMethod(m_run.m_box.data(), [run = &m_run, done, total, text] {
            run->progress(done, total, text);
        }, Qt::QueuedConnection);
    }
    void finished(const QString& folder, bool ok, const QString& error) override
    {
        QMetaObject::invokeMethod(m_run.m_box.data(), [run = &m_run, folder, ok, error] {
            run->finished(folder, ok, error);
        }, Qt::QueuedConnection);
    }

private:
    LabelGroupRun& m_run;
};

LabelGroupRun::LabelGroupRun(CTessarynDoc& document, QWidget& window)
    : m_box(new GroupProgressBox(&window))
    , m_relay(std::make_unique<Relay>(*this))
    , m_generator(document)
{
}

LabelGroupRun::~LabelGroupRun()
{
    // The worker reports to the box: it ends first, and what it queued is
    // dropped with the box.
    m_generator.wait();
    delete m_box;
}

GroupProgressBox* LabelGroupRun::progressBox() const
{
    return m_box;
}

void LabelGroupRun::start()
{
    if (isRunning())
        return;
    // The generator shows its questions and the settings page, then writes
    // the files on its thread. What it reports is queued, so it arrives
    // after this returns.
    if (!m_generator.GenerateLabelGroup(m_relay.get()))
        return;
    m_running = true;
    if (setInputEnabled)
        setInputEnabled(false);
}

void LabelGroupRun::progress(int done, int total, const QString& text)
{
    if (m_box)
        m_box->showProgress(text, done, total);
    if (callGroupPage)
        callGroupPage(QStringLiteral("callback_GroupProgress"), {QString::number(done), QString::number(total), text});
}

void LabelGroupRun::finished(const QString& folder, bool ok, const QString& error)
{
    m_generator.wait();
    m_running = false;
    if (m_box)
        m_box->hide();
    if (setInputEnabled)
        setInputEnabled(true);
    if (!ok) {
        UiHost::current().messageBox(error, Translate(QStringLiteral("提示信息")), UiHost::Icon::Warning);
        if (callGroupPage)
            callGroupPage(QStringLiteral("callback_GroupFailed"), {error});
        return;
    }
    if (openFolder && !folder.isEmpty())
        openFolder(folder);
}

} // namespace tessaryn
