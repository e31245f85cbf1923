#pragma once

#include <QString>

namespace tessaryn {

// config.ini, section "config", plain key=value lines (PlainIniFile). An
// empty or missing value yields the default.
QString ReadConfig(const QString& key, const QString& defaultValue = QString());
bool WriteConfig(const QString& key, const QString& value);
QString ConfigFilePath();

// The interface language ("Chinese" or "English"), kept in the user's
// settings under "language"; "Chinese" when missing or empty.
QString GetLanguage();
void SetLanguage(const QString& name);

// The language a program starts in: the stored one, or while none is stored
// the system locale's (a zh_* locale gives "Chinese", any other "English"),
// as an installer would have chosen.
QString StartupLanguage();
QString LanguageForLocale(const QString& localeName);

// The language the running program uses: cached at start-up, read from the
// user settings while the cache is empty.
QString CurrentLanguage();
void SetCachedLanguage(const QString& name);

// A new identifier: 36 upper-case hexadecimal characters in 8-4-4-4-12
// groups without braces.
QString NewGuidText();

} // namespace tessaryn
