#pragma once

#include <QFont>
#include <QString>

namespace tessaryn {

// The process-wide font cache shared by the screen and the print worker.
// Fonts are made on first use and kept for the life of the process; one lock
// guards lookups and creation.
class FontCache {
public:
    // `height` is the cell height and `width` the average character width, in
    // logical units (0: the font's own width). Bold fonts are weight 900.
    // The escapement (degrees) is part of the key only: the caller turns the
    // painter for text at an angle.
    static QFont getFont(const QString& face, int height, int width, bool bold, bool italic, bool underline,
                         int escapement, bool antialiased);

    // face-height-width-bold-italic-underline-escapement-(NO-)ANTIALIASED
    static QString key(const QString& face, int height, int width, bool bold, bool italic, bool underline,
                       int escapement, bool antialiased);

    static int size();
};

} // namespace tessaryn
