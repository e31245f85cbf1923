#pragma once

#include <QStringList>

namespace tessaryn {

// tessaryn-cli group LABEL [--settings JSON]: writes the label group beside
// the label (one file per record or serial value), progress on stderr, and
// prints the group folder on stdout.
int runGroupCommand(const QStringList& args);

} // namespace tessaryn
