#include "cli/CliUiHost.h"

#include <cstdio>

namespace tessaryn {

namespace {
void printLine(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}
} // namespace

void CliUiHost::messageBox(const QString& text, const QString&, Icon)
{
    printLine(text);
}

UiHost::Answer CliUiHost::question(const QString& text, const QString&, Buttons)
{
    printLine(text + (m_answerYes ? QStringLiteral(" -> yes") : QStringLiteral(" -> no")));
    return m_answerYes ? Answer::Yes : Answer::No;
}

std::optional<QString> CliUiHost::inputBox(const QString& title, const QString& prompt)
{
    printLine(title + QStringLiteral(": ") + prompt + QStringLiteral(" (no input on the command line)"));
    return std::nullopt;
}

void CliUiHost::statusText(const QString& text)
{
    printLine(text);
}

} // namespace tessaryn
