#pragma once

#include "cli/CliCommand.h"

namespace tessaryn {

// tessaryn-cli barcode TYPE DATA --out PNG [--module N] [--ratio A]: one
// symbol as the barcode object encodes DATA, black on white, N pixels per
// module (default 3), a 10-module quiet zone, no text. Exit 0 on success, 1
// when the encoder rejects DATA or the file cannot be written (message on
// stderr), 2 on a usage error. The PNG is written completely or not at all.
CliCommand barcodeCommand();
int runBarcodeCommand(const QStringList& args);

} // namespace tessaryn
