#pragma once

#include <QString>
#include <json/value.h>
#include <string>

namespace tessaryn {

// The styled JSON layout label definitions are stored in (indented, one
// member per line, members in byte order), with text written as UTF-8
// rather than as \u escapes.
QString styledJson(const Json::Value& value);

// Turns the \uXXXX escapes of characters beyond ASCII back into UTF-8;
// escapes of control characters, quotes and backslashes stay as they are.
std::string unescapeNonAscii(const std::string& json);

} // namespace tessaryn
