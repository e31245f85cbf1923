/*
 * Keeps compressed snapshots of the label definition, with m_index on the current one.
 * requestSnapshot arms a countdown of kTicks; tick returns true once it runs out, and again every
 * kTicks after that, until takeSnapshot clears the request.
 */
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

void UndoHistory::takeSnapshot(const QByteArray& definition, const QString& summary)
{
    if (!m_enabled)
        return;
    m_pending = false;
    m_countdown = kTicks;
    // A new snapshot taken after an undo discards the redo steps: with five steps and the index at
    // 2, steps 3 and 4 go and the new one becomes step 3.
    while (int(m_steps.size()) > m_index + 1)
        m_steps.pop_back();
    // The fastest level: JSON shrinks tenfold even so.
    m_steps.push_back({qCompress(definition, 1), summary});
    // Past kLimit the oldest steps are dropped, and m_index still ends on the last step.
    while (int(m_steps.size()) > kLimit)
        m_steps.pop_front();
    m_index = int(m_steps.size()) - 1;
}

std::optional<QByteArray> UndoHistory::unpack(int n) const
{
    if (n < 0 || n >= int(m_steps.size()))
        return std::nullopt;
    return qUncompress(m_steps[size_t(n)].packed);
}

std::optional<QByteArray> UndoHistory::undo()
{
    if (!canUndo())
        return std::nullopt;
    --m_index;
    return unpack(m_index);
}

std::optional<QByteArray> UndoHistory::redo()
{
    if (!canRedo())
        return std::nullopt;
    ++m_index;
    return unpack(m_index);
}

std::optional<QByteArray> UndoHistory::current() const
{
    return unpack(m_index);
}

QString UndoHistory::summary(int n) const
{
    return n >= 0 && n < int(m_steps.size()) ? m_steps[size_t(n)].summary : QString();
}

qsizetype UndoHistory::memoryUse() const
{
    qsizetype bytes = 0;
    // Counts the compressed bytes plus two bytes per summary character, leaving out container
    // overhead.
    for (const Step& step : m_steps)
        bytes += step.packed.size() + step.summary.size() * qsizetype(sizeof(QChar));
    return bytes;
}

} // namespace tessaryn
