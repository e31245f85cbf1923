/*
 * Answers the program's UI requests with Qt dialogs parented to m_parent, whichever thread asks.
 * Requests that return an answer (questions, text input, file and folder choices, HTML dialogs) go
 * through answerOnUiThread: it runs them directly on the UI thread, or blocks the calling thread
 * until the UI thread has run them. Notices with no answer (message boxes, status text, page
 * functions) go through postToUiThread and are only queued. HTML dialogs and page functions need
 * setHtmlHost first. Open and save choosers start in the folder remembered for the filter's file
 * kind and record the new choice there.
 */
#include "app/GuiUiHost.h"

#include "app/RememberedFolder.h"

#include "automation/HtmlHost.h"
#include "view/editor/InputBox.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QThread>
#include <type_traits>

namespace tessaryn {

namespace {

// True with no application object yet, so work then runs directly on whatever thread calls.
bool onUiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// Runs `work` on the user-interface thread and hands back its answer. The
// print and label-group workers ask from their own threads; they wait here
// until the person has answered.
template <typename Work>
auto answerOnUiThread(Work work)
{
    using Result = std::invoke_result_t<Work>;
    // Checked first because a blocking queued call made from the UI thread itself would wait on
    // its own thread forever.
    if (onUiThread())
        return work();
    // Result must be default-constructible; capturing it by reference is sound because the
    // blocking call returns only after the lambda has run.
    Result result{};
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { result = work(); }, Qt::BlockingQueuedConnection);
    return result;
}

// Runs `work` on the user-interface thread without waiting for it: a notice
// from a worker must not stall the job behind a message box.
template <typename Work>
void postToUiThread(Work work)
{
    if (onUiThread())
        work();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

} // namespace

// Keeps the descriptions at even positions of the "description|pattern" pairs: "A (*.a)|*.a|B
// (*.b)|*.b" gives "A (*.a);;B (*.b)". A filter with no '|' pair comes back unchanged, and an
// unpaired trailing description is dropped.
QString qtFileFilter(const QString& windowsFilter)
{
    const QStringList parts = windowsFilter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i];
    return filters.isEmpty() ? windowsFilter : filters.join(QStringLiteral(";;"));
}

void GuiUiHost::messageBox(const QString& text, const QString& caption, Icon icon)
{
    // Captures copies, since the calling worker may have returned before the queued box is shown.
    postToUiThread([this, text, caption, icon] {
        QMessageBox box(m_parent);
        box.setWindowTitle(caption);
        box.setText(text);
        switch (icon) {
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Error: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        }
        box.exec();
    });
}

UiHost::Answer GuiUiHost::question(const QString& text, const QString& caption, Buttons buttons)
{
    return answerOnUiThread([&] {
        const auto standard = buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                        : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        // Qt's standard buttons are used, so their texts follow Qt's installed translation.
        QMessageBox box(QMessageBox::Warning, caption, text, standard, m_parent);
        // A yes-or-no question that can start a print defaults to No.
        if (buttons == Buttons::YesNo)
            box.setDefaultButton(QMessageBox::No);
        // Any result other than Yes or No counts as Cancel.
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        default: return Answer::Cancel;
        }
    });
}

QString GuiUiHost::htmlDialog(const QString& page, const QString& query, const QString& title, int width,
                              int height)
{
    return answerOnUiThread([&] {
        // Before the page host exists nothing can be chosen.
        return m_pages ? m_pages->showDialog(page, query, title, width, height, m_parent) : QString();
    });
}

void GuiUiHost::callPageFunction(const QString& pane, const QString& function, const QStringList& args)
{
    postToUiThread([this, pane, function, args] {
        if (m_pages)
            m_pages->callPageFunction(pane, function, args);
    });
}

std::optional<QString> GuiUiHost::inputBox(const QString& title, const QString& prompt)
{
    return answerOnUiThread([&]() -> std::optional<QString> {
        InputBox box(m_parent);
        // A declined box gives nullopt, which callers can tell apart from an empty answer.
        if (!box.ask(title, prompt))
            return std::nullopt;
        return box.result();
    });
}

QString GuiUiHost::openFileName(const QString& title, const QString& filter)
{
    return answerOnUiThread([&] {
        const QString chosen = QFileDialog::getOpenFileName(m_parent, title, RememberedFolder::startFolder(filter),
                                                            qtFileFilter(filter));
        // An empty (cancelled) choice is passed on, but nothing is remembered for it.
        RememberedFolder::remember(filter, chosen);
        return chosen;
    });
}

QString GuiUiHost::saveFileName(const QString& title, const QString& filter)
{
    return answerOnUiThread([&] {
        const QString chosen = QFileDialog::getSaveFileName(m_parent, title, RememberedFolder::startFolder(filter),
                                                            qtFileFilter(filter));
        RememberedFolder::remember(filter, chosen);
        return chosen;
    });
}

QString GuiUiHost::folderName(const QString& title)
{
    // Folder choices neither start in nor record a remembered folder.
    return answerOnUiThread([&] { return QFileDialog::getExistingDirectory(m_parent, title); });
}

void GuiUiHost::statusText(const QString& text)
{
    postToUiThread([this, text] {
        // Only a QMainWindow parent has a status bar; with any other parent, or none, the text is
        // dropped.
        if (auto* window = qobject_cast<QMainWindow*>(m_parent))
            window->statusBar()->showMessage(text);
    });
}

} // namespace tessaryn
