#pragma once

#include <QString>

namespace tessaryn {

// The barcode types a barcode object offers, with what an empty value
// draws and the hint the pages show for each.
class BarcodeTypes {
public:
    static const QString kSampleData; // "695505390001"

    static bool isKnown(const QString& type);
    // The hint text of a type; "" for "CODE128" and unknown types.
    static QString hint(const QString& type);
    // The type encoded for `data`: "CODE128" takes the set its text needs.
    static QString concreteType(const QString& type, const QString& data);
    // The data the encoder gets: the sample for an empty value, and for
    // Code 39 "123456789" in place of a "@" placeholder.
    static QString symbolData(const QString& type, const QString& value);
};

} // namespace tessaryn
