/*
 * Gives the named parts of a zip archive, or of a set of parts held in memory, as bytes, with
 * names matched regardless of case. Each read checks the part against the per-part limit and adds
 * it to m_totalRead, which is checked against twice that limit. All reads through one reader
 * therefore share one budget.
 */
#include "document/import/ZipEntryReader.h"

#include "document/import/ImportedTable.h"
#include "platform/Translator.h"

#include <quazip.h>
#include <quazipfile.h>

namespace tessaryn {

namespace {

constexpr qint64 kChunk = 256 * 1024;

} // namespace

ZipEntryReader::ZipEntryReader(const QString& path) : m_zip(std::make_unique<QuaZip>(path))
{
    // The name list is taken once, at open, and contains() checks only that list.
    m_open = m_zip->open(QuaZip::mdUnzip);
    if (m_open)
        m_names = m_zip->getFileNameList();
}

// Parts given in memory always count as open.
ZipEntryReader::ZipEntryReader(QHash<QString, QByteArray> parts) : m_parts(std::move(parts)), m_open(true)
{
    m_names = m_parts.keys();
}

ZipEntryReader::~ZipEntryReader()
{
    // Only an archive that opened is closed.
    if (m_open && m_zip)
        m_zip->close();
}

bool ZipEntryReader::contains(const QString& name) const
{
    return m_names.contains(name, Qt::CaseInsensitive);
}

std::optional<QByteArray> ZipEntryReader::read(const QString& name, QString* error)
{
    const auto fail = [error](const QString& message) -> std::optional<QByteArray> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    const QString damaged = Translate(QStringLiteral("文件已损坏，无法读取其中的 ")) + name;
    const qint64 limit = ImportLimits::kMaxFileBytes;
    const QString tooLarge = Translate(QStringLiteral("文件解压后太大，无法导入"));
    if (!m_zip) {
        // Without an archive, the first name equal regardless of case is returned, and the whole
        // part is charged at once.
        for (auto it = m_parts.cbegin(); it != m_parts.cend(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (it->size() > limit || m_totalRead + it->size() > 2 * limit)
                return fail(tooLarge);
            m_totalRead += it->size();
            return *it;
        }
        return fail(damaged);
    }
    if (!m_open || !m_zip->setCurrentFile(name, QuaZip::csInsensitive))
        return fail(damaged);
    QuaZipFile part(m_zip.get());
    if (!part.open(QIODevice::ReadOnly))
        return fail(damaged);
    QByteArray bytes;
    // The declared size only chooses the first allocation; reading stops at
    // the limit however much the archive really holds.
    QuaZipFileInfo64 info;
    if (m_zip->getCurrentFileInfo(&info)) {
        // A declared size past the limit fails before any byte is unpacked.
        if (qint64(info.uncompressedSize) > limit)
            return fail(tooLarge);
        bytes.reserve(qsizetype(info.uncompressedSize));
    }
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 got = part.read(chunk.data(), kChunk);
        if (got < 0)
            return fail(damaged);
        if (got == 0)
            break;
        // For example, with limit L, a part of 0.8L read after 1.5L already unpacked fails once
        // the running total would pass 2L.
        if (bytes.size() + got > limit || m_totalRead + got > 2 * limit)
            return fail(tooLarge);
        bytes.append(chunk.constData(), got);
        m_totalRead += got;
    }
    part.close();
    // Closing the part reports a failed check of its data, such as a CRC mismatch, through
    // getZipError().
    if (part.getZipError() != UNZ_OK)
        return fail(damaged);
    return bytes;
}

} // namespace tessaryn
