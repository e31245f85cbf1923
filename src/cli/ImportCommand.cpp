#include "cli/ImportCommand.h"

#include "cli/CliLabel.h"
#include "cli/CliOutput.h"
#include "cli/CliParser.h"
#include "cli/CliText.h"
#include "document/CTessarynDoc.h"
#include "document/import/DataSourceImport.h"
#include "document/import/ImportSource.h"

#include <QFileInfo>

namespace tessaryn {

namespace {

Json::Value stringArray(const QStringList& values)
{
    Json::Value array(Json::arrayValue);
    for (const QString& value : values)
        array.append(value.toStdString());
    return array;
}

int run(const CliArguments& args)
{
    const bool header = args.isSet(QStringLiteral("header"));
    const bool noHeader = args.isSet(QStringLiteral("no-header"));
    if (header && noHeader)
        return args.usageError(cliText("--header 和 --no-header 不能同时使用"));

    const QString label = args.positional[0];
    const QString file = args.positional[1];
    // A sheet asked of a file that has none would be quietly ignored and
    // import the whole file instead of what was meant.
    if (args.isSet(QStringLiteral("sheet")) && QFileInfo(file).isFile() && !ImportSource::hasSheets(file))
        return args.usageError(cliText("--sheet 只用于工作簿（.xlsx/.ods）和 SQLite 数据库，这个文件没有工作表：") + file);
    // The label must open as one before its file is written to.
    CTessarynDoc document;
    if (!openLabelArgument(document, label))
        return kExitFailed;

    // The source as the window's data page describes it, so the label
    // remembers where its records came from either way.
    Json::Value define(Json::objectValue);
    define["type"] = "file";
    define["file"] = QFileInfo(file).absoluteFilePath().toStdString();
    if (args.isSet(QStringLiteral("sheet")))
        define["sheet"] = args.value(QStringLiteral("sheet")).toStdString();
    define["header"] = header ? Json::Value(true) : noHeader ? Json::Value(false) : Json::Value("auto");
    define["replace"] = args.isSet(QStringLiteral("replace"));
    QString error;
    ImportSummary summary;
    if (!DataSourceImport::run(document, define, &summary, &error)) {
        printError(cliShownText(error));
        return kExitFailed;
    }
    // The records are in the file already; the definition is saved with
    // the label.
    if (!document.SaveLabel(document.PathName(), true, -1))
        return kExitFailed;
    Json::Value out(Json::objectValue);
    out["rows"] = summary.rows;
    out["columns"] = stringArray(summary.columns);
    out["addedColumns"] = stringArray(summary.addedColumns);
    out["header"] = summary.header;
    printJson(out);
    return kExitOk;
}

} // namespace

CliCommand importCommand()
{
    return {QStringLiteral("import"),
            "把表格、文本文件、另一个标签或数据库表的数据导入标签的数据记录",
            {"标签", "文件"},
            {{QStringLiteral("sheet"), "名称", "工作表（.xlsx/.ods）或数据表（SQLite）的名称（默认第一个）"},
             {QStringLiteral("replace"), nullptr, "替换标签原有的数据记录和列"},
             {QStringLiteral("header"), nullptr, "第一行是列名"},
             {QStringLiteral("no-header"), nullptr, "第一行是数据"}},
            {"文件可以是 .csv .tsv .txt（UTF-8、带标记的 UTF-16 或 GB18030）、.xlsx、.ods、.kql 或 SQLite 数据库。",
             "不给 --header/--no-header 时，看起来像列名的第一行作为列名。导入是一个事务：失败时什么都不改变。"},
            run};
}

int runImportCommand(const QStringList& args)
{
    return CliParser::run(importCommand(), args);
}

} // namespace tessaryn
