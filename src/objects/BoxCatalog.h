#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tessaryn {

// The decoration boxes installed in the box folder, as the box chooser
// offers them: box/<style>/<height>/<number>/, each folder holding the
// pieces BoxPainter draws the box from. A box's name is its path below the
// box folder with "/" between the parts ("B3/32/001"), which is what an
// object stores.
class BoxCatalog {
public:
    struct Box {
        QString name;
        QStringList pieces; // the entries of its folder, by name
    };
    // Every box, in name order at each level; files at the upper levels are
    // no boxes and are left out.
    static std::vector<Box> boxes();
};

} // namespace tessaryn
