#pragma once

#include <QString>
#include <cstdint>
#include <json/value.h>
#include <optional>
#include <string_view>

namespace tessaryn {

// The conversions a stored record's members go through when read. A member
// of a type that cannot be converted (an array where text is expected, a
// number beyond 32 bits) sets the error instead of throwing, so a damaged
// file is refused with a message rather than ending the program.
class JsonRules {
public:
    QString toText(const Json::Value& value);
    int toInt(const Json::Value& value);
    short toShort(const Json::Value& value) { return static_cast<short>(toInt(value)); }
    bool toBool(const Json::Value& value) { return toInt(value) != 0; }
    // How a flag is stored: −1 for on, 0 for off.
    static Json::Value flag(bool on) { return Json::Value(on ? -1 : 0); }
    double toReal(const Json::Value& value);
    // A length or coordinate stored in whole dots, as hundredths of a dot.
    // Beyond ±kMaxDots it is an error: any two such values are still apart
    // by less than 32 bits hold once scaled.
    static constexpr int kMaxDots = 10'000'000;
    int toHundredths(const Json::Value& value);
    std::uint32_t toColour(const Json::Value& value);

    // Parses JSON text (comments allowed). Null for text that is not JSON,
    // nested deeper than kMaxDepth or that the reader refuses in any other
    // way: the reader's exceptions end here, never in a caller.
    static constexpr int kMaxDepth = 200;
    static std::optional<Json::Value> parse(std::string_view text);

    bool failed() const { return !m_error.isEmpty(); }
    const QString& error() const { return m_error; }

private:
    void fail(const char* message);

    QString m_error;
};

} // namespace tessaryn
