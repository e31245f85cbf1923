#include "print/JobSequence.h"

#include <algorithm>

namespace tessaryn {

JobSequence::JobSequence(int labelIndex, int pageCount, int copyCount)
    : m_copyCount(std::max(copyCount, 0))
{
    const bool trailer = labelIndex == pageCount - 1 && copyCount != 1;
    m_count = m_copyCount + (trailer ? 1 : 0);
}

JobPass JobSequence::at(int position) const
{
    if (position < m_copyCount)
        return {position, false};
    return {m_copyCount, true};
}

} // namespace tessaryn
