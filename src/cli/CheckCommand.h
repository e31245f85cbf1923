#pragma once

#include "cli/CliCommand.h"

namespace tessaryn {

// tessaryn-cli check LABEL [--settings JSON] [--json]: checks every label of
// the job these print settings make, as it would print, and lists what was
// found. Exit 0 when nothing was found, 1 when something was, 2 on a usage
// error, kExitCheckNotRun when the label could not be opened or drawn (with
// printing's message): a script tells "problems" from "no answer". The label
// is never changed.
constexpr int kExitCheckNotRun = 3;
CliCommand checkCommand();
int runCheckCommand(const QStringList& args);

} // namespace tessaryn
