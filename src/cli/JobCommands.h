#pragma once

#include <QStringList>

namespace tessaryn {

// tessaryn-cli raster LABEL --out FILE [--settings JSON]: the bytes a serial
// job writes, and tessaryn-cli print LABEL [--settings JSON] [--port DEV]
// [--yes]: a real job on the label's printer.
int runRasterCli(const QStringList& args);
int runPrintCli(const QStringList& args);

} // namespace tessaryn
