#include "document/UndoHistory.h"

namespace tessaryn {

void UndoHistory::reset()
{
    m_steps.clear();
    m_index = -1;
    m_pending = false;
    m_countdown = kTicks;
    m_pendingSummary.clear();
}

void UndoHistory::requestSnapshot(const QString& summary)
{
    if (!m_enabled)
        return;
    m_pending = true;
    m_countdown = kTicks;
    m_pendingSummary = summary;
}

bool UndoHistory::tick()
{
    if (!m_pending)
        return false;
    if (--m_countdown > 0)
        return false;
    m_countdown = kTicks;
    return true;
}

void UndoHistory::takeSnapshot(const QString& definition, const QString& summary)
{
    if (!m_enabled)
        return;
    m_pending = false;
    m_countdown = kTicks;
    while (int(m_steps.size()) > m_index + 1)
        m_steps.pop_back();
    m_steps.push_back({definition, summary});
    while (int(m_steps.size()) > kLimit)
        m_steps.pop_front();
    m_index = int(m_steps.size()) - 1;
}

std::optional<QString> UndoHistory::undo()
{
    if (!canUndo())
        return std::nullopt;
    --m_index;
    return m_steps[size_t(m_index)].definition;
}

std::optional<QString> UndoHistory::redo()
{
    if (!canRedo())
        return std::nullopt;
    ++m_index;
    return m_steps[size_t(m_index)].definition;
}

std::optional<QString> UndoHistory::current() const
{
    if (m_index < 0 || m_index >= int(m_steps.size()))
        return std::nullopt;
    return m_steps[size_t(m_index)].definition;
}

QString UndoHistory::summary(int n) const
{
    return n >= 0 && n < int(m_steps.size()) ? m_steps[size_t(n)].summary : QString();
}

qsizetype UndoHistory::memoryUse() const
{
    qsizetype bytes = 0;
    for (const Step& step : m_steps)
        bytes += step.definition.size() * qsizetype(sizeof(QChar));
    return bytes;
}

} // namespace tessaryn
