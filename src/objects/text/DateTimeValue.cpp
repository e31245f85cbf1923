/*
 * Reads and writes dates and times through formats made of field-letter runs and literal
 * characters. fieldOf maps a letter to its slot in Fields and to the range parse clamps into,
 * runLength gives the run width, and parse and format walk the format one run or literal at a
 * time. resolveDate and resolveTime always parse the stored value in a fixed layout, then write it
 * in the object's format.
 */
#include "objects/text/DateTimeValue.h"

#include <QDate>
#include <QTime>

#include <algorithm>

namespace tessaryn {

const QString DateTimeValue::kInvalidDate = QStringLiteral("非法日期");
const QString DateTimeValue::kInvalidTime = QStringLiteral("非法时间");
const QString DateTimeValue::kDefaultDateFormat = QStringLiteral("YYYY-MM-DD");
const QString DateTimeValue::kDefaultTimeFormat = QStringLiteral("hh:mm:ss");

namespace {

// The field a format letter stands for, or nothing for a literal character.
int* fieldOf(DateTimeValue::Fields& f, QChar letter, int& readMin, int& readMax)
{
    switch (letter.unicode()) {
    // readMin and readMax matter only to parse; format ignores them and clamps with its own
    // ranges.
    case u'Y': readMin = 1900; readMax = 9990; return &f.year;
    case u'M': readMin = 1; readMax = 12; return &f.month;
    case u'D': readMin = 1; readMax = 31; return &f.day;
    case u'h': readMin = 0; readMax = 23; return &f.hour;
    case u'm': readMin = 0; readMax = 59; return &f.minute;
    case u's': readMin = 0; readMax = 59; return &f.second;
    default: return nullptr;
    }
}

qsizetype runLength(const QString& format, qsizetype start)
{
    qsizetype end = start + 1;
    while (end < format.size() && format[end] == format[start])
        ++end;
    return end - start;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// An optional sign and decimal digits; saturates far beyond any field range.
std::optional<int> readSignedNumber(const QString& piece)
{
    qsizetype begin = 0;
    qsizetype end = piece.size();
    while (begin < end && isBlank(piece[begin]))
        ++begin;
    while (end > begin && isBlank(piece[end - 1]))
        --end;
    bool negative = false;
    if (begin < end && (piece[begin] == u'+' || piece[begin] == u'-')) {
        negative = piece[begin] == u'-';
        ++begin;
    }
    if (begin == end)
        return std::nullopt; // a sign alone, or nothing, is no number
    long long value = 0;
    for (qsizetype i = begin; i < end; ++i) {
        if (piece[i] < u'0' || piece[i] > u'9')
            return std::nullopt;
        // Capping at 10^9 keeps the long long from overflowing and the result, negated or not,
        // within int; the caller clamps it into the field range anyway.
        value = std::min(value * 10 + (piece[i].unicode() - u'0'), 1000000000LL);
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

std::optional<DateTimeValue::Fields> DateTimeValue::parse(const QString& text, const QString& format)
{
    Fields fields;
    qsizetype pos = 0;
    qsizetype i = 0;
    while (i < format.size()) {
        int readMin = 0;
        int readMax = 0;
        int* field = fieldOf(fields, format[i], readMin, readMax);
        if (!field) {
            // A literal must match exactly; running out of text here fails.
            if (pos >= text.size() || text[pos] != format[i])
                return std::nullopt;
            ++pos;
            ++i;
            continue;
        }
        const qsizetype n = runLength(format, i);
        const QString piece = text.mid(pos, n);
        // pos moves by what mid actually took, so text ending early yields an empty piece and
        // fails; "2024-2-30" read by "YYYY-MM-DD" gives the month piece "2-", which is no number.
        pos += piece.size();
        // Out-of-range numbers are clamped rather than rejected, so a month "13" becomes 12.
        const std::optional<int> number = readSignedNumber(piece);
        if (!number)
            return std::nullopt;
        *field = std::clamp(*number, readMin, readMax);
        i += n;
    }
    // A format that names no year leaves year 0, which QDate never accepts. Text left over after
    // the format ends is not examined.
    if (!QDate::isValid(fields.year, fields.month, fields.day)
        || !QTime::isValid(fields.hour, fields.minute, fields.second))
        return std::nullopt;
    return fields;
}

QString DateTimeValue::format(const Fields& fields, const QString& format)
{
    Fields shown = fields;
    shown.year = std::clamp(shown.year, 0, 9990);
    shown.month = std::clamp(shown.month, 0, 12);
    shown.day = std::clamp(shown.day, 0, 31);
    shown.hour = std::clamp(shown.hour, 0, 23);
    shown.minute = std::clamp(shown.minute, 0, 59);
    shown.second = std::clamp(shown.second, 0, 59);
    // Tests the unclamped year; any year below 1900, negative ones included, blanks the whole
    // date.
    if (fields.year < 1900) {
        shown.year = 0;
        shown.month = 0;
        shown.day = 0;
    }

    QString out;
    qsizetype i = 0;
    while (i < format.size()) {
        int readMin = 0;
        int readMax = 0;
        const int* field = fieldOf(shown, format[i], readMin, readMax);
        if (!field) {
            out += format[i++];
            continue;
        }
        const qsizetype n = runLength(format, i);
        // The field width n zero-fills to at least n digits: month 3 under "MM" gives "03", year
        // 2024 under "YY" gives "2024".
        out += QStringLiteral("%1").arg(*field, static_cast<int>(n), 10, QLatin1Char('0'));
        i += n;
    }
    return out;
}

QString DateTimeValue::resolveDate(const QString& value, const QString& format, const QString& prefix,
                                   const QString& suffix)
{
    // `format` shapes only the output; the stored value is always read as YYYY-MM-DD, and a
    // failure returns the marker without prefix or suffix.
    const std::optional<Fields> date = parse(value, kDefaultDateFormat);
    if (!date)
        return kInvalidDate;
    return prefix + DateTimeValue::format(*date, format.isEmpty() ? kDefaultDateFormat : format) + suffix;
}

QString DateTimeValue::resolveTime(const QString& value, const QString& format, const QString& prefix,
                                   const QString& suffix)
{
    // The time is read on a fixed day so the whole date and time is valid.
    const std::optional<Fields> time =
        parse(QStringLiteral("2000-01-01 ") + value, QStringLiteral("YYYY-MM-DD hh:mm:ss"));
    // Since hh, mm and ss each take two characters, a value such as "8:05:00" fails: the hour
    // piece "8:" is not a number.
    if (!time)
        return kInvalidTime;
    return prefix + DateTimeValue::format(*time, format.isEmpty() ? kDefaultTimeFormat : format) + suffix;
}

} // namespace tessaryn
