#include "document/TemplateFolders.h"

#include "platform/Folders.h"
#include "platform/Settings.h"

#include <QFileInfo>

namespace tessaryn {

namespace {

const QLatin1String kPlaceholder("{template_root}");

QString baseName(const QString& printerType)
{
    return TemplateFolders::isTubePrinter(printerType) ? QStringLiteral("template_pl8350")
                                                       : QStringLiteral("template");
}

QString rootName(const QString& printerType)
{
    QString name = baseName(printerType);
    if (CurrentLanguage() != QLatin1String("Chinese"))
        name += QStringLiteral("_en");
    return name;
}

// The pages write a separator after the placeholder; a path without one
// still names a file inside the root.
QString replaced(const QString& path, const QString& root)
{
    QString result = path;
    const qsizetype at = result.indexOf(kPlaceholder);
    const qsizetype after = at + kPlaceholder.size();
    const bool separated =
        after < result.size() && (result[after] == QLatin1Char('/') || result[after] == QLatin1Char('\\'));
    QString folder = root;
    if (separated)
        folder.chop(1);
    result.replace(kPlaceholder, folder);
    return NormalizeSeparators(result);
}

} // namespace

bool TemplateFolders::isTubePrinter(const QString& printerType)
{
    const QLatin1String tube(kTubePrinterType);
    return printerType == tube || printerType == QString(tube).toLower();
}

QString TemplateFolders::templateRoot(const QString& printerType)
{
    return AssetFolder(rootName(printerType));
}

QString TemplateFolders::ownTemplatesFolder(const QString& printerType)
{
    // Named by its key in every language, so templates saved in one
    // interface language are found in the other; the chooser shows the
    // name translated.
    return WritableDataFolder() + baseName(printerType) + QLatin1Char('/') + QStringLiteral("我的模板")
           + QLatin1Char('/');
}

QString TemplateFolders::resolve(const QString& path, const QString& printerType)
{
    if (!path.contains(kPlaceholder))
        return NormalizeSeparators(path);
    const QString shipped = replaced(path, templateRoot(printerType));
    if (QFileInfo::exists(shipped))
        return shipped;
    // Own templates ignore the language suffix, so both spellings are tried.
    for (const QString& name : {rootName(printerType), baseName(printerType)}) {
        const QString own = replaced(path, WritableDataFolder() + name + QLatin1Char('/'));
        if (QFileInfo::exists(own))
            return own;
    }
    return shipped;
}

} // namespace tessaryn
