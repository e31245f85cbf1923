#pragma once

namespace tessaryn {

// The program's debug lines (the printer link's chatter, in the words its
// developers wrote them) are for whoever is tracing a fault, not for every
// session's terminal or journal: they are off unless TESSARYN_DEBUG=1 is
// set or QT_LOGGING_RULES says otherwise. Warnings always show.
class DebugOutput {
public:
    static void configure();
    // Whether this environment asks for the debug lines.
    static bool wanted();
};

} // namespace tessaryn
