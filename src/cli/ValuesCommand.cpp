/*
 * Prints every object's value for one record, either as a JSON array of strings or as one text
 * line per object. Both branches walk objectList() in the same order, so element i of the array
 * belongs to the object titled with number i+1 in the text. The record and the label are checked
 * and opened before anything is printed, so a bad --record prints no partial output.
 */
#include "cli/ValuesCommand.h"

#include "cli/CliLabel.h"
#include "cli/CliOutput.h"
#include "cli/CliParser.h"
#include "cli/CliText.h"
#include "cli/InfoCommand.h"
#include "document/CTessarynDoc.h"
#include "objects/CDrawObj.h"

namespace tessaryn {

namespace {

int run(const CliArguments& args)
{
    const QString& label = args.positional[0];
    const std::optional<int> record = recordOption(args);
    if (!record)
        return kExitUsage;
    CTessarynDoc document;
    if (!openLabelAtRecord(document, label, *record))
        return kExitFailed;
    // With --design the value is taken as design mode shows it; without it, the record's data is
    // used.
    const bool design = args.isSet(QStringLiteral("design"));

    if (args.isSet(QStringLiteral("text"))) {
        QString text;
        int index = 0;
        for (const CDrawObj* object : document.objectList()) {
            // Objects are numbered from 1 by the pre-increment. A line break inside a value is
            // written as the two characters backslash and n, so "A<newline>B" stays on one line as
            // A\nB.
            const QString value = object->resolvedValue(*record, design);
            text += objectTitle(*object, ++index) + QStringLiteral(": ")
                    + QString(value).replace(QLatin1Char('\n'), QStringLiteral("\\n")) + QLatin1Char('\n');
        }
        printOut(text);
        return kExitOk;
    }
    // Values go in unchanged, line breaks included, as UTF-8 strings from toStdString.
    Json::Value values(Json::arrayValue);
    for (const CDrawObj* object : document.objectList())
        values.append(object->resolvedValue(*record, design).toStdString());
    printJson(values);
    return kExitOk;
}

} // namespace

CliCommand valuesCommand()
{
    return {QStringLiteral("values"),
            "每个对象在某条记录下的值",
            {"标签"},
            {{QStringLiteral("record"), "数字", "记录号，从 0 开始（默认 0）"},
             {QStringLiteral("design"), nullptr, "按设计模式取值（数据字段显示列名）"},
             {QStringLiteral("text"), nullptr, "每行一个对象：种类、标识和值；默认输出 JSON"}},
            {},
            run};
}

int runValuesCommand(const QStringList& args)
{
    return CliParser::run(valuesCommand(), args);
}

} // namespace tessaryn
