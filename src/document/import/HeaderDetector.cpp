/*
 * Decides whether a table's first row is a header. looksLikeHeader first turns away a first row
 * with a blank, numeric or repeated cell, where repeats are compared trimmed and without case. It
 * then lets each column vote by comparing its first cell with up to kSampleRows non-blank cells
 * below it, and a positive total means a header. hasHeader follows the description's mode and only
 * falls back to detection for HeaderMode::Detect.
 */
#include "document/import/HeaderDetector.h"

#include <QSet>

namespace tessaryn {

namespace {

constexpr size_t kSampleRows = 20;

// Thousands separators and one trailing percent sign are dropped before parsing, so "1,234" and
// "12.5%" count as numbers while empty text does not.
bool isNumber(const QString& text)
{
    bool ok = false;
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    if (plain.endsWith(QLatin1Char('%')))
        plain.chop(1);
    plain.toDouble(&ok);
    return ok;
}

bool hasDigit(const QString& text)
{
    for (const QChar c : text) {
        if (c.isDigit())
            return true;
    }
    return false;
}

// +1 when the column's first cell looks like a name over the values below,
// -1 when it looks like one of them, 0 when the column does not tell.
int vote(const QString& name, const QStringList& values)
{
    if (values.isEmpty())
        return 0;
    if (std::all_of(values.begin(), values.end(), isNumber))
        return isNumber(name) ? -1 : 1;
    if (std::all_of(values.begin(), values.end(), hasDigit) && !hasDigit(name))
        return 1;
    // One value of the same length as the name tells nothing.
    const qsizetype length = values.first().size();
    if (values.size() >= 2 && std::all_of(values.begin(), values.end(), [length](const QString& v) { return v.size() == length; }))
        return name.size() == length ? -1 : 1;
    return 0;
}

} // namespace

bool HeaderDetector::looksLikeHeader(const std::vector<QStringList>& rows)
{
    // A single row has nothing below it to compare with, so it is never taken for a header.
    if (rows.size() < 2)
        return false;
    const QStringList& first = rows.front();
    QSet<QString> seen;
    for (const QString& cell : first) {
        const QString name = cell.trimmed().toLower();
        if (name.isEmpty() || isNumber(name) || seen.contains(name))
            return false;
        seen.insert(name);
    }
    int votes = 0;
    for (qsizetype c = 0; c < first.size(); ++c) {
        QStringList values;
        // Row 0 is the candidate header, so rows 1 through kSampleRows are sampled; short rows and
        // blank cells add nothing to the column's values.
        for (size_t r = 1; r < rows.size() && r <= kSampleRows; ++r) {
            if (c < rows[r].size() && !rows[r][c].trimmed().isEmpty())
                values << rows[r][c].trimmed();
        }
        votes += vote(first[c].trimmed(), values);
    }
    // A tie, such as every column voting 0, leaves the first row as data.
    return votes > 0;
}

bool HeaderDetector::hasHeader(HeaderMode mode, const std::vector<QStringList>& rows)
{
    switch (mode) {
    case HeaderMode::Present:
        return !rows.empty();
    case HeaderMode::Absent:
        return false;
    case HeaderMode::Detect:
        break;
    }
    return looksLikeHeader(rows);
}

} // namespace tessaryn
