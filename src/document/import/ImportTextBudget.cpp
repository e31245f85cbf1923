/*
 * Keeps a running UTF-8 byte count for one import and latches once an addition would pass
 * ImportLimits::kMaxTextBytes, so each caller can test every add and stop there.
 */
#include "document/import/ImportTextBudget.h"

#include "document/import/ImportedTable.h"
#include "platform/Translator.h"

namespace tessaryn {

qint64 ImportTextBudget::utf8Size(QStringView text)
{
    qint64 bytes = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            bytes += 1;
        else if (u < 0x800)
            bytes += 2;
        else if (QChar::isSurrogate(u))
            bytes += 2; // a pair makes one four-byte sequence (a lone half becomes U+FFFD, three bytes)
        else
            bytes += 3;
    }
    return bytes;
}

qint64 ImportTextBudget::utf8Size(const QStringList& cells)
{
    qint64 bytes = 0;
    for (const QString& cell : cells)
        bytes += utf8Size(cell);
    return bytes;
}

bool ImportTextBudget::addBytes(qint64 bytes, qint64 copies)
{
    if (m_exceeded)
        return false;
    const qint64 room = ImportLimits::kMaxTextBytes - m_used;
    // Comparing copies with room / bytes avoids overflowing bytes * copies. For example, with 6.5
    // MiB of room and 1 MiB of text, 7 copies fail and 6 fit. A zero or negative size or count
    // adds nothing and succeeds.
    if (bytes > 0 && copies > 0 && copies > room / bytes) {
        m_exceeded = true;
        return false;
    }
    if (bytes > 0 && copies > 0)
        m_used += bytes * copies;
    return true;
}

bool ImportTextBudget::add(QStringView text, qint64 copies)
{
    return addBytes(utf8Size(text), copies);
}

bool ImportTextBudget::add(const QStringList& cells, qint64 copies)
{
    return addBytes(utf8Size(cells), copies);
}

QString ImportTextBudget::message()
{
    return Translate(QStringLiteral("数据总量超过上限 %1 MB")).arg(ImportLimits::kMaxTextBytes / (1024 * 1024));
}

} // namespace tessaryn
