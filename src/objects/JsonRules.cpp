/*
 * Parses JSON text into a value and converts record members to text, integers, reals, lengths and
 * colours. Conversions that fail return 0 or empty and record only the first message. Reading goes
 * on, and the caller checks failed() once at the end.
 */
#include "objects/JsonRules.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <json/reader.h>
#include <memory>

namespace tessaryn {

std::optional<Json::Value> JsonRules::parse(std::string_view text)
{
    try {
        // Comments are accepted but dropped. The stack limit makes input nested deeper than
        // kMaxDepth fail inside the reader, which is caught below, instead of recursing further.
        Json::CharReaderBuilder builder;
        builder["allowComments"] = true;
        builder["collectComments"] = false;
        builder["stackLimit"] = kMaxDepth;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value root;
        // No error string is requested: any reason the reader refuses the text becomes a plain
        // nullopt.
        if (!reader->parse(text.data(), text.data() + text.size(), &root, nullptr))
            return std::nullopt;
        return root;
    } catch (const std::exception&) {
        // Too deeply nested, or a number the reader cannot hold.
        return std::nullopt;
    }
}

void JsonRules::fail(const char* message)
{
    // Later failures keep the first message.
    if (m_error.isEmpty())
        m_error = QString::fromLatin1(message);
}

QString JsonRules::toText(const Json::Value& value)
{
    switch (value.type()) {
    case Json::nullValue: return {};
    case Json::stringValue: return QString::fromStdString(value.asString());
    case Json::booleanValue: return value.asBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::intValue: return QString::number(value.asLargestInt());
    case Json::uintValue: return QString::number(value.asLargestUInt());
    // Reals print with six decimals: 2.5 becomes "2.500000".
    case Json::realValue: return QString::asprintf("%f", value.asDouble());
    default:
        fail("Type is not convertible to string");
        return {};
    }
}

int JsonRules::toInt(const Json::Value& value)
{
    switch (value.type()) {
    case Json::nullValue: return 0;
    case Json::intValue:
    case Json::uintValue:
        // A number that does not fit a signed int is refused: 3000000000 sets the error and gives
        // 0.
        if (!value.isInt()) {
            fail("integer out of signed integer range");
            return 0;
        }
        return value.asInt();
    case Json::realValue: {
        // Truncates toward zero, so -2.7 gives -2. NaN fails both comparisons and is refused.
        const double d = std::trunc(value.asDouble());
        if (!(d >= double(INT_MIN) && d <= double(INT_MAX))) {
            fail("Real out of signed integer range");
            return 0;
        }
        return int(d);
    }
    case Json::stringValue: {
        // The C string-to-integer conversion: leading digits, 0 when none.
        const std::string text = value.asString();
        errno = 0;
        // Only the leading digits count: "12abc" gives 12 and "abc" gives 0. Values beyond int are
        // clamped without an error, so "5000000000" gives INT_MAX.
        const long long n = std::strtoll(text.c_str(), nullptr, 10);
        if (n > INT_MAX)
            return INT_MAX;
        if (n < INT_MIN)
            return INT_MIN;
        return int(n);
    }
    case Json::booleanValue: return value.asBool() ? 1 : 0;
    default:
        fail("Type is not convertible to int");
        return 0;
    }
}

int JsonRules::toHundredths(const Json::Value& value)
{
    // The kMaxDots bound keeps the product within int: 37 dots becomes 3700, and 10,000,000
    // becomes 1,000,000,000.
    const int dots = toInt(value);
    if (dots < -kMaxDots || dots > kMaxDots) {
        fail("length out of range");
        return 0;
    }
    return dots * 100;
}

double JsonRules::toReal(const Json::Value& value)
{
    switch (value.type()) {
    case Json::nullValue: return 0.0;
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue: return value.asDouble();
    // Reads the leading number only, without an error: "1.5mm" gives 1.5.
    case Json::stringValue: return std::strtod(value.asString().c_str(), nullptr);
    case Json::booleanValue: return value.asBool() ? 1.0 : 0.0;
    default:
        fail("Type is not convertible to double");
        return 0.0;
    }
}

std::uint32_t JsonRules::toColour(const Json::Value& value)
{
    // The value is truncated, passed through int64 and cut to its low 32 bits: 16777215 gives
    // 0xFFFFFF and -1 gives 0xFFFFFFFF. Infinite values, NaN or magnitudes past 9.2e18 give 0 and
    // set no error.
    const double d = std::trunc(toReal(value));
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
        return 0;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(d));
}

} // namespace tessaryn
