#pragma once

#include "cli/CliCommand.h"

namespace tessaryn {

// tessaryn-cli import LABEL FILE [--sheet NAME] [--replace] [--header|--no-header]:
// reads FILE (delimited text, .xlsx, .ods, a label file or an SQLite
// database; --sheet names the sheet or table) into the label's records and
// prints, as JSON, how many rows went in and into which columns.
CliCommand importCommand();
int runImportCommand(const QStringList& args);

} // namespace tessaryn
