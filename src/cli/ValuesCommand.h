#pragma once

#include <QStringList>

namespace tessaryn {

// tessaryn-cli values LABEL [--record N] [--design]
// Prints a JSON array of every object's resolved value, in list order.
int runValuesCommand(const QStringList& args);

} // namespace tessaryn
