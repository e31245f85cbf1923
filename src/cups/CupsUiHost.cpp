#include "cups/CupsUiHost.h"

#include "cups/CupsStatus.h"

namespace tessaryn {

void CupsUiHost::messageBox(const QString& text, const QString&, Icon icon)
{
    if (icon == Icon::Information)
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

void CupsUiHost::statusText(const QString& text)
{
    if (!text.isEmpty())
        m_status.info(text);
}

} // namespace tessaryn
