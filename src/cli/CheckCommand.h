#pragma once

#include "cli/CliCommand.h"

namespace tessaryn {

// tessaryn-cli check LABEL [--settings JSON] [--json]: checks every label of
// the job these print settings make, as it would print, and lists what was
// found. Exit 0 when nothing was found, 1 when something was (or the label
// cannot be opened or drawn, with printing's message), 2 on a usage error.
// The label is never changed.
CliCommand checkCommand();
int runCheckCommand(const QStringList& args);

} // namespace tessaryn
