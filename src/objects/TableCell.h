#pragma once

#include <QString>

namespace tessaryn {

// One cell of a table: no text, only merging and a background pattern.
struct TableCell {
    int ColSpan = 0;
    int RowSpan = 0;
    bool MergedOther = false; // top-left cell of a merged block
    bool BeMerged = false;    // covered by another cell's block
    QString background;

    bool operator==(const TableCell&) const = default;
};

} // namespace tessaryn
