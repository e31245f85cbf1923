#pragma once

#include <QString>
#include <optional>

namespace tessaryn {

// Dates and times of text objects (text types 1 and 2).
//
// A format is any text in which runs of the letters Y (year), M (month),
// D (day), h (hour), m (minute) and s (second) stand for fields; every other
// character stands for itself. A run of n letters prints the field with at
// least n digits, zero-filled, so "YY" still prints the whole year ("2024").
class DateTimeValue {
public:
    struct Fields {
        int year = 0;
        int month = 0;
        int day = 0;
        int hour = 0;
        int minute = 0;
        int second = 0;
    };

    static const QString kInvalidDate; // "非法日期"
    static const QString kInvalidTime; // "非法时间"
    static const QString kDefaultDateFormat; // "YYYY-MM-DD", also how a date `value` is stored
    static const QString kDefaultTimeFormat; // "hh:mm:ss", also how a time `value` is stored

    // Reads `text` by `format`. Each field run takes the next n characters (fewer
    // at the end of the text), blanks stripped; they must be an optional sign
    // and at least one decimal digit. The number is clamped into the field's
    // range (year 1900-9990, month 1-12, day 1-31, hour 0-23, minute and
    // second 0-59). Any other format character must appear in the text as it
    // is. Fails on a mismatch, on text ending before the format, and on a date
    // or time that does not exist (such as 30 February). Fields the format
    // does not name stay 0, so a format must name a whole date.
    static std::optional<Fields> parse(const QString& text, const QString& format);

    // Writes `fields` by `format`; values are clamped to (year 0-9990, month
    // 0-12, day 0-31, hour 0-23, minute and second 0-59), and year, month and
    // day print as 0 when the year is before 1900.
    static QString format(const Fields& fields, const QString& format);

    // What a date text object shows: its `value` (stored as "YYYY-MM-DD") read
    // and written in `format` ("YYYY-MM-DD" when empty), between `prefix` and
    // `suffix`; "非法日期" alone when `value` is not a date.
    static QString resolveDate(const QString& value, const QString& format, const QString& prefix,
                               const QString& suffix);

    // What a time text object shows: its `value` (stored as "hh:mm:ss") written
    // in `format` ("hh:mm:ss" when empty), between `prefix` and `suffix`;
    // "非法时间" alone when `value` is not a time.
    static QString resolveTime(const QString& value, const QString& format, const QString& prefix,
                               const QString& suffix);
};

} // namespace tessaryn
