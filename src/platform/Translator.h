#pragma once

#include <QString>

namespace tessaryn {

// Every visible text of the program is Chinese in the code and passes through
// here. Lookup keys are session + ":" + (resource id, or the text itself when
// the id is empty or "-1") + ":" + language. Texts that are missing are added
// to language.db so translators can complete them.
QString Translate(const QString& text);
QString LookupString(const QString& group, const QString& resourceId, const QString& text,
                     const QString& language);

// Programs that run for others (the print queue's) read the shipped rows
// only: they never create or add to a translation store.
void UseShippedTranslationsOnly();

// Forgets the loaded table so that the next lookup reads language.db again.
void ClearTranslations();

QString LanguageDatabasePath();

} // namespace tessaryn
