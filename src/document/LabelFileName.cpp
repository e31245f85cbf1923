/*
 * Derives the listing pattern and the ending added to names from one extension, so they cannot
 * differ.
 */
#include "document/LabelFileName.h"

namespace tessaryn::LabelFileName {

QString extension()
{
    return QStringLiteral(".kql");
}

QString pattern()
{
    return QLatin1Char('*') + extension();
}

QString withExtension(const QString& name)
{
    return name.endsWith(extension()) ? name : name + extension();
}

} // namespace tessaryn::LabelFileName
