/*
 * Stands in as the calling thread's UI host while a script call runs, and either passes each
 * request to the host that was current when it was built or refuses it. The constructor captures
 * the current host and the thread's earlier installation, then installs itself for its own thread;
 * the destructor puts that earlier installation back, so nested instances must be destroyed in
 * reverse order. With no person present, questions, pages, pickers and input boxes record what
 * they wanted and return an empty or negative answer, while message boxes are kept but not shown.
 * Status texts and page functions always pass through.
 */
#include "scripting/NoPersonUiHost.h"

namespace tessaryn {

// m_previous is taken before this host installs itself, so it refers to the outer host and
// forwarding never loops back here.
NoPersonUiHost::NoPersonUiHost(bool personPresent)
    : m_previous(UiHost::current())
    , m_previousOnThisThread(UiHost::installedForThisThread())
    , m_personPresent(personPresent)
{
    // The call's own thread only: a print job the call starts goes on
    // after the call has returned and this host has gone.
    UiHost::installForThisThread(this);
}

NoPersonUiHost::~NoPersonUiHost()
{
    // Reinstalls the pointer that was installed for this thread before, not m_previous, so a host
    // installed only for this thread is put back exactly as it was.
    UiHost::installForThisThread(m_previousOnThisThread);
}

void NoPersonUiHost::refuse(const QString& what)
{
    // Only requests that need an answer set m_asked; messageBox records its text without setting
    // it.
    m_asked = true;
    m_said = what;
}

void NoPersonUiHost::messageBox(const QString& text, const QString& caption, Icon icon)
{
    // The text is kept even when a person sees it, so the call's error can still quote the last
    // message.
    m_said = text;
    if (m_personPresent)
        m_previous.messageBox(text, caption, icon);
}

UiHost::Answer NoPersonUiHost::question(const QString& text, const QString& caption, Buttons buttons)
{
    if (m_personPresent) {
        m_said = text;
        return m_previous.question(text, caption, buttons);
    }
    refuse(text);
    // A Yes/No question answers No; any other button set answers Cancel.
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

QString NoPersonUiHost::htmlDialog(const QString& page, const QString& query, const QString& title, int width,
                                   int height)
{
    if (m_personPresent)
        return m_previous.htmlDialog(page, query, title, width, height);
    refuse(title);
    return {};
}

std::optional<QString> NoPersonUiHost::inputBox(const QString& title, const QString& prompt)
{
    if (m_personPresent)
        return m_previous.inputBox(title, prompt);
    // The prompt names the refused input; an input box without a prompt is named by its title.
    refuse(prompt.isEmpty() ? title : prompt);
    return std::nullopt;
}

QString NoPersonUiHost::openFileName(const QString& title, const QString& filter)
{
    if (m_personPresent)
        return m_previous.openFileName(title, filter);
    refuse(title);
    return {};
}

QString NoPersonUiHost::saveFileName(const QString& title, const QString& filter)
{
    if (m_personPresent)
        return m_previous.saveFileName(title, filter);
    refuse(title);
    return {};
}

QString NoPersonUiHost::folderName(const QString& title)
{
    if (m_personPresent)
        return m_previous.folderName(title);
    refuse(title);
    return {};
}

void NoPersonUiHost::statusText(const QString& text)
{
    // Status text reaches the window whether or not a person is present, because it needs no
    // answer.
    m_previous.statusText(text);
}

void NoPersonUiHost::callPageFunction(const QString& pane, const QString& function, const QStringList& args)
{
    m_previous.callPageFunction(pane, function, args);
}

} // namespace tessaryn
