#pragma once

#include "print/PrintTimings.h"

#include <QStringList>
#include <optional>

namespace tessaryn {

class PrintLabelSource;

// The bodies of "tessaryn-cli raster" and "tessaryn-cli print". `args` are
// the words after the label path. Exit codes: 0 done, 1 failed (the reason
// went to the UiHost), 2 usage error (the usage went to stderr).
//
// raster --out FILE [--settings JSON]
//   writes exactly the bytes a serial job with these settings sends, without
//   the "{WO|}" and "{DS|}" queries, ending as a job that feeds out.
// print [--settings JSON] [--port DEV] [--yes]
//   prints for real: serial for the label printer type (port from --port,
//   else discovery), else the named system printer. Progress goes to stderr;
//   questions are answered Yes only with --yes.
int runRasterCommand(PrintLabelSource& source, const QStringList& args);
int runPrintCommand(PrintLabelSource& source, const QStringList& args,
                    std::optional<PrintTimings> timings = std::nullopt);

} // namespace tessaryn
