#pragma once

#include <QStringList>
#include <vector>

namespace tessaryn {

// Whether the first row of a text file or sheet names its columns.
enum class HeaderMode { Detect, Present, Absent };

class HeaderDetector {
public:
    // A first row is taken for a header when its cells are all filled,
    // distinct and not numbers, and its columns look unlike the rows below
    // (numbers under words, digits under a name without any, or values of
    // one length under a name of another).
    static bool looksLikeHeader(const std::vector<QStringList>& rows);
    static bool hasHeader(HeaderMode mode, const std::vector<QStringList>& rows);
};

} // namespace tessaryn
