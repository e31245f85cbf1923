/*
 * Helpers that the label commands share: open a label from a path, count its records, read
 * --record and build the job's print settings. A helper that fails prints its own message first
 * and then returns false or nullopt, so a caller only has to choose its exit status.
 * openLabelAtRecord chains the others: it opens the label without dialogs, loads its data records,
 * then checks the record against labelRecordCount.
 */
#include "cli/CliLabel.h"

#include "cli/CliCommand.h"
#include "cli/CliOutput.h"
#include "cli/CliText.h"
#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "document/PrintJobSettings.h"
#include "objects/KindCode.h"

#include <QFileInfo>

namespace tessaryn {

bool openLabelArgument(CTessarynDoc& document, const QString& path)
{
    // Checked here so a missing path gets the command line's own message; dialogs are switched off
    // before OpenLabel runs.
    if (!QFileInfo(path).isFile()) {
        printError(cliText("文件不存在：") + path);
        return false;
    }
    document.setDialogsEnabled(false);
    return document.OpenLabel(path);
}

QString jobSettings(CTessarynDoc& document, const CliArguments& args)
{
    const QString given = args.value(QStringLiteral("settings"), QStringLiteral("{\"copycount\":1}"));
    // Checked by the parser already; a text that still fails to read is
    // left to the job to refuse with its own message.
    std::optional<PrintJobSettings> settings = PrintJobSettings::parse(given);
    const QString designMode = QStringLiteral("PrintDesignMode");
    // Settings text that fails to parse, or that sets PrintDesignMode itself, is passed on
    // unchanged.
    if (!settings || settings->keysGiven.contains(designMode))
        return given;
    // Example: the default {"copycount":1} for a label with no stored records comes back with
    // PrintDesignMode true; with stored records it comes back false.
    settings->set(designMode, storedRecordCount(document.PathName()) == 0);
    return settings->toJson();
}

int labelRecordCount(const CTessarynDoc& document)
{
    // DataCount takes a non-const document, and the const_cast only meets that signature.
    const int rows = DataCount(const_cast<CTessarynDoc&>(document));
    if (rows > 0)
        return rows;
    // A serial count of 0 still gives one record.
    return hasSerialObject(document) ? std::max(1, largestSerialCount(document)) : 1;
}

std::optional<int> recordOption(const CliArguments& args)
{
    if (!args.isSet(QStringLiteral("record")))
        return 0;
    bool ok = false;
    const int record = args.value(QStringLiteral("record")).toInt(&ok);
    if (!ok || record < 0) {
        // The usage message is printed here but its status is dropped; on nullopt the caller must
        // return the usage status itself.
        args.usageError(cliText("记录号必须是从 0 开始的整数"));
        return std::nullopt;
    }
    return record;
}

bool labelHasRecord(const CTessarynDoc& document, int record)
{
    const int count = labelRecordCount(document);
    if (record < count)
        return true;
    printError(cliText("记录号超出范围：")
               + cliText("%1（标签有 %2 条记录，记录号从 0 到 %3）",
                         {QString::number(record), QString::number(count), QString::number(count - 1)}));
    return false;
}

bool openLabelAtRecord(CTessarynDoc& document, const QString& path, int record)
{
    if (!openLabelArgument(document, path))
        return false;
    // A failed load stops the command only when dataLoadRefused says so. Any other failure lets
    // the label open with empty data fields.
    if (QString error; !loadDataRecords(document, path, &error) && dataLoadRefused(error)) {
        printError(cliShownText(error));
        return false;
    }
    return labelHasRecord(document, record);
}

QString cliKindName(int shape)
{
    return cliText(kindName(shape));
}

} // namespace tessaryn
