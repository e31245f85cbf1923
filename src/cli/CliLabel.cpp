#include "cli/CliLabel.h"

#include "cli/CliCommand.h"
#include "cli/CliOutput.h"
#include "cli/CliText.h"
#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "objects/KindCode.h"

#include <QFileInfo>

namespace tessaryn {

bool openLabelArgument(CTessarynDoc& document, const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        printError(cliText("文件不存在：") + path);
        return false;
    }
    document.setDialogsEnabled(false);
    return document.OpenLabel(path);
}

int labelRecordCount(const CTessarynDoc& document)
{
    const int rows = DataCount(const_cast<CTessarynDoc&>(document));
    if (rows > 0)
        return rows;
    return hasSerialObject(document) ? std::max(1, largestSerialCount(document)) : 1;
}

std::optional<int> recordArgument(const CliArguments& args, const CTessarynDoc& document, int& exitCode)
{
    int record = 0;
    if (args.isSet(QStringLiteral("record"))) {
        bool ok = false;
        record = args.value(QStringLiteral("record")).toInt(&ok);
        if (!ok || record < 0) {
            exitCode = args.usageError(cliText("记录号必须是从 0 开始的整数"));
            return std::nullopt;
        }
    }
    const int count = labelRecordCount(document);
    if (record >= count) {
        printError(cliText("记录号超出范围：") + cliText("%1（标签有 %2 条记录，记录号从 0 到 %3）")
                                                     .arg(record)
                                                     .arg(count)
                                                     .arg(count - 1));
        exitCode = kExitFailed;
        return std::nullopt;
    }
    return record;
}

QString cliKindName(int shape)
{
    return cliText(kindName(shape));
}

} // namespace tessaryn
