/*
 * Reads and writes the text of stored files that may be UTF-8 or GBK/GB18030. A strict UTF-8 check
 * decides whether bytes can be read as UTF-8; anything else goes through iconv from GB18030, with
 * U+FFFD for each undecodable byte. Writing a GBK file converts back through iconv, and pure ASCII
 * skips iconv on both sides. StoredEncodingEvidence collects the values of one file through add()
 * and, through decide(), picks one encoding for all of them, which the callers then pass to
 * DecodeStoredText and EncodeStoredText.
 */
#include "platform/LegacyText.h"

#include <QByteArray>

#include <cerrno>
#include <iconv.h>

namespace tessaryn {

// Rejects overlong forms, surrogates and code points above U+10FFFF, not only broken sequences.
bool IsValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        int extra = 0;
        char32_t min = 0;
        if (c < 0x80) {
            ++p;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        // Fails when fewer than extra + 1 bytes remain: a three-byte lead with only two bytes left
        // gives 2 <= 2.
        if (end - p <= extra)
            return false;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three continuation bytes, so 0xE4 gives 0x4.
        char32_t cp = c & (0x3F >> extra);
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // min catches overlong forms: C0 80 decodes to 0, which is below 0x80, so it is rejected.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

namespace {

QString fromGb18030(QByteArrayView bytes)
{
    iconv_t cd = iconv_open("UTF-8", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes.data(), bytes.size());
    QByteArray out;
    out.resize(bytes.size() * 4 + 4);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        // Any failure other than a full output buffer, whether an invalid or an incomplete
        // sequence, skips a single input byte and writes U+FFFD in its place.
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == size_t(-1)) {
            if (errno == E2BIG)
                break;
            // An undecodable byte becomes U+FFFD; go on with the rest.
            static const char kReplacement[] = "\xEF\xBF\xBD";
            if (outLeft < 3)
                break;
            // The array ends in a NUL; the test on b skips it, so only the three bytes of U+FFFD
            // are copied.
            for (char b : kReplacement) {
                if (b)
                    *outPtr++ = b, --outLeft;
            }
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    // The buffer was sized for the worst case and is cut back to what iconv actually wrote.
    out.resize(outPtr - out.data());
    return QString::fromUtf8(out);
}

} // namespace

namespace {

QByteArray toGb18030(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open("GB18030", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return utf8;
    QByteArray out;
    out.resize(utf8.size() * 2 + 4);
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    // GB18030 covers every code point, so the conversion fails only on text
    // that was not valid to begin with; such a character is dropped.
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == size_t(-1)) {
            if (errno == E2BIG)
                break;
            // The failing byte is dropped and the conversion goes on with the byte after it.
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    out.resize(outPtr - out.data());
    return out;
}

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

QString DecodeStoredText(QByteArrayView bytes, StoredEncoding encoding)
{
    switch (encoding) {
    case StoredEncoding::Utf8:
        return QString::fromUtf8(bytes.data(), bytes.size());
    case StoredEncoding::Gbk:
        // Bytes that are all ASCII read the same in Latin-1, so iconv is not opened for them.
        return isAscii(bytes) ? QString::fromLatin1(bytes.data(), bytes.size()) : fromGb18030(bytes);
    case StoredEncoding::Guess:
        break;
    }
    // Guess falls through to the one-argument overload, which judges these bytes on their own.
    return DecodeStoredText(bytes);
}

QByteArray EncodeStoredText(const QString& text, StoredEncoding encoding)
{
    if (encoding != StoredEncoding::Gbk)
        return text.toUtf8();
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    // Text that is all ASCII gives the same bytes through toLatin1, so no converter is opened.
    return ascii ? text.toLatin1() : toGb18030(text);
}

int GbkByteLength(const QString& text)
{
    // "ab中" gives 1 + 1 + 2 = 4.
    return int(EncodeStoredText(text, StoredEncoding::Gbk).size());
}

void StoredEncodingEvidence::add(QByteArrayView bytes)
{
    // Once a value fails UTF-8, decide answers Gbk whatever follows, so nothing more is looked at;
    // ASCII-only values add no evidence.
    if (m_notUtf8 || isAscii(bytes))
        return;
    if (!IsValidUtf8(bytes)) {
        m_notUtf8 = true;
        return;
    }
    for (char c : bytes) {
        // In valid UTF-8 a byte from 0xE0 up only starts a three- or four-byte sequence, so one
        // such byte marks the file as wide UTF-8.
        if (static_cast<unsigned char>(c) >= 0xE0) {
            m_wideUtf8 = true;
            return;
        }
    }
    m_twoByteOnly = true;
}

// Order of evidence: not UTF-8, then wide UTF-8, then two-byte only. A file holding "é" (C3 A9)
// and "中" (E4 B8 AD) sets both later flags and is read as Utf8.
StoredEncoding StoredEncodingEvidence::decide() const
{
    if (m_notUtf8)
        return StoredEncoding::Gbk;
    if (m_wideUtf8)
        return StoredEncoding::Utf8;
    return m_twoByteOnly ? StoredEncoding::Gbk : StoredEncoding::Utf8;
}

QString DecodeStoredText(QByteArrayView bytes)
{
    // Valid UTF-8 always wins here, so a short GBK value whose bytes happen to form valid UTF-8 is
    // read as UTF-8.
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(bytes.data(), bytes.size());
    return fromGb18030(bytes);
}

} // namespace tessaryn
