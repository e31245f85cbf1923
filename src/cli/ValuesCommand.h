#pragma once

#include "cli/CliCommand.h"

namespace tessaryn {

// tessaryn-cli values LABEL [--record N] [--design] [--text]: every object's
// value for one record, as a JSON array in list order or one line each.
CliCommand valuesCommand();
int runValuesCommand(const QStringList& args);

} // namespace tessaryn
