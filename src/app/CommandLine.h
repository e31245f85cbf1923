#pragma once

#include <QString>
#include <QStringList>

namespace tessaryn {

// The program's command line: a label path or one of the switches, given
// after "/" or "-" (or "--") in any letter case. "--help" and "--version"
// are answered without a window.
struct CommandLine {
    enum class Action { Run, Register, Unregister, Embedding, Help, Version };
    Action action = Action::Run;
    QString labelPath;

    static CommandLine parse(const QStringList& arguments);
    // What --help prints; program is the name it was started by.
    static QString usage(const QString& program);
};

} // namespace tessaryn
