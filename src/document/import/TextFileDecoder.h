#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tessaryn {

// Turns the bytes of a text data file into text: UTF-8 with or without a
// byte-order mark, UTF-16 with its mark (spreadsheets save "Unicode text"
// that way), and otherwise GB18030 when the bytes are not UTF-8 (files saved
// on Chinese systems).
class TextFileDecoder {
public:
    // Reads at most ImportLimits::kMaxFileBytes. No value when the file
    // cannot be read, is too large or holds binary data; `error` says which.
    static std::optional<QString> readFile(const QString& path, QString* error);
    static std::optional<QString> decode(const QByteArray& bytes, QString* error);
};

} // namespace tessaryn
