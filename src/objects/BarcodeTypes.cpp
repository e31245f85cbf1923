/*
 * A fixed table of barcode type names with their hint texts backs every lookup, matched by exact
 * name. concreteType turns CODE128 into a specific set chosen from the data. symbolData chooses
 * what the encoder receives for empty or placeholder values.
 */
#include "objects/BarcodeTypes.h"

#include "barcode/code128/ChooseCode128Set.h"

namespace tessaryn {

const QString BarcodeTypes::kSampleData = QStringLiteral("695505390001");

namespace {

struct TypeEntry {
    const char* name;
    const char* hint;
};

// Lookups are exact and case-sensitive against these names; any other string is unknown and has no
// hint.
const TypeEntry kTypes[] = {
    {"CODE128", ""},
    {"CODE128A", "CODE128A码允许有数字，大写字母，控制字符"},
    {"CODE128B", "CODE128B码允许有数字，小写字母，字符"},
    {"CODE128C", "CODE128C码只允许有数字（长度必须是偶数）"},
    {"CODE39", "39码中允许有数字，大写字母，+－*/.空格等"},
    {"EAN13", "请输入定长12位数字"},
    {"EAN8", "请输入定长7位数字"},
    {"PDF417", "PDF417二维码"},
    {"QR", "QR二维码中允许有字母数字汉字等"},
};

const TypeEntry* find(const QString& type)
{
    for (const TypeEntry& t : kTypes) {
        if (type == QLatin1String(t.name))
            return &t;
    }
    return nullptr;
}

} // namespace

bool BarcodeTypes::isKnown(const QString& type)
{
    return find(type) != nullptr;
}

QString BarcodeTypes::hint(const QString& type)
{
    const TypeEntry* t = find(type);
    return t ? QString::fromUtf8(t->hint) : QString();
}

QString BarcodeTypes::concreteType(const QString& type, const QString& data)
{
    // The set chosen by ChooseCode128Set is appended to the name, so the result depends on the
    // data.
    if (type == QLatin1String("CODE128"))
        return type + QString::fromStdString(ChooseCode128Set(data.toStdString()));
    return type;
}

QString BarcodeTypes::symbolData(const QString& type, const QString& value)
{
    const QString d = value.isEmpty() ? kSampleData : value;
    // Any Code 39 value beginning with "@" is replaced whole, not only its first character.
    if (type == QLatin1String("CODE39") && d.startsWith(QLatin1Char('@')))
        return QStringLiteral("123456789");
    return d;
}

} // namespace tessaryn
