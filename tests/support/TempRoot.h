#pragma once

#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/Translator.h"

#include <QDir>
#include <QTemporaryDir>

namespace tessaryn::test {

// Points the installation root at a fresh temporary folder (with bin/ and
// html/language/) for the life of the object, in the given language.
class TempRoot {
public:
    explicit TempRoot(const QString& language = QStringLiteral("Chinese"))
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
        QDir(m_dir.path()).mkpath(QStringLiteral("html/language"));
        OverrideInstallationRoot(m_dir.path());
        SetCachedLanguage(language);
        ClearTranslations();
    }
    ~TempRoot()
    {
        ClearTranslations();
        SetCachedLanguage(QString());
        OverrideInstallationRoot(QString());
    }
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

private:
    QTemporaryDir m_dir;
};

} // namespace tessaryn::test
