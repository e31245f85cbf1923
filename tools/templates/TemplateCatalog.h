#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tessaryn::templates {

// One object of a shipped template, placed in millimetres inside the
// label's printable area. A barcode takes the size its symbol needs at its
// module width; a width of 0 starts it at `left`.
struct TemplatePart {
    enum class Kind { Text, Serial, DataText, Code128, SerialCode128, DataCode128, SerialQr, DataQr, DottedLine };
    Kind kind = Kind::Text;
    double left = 0, top = 0, width = 0, height = 0;
    QString chinese = {}; // the text (Text), the prefix (serials) or the column (data)
    QString english = {};
    QString first = {};   // a serial's first value
    int fontSize = 0;
    bool bold = false;
    bool centred = true; // text in its box; a barcode in its width
    int moduleDots = 2;   // barcodes: dots per module
};

// One shipped template in both languages: its category folder, its file
// name, the label it sets up and what it holds.
struct ShippedTemplate {
    bool tube = false; // the heat-shrink tube printer instead of the label printer
    QString chineseCategory;
    QString englishCategory;
    QString chineseName;
    QString englishName;
    double lengthMm = 0; // along the tape
    int tapeMm = 0;      // the cassette: the label's size across the tape
    double marginMm = 1; // top and bottom, across the tape
    std::vector<TemplatePart> parts;
    // Records for data-bound templates: columns A, B, C...
    std::vector<QStringList> chineseRecords;
    std::vector<QStringList> englishRecords;
};

// Every template that ships, for both printers and languages.
std::vector<ShippedTemplate> templateCatalog();

} // namespace tessaryn::templates
