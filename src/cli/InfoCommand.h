#pragma once

#include "cli/CliCommand.h"

namespace tessaryn {

class CDrawObj;

// tessaryn-cli info LABEL [--summary]: the label's settings, object records
// and number of data records as one JSON object, or a summary for people.
CliCommand infoCommand();
int runInfoCommand(const QStringList& args);

// "#2 条形码 QR [列 编号]": an object's place in the list, kind and what
// tells it apart, as the readable listings show it.
QString objectTitle(const CDrawObj& object, int index);

} // namespace tessaryn
