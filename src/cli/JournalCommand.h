#pragma once

#include "cli/CliCommand.h"

namespace tessaryn {

// tessaryn-cli journal [JOB] [--json] [--journal FILE]: the print journal's
// jobs, newest first, or one job with every label copy it sent and what the
// printer confirmed.
CliCommand journalCommand();

} // namespace tessaryn
