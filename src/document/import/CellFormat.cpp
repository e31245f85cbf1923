/*
 * Renders spreadsheet numbers through number format codes. A code is split at semicolons into
 * sections (positive; negative; zero), and each section into literal text and format tokens; the
 * result is cached per thread by code text. format picks a section by the value's sign, then hands
 * date and time sections to formatDate, which turns a day serial into calendar and clock fields,
 * and other sections to formatNumberToken, which fills only the first numeric token. isDateCode
 * looks at the first section alone, and general is the fallback for empty and General codes and
 * for values out of date range.
 */
#include "document/import/CellFormat.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <cmath>

namespace tessaryn {

namespace {

// Indexed by month - 1; "mmm" takes the first three letters and "mmmmm" the first one.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
// Monday first, so that QDate::dayOfWeek (1 for Monday to 7 for Sunday) minus one indexes it.
const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Splits a format code into its sections at semicolons outside quotes.
QStringList sections(const QString& code)
{
    QStringList parts;
    QString current;
    bool quoted = false;
    // The quote toggles before the backslash check and stays in the text, and an escaped character
    // is copied with its backslash. So ";" inside quotes or after a backslash does not split:
    // `0;"a;b"` gives the two sections `0` and `"a;b"`.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"')
            quoted = !quoted;
        if (c == u'\\' && i + 1 < code.size()) {
            current += c;
            current += code[++i];
            continue;
        }
        if (c == u';' && !quoted) {
            parts << current;
            current.clear();
            continue;
        }
        current += c;
    }
    // The last part is always appended, so an empty code gives one empty section and "0;" gives
    // "0" and an empty second section, which format declines to use for negatives.
    parts << current;
    return parts;
}

// One piece of a section: literal text or a format token.
struct Piece {
    // Literal pieces are copied to the output as they are; the others hold a token such as "yyyy",
    // "#,##0.00", "[h]" or "AM/PM".
    bool literal = false;
    QString text;
};

// Breaks a section into literals and tokens; brackets are read here
// ([Red] and conditions are dropped, [$€-407] gives its symbol, [h] stays a
// token).
QList<Piece> tokenize(const QString& section)
{
    QList<Piece> pieces;
    // Runs of literal characters merge into one piece, so a section alternates between tokens and
    // at most one literal between them.
    const auto literal = [&pieces](const QString& text) {
        if (!pieces.isEmpty() && pieces.last().literal)
            pieces.last().text += text;
        else
            pieces.append({true, text});
    };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            // A quote that never closes takes the rest of the section; i lands on the closing
            // quote and the loop's increment steps past it.
            const qsizetype close = section.indexOf(u'"', i + 1);
            const qsizetype stop = close < 0 ? section.size() : close;
            literal(section.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < section.size())
                literal(section.mid(++i, 1));
        } else if (c == u'_') {
            // "_x" skips x and leaves one space in its place.
            ++i; // room for a character: a space
            literal(QStringLiteral(" "));
        } else if (c == u'*') {
            ++i; // fill character: nothing at a fixed width
        } else if (c == u'[') {
            const qsizetype close = section.indexOf(u']', i + 1);
            const qsizetype stop = close < 0 ? section.size() : close;
            const QString inside = section.mid(i + 1, stop - i - 1);
            // "[$€-407]" keeps the text after "$" up to the first "-", which here is "€".
            if (inside.startsWith(u'$')) {
                literal(inside.mid(1).section(u'-', 0, 0));
            } else if (!inside.isEmpty()
                       && (inside.toLower().count(u'h') == inside.size() || inside.toLower().count(u'm') == inside.size()
                           || inside.toLower().count(u's') == inside.size())) {
                pieces.append({false, QLatin1Char('[') + inside.toLower() + QLatin1Char(']')});
            }
            i = stop;
        } else if (section.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            pieces.append({false, QStringLiteral("AM/PM")});
            // Four plus the loop's increment consumes all five characters.
            i += 4;
        } else if (section.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            pieces.append({false, QStringLiteral("A/P")});
            i += 2;
        } else if (section.mid(i, 7).compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) {
            pieces.append({false, QStringLiteral("General")});
            i += 6;
        } else if (QStringView(u"yYmMdDhHsS").contains(c)) {
            // A run of one letter, case ignored, becomes one lowercased token: "MMM" gives "mmm",
            // and "mmss" gives "mm" then "ss".
            qsizetype j = i;
            while (j < section.size() && section[j].toLower() == c.toLower())
                ++j;
            pieces.append({false, section.mid(i, j - i).toLower()});
            i = j - 1;
        } else if (QStringView(u"0#?.,%@").contains(c) || c.toLower() == u'e') {
            qsizetype j = i;
            while (j < section.size()
                   && (QStringView(u"0#?.,%").contains(section[j])
                       || ((section[j] == u'E' || section[j] == u'e') && j + 1 < section.size()
                           && (section[j + 1] == u'+' || section[j + 1] == u'-'))
                       || ((section[j] == u'+' || section[j] == u'-') && j > i
                           && (section[j - 1] == u'E' || section[j - 1] == u'e'))))
                ++j;
            // "@" is never in the run set, so it is taken as a one-character token on its own.
            if (c == u'@')
                j = i + 1;
            if (j == i) {
                // An "e" that starts no exponent ("e" alone, "e0") is
                // text; taking nothing here would read it again forever.
                literal(QString(c));
                continue;
            }
            pieces.append({false, section.mid(i, j - i)});
            i = j - 1;
        } else {
            literal(QString(c));
        }
    }
    return pieces;
}

// tokenize keeps only elapsed-time brackets, so every bracketed token is a time. Numeric tokens
// never start with y, m, d, h or s, so the first letter tells them apart.
bool isDateToken(const QString& token)
{
    if (token.startsWith(u'['))
        return true;
    const QChar c = token.isEmpty() ? QChar() : token[0];
    return c == u'y' || c == u'm' || c == u'd' || c == u'h' || c == u's' || token == QLatin1String("AM/PM")
           || token == QLatin1String("A/P");
}

// Left-pads with zeros and never cuts a longer number: pad(7, 2) gives "07", pad(2024, 2) gives
// "2024".
QString pad(qint64 n, int width)
{
    return QString::number(n).rightJustified(width, u'0');
}

QString formatDate(double value, const QList<Piece>& pieces, bool date1904)
{
    // Whole seconds, rounded, so 0.99999999 of a day shows the next day.
    qint64 seconds = qint64(std::llround(value * 86400.0));
    // For 1.5, seconds is 129600, so days is 1 and secondOfDay 43200, which is noon. A negative
    // remainder is moved into the day before.
    qint64 days = seconds / 86400;
    qint64 secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    QDate date;
    if (date1904) {
        // In the 1904 system serial 0 is 1 January 1904.
        date = QDate(1904, 1, 1).addDays(days);
    } else if (days == 60) {
        date = QDate(); // the 29 February 1900 the 1900 system counts
    } else {
        // In the 1900 system serial 1 is 1 January 1900 and 59 is 28 February. From 61 on the base
        // moves back a day to skip the phantom 29 February, so 61 is 1 March.
        date = days < 60 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
    }
    // Serial 60 has no QDate, so its fields are set here by hand.
    const int year = days == 60 && !date1904 ? 1900 : date.year();
    const int month = days == 60 && !date1904 ? 2 : date.month();
    const int day = days == 60 && !date1904 ? 29 : date.day();
    const int weekday = days == 60 && !date1904 ? 3 : date.dayOfWeek(); // that day would be a Wednesday
    const qint64 hour = secondOfDay / 3600;
    const qint64 minute = secondOfDay / 60 % 60;
    const qint64 second = secondOfDay % 60;
    // Any AM/PM or A/P token anywhere in the section makes every hour token 12-hour.
    bool twelveHour = false;
    for (const Piece& p : pieces)
        twelveHour = twelveHour || (!p.literal && (p.text == QLatin1String("AM/PM") || p.text == QLatin1String("A/P")));

    QString out;
    for (int i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (p.literal) {
            out += p.text;
            continue;
        }
        const QString& t = p.text;
        // "m" means minutes right after hours or right before seconds.
        bool minutes = false;
        // The nearest token before decides first, then the nearest token after, with literals
        // skipped. So "h:mm" and "mm:ss" show minutes, while "yyyy/mm/dd" shows the month.
        if (t[0] == u'm') {
            for (int k = i - 1; k >= 0; --k) {
                if (pieces[k].literal)
                    continue;
                minutes = pieces[k].text[0] == u'h' || pieces[k].text == QLatin1String("[h]");
                break;
            }
            for (int k = i + 1; k < pieces.size() && !minutes; ++k) {
                if (pieces[k].literal)
                    continue;
                minutes = pieces[k].text[0] == u's';
                break;
            }
        }
        if (t[0] == u'y') {
            // "y" and "yy" give the last two digits; three or more give the full year.
            out += t.size() <= 2 ? pad(year % 100, 2) : QString::number(year);
        } else if (t[0] == u'm' && minutes) {
            out += pad(minute, t.size() >= 2 ? 2 : 1);
        } else if (t[0] == u'm') {
            const QString name = QString::fromLatin1(kMonths[month - 1]);
            // "m" gives 1, "mm" gives 01, "mmm" gives Jan, "mmmmm" gives J; "mmmm" and any other
            // length give the full name.
            out += t.size() == 1 ? QString::number(month)
                   : t.size() == 2 ? pad(month, 2)
                   : t.size() == 3 ? name.left(3)
                   : t.size() == 5 ? name.left(1)
                                   : name;
        } else if (t[0] == u'd') {
            // "d" is the day number, "dd" is padded, "ddd" is the short weekday and four or more
            // letters the full weekday.
            const QString name = QString::fromLatin1(kDays[weekday - 1]);
            out += t.size() == 1 ? QString::number(day) : t.size() == 2 ? pad(day, 2) : t.size() == 3 ? name.left(3) : name;
        } else if (t[0] == u'h') {
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            const qint64 h = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            out += pad(h, t.size() >= 2 ? 2 : 1);
        } else if (t[0] == u's') {
            out += pad(second, t.size() >= 2 ? 2 : 1);
        } else if (t == QLatin1String("[h]") || t == QLatin1String("[hh]")) {
            // Elapsed time counts whole days in: 1.5 days under "[h]" is 36. "[m…]" gives total
            // minutes and "[s…]" total seconds.
            out += QString::number(days * 24 + hour);
        } else if (t.startsWith(QLatin1String("[m"))) {
            out += QString::number((days * 24 + hour) * 60 + minute);
        } else if (t.startsWith(QLatin1String("[s"))) {
            out += QString::number(seconds);
        } else if (t == QLatin1String("AM/PM")) {
            out += hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        } else if (t == QLatin1String("A/P")) {
            out += hour < 12 ? QStringLiteral("A") : QStringLiteral("P");
        } else if (t == QLatin1String(".")) {
            out += t;
        }
    }
    return out;
}

// Groups the digits of a whole number in threes.
QString grouped(const QString& digits)
{
    // A comma goes before each digit whose count of digits to its right is a multiple of three:
    // "1234567" becomes "1,234,567".
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

QString formatNumberToken(double value, const QString& token)
{
    if (token == QLatin1String("@") || token == QLatin1String("General"))
        return CellFormat::general(value);
    QString t = token;
    double v = value;
    // Each "%" scales by 100, so 0.25 under "0%" becomes 25.
    for (const QChar c : token) {
        if (c == u'%')
            v *= 100;
    }
    t.remove(u'%');
    const qsizetype e = t.indexOf(u'E', 0, Qt::CaseInsensitive);
    // The decimals come from the mantissa placeholders after the point: "0.00E+00" gives two, so
    // 12345 becomes "1.23E+04".
    if (e >= 0) {
        const QString mantissa = t.left(e);
        const qsizetype point = mantissa.indexOf(u'.');
        const int decimals = point < 0 ? 0 : int(mantissa.size() - point - 1);
        QString s = QString::number(v, 'E', decimals);
        // Two exponent digits at least, as the code shows "E+00".
        return s;
    }
    // Trailing commas divide by a thousand each.
    while (t.endsWith(u',')) {
        // "#,##0," shows 1234567 as 1235, since it is divided once and then rounded to no
        // decimals.
        v /= 1000;
        t.chop(1);
    }
    const qsizetype point = t.indexOf(u'.');
    const QString whole = point < 0 ? t : t.left(point);
    const QString fraction = point < 0 ? QString() : t.mid(point + 1);
    // Zeros after the point are required decimals, and every placeholder except a comma counts as
    // possible: "0.0#" gives a minimum of 1 and a maximum of 2.
    const int minDecimals = int(fraction.count(u'0'));
    const int maxDecimals = int(fraction.size() - fraction.count(u','));
    const bool group = whole.contains(u',');
    const int minWhole = int(whole.count(u'0'));

    // The value is rounded to the maximum, then trailing zeros are trimmed down to the minimum:
    // 1.5 under "0.0#" goes "1.50" to "1.5".
    QString s = QString::number(std::fabs(v), 'f', maxDecimals);
    QString intPart = s.section(u'.', 0, 0);
    QString fracPart = s.section(u'.', 1);
    while (fracPart.size() > minDecimals && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    // Without a required whole digit a zero whole part disappears: 0.5 under "#.##" shows ".5".
    if (intPart == QLatin1String("0") && minWhole == 0)
        intPart.clear();
    // Pads to the count of required whole digits: 7 under "000" shows "007".
    intPart = intPart.rightJustified(minWhole, u'0');
    if (group)
        intPart = grouped(intPart);
    QString out = intPart;
    // The point appears while decimals remain, when some are required, or when the token ends in a
    // bare ".". So 3 under "0.##" shows "3".
    if (point >= 0 && (!fracPart.isEmpty() || minDecimals > 0 || fraction.isEmpty()))
        out += u'.' + fracPart;
    // The percent sign is appended once at the end, however many there were and wherever they
    // stood.
    if (token.contains(u'%'))
        out += u'%';
    return out;
}

// A format code split into sections and pieces once: a sheet uses a handful
// of codes for many thousands of cells.
struct CompiledCode {
    // sections[i] and pieces[i] describe the same section.
    QStringList sections;
    std::vector<QList<Piece>> pieces;
};

const CompiledCode& compiled(const QString& code)
{
    // thread_local gives each thread its own cache, so calls from several threads never share it.
    thread_local QHash<QString, CompiledCode> cache;
    auto found = cache.constFind(code);
    if (found == cache.constEnd()) {
        // Clearing wholesale past 256 codes keeps memory bounded. Inserting can move entries, so
        // callers use the returned reference before calling compiled again.
        if (cache.size() > 256)
            cache.clear();
        CompiledCode entry;
        entry.sections = sections(code);
        for (const QString& section : entry.sections)
            entry.pieces.push_back(tokenize(section));
        found = cache.insert(code, std::move(entry));
    }
    return *found;
}

} // namespace

QString CellFormat::general(double value)
{
    // NaN and infinity show as empty text.
    if (std::isnan(value) || std::isinf(value))
        return QString();
    // Whole values below 1e15 print without exponent or decimals, so 3.0 shows "3". Others take 15
    // significant digits, so 0.1 + 0.2 shows "0.3".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

QString CellFormat::builtinCode(int id)
{
    // Id 0 and unlisted ids give an empty code, which format treats as General.
    switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    // Dates in the short forms used on Chinese systems.
    case 14: return QStringLiteral("yyyy/m/d");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("yyyy/m/d h:mm");
    case 37: return QStringLiteral("#,##0 ;(#,##0)");
    case 38: return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mm:ss");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default: return QString();
    }
}

bool CellFormat::isDateCode(const QString& code)
{
    // sections always returns at least one entry, so first() has an element.
    for (const Piece& piece : tokenize(sections(code).first())) {
        if (!piece.literal && isDateToken(piece.text))
            return true;
    }
    return false;
}

QString CellFormat::format(double value, const QString& code, bool date1904)
{
    if (std::isnan(value) || std::isinf(value))
        return QString();
    if (code.isEmpty() || code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return general(value);
    const CompiledCode& split = compiled(code);
    const QStringList& parts = split.sections;
    size_t chosen = 0;
    bool negativeSection = false;
    // The negative section is used only when it exists and is not empty. It then shows the value
    // without a minus, since the section writes its own sign: -1234 under "#,##0;(#,##0)" shows
    // "(1,234)". A zero uses the third section only when there are three or more.
    if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty()) {
        chosen = 1;
        negativeSection = true;
    } else if (value == 0 && parts.size() >= 3) {
        chosen = 2;
    }
    const QList<Piece>& pieces = split.pieces[chosen];
    bool date = false;
    for (const Piece& piece : pieces)
        date = date || (!piece.literal && isDateToken(piece.text));
    // Days before the epoch or after the year 9999 are no dates: the number.
    if (date)
        return value < 0 || value > 2958466 ? general(value) : formatDate(value, pieces, date1904);
    QString out;
    // A value that falls back to the first section gets a leading minus: -1.5 under "0.00" shows
    // "-1.50".
    if (value < 0 && !negativeSection)
        out += u'-';
    // Only the first numeric token receives the number; later numeric tokens add nothing, while
    // all literals are kept.
    bool placed = false;
    for (const Piece& piece : pieces) {
        if (piece.literal) {
            out += piece.text;
        } else if (!placed) {
            out += formatNumberToken(std::fabs(value), piece.text);
            placed = true;
        }
    }
    return out;
}

} // namespace tessaryn
