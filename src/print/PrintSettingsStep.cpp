#include "print/PrintSettingsStep.h"

#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "print/PrintJobState.h"
#include "print/PrintLabelSource.h"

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

std::optional<PrintJobSettings> PrintJobSettings::parse(const QString& text, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error)
            *error = QStringLiteral("打印设置格式错误，无法开始打印");
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    PrintJobSettings settings;
    const QJsonValue copies = object.value(QLatin1String("copycount"));
    if (!copies.isUndefined() && !copies.isNull()) {
        const double count = copies.isString() ? copies.toString().toDouble() : copies.toDouble();
        if (!(count >= 1) || count > 1e9) {
            if (error)
                *error = QStringLiteral("打印份数必须大于0");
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

bool PrintSettingsStep::run(PrintLabelSource& source, PrintJobState& state, int cassetteLength,
                            const QString& settingsText, bool preview)
{
    QString text = settingsText;
    if (text.isEmpty()) {
        text = UiHost::current().htmlDialog(QStringLiteral("printset.htm"),
                                             preview ? QStringLiteral("preview=true") : QString(),
                                             Translate(QStringLiteral("打印设置")), 400, 310);
        if (text.isEmpty())
            return false;
    }
    QString error;
    const std::optional<PrintJobSettings> settings = PrintJobSettings::parse(text, &error);
    if (!settings) {
        showMessage(error);
        return false;
    }

    state.reset();
    state.paperLength = cassetteLength;
    state.copyCount = settings->copyCount;
    state.hflip = settings->hflip;
    state.autoCut = settings->autoCut;
    state.printDesignMode = settings->printDesignMode;
    state.onlySelectedData = settings->onlySelectedData;

    if (settings->printDesignMode) {
        const int serials = source.serialLabelCount();
        if (serials < 2) {
            state.pageCount = 1;
        } else {
            state.printDesignMode = false;
            if (!source.generateSerialRecords(serials)) {
                showMessage(QStringLiteral("没有数据"), QStringLiteral("提示信息"), UiHost::Icon::Information);
                return false;
            }
            state.pageCount = serials;
        }
        return true;
    }

    const int records = source.prepareRecords(settings->onlySelectedData);
    if (records <= 0) {
        showMessage(QStringLiteral("没有数据"), QStringLiteral("提示信息"), UiHost::Icon::Information);
        return false;
    }
    state.pageCount = records;
    return true;
}

} // namespace tessaryn
