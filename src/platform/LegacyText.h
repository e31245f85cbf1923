#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tessaryn {

// Text from a label file or its data: UTF-8 as we write it, or GBK/GB18030
// bytes as older label files hold it. Bytes that are not valid UTF-8 are
// read as GB18030.
QString DecodeStoredText(QByteArrayView bytes);
bool IsValidUtf8(QByteArrayView bytes);

// How the text of one stored file is encoded. A label file is decided once
// as a whole (a short GBK value can also be valid UTF-8); Guess decides each
// value on its own and suits our own small databases.
enum class StoredEncoding { Guess, Utf8, Gbk };

QString DecodeStoredText(QByteArrayView bytes, StoredEncoding encoding);
// Text as the file expects it: GB18030 bytes for a GBK file (identical to
// GBK for every character GBK has), UTF-8 otherwise.
QByteArray EncodeStoredText(const QString& text, StoredEncoding encoding);
// The length of the text in the bytes a Chinese system stores it in (GBK:
// ASCII counts 1, a Chinese character 2), whatever encoding the file uses.
int GbkByteLength(const QString& text);

// Collects the stored texts of one file and decides its encoding: any text
// that is not UTF-8 makes it GBK; a character beyond the two-byte UTF-8
// range (every Chinese character written as UTF-8) makes it UTF-8; texts
// whose only non-ASCII bytes are two-byte UTF-8 sequences read as GBK, since
// every such sequence is also a GBK character and older label files come
// from Chinese systems. Plain ASCII decides nothing.
class StoredEncodingEvidence {
public:
    void add(QByteArrayView bytes);
    // True once more text cannot change the answer.
    bool isSettled() const { return m_notUtf8; }
    // Utf8 when nothing spoke for GBK.
    StoredEncoding decide() const;

private:
    bool m_notUtf8 = false;
    bool m_wideUtf8 = false;
    bool m_twoByteOnly = false;
};

} // namespace tessaryn
