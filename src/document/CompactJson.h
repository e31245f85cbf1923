#pragma once

#include <json/value.h>
#include <string>

namespace tessaryn {

// A JSON value as compact UTF-8 text (no layout), the way undo snapshots
// are kept: several times faster to write than the library's writers, and
// read back by any JSON reader to the same value.
std::string compactJson(const Json::Value& value);

} // namespace tessaryn
