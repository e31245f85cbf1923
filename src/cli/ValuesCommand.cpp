#include "cli/ValuesCommand.h"

#include "cli/CliLabel.h"
#include "cli/CliOutput.h"
#include "cli/LabelArguments.h"
#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "objects/CDrawObj.h"


namespace tessaryn {

namespace {

const char* const kUsage = "usage: tessaryn-cli values LABEL [--record N] [--design]";

int usage(const QString& why)
{
    printUsageError(why + QLatin1Char('\n') + QString::fromLatin1(kUsage));
    return kExitUsage;
}

} // namespace

int runValuesCommand(const QStringList& args)
{
    QString why;
    const std::optional<LabelArguments> parsed = LabelArguments::parse(args, false, &why);
    if (!parsed)
        return usage(why);
    const QString& label = parsed->label;
    CTessarynDoc document;
    if (!openLabelArgument(document, label))
        return kExitFailed;
    if (QString error; !loadDataRecords(document, label, &error) && dataLoadRefused(error)) {
        printError(error);
        return kExitFailed;
    }

    Json::Value values(Json::arrayValue);
    for (const CDrawObj* object : document.objectList())
        values.append(object->resolvedValue(parsed->record, parsed->design).toStdString());
    printJson(values);
    return kExitOk;
}

} // namespace tessaryn
