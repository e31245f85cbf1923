#pragma once

#include "print/journal/PrintJournal.h"

#include <QList>
#include <QString>
#include <optional>

namespace tessaryn {

// The label files a batch prints, as the label-group pages send them and
// the journal keeps them: a JSON array of {"name": file, "copy": copies}.
// Read here and nowhere else; each reader judges the entries by its own
// rules (a page's list may name a file that no longer opens, the journal's
// may not).
namespace BatchFileList {

// Every entry as given, read as the pages' values are read ("3" and 3 are
// three copies); a name that is no text reads empty and a count that is no
// number 0. Nothing when the text is not a JSON array.
std::optional<QList<JournalBatchFile>> read(const QString& text);

// The list as text, or nothing for no files.
QString write(const QList<JournalBatchFile>& files);

} // namespace BatchFileList

} // namespace tessaryn
