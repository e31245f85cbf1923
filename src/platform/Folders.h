#pragma once

#include <QString>

namespace tessaryn {

// The program's folders. Every folder text ends with "/".
//
// The program folder is the executable's folder and the installation root
// its parent. Two layouts exist:
//  - portable: a file named "portable" beside the programs (the build tree
//    has one). Shipped files are read from the root (html/, box/, symbol/,
//    background/, the template folders, doc/) and the files the program
//    writes stay in the root too, as in a folder carried on a stick.
//  - installed: shipped files are read from <root>/share/tessaryn/, found
//    from the executable, so a moved prefix still works. Written files go to
//    the running user's $XDG_CONFIG_HOME/tessaryn, $XDG_DATA_HOME/tessaryn,
//    $XDG_CACHE_HOME/tessaryn and $XDG_STATE_HOME/tessaryn, root included,
//    and never into the installation. A config.ini left beside the program
//    by an older portable copy is carried over the first time none exists.
QString ProgramFolder();
QString InstallationRoot();
QString ExecutableName();     // without folder and extension
bool IsPortableLayout();      // written files live in the installation root
QString AssetRoot();          // where the shipped folders are read from
// <temp>/tessaryn-<uid>/, a folder of the temporary folder only this user
// can enter (mode 0700), created when missing.
QString PrivateTempFolder();
QString TempLabelCache();     // PrivateTempFolder() + kqlCache/, created when missing
QString WritableConfigFolder(); // config.ini, printer.cfg
QString WritableDataFolder();   // cache/, own templates, language.db additions
QString WritableCacheFolder();  // printCache/, appCache.db: safe to delete
QString WritableStateFolder();  // what a run leaves for the next (journals)
// Where a shipped asset folder ("html", "symbol", ...) is read from.
QString AssetFolder(const QString& name);

// Keeps every written file under one folder whatever the layout: for
// programs started by the print server, which may write only into the
// temporary folder it gives them. An empty text undoes it.
void ConfineWritableFolders(const QString& folder);

// Points every root at one folder in the portable layout: its bin/ is the
// program folder. For tests and tools that run outside the build tree; an
// empty text undoes it.
void OverrideInstallationRoot(const QString& root);
// Acts as if the programs were in `folder`, the layout following from what
// it holds; for tests of the layouts. An empty text undoes it.
void OverrideProgramFolder(const QString& folder);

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
