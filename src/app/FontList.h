#pragma once

#include <QString>

namespace tessaryn {

// The font names the pages offer, cached in appCache.db so the fonts used
// last come first, then Chinese fonts (by pinyin), then the rest
// (alphabetically), each group sorted as people read the names. A forced
// refresh finds the installed fonts again and keeps the usage history.
// The list is ";"-separated and ends with the pages' refresh command.
class FontList {
public:
    static QString AllFontNames(bool forceRefresh);
    // Remembers that a font was just applied to an object.
    static void MarkFontUsed(const QString& name);
    static QString cachePath();
};

} // namespace tessaryn
