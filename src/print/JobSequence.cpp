/*
 * Counts and yields one label's passes: each copy from the first copy on, then the trailer pass
 * when it applies.
 */
#include "print/JobSequence.h"

#include <algorithm>

namespace tessaryn {

JobSequence::JobSequence(int labelIndex, int pageCount, int copyCount)
    : m_copyCount(std::max(copyCount, 0))
{
    const bool trailer = labelIndex == pageCount - 1 && copyCount != 1;
    m_count = m_copyCount + (trailer ? 1 : 0);
}

JobSequence::JobSequence(bool lastLabel, int copyCount, int firstCopy)
    : m_firstCopy(std::clamp(firstCopy, 0, std::max(copyCount, 0)))
    , m_copyCount(std::max(copyCount, 0))
{
    const bool trailer = lastLabel && copyCount != 1;
    m_count = m_copyCount - m_firstCopy + (trailer ? 1 : 0);
}

JobPass JobSequence::at(int position) const
{
    // Positions past the copies give the trailer: 3 copies from copy 1 on a last label yield
    // copies 1 and 2, then {3, trailer}.
    if (m_firstCopy + position < m_copyCount)
        return {m_firstCopy + position, false};
    return {m_copyCount, true};
}

} // namespace tessaryn
