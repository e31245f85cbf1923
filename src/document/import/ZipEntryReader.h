#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QuaZip;

namespace tessaryn {

// Reads the parts of a zipped document (a workbook) with bounded sizes: a
// part that unpacks beyond ImportLimits::kMaxFileBytes, or parts that
// together unpack beyond twice that, are refused whatever the archive claims
// about their sizes, so a small hostile archive cannot fill memory.
class ZipEntryReader {
public:
    explicit ZipEntryReader(const QString& path);
    // Parts already unpacked, by name: read under the same bounds as an
    // archive's, so a reader can be given a document's parts from memory.
    explicit ZipEntryReader(QHash<QString, QByteArray> parts);
    ~ZipEntryReader();
    ZipEntryReader(const ZipEntryReader&) = delete;
    ZipEntryReader& operator=(const ZipEntryReader&) = delete;

    // False when the file is not a zip archive.
    bool isOpen() const { return m_open; }
    bool contains(const QString& name) const;
    // The unpacked part; no value when it is missing, damaged or too large
    // (`error` says which).
    std::optional<QByteArray> read(const QString& name, QString* error);

private:
    std::unique_ptr<QuaZip> m_zip;
    QHash<QString, QByteArray> m_parts; // used when there is no archive
    QStringList m_names;
    qint64 m_totalRead = 0;
    bool m_open = false;
};

} // namespace tessaryn
