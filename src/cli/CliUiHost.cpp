/*
 * Implements the command line's UiHost by printing every message, question and prompt to stderr in
 * the session's language instead of showing it. Warning and error messages set a flag that runCli
 * reads afterwards to turn exit 0 into a failure.
 */
#include "cli/CliUiHost.h"

#include "cli/CliOutput.h"
#include "cli/CliText.h"

namespace tessaryn {

void CliUiHost::messageBox(const QString& text, const QString&, Icon icon)
{
    if (icon == Icon::Warning || icon == Icon::Error)
        m_failureShown = true;
    printError(cliShownText(text));
}

UiHost::Answer CliUiHost::question(const QString& text, const QString&, Buttons)
{
    printError(cliShownText(text) + (m_answerYes ? QStringLiteral(" -> yes") : QStringLiteral(" -> no")));
    return m_answerYes ? Answer::Yes : Answer::No;
}

std::optional<QString> CliUiHost::inputBox(const QString& title, const QString& prompt)
{
    printError(cliShownText(title) + QStringLiteral(": ") + cliShownText(prompt));
    return std::nullopt;
}

void CliUiHost::statusText(const QString& text)
{
    // A status line repeated by the next step of the same work says nothing new.
    std::lock_guard lock(m_statusMutex);
    if (!text.isEmpty() && text != m_lastStatus)
        printError(cliShownText(text));
    // An empty text leaves the last one stored, so "A", "", "A" prints A only once.
    m_lastStatus = text.isEmpty() ? m_lastStatus : text;
}

} // namespace tessaryn
