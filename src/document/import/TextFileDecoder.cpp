#include "document/import/TextFileDecoder.h"

#include "document/import/ImportedTable.h"
#include "platform/LegacyText.h"
#include "platform/Translator.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace tessaryn {

namespace {

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

constexpr qint64 kReadChunk = 1024 * 1024;

// Finds a field longer than any cell may be while the file is read, before
// it is decoded: decoding doubles it and splitting it into fields copies it
// again, so a file of one huge cell would take several times its size in
// memory only to be refused. Bytes that are no delimiter, line break or
// quote of any dialect always belong to one field, whatever the encoding
// (UTF-8 and GB18030 take at most four bytes a character, UTF-16 two; a
// byte of a wider character that happens to look like a delimiter only
// ends a run early), so a run of more than four bytes for each character a
// cell may hold is certainly a cell past the bound.
class LongFieldScan {
public:
    // False once the bytes so far hold a run past the bound.
    bool add(QByteArrayView bytes)
    {
        for (const char c : bytes) {
            switch (c) {
            case ',': case ';': case '\t': case '|': case '\n': case '\r':
                m_run = 0;
                break;
            case '"': case '\'':
                break; // a doubled quote stands for one character
            default:
                if (++m_run > kLongestRun)
                    return false;
            }
        }
        return true;
    }

private:
    static constexpr qint64 kLongestRun = 4LL * ImportLimits::kMaxCellChars;
    qint64 m_run = 0;
};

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
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min(file.size(), 4 * kReadChunk)));
    LongFieldScan scan;
    while (bytes.size() < ImportLimits::kMaxFileBytes) {
        const QByteArray chunk = file.read(std::min(kReadChunk, ImportLimits::kMaxFileBytes - bytes.size()));
        if (chunk.isEmpty())
            break;
        if (!scan.add(chunk)) {
            fail(error, Translate(QStringLiteral("单元格内容超过上限 %1 个字符")).arg(ImportLimits::kMaxCellChars));
            return std::nullopt;
        }
        bytes += chunk;
    }
    return decode(bytes, error);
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
