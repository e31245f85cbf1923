#include "print/JobSequence.h"

namespace tessaryn {

std::vector<JobPass> JobSequence::passesFor(int labelIndex, int pageCount, int copyCount)
{
    std::vector<JobPass> passes;
    for (int j = 0; j < copyCount; ++j)
        passes.push_back({j, false});
    if (labelIndex == pageCount - 1 && copyCount != 1)
        passes.push_back({copyCount, true});
    return passes;
}

} // namespace tessaryn
