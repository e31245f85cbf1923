#pragma once

#include <QByteArray>

namespace tessaryn {

// One printer command of a rendered label: a complete "{SG;" raster command,
// or a cut marker that carries no data and tells the sender to cut here.
struct RasterBlock {
    QByteArray command;
    int lineCount = 0;
    bool cutMarker = false;

    int commandLength() const { return int(command.size()); }
};

} // namespace tessaryn
