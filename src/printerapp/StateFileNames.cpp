#include "printerapp/StateFileNames.h"

#include <QFile>
#include <QSaveFile>

namespace tessaryn {

namespace {

// The fields of a job line that hold what a client sent.
bool isClientName(const QByteArray& key)
{
    return key == "name" || key == "username" || key == "format";
}

QByteArray escaped(const QByteArray& value)
{
    QByteArray text;
    text.reserve(value.size());
    for (const char c : value) {
        if (c == '\\' || c == '"')
            text += '\\';
        text += c;
    }
    return text;
}

// A job line with its client names cut: key="value" fields after the first
// word, values with backslashes and quotes escaped by a backslash. A line
// that does not read that way is left as it is.
QByteArray cutLine(const QByteArray& line, bool* changed)
{
    QByteArray result = line.left(line.indexOf(' '));
    int at = line.indexOf(' ');
    while (at >= 0 && at < line.size()) {
        const int start = at;
        while (at < line.size() && line[at] == ' ')
            ++at;
        if (at >= line.size()) {
            result += line.mid(start);
            break;
        }
        const int equals = line.indexOf('=', at);
        if (equals < 0 || equals + 1 >= line.size() || line[equals + 1] != '"')
            return line;
        const QByteArray key = line.mid(at, equals - at);
        QByteArray value;
        int i = equals + 2;
        for (; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\' && i + 1 < line.size())
                ++i;
            value += line[i];
        }
        if (i >= line.size())
            return line;
        if (isClientName(key) && value.size() > StateFileNames::kMaxOctets) {
            result += line.mid(start, equals + 2 - start) + escaped(StateFileNames::cut(value)) + '"';
            *changed = true;
        } else {
            result += line.mid(start, i + 1 - start);
        }
        at = i + 1;
    }
    return result;
}

} // namespace

QByteArray StateFileNames::cut(const QByteArray& utf8, int maxOctets)
{
    if (utf8.size() <= maxOctets)
        return utf8;
    int end = maxOctets;
    // Back over the continuation bytes of the character the cut falls in.
    while (end > 0 && maxOctets - end < 3 && (quint8(utf8[end]) & 0xc0) == 0x80)
        --end;
    return utf8.left(end);
}

QByteArray StateFileNames::cutInState(const QByteArray& text, bool* changed)
{
    *changed = false;
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines) {
        if (line.startsWith("Job "))
            line = cutLine(line, changed);
    }
    return *changed ? lines.join('\n') : text;
}

bool StateFileNames::cutInFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return !file.exists();
    const QByteArray text = file.readAll();
    file.close();
    bool changed = false;
    const QByteArray cutText = cutInState(text, &changed);
    if (!changed)
        return true;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(cutText) == cutText.size() && out.commit();
}

} // namespace tessaryn
