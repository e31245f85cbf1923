#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace tessaryn {

struct CliCommand;

// One "--name VALUE" option or "--name" switch of a command. Texts are
// Chinese and shown through cliText.
struct CliOption {
    QString name;                    // without the leading "--"
    const char* valueName = nullptr; // null for a switch
    const char* help = "";
    bool required = false;
};

// What the parser made of a command's words.
class CliArguments {
public:
    QStringList positional;

    bool isSet(const QString& name) const { return m_values.contains(name); }
    QString value(const QString& name, const QString& fallback = QString()) const
    {
        return m_values.value(name, fallback);
    }
    // A usage error found by the command itself: the reason and the
    // command's usage go to stderr; returns the usage exit status.
    int usageError(const QString& why) const;

    const CliCommand* command = nullptr;
    QHash<QString, QString> m_values; // switches map to an empty text
};

// One command of tessaryn-cli: its name, a one-line summary, the words it
// takes, its options, extra lines for its usage, and the function that runs
// it. The run function returns the exit status (kExitOk, kExitFailed,
// kExitUsage).
struct CliCommand {
    QString name;
    const char* summary = "";
    QList<const char*> arguments = {}; // value names of the positional words, all required
    QList<CliOption> options = {};
    QList<const char*> notes = {};
    std::function<int(const CliArguments&)> run = {};
    // Positional words that may follow the required ones.
    QList<const char*> optionalArguments = {};
    // Options that make the required positional words optional.
    QStringList argumentsOptionalWith = {};
};

} // namespace tessaryn
