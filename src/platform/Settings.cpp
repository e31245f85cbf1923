/*
 * Keeps config values in config.ini under the writable config folder. These are read and rewritten
 * as a whole file through PlainIniFile while one mutex is held. The interface language lives in
 * the platform's native user settings, with a per-process cache in front. The file also makes new
 * identifiers.
 */
#include "platform/Settings.h"

#include "platform/Folders.h"
#include "platform/PlainIniFile.h"

#include <QLocale>
#include <QMutex>
#include <QSettings>
#include <QUuid>

namespace tessaryn {

namespace {

const QString kSection = QStringLiteral("config");

// One writer at a time: a write reads, changes and replaces the whole file.
QMutex g_configMutex;
QMutex g_languageMutex;
QString g_cachedLanguage;

QSettings userSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tessaryn"),
                     QStringLiteral("Tessaryn"));
}

} // namespace

QString ConfigFilePath()
{
    return WritableConfigFolder() + QStringLiteral("config.ini");
}

QString ReadConfig(const QString& key, const QString& defaultValue)
{
    QMutexLocker lock(&g_configMutex);
    // Each read loads and parses the whole file. A missing key and an empty value both give the
    // default.
    const QString value = PlainIniFile::load(ConfigFilePath()).value(kSection, key).value_or(QString());
    return value.isEmpty() ? defaultValue : value;
}

bool WriteConfig(const QString& key, const QString& value)
{
    QMutexLocker lock(&g_configMutex);
    PlainIniFile ini = PlainIniFile::load(ConfigFilePath());
    // A name that setValue refuses leaves the file unwritten and returns false. A failed save also
    // returns false.
    return ini.setValue(kSection, key, value) && ini.save(ConfigFilePath());
}

QString GetLanguage()
{
    const QString value = userSettings().value(QStringLiteral("language")).toString();
    return value.isEmpty() ? QStringLiteral("Chinese") : value;
}

QString LanguageForLocale(const QString& localeName)
{
    // The prefix test is case-sensitive: "zh_CN" and "zh_TW" give "Chinese", "en_US" gives
    // "English".
    return localeName.startsWith(QStringLiteral("zh")) ? QStringLiteral("Chinese") : QStringLiteral("English");
}

QString StartupLanguage()
{
    const QString value = userSettings().value(QStringLiteral("language")).toString();
    return value.isEmpty() ? LanguageForLocale(QLocale::system().name()) : value;
}

void SetLanguage(const QString& name)
{
    QSettings settings = userSettings();
    // QSettings writes the change out no later than when `settings` is destroyed at return.
    settings.setValue(QStringLiteral("language"), name);
}

QString CurrentLanguage()
{
    {
        // The lock covers only the cache. A miss reads the stored setting outside the lock and
        // does not fill the cache, so each call reads the settings again until SetCachedLanguage
        // stores a name.
        QMutexLocker lock(&g_languageMutex);
        if (!g_cachedLanguage.isEmpty())
            return g_cachedLanguage;
    }
    return GetLanguage();
}

void SetCachedLanguage(const QString& name)
{
    QMutexLocker lock(&g_languageMutex);
    g_cachedLanguage = name;
}

QString NewGuidText()
{
    const QUuid id = QUuid::createUuid();
    // A null identifier gives empty text instead of a formatted one.
    if (id.isNull())
        return {};
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace tessaryn
