#pragma once

#include <QImage>
#include <QString>
#include <cstdint>

class QImageReader;

namespace tessaryn {

// Pictures of images, symbols and box pieces, decoded once and kept for the
// life of the process (shared by the screen and the print worker under one
// lock). A recoloured picture is kept beside the plain one.
class BitmapCache {
public:
    // Loads `path` ("{symbol_root}\" stands for the symbol folder). With a
    // recolour (0x00BBGGRR, 0 for none) every pure black pixel takes that
    // colour. A null image when the file is missing or undecodable.
    static QImage loadBitmap(const QString& path, bool useCache, std::uint32_t recolour);

    // Decodes what `reader` reads (the picture loadBitmap reads from a file),
    // with the same size bound and recolour, and without the cache.
    static QImage decode(QImageReader& reader, std::uint32_t recolour);

    // Forgets the entries of one path (plain and recoloured).
    static void removeEntries(const QString& path);

    // The path with the symbol folder put in for "{symbol_root}".
    static QString resolvePath(const QString& path);
};

} // namespace tessaryn
