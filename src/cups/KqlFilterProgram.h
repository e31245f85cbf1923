#pragma once

#include "cups/QueueOptions.h"

#include <QString>
#include <functional>

namespace tessaryn {

class CupsStatus;

// What the label-file filters share as programs: the command line CUPS
// gives them (job-id user title copies options [file]), drawing without a
// display, the job's language and stand-in fonts, the status lines, and the
// label file itself (a label that comes on stdin goes to a private file
// first: a label file is a database and must be opened by name). The label's
// pictures are taken out into the same private folder, so a picture left by
// an earlier job can never stand in for one this label does not hold.
// `filter` writes the output for the label at `path`; its result is the
// program's exit code.
using KqlFilterStep = std::function<int(const QString& path, const QueueOptions& options, int copies, CupsStatus& status)>;
int RunKqlFilterProgram(int argc, char** argv, const KqlFilterStep& filter);

} // namespace tessaryn
