#pragma once

#include <QString>

namespace tessaryn {

// The command line's texts in the user's language. Texts are written in
// Chinese; in an English session the command line's own table gives the
// English, so usage, errors and messages of one run never mix languages.
// The language is the designer's setting, or the system locale's while none
// is stored (see StartupLanguage).
bool cliIsChinese();
QString cliText(const char* chinese);
QString cliText(const QString& chinese);
// cliText with %1, %2, ... filled in at once. In English, "{one|more}"
// after "%N " picks the word for that number: "%1 {copy|copies}" gives
// "1 copy" and "2 copies".
QString cliText(const char* chinese, const QStringList& args);
// A message of the shared code (already through Translate) as shown on the
// command line: known Chinese texts, also with a path or detail after them,
// come out in English in an English session.
QString cliShownText(const QString& text);

} // namespace tessaryn
