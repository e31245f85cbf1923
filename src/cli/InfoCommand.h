#pragma once

#include <QStringList>

namespace tessaryn {

// tessaryn-cli info LABEL: the label's settings, object records and the
// number of data records, as one JSON object on stdout.
int runInfoCommand(const QStringList& args);

} // namespace tessaryn
