#include "app/CommandLine.h"

namespace tessaryn {

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine line;
    for (const QString& argument : arguments) {
        const bool isSwitch = argument.startsWith(QLatin1Char('-')) || argument.startsWith(QLatin1Char('/'));
        QString word = argument;
        while (word.startsWith(QLatin1Char('-')) || word.startsWith(QLatin1Char('/')))
            word.remove(0, 1);
        word = word.toLower();
        if (isSwitch && (word == QStringLiteral("register") || word == QStringLiteral("regserver")))
            line.action = Action::Register;
        else if (isSwitch && (word == QStringLiteral("unregister") || word == QStringLiteral("unregserver")))
            line.action = Action::Unregister;
        else if (isSwitch && (word == QStringLiteral("embedding") || word == QStringLiteral("automation")))
            line.action = Action::Embedding;
        else if (!isSwitch || argument.startsWith(QLatin1Char('/')))
            line.labelPath = argument; // an absolute path starts with "/" too
    }
    return line;
}

} // namespace tessaryn
