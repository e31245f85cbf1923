#include "cli/InfoCommand.h"

#include "cli/CliLabel.h"
#include "cli/CliOutput.h"
#include "document/CTessarynDoc.h"
#include "document/DataTable.h"

#include <json/writer.h>

namespace tessaryn {

int runInfoCommand(const QStringList& args)
{
    if (args.size() != 1) {
        printUsageError(QStringLiteral("usage: tessaryn-cli info LABEL"));
        return kExitUsage;
    }
    const QString path = args[0];
    CTessarynDoc document;
    if (!openLabelArgument(document, path))
        return kExitFailed;

    Json::Value definition = document.definition(-1);
    Json::Value out(Json::objectValue);
    out["objects"] = definition["define"];
    definition.removeMember("define");
    out["settings"] = definition;
    out["dataRecords"] = DataTable::recordCount(path);
    printJson(out);
    return kExitOk;
}

} // namespace tessaryn
