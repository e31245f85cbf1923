/*
 * Reads, checks and writes the job settings text, with objectOf doing the JSON step for both
 * readers. parse is lenient: it takes copycount as a number or a numeric string, takes any number
 * as a switch, and ignores unknown keys. strictCheck refuses unknown keys, wrong types and counts
 * that are not whole, so parseStrict runs strictCheck first and only then parse. keysGiven, filled
 * by parse and by set, decides which keys toJson writes back.
 */
#include "document/PrintJobSettings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace tessaryn {

namespace {

// A switch is true only for JSON true or a non-zero number; a string such as "true", null or a
// missing key all read as false.
bool flag(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    return false;
}

const QString kCopyCount = QStringLiteral("copycount");
const QStringList kSwitchKeys = {QStringLiteral("AutoCut"), QStringLiteral("HFlip"), QStringLiteral("PrintDesignMode"),
                                 QStringLiteral("onlySelectedData")};

// Every settings text is read here: the object, or nothing with the
// parser's reason (empty when the text is JSON but no object).
std::optional<QJsonObject> objectOf(const QString& text, QString* why)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        *why = error.errorString();
        return std::nullopt;
    }
    if (!document.isObject()) {
        why->clear();
        return std::nullopt;
    }
    return document.object();
}

} // namespace

// copycount comes first, then the switches in kSwitchKeys order, which is also the order
// strictCheck lists them in when it names an unknown key.
QStringList PrintJobSettings::keys()
{
    return QStringList{kCopyCount} + kSwitchKeys;
}

PrintJobSettings::Refusal PrintJobSettings::strictCheck(const QString& text)
{
    using Kind = Refusal::Kind;
    // Blank or whitespace-only text is refused before parsing, with '' as the detail so the
    // message shows that the text was empty.
    if (text.trimmed().isEmpty())
        return {Kind::NotAnObject, QStringLiteral("''")};
    QString why;
    const std::optional<QJsonObject> object = objectOf(text, &why);
    // For JSON that is not an object, such as [1], the parser gives no reason, so the text itself
    // becomes the detail.
    if (!object)
        return {Kind::NotAnObject, why.isEmpty() ? text : why};
    for (auto it = object->begin(); it != object->end(); ++it) {
        if (it.key() == kCopyCount) {
            const double copies = it.value().toDouble();
            // The value must be a whole JSON number from 1 to kMaxCopies: 3 passes, 2.5 fails the
            // floor test, and 0 and "3" fail too; the negated range test also refuses NaN.
            if (!it.value().isDouble() || !(copies >= 1 && copies <= kMaxCopies) || std::floor(copies) != copies)
                return {Kind::BadCopies, kCopyCount};
        } else if (kSwitchKeys.contains(it.key())) {
            if (!it.value().isBool())
                return {Kind::NotASwitch, it.key()};
        } else {
            // The detail names the key, then every allowed key, e.g. "autocut (copycount AutoCut
            // HFlip PrintDesignMode onlySelectedData)".
            return {Kind::UnknownKey, it.key() + QStringLiteral(" (") + keys().join(QLatin1Char(' ')) + QLatin1Char(')')};
        }
    }
    return {};
}

QString PrintJobSettings::Refusal::message(const QString& notAnObject) const
{
    switch (kind) {
    case Kind::None: return {};
    case Kind::NotAnObject: return notAnObject + detail;
    case Kind::BadCopies: return QStringLiteral("打印设置需要 1 到 32767 之间的整数：") + detail;
    case Kind::NotASwitch: return QStringLiteral("打印设置需要 true 或 false：") + detail;
    case Kind::UnknownKey: return QStringLiteral("未知的打印设置：") + detail;
    }
    return {};
}

std::optional<PrintJobSettings> PrintJobSettings::parse(const QString& text, QString* error,
                                                        const QString& formatError)
{
    QString why;
    const std::optional<QJsonObject> read = objectOf(text, &why);
    if (!read) {
        if (error)
            *error = formatError;
        return std::nullopt;
    }
    const QJsonObject& object = *read;
    PrintJobSettings settings;
    // keysGiven follows the order of keys(), not the order of the text.
    for (const QString& key : keys()) {
        if (object.contains(key))
            settings.keysGiven << key;
    }
    const QJsonValue copies = object.value(QLatin1String("copycount"));
    // A null copycount counts as absent and leaves copyCount at 1.
    if (!copies.isUndefined() && !copies.isNull()) {
        // A string is read as a number: a non-numeric one becomes 0 and is refused below, and 2.7
        // passes and is cut to 2 by the int conversion.
        const double count = copies.isString() ? copies.toString().toDouble() : copies.toDouble();
        // Written negated so that NaN is refused as well.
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

std::optional<PrintJobSettings> PrintJobSettings::parseStrict(const QString& text, Refusal* refusal)
{
    *refusal = strictCheck(text);
    // Only a text that strictCheck accepted reaches parse, so parse's own refusals cannot occur
    // here.
    if (*refusal)
        return std::nullopt;
    return parse(text);
}

void PrintJobSettings::set(const QString& key, int value)
{
    // An unknown key changes nothing and is not recorded; a known key is listed once, however
    // often it is set.
    if (key == kCopyCount)
        copyCount = value;
    else if (key == QLatin1String("AutoCut"))
        autoCut = value != 0;
    else if (key == QLatin1String("HFlip"))
        hflip = value != 0;
    else if (key == QLatin1String("PrintDesignMode"))
        printDesignMode = value != 0;
    else if (key == QLatin1String("onlySelectedData"))
        onlySelectedData = value != 0;
    else
        return;
    if (!keysGiven.contains(key))
        keysGiven << key;
}

QString PrintJobSettings::toJson() const
{
    QJsonObject object;
    // Keys that were never read or set are left out, so {"HFlip":true} writes back without
    // copycount, and an empty list gives {}.
    for (const QString& key : keysGiven) {
        if (key == kCopyCount)
            object.insert(key, copyCount);
        else if (key == QLatin1String("AutoCut"))
            object.insert(key, autoCut);
        else if (key == QLatin1String("HFlip"))
            object.insert(key, hflip);
        else if (key == QLatin1String("PrintDesignMode"))
            object.insert(key, printDesignMode);
        else if (key == QLatin1String("onlySelectedData"))
            object.insert(key, onlySelectedData);
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace tessaryn
