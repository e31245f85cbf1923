#pragma once

#include "cli/CliCommand.h"

namespace tessaryn {

// The print settings a command takes on the command line: --settings JSON
// plus the plain switches for the common keys. The JSON is the one the
// settings page writes and labels store; the command line holds it to
// stricter rules than the page does, so a misspelt key or a wrong type is
// a usage error naming it instead of a setting silently left at its default.
class PrintSettingsArgument {
public:
    // --copies, --auto-cut and --mirror: the parser gives them to every
    // command that takes --settings.
    static QList<CliOption> switches();

    // Checks --settings and merges the switches into it (a switch wins over
    // the same key in the JSON), leaving the result as the "settings" value
    // of `args`; untouched when neither is given. Empty `why` on success,
    // else the reason for the usage error.
    static QString apply(CliArguments& args);

    // The reason `json` is refused, or empty when it is a settings object
    // with known keys of the right types.
    static QString check(const QString& json);
};

} // namespace tessaryn
