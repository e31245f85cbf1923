#pragma once

#include "cli/CliCommand.h"

namespace tessaryn {

class PrintLabelSource;

// tessaryn-cli raster LABEL --out FILE [--settings JSON]: exactly the bytes
// a serial job with these settings sends, without the "{WO|}" and "{DS|}"
// queries, ending as a job that feeds out.
CliCommand rasterCommand();

// The body, for any label source. Exit 0 done, 1 failed (the reason went to
// the UiHost).
int writeRaster(PrintLabelSource& source, const QString& out, const QString& settings);

// The usage note listing the print settings' keys, shared by the commands
// that take --settings.
QList<const char*> printSettingsNotes();

} // namespace tessaryn
