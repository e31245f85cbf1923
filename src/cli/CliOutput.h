#pragma once

#include <QString>
#include <json/value.h>

namespace tessaryn {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// A line (or lines) for people on stderr.
void printError(const QString& message);
// Text on stdout as it stands (usage, readable listings).
void printOut(const QString& text);
// Indented JSON with text as UTF-8, on stdout.
void printJson(const Json::Value& value);

} // namespace tessaryn
