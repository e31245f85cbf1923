/*
 * Implements the info command. After opening the label it prints either a readable summary
 * (--summary) or, by default, JSON built from the document's definition: the object list is moved
 * out of the settings into its own member and the record count is added. The record count is read
 * from the label's path through DataTable, not from the opened document. objectTitle sits outside
 * the unnamed namespace, so other code can use it.
 */
#include "cli/InfoCommand.h"

#include "cli/CliLabel.h"
#include "cli/CliOutput.h"
#include "cli/CliParser.h"
#include "cli/CliText.h"
#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "document/DataTable.h"
#include "objects/CDrawObj.h"
#include "objects/KindCode.h"

#include <cstdlib>

namespace tessaryn {

namespace {

// Geometry is in hundredths of a dot, so 8000 at 8 dots/mm gives 10.0; a dpi of 0 or less is
// treated as 1.
QString millimetres(int hundredthsOfDot, int dotsPerMm)
{
    return QString::number(double(hundredthsOfDot) / 100.0 / std::max(dotsPerMm, 1), 'f', 1);
}

QString summary(const CTessarynDoc& document, const QString& path, int dataRecords)
{
    const LabelSettings& label = document.labelSettings();
    QString text = cliText("标签：") + path + QLatin1Char('\n');
    text += cliText("尺寸：%1 × %2 毫米（%3 × %4 点，%5 点/毫米）")
                .arg(millimetres(label.width, label.dpi), millimetres(label.height, label.dpi))
                .arg(label.width / 100)
                .arg(label.height / 100)
                .arg(label.dpi)
            + QLatin1Char('\n');
    text += cliText("打印机：") + label.printerType + QLatin1Char('\n');
    text += cliText("数据记录：") + QString::number(dataRecords) + QLatin1Char('\n');
    const auto& objects = document.objectList();
    text += cliText("对象：") + QString::number(objects.size()) + QLatin1Char('\n');
    int index = 0;
    for (const CDrawObj* object : objects) {
        // Width and height go through std::abs because a rectangle may be stored with its corners
        // swapped; left and top stay signed.
        const LogicalRect& r = object->fields().position;
        // Objects are numbered from 1 in list order.
        text += QStringLiteral("  ") + objectTitle(*object, ++index)
                + QStringLiteral("  %1 × %2 mm @ %3, %4")
                      .arg(millimetres(std::abs(r.width()), label.dpi), millimetres(std::abs(r.height()), label.dpi),
                           millimetres(r.left, label.dpi), millimetres(r.top, label.dpi));
        if (!object->fields().printable)
            text += QLatin1Char(' ') + cliText("（不打印）");
        text += QLatin1Char('\n');
    }
    return text;
}

int run(const CliArguments& args)
{
    const QString path = args.positional[0];
    CTessarynDoc document;
    if (!openLabelArgument(document, path))
        return kExitFailed;
    const int dataRecords = DataTable::recordCount(path);
    if (args.isSet(QStringLiteral("summary"))) {
        printOut(summary(document, path, dataRecords));
        return kExitOk;
    }
    Json::Value definition = document.definition(-1);
    Json::Value out(Json::objectValue);
    out["objects"] = definition["define"];
    // Removing define after copying it leaves settings with every other member of the definition,
    // so the objects appear only once.
    definition.removeMember("define");
    out["settings"] = definition;
    out["dataRecords"] = dataRecords;
    printJson(out);
    return kExitOk;
}

} // namespace

QString objectTitle(const CDrawObj& object, int index)
{
    const DrawObjectFields& f = object.fields();
    // Gives e.g. "#2 <kind> <barcode type> [column name]": the type only for barcodes, the column
    // only when the object is bound to one.
    QString title = QStringLiteral("#%1 ").arg(index) + cliKindName(f.shape);
    if (f.shape == kKindBarcode)
        title += QLatin1Char(' ') + f.barcodetype;
    if (!f.dbcol.isEmpty())
        title += QStringLiteral(" [") + cliText("列") + QLatin1Char(' ') + f.dbcol + QLatin1Char(']');
    return title;
}

CliCommand infoCommand()
{
    return {QStringLiteral("info"),
            "标签的设置、对象记录和数据记录数",
            {"标签"},
            {{QStringLiteral("summary"), nullptr, "给人阅读的摘要：尺寸（毫米）、打印机、对象列表、记录数；默认输出 JSON"}},
            {},
            run};
}

int runInfoCommand(const QStringList& args)
{
    return CliParser::run(infoCommand(), args);
}

} // namespace tessaryn
