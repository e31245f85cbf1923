/*
 * Converts between 32-bit integers and digit text in bases 2 to 36. read folds digits into a
 * wrapping unsigned accumulator, write peels digits off the low end and prepends them, and
 * readDecimalPrefix parses a signed decimal prefix in 64 bits before saturating to the 32-bit
 * range.
 */
#include "objects/text/BaseNumber.h"

#include <algorithm>
#include <limits>

namespace tessaryn {

namespace {

bool supportedBase(int base)
{
    return base >= 2 && base <= 36;
}

} // namespace

std::int32_t BaseNumber::read(const QString& text, int base)
{
    if (!supportedBase(base))
        return 0;
    std::uint32_t value = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        std::uint32_t digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'A' && c <= u'Z')
            digit = 10 + (c - u'A');
        else if (c >= u'a' && c <= u'z')
            digit = 10 + (c - u'a');
        else
            return -1;
        // Unsigned arithmetic keeps overflow wrapping and defined; "FF" in base 16 gives 15 * 16 +
        // 15 = 255.
        value = value * static_cast<std::uint32_t>(base) + digit;
    }
    // Values above the int32 maximum come back negative, so "80000000" in base 16 reads as
    // -2147483648.
    return static_cast<std::int32_t>(value);
}

QString BaseNumber::write(std::uint32_t value, int base)
{
    if (!supportedBase(base))
        return {};
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString out;
    // A do-while so that 0 still writes one digit; 255 in base 16 gives 15 -> "F", then 15 ->
    // "FF".
    do {
        out.prepend(QLatin1Char(kDigits[value % static_cast<std::uint32_t>(base)]));
        value /= static_cast<std::uint32_t>(base);
    } while (value != 0);
    return out;
}

std::int32_t BaseNumber::readDecimalPrefix(const QString& text)
{
    qsizetype i = 0;
    // strtol skips the blanks isspace() knows.
    while (i < text.size()
           && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'
               || text[i] == u'\v' || text[i] == u'\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Capping at 2147483648 keeps the int64 from overflowing on long digit runs while still
        // letting "-2147483648" reach the minimum.
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i].unicode() - u'0'), -kMin);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<std::int32_t>(std::clamp(value, kMin, kMax));
}

} // namespace tessaryn
