#include "scripting/NoPersonUiHost.h"

namespace tessaryn {

NoPersonUiHost::NoPersonUiHost()
    : m_previous(UiHost::current())
    , m_previousOnThisThread(UiHost::installedForThisThread())
{
    // The call's own thread only: a print job the call starts goes on
    // after the call has returned and this host has gone.
    UiHost::installForThisThread(this);
}

NoPersonUiHost::~NoPersonUiHost()
{
    UiHost::installForThisThread(m_previousOnThisThread);
}

void NoPersonUiHost::ask(const QString& what)
{
    m_asked = true;
    m_said = what;
}

void NoPersonUiHost::messageBox(const QString& text, const QString&, Icon)
{
    m_said = text;
}

UiHost::Answer NoPersonUiHost::question(const QString& text, const QString&, Buttons buttons)
{
    ask(text);
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

QString NoPersonUiHost::htmlDialog(const QString&, const QString&, const QString& title, int, int)
{
    ask(title);
    return {};
}

std::optional<QString> NoPersonUiHost::inputBox(const QString& title, const QString& prompt)
{
    ask(prompt.isEmpty() ? title : prompt);
    return std::nullopt;
}

QString NoPersonUiHost::openFileName(const QString& title, const QString&)
{
    ask(title);
    return {};
}

QString NoPersonUiHost::saveFileName(const QString& title, const QString&)
{
    ask(title);
    return {};
}

QString NoPersonUiHost::folderName(const QString& title)
{
    ask(title);
    return {};
}

void NoPersonUiHost::statusText(const QString& text)
{
    m_previous.statusText(text);
}

void NoPersonUiHost::callPageFunction(const QString& pane, const QString& function, const QStringList& args)
{
    m_previous.callPageFunction(pane, function, args);
}

} // namespace tessaryn
