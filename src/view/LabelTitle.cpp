/*
 * Turns a label's path into its caption: the file name from the user-facing path, or a translated
 * placeholder for a label never saved, after the product prefix.
 */
#include "view/LabelTitle.h"

#include "document/CTessarynDoc.h"
#include "document/LabelFileCommands.h"
#include "platform/Folders.h"
#include "platform/Translator.h"

namespace tessaryn {

QString LabelTitle::of(const CTessarynDoc& document)
{
    return forPath(document.labelPath());
}

QString LabelTitle::forPath(const QString& path)
{
    // Working copies and snapshots show under the name the user gave.
    const QString shown = NormalizeSeparators(LabelFileCommands::userPath(path));
    // With no slash in the path, lastIndexOf gives -1, so mid(0) keeps the whole string.
    const QString name = shown.isEmpty() ? Translate(QStringLiteral("新建标签"))
                                         : shown.mid(shown.lastIndexOf(QLatin1Char('/')) + 1);
    return QStringLiteral("Tessaryn \u2014 ") + name;
}

} // namespace tessaryn
