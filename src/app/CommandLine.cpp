/*
 * Turns the argument list into one action and at most one label path, and builds the --help text.
 * Each argument is weighed on its own, so with several switches or paths the last one of each kind
 * wins.
 */
#include "app/CommandLine.h"

namespace tessaryn {

CommandLine CommandLine::parse(const QStringList& arguments)
{
    // Starts as Run with no path, which is what an empty argument list returns.
    CommandLine line;
    for (const QString& argument : arguments) {
        // A leading "-" allows every switch word, while a leading "/" allows only register,
        // unregister, embedding and automation.
        const bool isDash = argument.startsWith(QLatin1Char('-'));
        const bool isSwitch = isDash || argument.startsWith(QLatin1Char('/'));
        QString word = argument;
        // Every leading "-" and "/" is stripped, so "--Register", "-register" and "/REGISTER" all
        // become "register".
        while (word.startsWith(QLatin1Char('-')) || word.startsWith(QLatin1Char('/')))
            word.remove(0, 1);
        word = word.toLower();
        // An unknown word after "-" is dropped, but one after "/" is kept whole as the label path:
        // "/home/u/a.kql" strips to "home/u/a.kql", matches no switch, and the original argument
        // becomes labelPath.
        if (isSwitch && (word == QStringLiteral("register") || word == QStringLiteral("regserver")))
            line.action = Action::Register;
        else if (isSwitch && (word == QStringLiteral("unregister") || word == QStringLiteral("unregserver")))
            line.action = Action::Unregister;
        // Only after "-": "/help" may be a label's path.
        else if (isDash && (word == QStringLiteral("help") || word == QStringLiteral("h") || word == QStringLiteral("?")))
            line.action = Action::Help;
        else if (isDash && word == QStringLiteral("version"))
            line.action = Action::Version;
        else if (isSwitch && (word == QStringLiteral("embedding") || word == QStringLiteral("automation")))
            line.action = Action::Embedding;
        else if (!isSwitch || argument.startsWith(QLatin1Char('/')))
            line.labelPath = argument; // an absolute path starts with "/" too
    }
    return line;
}

QString CommandLine::usage(const QString& program)
{
    // Only %1 is filled, with program; the rest is fixed English text.
    return QStringLiteral("Usage: %1 [LABEL.kql]\n"
                          "Opens the label designer, with LABEL.kql when given. While a designer runs,\n"
                          "the label is handed to it instead.\n"
                          "\n"
                          "  -register     make this program open .kql files for the current user\n"
                          "  -unregister   undo -register\n"
                          "  --embedding   run without a window, driven by scripts over D-Bus\n"
                          "                (org.tessaryn.Designer on the session bus)\n"
                          "  --help        show this help\n"
                          "  --version     show the version\n"
                          "\n"
                          "Headless use: tessaryn-cli --help\n")
        .arg(program);
}

} // namespace tessaryn
