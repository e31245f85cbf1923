#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tessaryn {

// Bounds on what an import reads, so a damaged or hostile file is turned
// away with a message instead of filling memory or the label file.
struct ImportLimits {
    static constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;  // a text file, or one part of a workbook
    static constexpr int kMaxColumns = 1024;
    static constexpr int kMaxRows = 1048576;                      // the most rows a spreadsheet holds
    static constexpr int kMaxCellChars = 1024 * 1024;
    static constexpr int kMaxColumnNameChars = 128;
    // Cells in all (each costs far more memory than its text): a file
    // within the size bound can still hold a hundred million tiny cells.
    static constexpr qint64 kMaxCells = 10'000'000;
    // The text of all cells together, in the bytes it takes in the label
    // file: the same bound as for a file, since cells can be repeated or
    // shared so that a small file stands for far more text than it holds.
    static constexpr qint64 kMaxTextBytes = 256LL * 1024 * 1024;
    // How deeply the elements of a workbook's XML parts may nest. Sheets
    // nest a handful deep (a run of text inside a cell inside a row); every
    // open element costs memory while the part is read.
    static constexpr int kMaxXmlDepth = 256;
};

// The message for a source with more than ImportLimits::kMaxCells cells.
QString tooManyCellsMessage();

// The rows a source gave, before they go into a label file. `names` are the
// source's own column names where it has them (database tables); text files
// and sheets leave it empty and may carry a header in their first row.
struct ImportedTable {
    QStringList names;
    std::vector<QStringList> rows;

    // The widest row (or the number of names).
    int columnCount() const;
};

// Checks the bounds a reader cannot check while it reads; on failure
// `error` says which bound the table passes.
bool checkImportLimits(const ImportedTable& table, QString* error);

} // namespace tessaryn
