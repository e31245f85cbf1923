#pragma once

#include <QString>

namespace tessaryn {

// Where a label group generated from a label file goes: a folder beside the
// label with the label's name (c/a/test.kql -> c/a/test), holding
// test-01.kql ... test-12.kql for twelve labels.
class LabelGroupNames {
public:
    // The source's folder followed by its name up to the first dot.
    static QString folderFor(const QString& sourcePath);
    // The file for 1-based `sequence` of `count` labels: the name, "-", the
    // number padded to as many digits as `count` has (at most four zeros
    // added), and the source's extension.
    static QString fileName(const QString& sourcePath, int sequence, int count);
};

} // namespace tessaryn
