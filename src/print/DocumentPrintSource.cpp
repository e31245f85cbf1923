/*
 * Adapts a CTessarynDoc to the PrintLabelSource interface that printing uses. It copies the
 * document's label settings, loads or generates its data records, renders single labels through
 * LabelRenderer and summarises a label's values as one line of text. It either borrows a document
 * held elsewhere or owns a job copy, and makeJobCopy gives a borrowing source an owning twin so a
 * job can print from its own snapshot. labelImage and contentHash describe the label as it stands
 * now: the first as a saved file image, the second as a SHA-256 over its definition and records.
 */
#include "print/DocumentPrintSource.h"

#include "document/CTessarynDoc.h"
#include "platform/UiHost.h"
#include "document/DataRecords.h"
#include "document/LabelFile.h"
#include "document/LabelFileCommands.h"
#include "document/LabelRenderer.h"
#include "objects/CDrawObj.h"
#include "platform/Folders.h"
#include "platform/SqliteConnection.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace tessaryn {

// m_owned is declared before m_document, so it is filled first and the reference can bind to the
// document it now holds.
DocumentPrintSource::DocumentPrintSource(std::unique_ptr<CTessarynDoc> document)
    : m_owned(std::move(document))
    , m_document(*m_owned)
{
}

DocumentPrintSource::~DocumentPrintSource() = default;

bool DocumentPrintSource::makeJobCopy(std::unique_ptr<PrintLabelSource>& copy)
{
    copy.reset();
    // An owning source leaves copy empty and still reports success; the caller then goes on with
    // this source itself.
    if (m_owned)
        return true; // a job's copy already: nobody else changes it
    // A null job copy fails the call and leaves copy empty.
    std::unique_ptr<CTessarynDoc> document = m_document.jobCopy();
    if (!document)
        return false;
    copy = std::make_unique<DocumentPrintSource>(std::move(document));
    return true;
}

PrintLabelSettings DocumentPrintSource::labelSettings() const
{
    const LabelSettings& l = m_document.labelSettings();
    PrintLabelSettings s;
    s.width = l.width;
    s.height = l.height;
    s.dpi = l.dpi;
    s.direction = l.direction;
    s.leftMargin = l.leftMargin;
    s.rightMargin = l.rightMargin;
    s.topMargin = l.topMargin;
    s.bottomMargin = l.bottomMargin;
    s.hotThrink = l.hotThrink;
    s.printCutLine = l.printCutLine;
    s.autoWidth = l.autoWidth;
    s.printerType = l.printerType;
    s.bkcolor = l.bkcolor;
    return s;
}

int DocumentPrintSource::prepareRecords(bool onlySelected)
{
    QString error;
    // A load failure stops printing only when dataLoadRefused accepts its error. Otherwise the
    // count of whatever records are loaded is returned. -1 marks the refusal after the message has
    // been shown.
    if (!LoadDataRecords(m_document, onlySelected, &error) && dataLoadRefused(error)) {
        showMessage(error);
        return -1;
    }
    return DataCount(m_document);
}

int DocumentPrintSource::serialLabelCount()
{
    return largestSerialCount(m_document);
}

bool DocumentPrintSource::generateSerialRecords(int count)
{
    MakeEmptyRows(m_document, count);
    // Success means the document now holds exactly count rows.
    return DataCount(m_document) == count;
}

QImage DocumentPrintSource::renderLabel(const LabelRenderRequest& request)
{
    LabelRenderer::Options options;
    options.recordIndex = request.recordIndex;
    options.designMode = request.designMode;
    // The request's offset is multiplied by 100 for the renderer's options.
    options.objectOffset = request.objectOffset * 100;
    options.labelBackground = request.labelBackground;
    options.deviceDotsPerMm = request.deviceDotsPerMm;
    return LabelRenderer::render(m_document, options);
}

QString DocumentPrintSource::labelValues(const LabelRenderRequest& request)
{
    // The texts and codes the label shows, each once, in drawing order.
    constexpr int kMaxChars = 300;
    QStringList values;
    for (const CDrawObj* object : m_document.objectList()) {
        const QString value = object->resolvedValue(request.recordIndex, request.designMode).simplified();
        if (!value.isEmpty() && !values.contains(value))
            values << value;
    }
    QString line = values.join(QStringLiteral(" | "));
    // Longer lines keep 299 characters plus an ellipsis, so a 350-character join comes back as
    // exactly 300 characters.
    if (line.size() > kMaxChars)
        line = line.left(kMaxChars - 1) + QChar(0x2026);
    return line;
}

QString DocumentPrintSource::labelPath() const
{
    const QString path = LabelFileCommands::userPath(m_document.PathName());
    // An empty path is returned as is; any other path gets its separators normalised and is made
    // absolute.
    return path.isEmpty() ? path : QFileInfo(NormalizeSeparators(path)).absoluteFilePath();
}

QByteArray DocumentPrintSource::labelImage()
{
    // The label's file brings its records, pictures and configuration; the
    // definition is written over it as the label stands now, as a save
    // would write it.
    QByteArray start;
    const QString path = NormalizeSeparators(m_document.PathName());
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        const SqliteConnection file(path, SqliteConnection::Mode::ReadOnly);
        if (file.isOpen())
            start = file.image();
    }
    QString error;
    // Without a readable file on disk, start stays empty; a failed save yields an empty array.
    return LabelFile::saveImage(start, m_document.GroupFileRequest(-1), &error).value_or(QByteArray());
}

QString DocumentPrintSource::contentHash()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto add = [&hash](const QString& text) {
        const QByteArray bytes = text.toUtf8();
        const qint64 size = bytes.size();
        // Each text is preceded by its byte length in native byte order, so the split points
        // count: "ab" then "c" hashes unlike "a" then "bc".
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
        hash.addData(bytes);
    };
    add(m_document.definitionText(-1));
    LabelDatabase& records = m_document.records();
    const QStringList& columns = records.columnNames();
    // The row count and column names go in before the values, which are read row by row in
    // column-name order.
    add(QString::number(records.RowCount()));
    add(columns.join(QLatin1Char('\n')));
    for (int row = 0; row < records.RowCount(); ++row) {
        for (const QString& column : columns)
            add(records.Value(row, column));
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace tessaryn
