#pragma once

#include <QString>

namespace tessaryn {

// The program's folders. Every folder text ends with "/". The installation
// root is the parent of the program folder; the build tree and portable
// installs keep html/, box/, symbol/, background/ and the template folders
// there. When that root is not writable (a system install) the files the
// program writes go under $XDG_CONFIG_HOME/tessaryn and
// $XDG_DATA_HOME/tessaryn instead.
QString ProgramFolder();
QString InstallationRoot();
QString ExecutableName();     // without folder and extension
// <temp>/tessaryn-<uid>/, a folder of the temporary folder only this user
// can enter (mode 0700), created when missing.
QString PrivateTempFolder();
QString TempLabelCache();     // PrivateTempFolder() + kqlCache/, created when missing
QString WritableConfigFolder(); // config.ini, printer.cfg, appCache.db
QString WritableDataFolder();   // cache/, printCache/, own templates, language.db additions
// Where a shipped asset folder ("html", "symbol", ...) is read from.
QString AssetFolder(const QString& name);

// Points every root at one folder: its bin/ is the program folder. For tests
// and tools that run outside the build tree; an empty text undoes it.
void OverrideInstallationRoot(const QString& root);

// Creates the folder with every missing parent ("\" is accepted as a
// separator); true when it exists afterwards.
bool MakeFolders(const QString& path);

struct PathParts {
    QString folder;    // up to and including the last separator
    QString name;      // after the last separator up to the first "."
    QString extension; // after the last "."
};
// Splits a stored path on "/" or "\" (labels made on Windows use "\").
PathParts SplitPath(const QString& path);

// Turns "\" into "/" so stored Windows paths can be opened here.
QString NormalizeSeparators(const QString& path);

} // namespace tessaryn
