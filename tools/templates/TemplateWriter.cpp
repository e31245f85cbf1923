/*
 * Turns one ShippedTemplate into a label file for one language and returns its path, or an empty
 * string when a step fails. write sets up a new document from the template's size and margins,
 * adds a drawing object per part from makePart, fits each barcode to its symbol with sizeBarcode
 * and saves into the folder categoryFolder names. For templates with records it then imports them
 * into that file and opens, loads and saves it again. The folder names depend only on their
 * arguments, so callers can find and clear the same folders.
 */
#include "TemplateWriter.h"

#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "document/import/DataImporter.h"
#include "document/import/ImportedTable.h"
#include "objects/BarcodePainter.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "objects/TextTypeCode.h"
#include "objects/text/TextValue.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <cmath>

namespace tessaryn::templates {

namespace {

constexpr int kDotsPerMm = 8;
constexpr double kEndMarginMm = 2;
constexpr int kCentredOneLine = 1 | 4 | 32;
constexpr int kLeftOneLine = 4 | 32;

// Millimetres to the document's unit, hundredths of a dot.
int units(double mm)
{
    // One millimetre is 800 units, rounded to the nearest: 5.5 mm gives 4400 and 0.3 mm gives 240.
    return int(std::lround(mm * kDotsPerMm * 100));
}

QString chosen(const TemplatePart& part, TemplateWriter::Language language)
{
    return language == TemplateWriter::Language::Chinese ? part.chinese : part.english;
}

CDrawRect* makePart(const TemplatePart& part, TemplateWriter::Language language)
{
    using Kind = TemplatePart::Kind;
    // A barcode part of width 0 starts with left and right equal; sizeBarcode gives it its width
    // later.
    const LogicalRect rect{units(part.left), units(part.top), units(part.left + part.width),
                           units(part.top + part.height)};
    const bool chinese = language == TemplateWriter::Language::Chinese;
    const QString text = chosen(part, language);
    if (part.kind == Kind::DottedLine) {
        auto* line = new CDrawRect(rect, kKindLine);
        line->fields().penStyle = 2;
        return line;
    }
    const bool barcode = part.kind == Kind::Code128 || part.kind == Kind::SerialCode128
                         || part.kind == Kind::DataCode128 || part.kind == Kind::SerialQr
                         || part.kind == Kind::DataQr;
    auto* object = new CDrawRect(rect, barcode ? kKindBarcode : kKindText);
    DrawObjectFields& f = object->fields();
    f.fontname = chinese ? QStringLiteral("黑体") : QStringLiteral("Arial");
    switch (part.kind) {
    case Kind::Text:
    case Kind::Code128:
        f.textType = kTextStatic;
        f.value = text;
        break;
    case Kind::Serial:
    case Kind::SerialCode128:
    case Kind::SerialQr:
        f.textType = kTextSerial;
        f.prefix = text;
        f.firstSequence = part.first;
        // A first value of 001 gives length 3 and, with prefix W-, the shown value W-001.
        f.sequenceLength = short(part.first.size()); // leading zeros keep every label as wide
        f.value = text + part.first;
        break;
    case Kind::DataText:
    case Kind::DataCode128:
    case Kind::DataQr:
        f.textType = kTextData;
        // Data parts keep only the column letter; their values come from the records write
        // imports.
        f.dbcol = text;
        break;
    case Kind::DottedLine:
        break;
    }
    if (barcode) {
        f.barcodetype = part.kind == Kind::SerialQr || part.kind == Kind::DataQr ? QStringLiteral("QR")
                                                                                   : QStringLiteral("CODE128");
        f.barCodeLineWidth = part.moduleDots;
        f.barCodeTextVisible = false;
        f.fontsize = 10;
    } else {
        f.penWidth = QPoint(0, 0); // no frame around the text
        f.fontsize = short(part.fontSize);
        f.fontbold = part.bold;
        f.alignment = short(part.centred ? kCentredOneLine : kLeftOneLine);
    }
    return object;
}

// Barcodes take the size their symbol needs for the first label's value
// (a data barcode: the longest value), so modules stay whole dots.
void sizeBarcode(CDrawRect& object, const QString& value, bool centred)
{
    DrawObjectFields& f = object.fields();
    const BarcodePainter::Symbol symbol = BarcodePainter::encode(f, value);
    // The size is asked for with the part's box; a centred part in a wider box moves right by half
    // the spare width, then the box becomes exactly the symbol. A 30400-unit box with a 24000-unit
    // symbol moves by 3200. A symbol wider than its box keeps its left edge and grows to the
    // right.
    const QSize size = BarcodePainter::suggestedSize(f, symbol, QSize(f.position.width(), f.position.height()));
    if (centred && f.position.width() > size.width())
        f.position.left += (f.position.width() - size.width()) / 2;
    f.position.right = f.position.left + size.width();
    f.position.bottom = f.position.top + size.height();
}

QString longestValue(const std::vector<QStringList>& records, int column)
{
    // Longest by character count; records too short to have the column are skipped, and with no
    // records the empty string comes back.
    QString longest;
    for (const QStringList& record : records) {
        if (column < record.size() && record[column].size() > longest.size())
            longest = record[column];
    }
    return longest;
}

} // namespace

QString TemplateWriter::rootName(bool tube, Language language)
{
    // The English tube root is template_pl8350_en, the Chinese label root plain template.
    return QStringLiteral("template") + (tube ? QStringLiteral("_pl8350") : QString())
           + (language == Language::English ? QStringLiteral("_en") : QString());
}

QString TemplateWriter::categoryFolder(const ShippedTemplate& shipped, Language language, const QString& root)
{
    return root + QLatin1Char('/') + rootName(shipped.tube, language) + QLatin1Char('/')
           + (language == Language::Chinese ? shipped.chineseCategory : shipped.englishCategory);
}

QString TemplateWriter::write(const ShippedTemplate& shipped, Language language, const QString& root, QString* error)
{
    const bool chinese = language == Language::Chinese;
    const QString folder = categoryFolder(shipped, language, root);
    const QString file = folder + QLatin1Char('/') + (chinese ? shipped.chineseName : shipped.englishName)
                         + QStringLiteral(".kql");
    // mkpath also succeeds when the folder already exists; any earlier file of the same name is
    // then removed before the save.
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot make %1").arg(folder);
        return {};
    }
    QFile::remove(file);

    const std::vector<QStringList>& records = chinese ? shipped.chineseRecords : shipped.englishRecords;
    CTessarynDoc document;
    document.setDialogsEnabled(false);
    LabelSettings label;
    label.printerType = shipped.tube ? QStringLiteral("PL8350") : QStringLiteral("RM6420");
    label.hotThrink = shipped.tube;
    label.dpi = kDotsPerMm;
    label.direction = 0;
    label.autoWidth = false;
    // Width runs along the tape and height across it: a 50 mm label on 12 mm tape is 40000 by 9600
    // units.
    label.width = units(shipped.lengthMm);
    label.height = units(shipped.tapeMm);
    label.leftMargin = label.rightMargin = units(kEndMarginMm);
    label.topMargin = label.bottomMargin = units(shipped.marginMm);
    document.NewLabel(label);
    for (const TemplatePart& part : shipped.parts) {
        CDrawRect* object = makePart(part, language);
        if (object->fields().shape == kKindBarcode) {
            const QString value = object->fields().textType == kTextData
                                      ? longestValue(records, object->fields().dbcol.at(0).unicode() - 'A')
                                      : object->fields().value;
            sizeBarcode(*object, value, part.centred);
        }
        document.AddObject(object);
    }
    if (!document.SaveLabelAs(file)) {
        *error = QStringLiteral("cannot save %1").arg(file);
        return {};
    }
    // Templates without records are done after the first save.
    if (records.empty())
        return file;

    ImportedTable table;
    // The first record sets the column count; with no header row every record is data, and replace
    // is set.
    for (int column = 0; column < records.front().size(); ++column)
        table.names << DataImporter::letterName(column);
    table.rows = records;
    ImportOptions options;
    options.header = HeaderMode::Absent;
    options.replace = true;
    ImportSummary summary;
    if (!DataImporter::importInto(file, table, options, &summary, error))
        return {};
    // Saved again so the preview shows the first record's values.
    CTessarynDoc reopened;
    reopened.setDialogsEnabled(false);
    // Each step runs only if the one before succeeded; any failure gives one message for the whole
    // reload.
    if (!reopened.OpenLabel(file) || !LoadDataRecords(reopened, false) || !reopened.SaveLabelAs(file)) {
        *error = QStringLiteral("cannot save %1 with its records").arg(file);
        return {};
    }
    return file;
}

} // namespace tessaryn::templates
