#pragma once

#include "cli/CliCommand.h"

namespace tessaryn {

// tessaryn-cli group LABEL [--settings JSON] [--force]: one label file per
// copy and record in a folder beside the label. The folder goes to stdout;
// stderr says what was written and why the files are as large as they are. An existing group folder is only
// replaced with --force.
CliCommand groupCommand();
int runGroupCommand(const QStringList& args);

} // namespace tessaryn
