#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tessaryn {

// A sectioned settings file of plain "key=value" lines, as people write them
// by hand and older installations left them: a value is the text after the
// first "=" up to the end of its line, blanks around it removed; nothing in
// it is a list separator, quote or escape. Section and key names compare
// without regard to letter case; the first of two equal keys counts. Lines
// starting with ";" are comments.
//
// Files written before values were kept plain hold escaped and quoted
// values (C:\\labels\\x.kql, ";Arial;Tahoma"). A file we write starts with a
// marker line; in a file without it such values are read back to what was
// stored, and the first write turns them into plain text.
class PlainIniFile {
public:
    // Reads the file; a missing file is empty. UTF-8, or GB18030 for files
    // saved on Chinese systems.
    static PlainIniFile load(const QString& path);

    std::optional<QString> value(const QString& section, const QString& key) const;
    // False for a name that a line cannot hold (empty, or with "=" or a line
    // break). Line breaks in the value become blanks so that the file keeps
    // one value per line.
    bool setValue(const QString& section, const QString& key, const QString& value);
    // Writes the whole file at once (UTF-8, with the marker line), readable
    // by the user alone: settings name ports, folders and sources.
    bool save(const QString& path) const;

    // What a value of a file without the marker line stands for.
    static QString unescapeEarlierValue(const QString& stored);

private:
    struct Entry {
        int line = -1;
        QString key;
        QString value;
    };
    std::optional<Entry> find(const QString& section, const QString& key) const;
    bool isMarked() const;

    QStringList m_lines;
};

} // namespace tessaryn
