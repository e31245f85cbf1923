#pragma once

#include <vector>

namespace tessaryn {

// The passes a serial job sends for one label: every copy of its body, and
// after the last label (when there is more than one copy) its trailer line.
struct JobPass {
    int copy = 0;       // 0-based; equals the copy count for the trailer pass
    bool trailer = false;
};

class JobSequence {
public:
    static std::vector<JobPass> passesFor(int labelIndex, int pageCount, int copyCount);
};

} // namespace tessaryn
