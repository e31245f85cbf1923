/*
 * Writes CUPS status lines to stderr through one funnel: each public call picks a prefix, line()
 * flattens the text to a single line and drops repeats, and emitLine writes and flushes it. A
 * single mutex guards the last message and the list of state reasons. The same mutex is held while
 * a line is written, so lines from several threads never interleave.
 */
#include "cups/CupsStatus.h"

#include <cstdio>

namespace tessaryn {

void CupsStatus::line(const QByteArray& prefix, const QString& text, bool dedupe)
{
    std::lock_guard lock(m_mutex);
    // One line per message: a line break would end the status line early.
    QString flat = text;
    // A carriage return is removed and a line feed becomes a space: "a\r\nb" gives "a b".
    flat.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (dedupe) {
        // The comparison uses the flattened text and one last message shared by ERROR and INFO, so
        // an INFO line repeating the last ERROR text is dropped too; DEBUG lines neither check nor
        // update it.
        if (flat == m_lastMessage)
            return;
        m_lastMessage = flat;
    }
    // emitLine runs with the mutex held; an override that calls back into this object would
    // deadlock, because std::mutex is not recursive.
    emitLine(prefix, flat);
}

void CupsStatus::emitLine(const QByteArray& prefix, const QString& text)
{
    const QByteArray bytes = prefix + text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    // Flushing after every line makes sure the scheduler sees each status line when it is written.
    std::fflush(stderr);
}

void CupsStatus::error(const QString& text)
{
    line("ERROR: ", text, true);
}

void CupsStatus::info(const QString& text)
{
    line("INFO: ", text, true);
}

void CupsStatus::debug(const QString& text)
{
    line("DEBUG: ", text, false);
}

void CupsStatus::addReason(const char* keyword)
{
    const QString reason = QString::fromLatin1(keyword);
    {
        std::lock_guard lock(m_mutex);
        // The lock is released before line() is called, since line() takes the same mutex again.
        if (m_reasons.contains(reason))
            return;
        m_reasons << reason;
    }
    line("STATE: +", reason, false);
}

void CupsStatus::removeReason(const char* keyword)
{
    const QString reason = QString::fromLatin1(keyword);
    {
        std::lock_guard lock(m_mutex);
        if (!m_reasons.removeOne(reason))
            return;
    }
    line("STATE: -", reason, false);
}

void CupsStatus::clearReasons()
{
    QStringList reasons;
    {
        std::lock_guard lock(m_mutex);
        // swap empties the list under the lock, and all the reasons are then taken back in one
        // line, as "STATE: -a,b".
        reasons.swap(m_reasons);
    }
    if (!reasons.isEmpty())
        line("STATE: -", reasons.join(QLatin1Char(',')), false);
}

void CupsStatus::attribute(const QString& name, const QString& value)
{
    line("ATTR: ", name + QLatin1Char('=') + value, false);
}

void CupsStatus::page(int number, int copies)
{
    // page(3, 1) writes "PAGE: 3 1".
    line("PAGE: ", QStringLiteral("%1 %2").arg(number).arg(copies), false);
}

QString CupsStatus::lastMessage() const
{
    std::lock_guard lock(m_mutex);
    return m_lastMessage;
}

} // namespace tessaryn
