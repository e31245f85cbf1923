#pragma once

#include <QString>
#include <QStringList>

namespace tessaryn {

// The program's command line: a label path or one of the switches, given
// after "/" or "-" (or "--") in any letter case.
struct CommandLine {
    enum class Action { Run, Register, Unregister, Embedding };
    Action action = Action::Run;
    QString labelPath;

    static CommandLine parse(const QStringList& arguments);
};

} // namespace tessaryn
