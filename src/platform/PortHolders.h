#pragma once

#include <QStringList>

namespace tessaryn {

// Who has a device open, so a busy printer port can be named by its holder
// instead of "another print job".
class PortHolders {
public:
    // The other processes that have `device` (or the device a link names)
    // open, each as "name (pid N)". Processes of other users stay unseen
    // unless this one may read them (root).
    static QStringList of(const QString& device);
};

} // namespace tessaryn
