#include "cli/ValuesCommand.h"

#include "cli/CliLabel.h"
#include "cli/CliOutput.h"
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
    QString label;
    int record = 0;
    bool design = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--record")) {
            bool ok = false;
            record = i + 1 < args.size() ? args[++i].toInt(&ok) : -1;
            if (!ok || record < 0)
                return usage(QStringLiteral("--record needs a record number from 0"));
        } else if (a == QLatin1String("--design")) {
            design = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option ") + a);
        } else if (label.isEmpty()) {
            label = a;
        } else {
            return usage(QStringLiteral("more than one label given"));
        }
    }
    if (label.isEmpty())
        return usage(QStringLiteral("no label given"));
    CTessarynDoc document;
    if (!openLabelArgument(document, label))
        return kExitFailed;
    loadDataRecords(document, label);

    Json::Value values(Json::arrayValue);
    for (const CDrawObj* object : document.objectList())
        values.append(object->resolvedValue(record, design).toStdString());
    printJson(values);
    return kExitOk;
}

} // namespace tessaryn
