#pragma once

#include <QString>
#include <json/value.h>

namespace tessaryn {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

void printError(const QString& message);
void printUsageError(const QString& usage);
// Indented JSON with text as UTF-8, on stdout.
void printJson(const Json::Value& value);

} // namespace tessaryn
