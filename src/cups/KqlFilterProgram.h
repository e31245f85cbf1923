#pragma once

#include "cups/QueueOptions.h"

#include <QString>
#include <functional>

namespace tessaryn {

class CTessarynDoc;
class CupsStatus;

// Opens the job's label for a queue filter. The label comes from whoever
// may print: it draws the pictures it carries, never a file of the print
// server that its objects name. False when it is no label (the document
// said why).
bool OpenQueueLabel(CTessarynDoc& document, const QString& path);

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
