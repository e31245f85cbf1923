#include "document/import/TextFileDecoder.h"

#include "document/import/ImportedTable.h"
#include "platform/LegacyText.h"
#include "platform/Translator.h"

#include <QFile>
#include <QStringDecoder>

namespace tessaryn {

namespace {

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

std::optional<QString> TextFileDecoder::readFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, Translate(QStringLiteral("无法读取文件 ")) + path);
        return std::nullopt;
    }
    if (file.size() > ImportLimits::kMaxFileBytes) {
        fail(error, Translate(QStringLiteral("文件太大，无法导入")));
        return std::nullopt;
    }
    return decode(file.read(ImportLimits::kMaxFileBytes), error);
}

std::optional<QString> TextFileDecoder::decode(const QByteArray& bytes, QString* error)
{
    const auto utf16 = [&](QStringConverter::Encoding encoding) -> std::optional<QString> {
        QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(bytes.sliced(2));
        if (decoder.hasError()) {
            fail(error, Translate(QStringLiteral("文件不是文本文件")));
            return std::nullopt;
        }
        return text;
    };
    if (bytes.startsWith("\xFF\xFE"))
        return utf16(QStringConverter::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return utf16(QStringConverter::Utf16BE);
    // Text never holds NUL bytes: such a file is a workbook, a picture or
    // some other binary file whatever its name says.
    if (bytes.contains('\0')) {
        fail(error, Translate(QStringLiteral("文件不是文本文件")));
        return std::nullopt;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    return DecodeStoredText(bytes);
}

} // namespace tessaryn
