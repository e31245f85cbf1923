#pragma once

#include "cli/CliCommand.h"

namespace tessaryn {

// tessaryn-cli render LABEL --out FILE [--record N] [--design] [--zoom Z]:
// the label drawn as printing draws it, in the format the extension names
// (PNG, JPEG or BMP); written completely or not at all.
CliCommand renderCommand();
int runRenderCommand(const QStringList& args);

// The image format a picture file's extension asks for ("PNG", "JPEG",
// "BMP"), empty for one we do not write.
QByteArray pictureFormatFor(const QString& path);

} // namespace tessaryn
