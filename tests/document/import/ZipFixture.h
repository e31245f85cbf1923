#pragma once

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <quazip.h>
#include <quazipfile.h>
#include <utility>
#include <vector>

namespace tessaryn::test {

// Writes a zip archive of the parts, each (name, bytes).
inline void writeZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& parts)
{
    QuaZip zip(path);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    for (const auto& [name, bytes] : parts) {
        QuaZipFile part(&zip);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly, QuaZipNewInfo(name)));
        part.write(bytes);
        part.close();
    }
    zip.close();
}

// An OpenDocument spreadsheet of a few kilobytes: one cell of `cellChars`
// letters repeated over `columns` columns of a row repeated `rows` times.
inline void writeRepeatedCellOds(const QString& path, int cellChars, int columns, int rows)
{
    const QByteArray content =
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
        "<table:table table:name=\"S\"><table:table-row table:number-rows-repeated=\""
        + QByteArray::number(rows) + "\"><table:table-cell table:number-columns-repeated=\""
        + QByteArray::number(columns) + "\"><text:p>" + QByteArray(cellChars, 'x')
        + "</text:p></table:table-cell></table:table-row></table:table>"
          "</office:spreadsheet></office:body></office:document-content>";
    writeZip(path, {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                    {QStringLiteral("content.xml"), content}});
}

} // namespace tessaryn::test
