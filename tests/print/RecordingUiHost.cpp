/*
 * Records the text of each message box, question and HTML dialog under one mutex, so tests can
 * read the lists from any thread. Questions return the scripted answer. Only the printset.htm page
 * returns the scripted settings result; every other page returns an empty string.
 */
#include "RecordingUiHost.h"

namespace tessaryn {

QStringList RecordingUiHost::messages() const
{
    std::lock_guard lock(m_mutex);
    return m_messages;
}

QStringList RecordingUiHost::questions() const
{
    std::lock_guard lock(m_mutex);
    return m_questions;
}

QStringList RecordingUiHost::pages() const
{
    std::lock_guard lock(m_mutex);
    return m_pages;
}

void RecordingUiHost::clear()
{
    std::lock_guard lock(m_mutex);
    m_messages.clear();
    m_questions.clear();
    m_pages.clear();
}

void RecordingUiHost::messageBox(const QString& text, const QString&, Icon)
{
    std::lock_guard lock(m_mutex);
    m_messages << text;
}

UiHost::Answer RecordingUiHost::question(const QString& text, const QString&, Buttons)
{
    std::lock_guard lock(m_mutex);
    m_questions << text;
    return answer;
}

QString RecordingUiHost::htmlDialog(const QString& page, const QString& query, const QString&, int, int)
{
    std::lock_guard lock(m_mutex);
    // Stored as page, question mark, query; for example page printset.htm with query a=1 is logged
    // as printset.htm?a=1.
    m_pages << page + QLatin1Char('?') + query;
    return page == QLatin1String("printset.htm") ? settingsPageResult : QString();
}

} // namespace tessaryn
