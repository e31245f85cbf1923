/*
 * Writes the command line's output: messages for people go to stderr, text and JSON go to stdout,
 * all as UTF-8. Each write is flushed at once, so lines keep their order when both streams reach
 * one terminal.
 */
#include "cli/CliOutput.h"

#include <cstdio>
#include <json/writer.h>

namespace tessaryn {

void printError(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    std::fflush(stderr);
}

void printOut(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    std::fflush(stdout);
}

void printJson(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    builder["emitUTF8"] = true;
    const std::string text = Json::writeString(builder, value);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace tessaryn
