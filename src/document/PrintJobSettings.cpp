#include "document/PrintJobSettings.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tessaryn {

namespace {

bool flag(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    return false;
}

} // namespace

std::optional<PrintJobSettings> PrintJobSettings::parse(const QString& text, QString* error,
                                                        const QString& formatError)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error)
            *error = formatError;
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    PrintJobSettings settings;
    const QJsonValue copies = object.value(QLatin1String("copycount"));
    if (!copies.isUndefined() && !copies.isNull()) {
        const double count = copies.isString() ? copies.toString().toDouble() : copies.toDouble();
        if (!(count >= 1)) {
            if (error)
                *error = QStringLiteral("打印份数必须大于0");
            return std::nullopt;
        }
        // The progress report carries the copy number in 16 bits.
        if (count > kMaxCopies) {
            if (error)
                *error = QStringLiteral("打印份数不能超过32767");
            return std::nullopt;
        }
        settings.copyCount = int(count);
    }
    settings.hflip = flag(object, "HFlip");
    settings.autoCut = flag(object, "AutoCut");
    settings.printDesignMode = flag(object, "PrintDesignMode");
    settings.onlySelectedData = flag(object, "onlySelectedData");
    return settings;
}

} // namespace tessaryn
