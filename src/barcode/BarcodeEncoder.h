#pragma once

#include "barcode/SymbolModules.h"

#include <string>
#include <string_view>

namespace tessaryn {

// One entry point from a barcode type name of the barcode object
// and its data to modules, shared by the barcode object and tessaryn-cli.
//
// Types: "CODE128" (set chosen from the text), "CODE128A", "CODE128B",
// "CODE128C", "CODE39", "EAN13", "EAN8", "PDF417", "QR" ("QRCODE" is taken
// as "QR"). Data is UTF-8.
class BarcodeEncoder {
public:
    static constexpr const char* kSampleData = "695505390001";

    static bool isKnownType(std::string_view type);

    // The type actually encoded: "CODE128" + ChooseCode128Set(data) for
    // "CODE128", "QR" for "QRCODE", the type itself otherwise.
    static std::string concreteType(std::string_view type, std::string_view data);

    // The data the barcode object hands its encoder for a value: the sample "695505390001" for an empty value; for CODE39 a
    // value starting with "@" becomes "123456789"; for EAN13 / EAN8 the data
    // followed by blanks and cut to 12 / 7 characters.
    static std::string objectData(std::string_view type, std::string_view value);

    // Encodes data as it stands. `ratio` is the PDF417 aspect value A.
    // QR uses level M, version 1 with growth and mask 1, as the object does.
    static SymbolModules encode(std::string_view type, std::string_view data, double ratio = 1.0);

    // encode(type, objectData(type, value), ratio): the symbol as the barcode
    // object encodes its value.
    static SymbolModules encodeForObject(std::string_view type, std::string_view value, double ratio = 1.0);
};

} // namespace tessaryn
