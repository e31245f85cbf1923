/*
 * Turns a Json::Value into compact JSON text by recursive descent. compactJson reserves a buffer
 * and hands it to write. write switches on the value's type and recurses into arrays and objects.
 * Strings and member names go through writeString; integers and doubles go through writeNumber.
 * Everything appends to the one output string, and nothing is ever removed from it.
 */
#include "document/CompactJson.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tessaryn {

namespace {

void writeString(std::string& out, const char* begin, const char* end)
{
    out += '"';
    for (const char* p = begin; p != end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                out += escape;
            } else {
                out += char(c); // UTF-8 passes through
            }
        }
    }
    out += '"';
}

template <typename T> void writeNumber(std::string& out, T number)
{
    char buffer[32];
    // Without a format argument, to_chars gives the shortest round-trip text for a double, and 32
    // characters hold any 64-bit integer or such a double. On an error nothing is appended.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

void write(std::string& out, const Json::Value& v)
{
    switch (v.type()) {
    case Json::nullValue: out += "null"; break;
    case Json::intValue: writeNumber(out, v.asLargestInt()); break;
    case Json::uintValue: writeNumber(out, v.asLargestUInt()); break;
    case Json::realValue: {
        const double d = v.asDouble();
        // Shortest text that reads back as the same double; JSON has no
        // infinities, so those become null as in the library's writer.
        if (!std::isfinite(d)) {
            out += "null";
            break;
        }
        const size_t start = out.size();
        writeNumber(out, d);
        // A whole number stays a real number when read back ("1.0").
        if (out.find_first_of(".eE", start) == std::string::npos)
            out += ".0";
        break;
    }
    case Json::stringValue: {
        const char* begin = nullptr;
        const char* end = nullptr;
        // The begin and end pointers carry the string's length, so any embedded NUL bytes are
        // written as well.
        v.getString(&begin, &end);
        writeString(out, begin, end);
        break;
    }
    case Json::booleanValue: out += v.asBool() ? "true" : "false"; break;
    case Json::arrayValue: {
        out += '[';
        for (Json::ArrayIndex i = 0; i < v.size(); ++i) {
            if (i)
                out += ',';
            write(out, v[i]);
        }
        out += ']';
        break;
    }
    case Json::objectValue: {
        out += '{';
        bool first = true;
        // Members are written in the order the value's iterator gives them, with a comma before
        // each one except the first.
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first)
                out += ',';
            first = false;
            const char* end = nullptr;
            const char* begin = it.memberName(&end);
            writeString(out, begin, end);
            out += ':';
            write(out, *it);
        }
        out += '}';
        break;
    }
    }
}

} // namespace

std::string compactJson(const Json::Value& value)
{
    std::string out;
    // Reserving space up front saves several early reallocations when a typical snapshot is built.
    out.reserve(4096);
    write(out, value);
    return out;
}

} // namespace tessaryn
