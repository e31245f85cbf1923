/*
 * Parses one command's words against its CliCommand description into CliArguments, then checks
 * positional counts and required options. For a command that takes --settings, it hands the
 * arguments to PrintSettingsArgument::apply to check and merge. run ties the steps together:
 * --help prints usage to stdout, a usage error prints the reason and usage to stderr with status
 * 2, and otherwise the command's own run function receives the arguments. Help text is built from
 * the same description (synopsis, summary, option lines padded to one column, common options,
 * notes), so help and validation follow one source.
 */
#include "cli/CliParser.h"

#include "cli/CliOutput.h"
#include "cli/CliText.h"
#include "cli/PrintSettingsArgument.h"

#include <cstdio>

namespace tessaryn {

namespace {

// --yes is accepted by every command without appearing in any CliCommand; it is stored under this
// key so a command can test isSet("yes").
const QString kYes = QStringLiteral("yes");

// The command's options; one that takes --settings also takes the
// switches for the common print settings.
QList<CliOption> optionsOf(const CliCommand& command)
{
    // Only the presence of a "settings" option matters. The shared switches are appended after the
    // command's own options, so findOption meets a command's own option first.
    for (const CliOption& option : command.options) {
        if (option.name == QLatin1String("settings"))
            return command.options + PrintSettingsArgument::switches();
    }
    return command.options;
}

const CliOption* findOption(const QList<CliOption>& options, const QString& name)
{
    // Linear search by the name without its dashes. The pointer points into `options`, so it is
    // valid only while that list lives.
    for (const CliOption& option : options) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

QString optionLine(const QString& left, const QString& help)
{
    // Help texts start at column 26. "  --out FILE" (12 characters) is padded with spaces to 26. A
    // left part of 25 or more characters would leave less than two spaces, so the help moves to
    // its own line, indented to the column.
    const int column = 26;
    QString line = QStringLiteral("  ") + left;
    if (line.size() + 2 > column)
        return line + QLatin1Char('\n') + QString(column, QLatin1Char(' ')) + help + QLatin1Char('\n');
    return line.leftJustified(column, QLatin1Char(' ')) + help + QLatin1Char('\n');
}

QString optionText(const CliOption& option)
{
    // The option as shown in messages and usage, for example "--module N" in English with the
    // value name translated; a switch shows as just "--json".
    QString text = QStringLiteral("--") + option.name;
    if (option.valueName)
        text += QLatin1Char(' ') + cliText(option.valueName);
    return text;
}

// Builds a fresh Result, so its arguments and their command pointer are empty; CliParser::run puts
// the command back before the usage is printed.
CliParser::Result usageError(const QString& why)
{
    CliParser::Result result;
    result.outcome = CliParser::Outcome::UsageError;
    result.why = why;
    return result;
}

} // namespace

// Returns kExitUsage so a command can write `return args.usageError(...)`. When no command is set,
// only the reason is printed.
int CliArguments::usageError(const QString& why) const
{
    printError(why);
    if (command)
        printError(CliParser::usage(*command).trimmed());
    return kExitUsage;
}

CliParser::Result CliParser::parse(const CliCommand& command, const QStringList& words)
{
    Result result;
    CliArguments& out = result.arguments;
    out.command = &command;
    const QList<CliOption> options = optionsOf(command);
    bool optionsEnded = false;
    for (int i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        // Once "--" has been seen, every word is positional. A lone "-" and any word not starting
        // with "-" are positional too, so data such as "-5" needs "--" before it.
        if (optionsEnded || word == QLatin1String("-") || !word.startsWith(QLatin1Char('-'))) {
            out.positional << word;
            continue;
        }
        if (word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Help ends parsing at once, so words after it are never checked.
        if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            result.outcome = Outcome::Help;
            return result;
        }
        // Single-dash words other than "-" and "-h" are refused, because there are no short
        // options.
        if (!word.startsWith(QLatin1String("--")))
            return usageError(cliText("未知选项：") + word);
        QString name = word.mid(2);
        QString value;
        // --name=VALUE splits at the first "=", so the value may contain more of them:
        // "--out=a=b.png" gives name "out" and value "a=b.png".
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool inlineValue = equals >= 0;
        if (inlineValue) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        }
        // --yes is taken only as a bare switch. "--yes=…" goes on to findOption and is refused
        // unless the command lists its own yes option.
        if (name == kYes && !inlineValue) {
            out.m_values.insert(kYes, QString());
            continue;
        }
        const CliOption* option = findOption(options, name);
        if (!option)
            return usageError(cliText("未知选项：") + QStringLiteral("--") + name);
        // A switch given "=value" is refused, and the message quotes the whole word.
        if (!option->valueName) {
            if (inlineValue)
                return usageError(cliText("未知选项：") + word);
            out.m_values.insert(name, QString());
            continue;
        }
        // The next word is taken as the value whatever it looks like, so "--ratio -1" works and
        // "--out --json" stores "--json" as the file name.
        if (!inlineValue) {
            if (i + 1 >= words.size())
                return usageError(cliText("选项需要一个值：") + QStringLiteral("--") + name);
            value = words[++i];
        }
        // insert replaces any earlier value, which is how the last of a repeated option wins.
        out.m_values.insert(name, value);
    }
    // Setting any one of argumentsOptionalWith makes the required positional words optional; when
    // that list is empty they stay required.
    bool argumentsRequired = true;
    for (const QString& name : command.argumentsOptionalWith)
        argumentsRequired = argumentsRequired && !out.isSet(name);
    const qsizetype most = command.arguments.size() + command.optionalArguments.size();
    // Names the first missing word. With arguments {类型, 数据} and one word given, the message names
    // 数据 (DATA in English).
    if (argumentsRequired && out.positional.size() < command.arguments.size())
        return usageError(cliText("缺少参数：") + cliText(command.arguments[out.positional.size()]));
    // Optional words count toward the limit. With two required words and no optional ones, a third
    // word and any after it are listed in the message.
    if (out.positional.size() > most)
        return usageError(cliText("参数太多：") + out.positional.mid(most).join(QLatin1Char(' ')));
    // Only the command's own options can be required; the shared print switches never are.
    for (const CliOption& option : command.options) {
        if (option.required && !out.isSet(option.name))
            return usageError(cliText("缺少必需的选项：") + optionText(option));
    }
    // Print settings are checked last, once words and options are complete, and apply receives the
    // arguments to check and merge the switches into "settings".
    if (findOption(options, QStringLiteral("settings"))) {
        if (const QString why = PrintSettingsArgument::apply(out); !why.isEmpty())
            return usageError(why);
    }
    return result;
}

QString CliParser::synopsis(const CliCommand& command)
{
    // Required options are listed inline and all optional ones collapse into one [OPTIONS]. The
    // shared print switches are not in command.options, so they never show here.
    QString line = QStringLiteral("tessaryn-cli ") + command.name;
    for (const char* argument : command.arguments)
        line += QLatin1Char(' ') + cliText(argument);
    for (const char* argument : command.optionalArguments)
        line += QStringLiteral(" [") + cliText(argument) + QLatin1Char(']');
    bool optional = false;
    for (const CliOption& option : command.options) {
        if (option.required)
            line += QLatin1Char(' ') + optionText(option);
        else
            optional = true;
    }
    if (optional)
        line += QStringLiteral(" [") + cliText("选项") + QLatin1Char(']');
    return line;
}

QString CliParser::usage(const CliCommand& command)
{
    QString text = cliText("用法：") + synopsis(command) + QLatin1Char('\n');
    text += cliText(command.summary) + QLatin1Char('\n');
    // The options section lists the merged list from optionsOf, but only when the command has
    // options of its own.
    if (!command.options.isEmpty()) {
        text += QLatin1Char('\n') + cliText("选项：") + QLatin1Char('\n');
        for (const CliOption& option : optionsOf(command))
            text += optionLine(optionText(option), cliText(option.help));
    }
    // The common options follow straight after, with no heading of their own.
    text += commonOptions();
    if (!command.notes.isEmpty()) {
        text += QLatin1Char('\n');
        for (const char* note : command.notes)
            text += cliText(note) + QLatin1Char('\n');
    }
    return text;
}

QString CliParser::commonOptions()
{
    return optionLine(QStringLiteral("--yes"), cliText("需要确认的问题一律回答“是”（例如盒带宽度与标签不符时）"))
           + optionLine(QStringLiteral("-h, --help"), cliText("显示本帮助"));
}

int CliParser::run(const CliCommand& command, const QStringList& words)
{
    const Result parsed = parse(command, words);
    switch (parsed.outcome) {
    case Outcome::Help:
        printOut(usage(command));
        return kExitOk;
    case Outcome::UsageError: {
        // The parse result is copied so its command can be set. A Result from the error helper has
        // none, and usageError prints the usage only when it has one.
        CliArguments arguments = parsed.arguments;
        arguments.command = &command;
        return arguments.usageError(parsed.why);
    }
    case Outcome::Run:
        break;
    }
    return command.run(parsed.arguments);
}

} // namespace tessaryn
