/*
 * Builds the printer list the pages offer and reads ODBC data source names. configPath prefers
 * printer.cfg in the writable config folder, falling back to the one beside the program. Without
 * either, the list is RM6420 followed by the system's printers with empty names and repeats left
 * out. With one, only its entries whose name is accepted are kept.
 */
#include "app/PrinterList.h"

#include "objects/JsonRules.h"
#include "objects/StyledJson.h"
#include "platform/FileHelpers.h"
#include "platform/Folders.h"
#include "platform/UiHost.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QSettings>
#include <json/reader.h>

namespace tessaryn {

QString PrinterList::configPath()
{
    const QString writable = WritableConfigFolder() + QStringLiteral("printer.cfg");
    return QFile::exists(writable) ? writable : ProgramFolder() + QStringLiteral("printer.cfg");
}

QString PrinterList::AllPrinterNames()
{
    return AllPrinterNames(QPrinterInfo::availablePrinterNames());
}

QString PrinterList::AllPrinterNames(const QStringList& installedPrinters)
{
    Json::Value kept(Json::arrayValue);
    const QString path = configPath();
    if (!QFile::exists(path)) {
        // Without a list of our own every printer of the system is offered,
        // after the serial label printer.
        QStringList names{QStringLiteral("RM6420")};
        for (const QString& name : installedPrinters) {
            if (!name.isEmpty() && !names.contains(name))
                names << name;
        }
        for (const QString& name : std::as_const(names)) {
            Json::Value printer(Json::objectValue);
            printer["name"] = name.toStdString();
            kept.append(printer);
        }
        return styledJson(kept);
    }
    // An unreadable file counts as empty text, which fails to parse and ends at the message below.
    const std::string text = ReadTextFile(path).value_or(QString()).toStdString();
    const std::optional<Json::Value> parsed = JsonRules::parse(text);
    const Json::Value printers = parsed.value_or(Json::Value());
    if (!printers.isArray()) {
        showMessage(QStringLiteral("printer.cfg 不是合法的打印机配置文件文件"));
        return {};
    }
    // With one installed printer "Office" this is ",RM6420,Office,"; a name is kept when indexOf
    // finds it in this text at or after position 1.
    const QString known = QStringLiteral(",RM6420,") + installedPrinters.join(QLatin1Char(','))
                          + QLatin1Char(',');
    for (const Json::Value& printer : printers) {
        // Entries that are not objects or lack a string "name" are skipped without a message.
        if (!printer.isObject() || !printer["name"].isString())
            continue;
        const QString name = QString::fromStdString(printer["name"].asString());
        if (!name.isEmpty() && known.indexOf(name, 1) >= 1)
            kept.append(printer);
    }
    return styledJson(kept);
}

QStringList OdbcIniFiles()
{
    return {QDir::homePath() + QStringLiteral("/.odbc.ini"), QStringLiteral("/etc/odbc.ini")};
}

QString OdbcSourceNames()
{
    QString names;
    for (const QString& file : OdbcIniFiles()) {
        if (!QFile::exists(file))
            continue;
        // Every INI group except the driver sections "ODBC" and "ODBC Data Sources" is a source:
        // [ODBC Data Sources] and [sales] give ";sales". A missing file adds nothing.
        const QSettings ini(file, QSettings::IniFormat);
        for (const QString& group : ini.childGroups()) {
            if (group == QStringLiteral("ODBC") || group == QStringLiteral("ODBC Data Sources"))
                continue;
            names += QLatin1Char(';') + group;
        }
    }
    return names;
}

} // namespace tessaryn
