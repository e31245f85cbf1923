#include "cli/InfoCommand.h"

#include "cli/CliOutput.h"
#include "document/CTessarynDoc.h"
#include "document/DataTable.h"

#include <QFileInfo>
#include <json/writer.h>

namespace tessaryn {

int runInfoCommand(const QStringList& args)
{
    if (args.size() != 1) {
        printUsageError(QStringLiteral("usage: tessaryn-cli info LABEL"));
        return kExitUsage;
    }
    const QString path = args[0];
    if (!QFileInfo(path).isFile()) {
        printError(QStringLiteral("文件不存在: ") + path);
        return kExitFailed;
    }
    CTessarynDoc document;
    document.setDialogsEnabled(false);
    if (!document.OpenLabel(path))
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
