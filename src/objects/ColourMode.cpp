#include "objects/ColourMode.h"

namespace tessaryn {

QString ColourMode::key(const QString& stored)
{
    const QString text = stored.trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("white on black"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("black on white"), Qt::CaseInsensitive) == 0)
        return blackOnWhite();
    return stored;
}

} // namespace tessaryn
