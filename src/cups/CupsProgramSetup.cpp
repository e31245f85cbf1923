#include "cups/CupsProgramSetup.h"

#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/Translator.h"

#include <QDir>

namespace tessaryn {

namespace {

// CUPS keeps its programs in <prefix>/lib/cups/{backend,filter}; the program's
// files are in share/tessaryn of that prefix, or at the root of a build tree.
void findAssets(const QString& programFolder)
{
    QDir prefix(programFolder);
    if (!prefix.cd(QStringLiteral("../../..")))
        return;
    for (const QString& root : {prefix.filePath(QStringLiteral("share/tessaryn")), prefix.path()}) {
        if (QDir(root + QStringLiteral("/html")).exists() || QDir(root + QStringLiteral("/symbol")).exists()) {
            OverrideInstallationRoot(root);
            return;
        }
    }
}

} // namespace

QString CupsProgramSetup::jobLanguage()
{
    // The usual order of the locale variables; cupsd sets LANG alone.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return LanguageForLocale(value);
    }
    return LanguageForLocale(QString());
}

void CupsProgramSetup::prepare(const QString& programFolder)
{
    // The print server lets its programs write only into the temporary
    // folder it gives them.
    ConfineWritableFolders(PrivateTempFolder());
    findAssets(programFolder);
    UseShippedTranslationsOnly();
    SetCachedLanguage(jobLanguage());
}

} // namespace tessaryn
