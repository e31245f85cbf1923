/*
 * Keeps an INI file as a list of lines and edits it in place, so comments, blank lines, order and
 * the case of keys survive a load, change and save. Sections and keys are matched without regard
 * to case. A file whose first line is the marker holds plain values up to the end of the line; an
 * unmarked file holds values in an escaped form that value() decodes on each read. The first
 * setValue on an unmarked file rewrites every value to plain text and prepends the marker. save
 * writes the lines atomically, readable by the owner only.
 */
#include "platform/PlainIniFile.h"

#include "platform/FileHelpers.h"
#include "platform/Folders.h"
#include "platform/LegacyText.h"

#include <QFile>

namespace tessaryn {

namespace {

// isMarked compares the whole first line with this text, so changing it would make existing marked
// files count as unmarked, and their values would be unescaped again.
const QString kMarker = QStringLiteral("; Tessaryn settings: each value is plain text up to the end of its line.");

// "[ Print ] ; x" gives "Print", since text after "]" is ignored. "[abc" has no "]" and is not
// taken as a section.
std::optional<QString> sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return 10 + (u - u'a');
    if (u >= u'A' && u <= u'F')
        return 10 + (u - u'A');
    return -1;
}

bool isComment(const QString& line)
{
    return line.trimmed().startsWith(QLatin1Char(';'));
}

// Whether every backslash of the text starts an escape of the earlier
// writer and every quote is escaped.
bool escapesAreConsistent(const QString& text)
{
    // The only characters allowed after a backslash, besides "x" followed by a hex digit.
    static const QString kSingle = QStringLiteral("\\\"abfnrtv0");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A bare quote shows the text was not written in the escaped form.
        if (c == QLatin1Char('"'))
            return false;
        if (c != QLatin1Char('\\'))
            continue;
        if (i + 1 >= text.size())
            return false;
        const QChar next = text[i + 1];
        if (next == QLatin1Char('x')) {
            if (i + 2 >= text.size() || hexValue(text[i + 2]) < 0)
                return false;
        } else if (!kSingle.contains(next)) {
            return false;
        }
        // Skipping the escaped character makes "\\\\" count as one escape, not as two lone
        // backslashes.
        ++i;
    }
    return true;
}

QString unescape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash at the very end is copied as it stands.
        if (text[i] != QLatin1Char('\\') || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        switch (next.toLatin1()) {
        case 'a': out += QChar(0x07); break;
        case 'b': out += QChar(0x08); break;
        case 'f': out += QChar(0x0C); break;
        case 'n': out += QChar(0x0A); break;
        case 'r': out += QChar(0x0D); break;
        case 't': out += QChar(0x09); break;
        case 'v': out += QChar(0x0B); break;
        case '0': out += QChar(0x00); break;
        case 'x': {
            qsizetype j = i + 1;
            uint code = 0;
            // Reads at most four hex digits: "\x4142z" gives U+4142 followed by "z".
            while (j < text.size() && j < i + 5 && hexValue(text[j]) >= 0)
                code = code * 16 + uint(hexValue(text[j++]));
            out += QChar(char16_t(code));
            // One less than j, because the loop's ++i moves on to the next character.
            i = j - 1;
            break;
        }
        // Escapes such as "\\" and "\"" yield the character after the backslash.
        default: out += next; break;
        }
    }
    return out;
}

} // namespace

QString PlainIniFile::unescapeEarlierValue(const QString& stored)
{
    QString text = stored;
    // A value that began with "@" was stored with the "@" doubled.
    if (text.startsWith(QStringLiteral("@@")))
        text.remove(0, 1);
    // Quotes are removed only when they stand at both ends.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2);
    // The earlier writer doubled every backslash and escaped every quote; a
    // hand-written path (C:\temp\x.kql) has neither and stays as it is.
    const bool escaped = text.contains(QStringLiteral("\\\\")) || text.contains(QStringLiteral("\\\""));
    // Stored "C:\\temp\\x.kql" unescapes to C:\temp\x.kql; text that also holds a bare quote or an
    // unknown escape is left untouched.
    return escaped && escapesAreConsistent(text) ? unescape(text) : text;
}

PlainIniFile PlainIniFile::load(const QString& path)
{
    PlainIniFile file;
    QFile in(NormalizeSeparators(path));
    // A missing or unreadable file yields an empty file; setValue and save then create it.
    if (!in.open(QIODevice::ReadOnly))
        return file;
    QByteArray bytes = in.readAll();
    // The UTF-8 byte order mark is removed so that it does not become part of the first line and
    // hide the marker.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString text = DecodeStoredText(bytes);
    // Splitting on "\n" and chopping a trailing "\r" reads files with either line ending.
    file.m_lines = text.split(QLatin1Char('\n'));
    for (QString& line : file.m_lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // A final newline leaves one empty entry; dropping it keeps load and save from adding a blank
    // line on every round.
    if (!file.m_lines.isEmpty() && file.m_lines.last().isEmpty())
        file.m_lines.removeLast();
    return file;
}

bool PlainIniFile::isMarked() const
{
    return !m_lines.isEmpty() && m_lines.first() == kMarker;
}

std::optional<PlainIniFile::Entry> PlainIniFile::find(const QString& section, const QString& key) const
{
    bool inSection = false;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString& line = m_lines[i];
        if (const auto name = sectionOf(line)) {
            // A later header with the same name opens the section again, so its keys are searched
            // too; the first match wins.
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        // Key lines above the first header are never found, since no section is open there.
        if (!inSection || isComment(line))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = line.left(eq).trimmed();
        if (name.compare(key, Qt::CaseInsensitive) != 0)
            continue;
        // The key keeps the spelling the file uses, so setValue can rewrite the line without
        // changing its case.
        return Entry{i, name, line.mid(eq + 1).trimmed()};
    }
    return std::nullopt;
}

std::optional<QString> PlainIniFile::value(const QString& section, const QString& key) const
{
    const auto entry = find(section, key);
    if (!entry)
        return std::nullopt;
    return isMarked() ? entry->value : unescapeEarlierValue(entry->value);
}

bool PlainIniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString name = key.trimmed();
    // Rejects keys that would read back as something else: "=" would split the name, a leading "["
    // or ";" would make a header or a comment, and a line break would cut the line.
    if (name.isEmpty() || name.contains(QLatin1Char('=')) || name.contains(QLatin1Char('\n'))
        || name.contains(QLatin1Char('\r')) || name.startsWith(QLatin1Char('[')) || name.startsWith(QLatin1Char(';')))
        return false;
    if (!isMarked()) {
        // Turn values of the earlier form into plain text once, then mark.
        QString current;
        // Every key line is converted, in any section and above the first header too; headers and
        // comments stay as they are.
        for (QString& line : m_lines) {
            if (sectionOf(line) || isComment(line))
                continue;
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            QString plain = unescapeEarlierValue(line.mid(eq + 1).trimmed());
            // Line breaks decoded from escapes become spaces, because a plain value must fit on
            // one line.
            plain.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            line = line.left(eq).trimmed() + QLatin1Char('=') + plain;
        }
        // Prepending moves every line down by one, which is why the lookup below runs only after
        // it.
        m_lines.prepend(kMarker);
    }
    QString plain = value;
    plain.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (const auto entry = find(section, name)) {
        m_lines[entry->line] = entry->key + QLatin1Char('=') + plain;
        return true;
    }
    // A new key goes at the end of its section, or into a new section.
    int insertAt = -1;
    bool inSection = false;
    // A new key goes after the last non-blank line of the first matching section: for "[A]",
    // "x=1", "", "[B]" it lands at index 2, and the blank line still separates it from [B].
    for (int i = 0; i < m_lines.size(); ++i) {
        if (const auto s = sectionOf(m_lines[i])) {
            // Only the first occurrence of the section receives new keys.
            if (inSection)
                break;
            inSection = s->compare(section, Qt::CaseInsensitive) == 0;
        }
        // The header counts as non-blank, so an empty section gets the key right after its header.
        if (inSection && !m_lines[i].trimmed().isEmpty())
            insertAt = i + 1;
    }
    if (insertAt < 0) {
        // The name is written as the caller gave it; an unknown section is added at the end of the
        // file.
        m_lines << QLatin1Char('[') + section + QLatin1Char(']');
        insertAt = int(m_lines.size());
    }
    m_lines.insert(insertAt, name + QLatin1Char('=') + plain);
    return true;
}

bool PlainIniFile::save(const QString& path) const
{
    // Lines are joined with "\n" and end with one, written as UTF-8 without a byte order mark and
    // with mode 0600.
    return WriteFileAtomically(NormalizeSeparators(path), (m_lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(),
                               FileAccess::OwnerOnly);
}

} // namespace tessaryn
