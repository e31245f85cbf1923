#pragma once

#include <QString>

namespace tessaryn {

class CTessarynDoc;

// Opens the label a command was given, without dialogs. A missing file or
// one that is not a label leaves its message on stderr and gives false.
bool openLabelArgument(CTessarynDoc& document, const QString& path);

} // namespace tessaryn
