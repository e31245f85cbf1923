#pragma once

#include "cli/CliCommand.h"

#include <vector>

namespace tessaryn {

// Every command of tessaryn-cli, in the order the usage lists them.
const std::vector<CliCommand>& cliCommands();

// The whole command line after the program name: "--help", "help
// [COMMAND]", or a command and its words. Installs the command line's
// UiHost for the run; a run that showed a failure never exits 0.
int runCli(const QStringList& words);

} // namespace tessaryn
