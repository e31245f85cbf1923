#pragma once

#include "cli/CliCommand.h"

#include <optional>

namespace tessaryn {

// The one parser of tessaryn-cli. A command's words are its positional
// arguments and its options, in any order: "--name VALUE", "--name=VALUE",
// switches as "--name"; "--" ends the options (for data that starts with
// "-"); "--help" or "-h" asks for the usage; "--yes" is accepted by every
// command. The last of a repeated option wins. A command that takes
// --settings also takes --copies, --auto-cut and --mirror, and gets them
// checked and merged into its "settings" value here (PrintSettingsArgument),
// so every such command is equally strict and has the same switches.
class CliParser {
public:
    enum class Outcome { Run, Help, UsageError };
    struct Result {
        Outcome outcome = Outcome::Run;
        CliArguments arguments;
        QString why; // set for a usage error
    };

    static Result parse(const CliCommand& command, const QStringList& words);

    // "tessaryn-cli render LABEL --out FILE [OPTIONS]"
    static QString synopsis(const CliCommand& command);
    // The full usage of one command: synopsis, summary, options, notes.
    static QString usage(const CliCommand& command);
    // The switches every command accepts, as usage lines.
    static QString commonOptions();

    // Parses and runs one command: usage on stdout and 0 for --help, the
    // reason and the usage on stderr and 2 for a usage error.
    static int run(const CliCommand& command, const QStringList& words);
};

} // namespace tessaryn
