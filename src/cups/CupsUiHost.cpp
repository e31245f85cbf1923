#include "cups/CupsUiHost.h"

#include "cups/CupsStatus.h"

namespace tessaryn {

void CupsUiHost::messageBox(const QString& text, const QString&, Icon icon)
{
    if (icon == Icon::Information || (isNotice && isNotice(text)))
        m_status.info(text);
    else
        m_status.error(text);
}

UiHost::Answer CupsUiHost::question(const QString& text, const QString&, Buttons)
{
    const Answer given = answer ? answer(text) : Answer::No;
    if (given != Answer::Yes)
        m_status.error(text);
    return given;
}

void CupsUiHost::statusText(const QString&)
{
    // The backend reports its own progress line; the designer's status bar
    // texts would only repeat it out of turn.
}

} // namespace tessaryn
