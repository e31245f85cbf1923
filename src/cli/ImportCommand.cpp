#include "cli/ImportCommand.h"

#include "cli/CliLabel.h"
#include "cli/CliOutput.h"
#include "document/CTessarynDoc.h"
#include "document/import/DataImporter.h"
#include "document/import/ImportSource.h"

#include <QCommandLineParser>

namespace tessaryn {

namespace {

const char* const kUsage =
    "usage: tessaryn-cli import LABEL FILE [--sheet NAME] [--replace] [--header|--no-header]";

int usage(const QString& why)
{
    printUsageError(why + QLatin1Char('\n') + QString::fromLatin1(kUsage));
    return kExitUsage;
}

Json::Value stringArray(const QStringList& values)
{
    Json::Value array(Json::arrayValue);
    for (const QString& value : values)
        array.append(value.toStdString());
    return array;
}

} // namespace

int runImportCommand(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption sheet(QStringLiteral("sheet"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption replace(QStringLiteral("replace"));
    const QCommandLineOption header(QStringLiteral("header"));
    const QCommandLineOption noHeader(QStringLiteral("no-header"));
    parser.addOptions({sheet, replace, header, noHeader});
    if (!parser.parse(QStringList{QStringLiteral("import")} + args))
        return usage(parser.errorText());
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        return usage(QStringLiteral("import needs a label and a data file"));
    if (parser.isSet(header) && parser.isSet(noHeader))
        return usage(QStringLiteral("--header and --no-header exclude each other"));

    const QString label = positional[0];
    const QString file = positional[1];
    // The label must open as one before its file is written to.
    CTessarynDoc document;
    if (!openLabelArgument(document, label))
        return kExitFailed;

    QString error;
    const std::optional<ImportedTable> table = ImportSource::readFile(file, parser.value(sheet), &error);
    if (!table) {
        printError(error);
        return kExitFailed;
    }
    ImportOptions options;
    options.replace = parser.isSet(replace);
    options.header = parser.isSet(header) ? HeaderMode::Present
                     : parser.isSet(noHeader) ? HeaderMode::Absent
                                              : HeaderMode::Detect;
    ImportSummary summary;
    if (!DataImporter::importInto(label, *table, options, &summary, &error)) {
        printError(error);
        return kExitFailed;
    }
    Json::Value out(Json::objectValue);
    out["rows"] = summary.rows;
    out["columns"] = stringArray(summary.columns);
    out["addedColumns"] = stringArray(summary.addedColumns);
    out["header"] = summary.header;
    printJson(out);
    return kExitOk;
}

} // namespace tessaryn
