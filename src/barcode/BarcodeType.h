#pragma once

#include <optional>
#include <string_view>

namespace tessaryn {

// The barcode types a barcode object names in its "barCodeType" text.
// Code128 is the automatic one: its set is chosen from the text.
enum class BarcodeType { Code128, Code128A, Code128B, Code128C, Code39, Ean13, Ean8, Pdf417, Qr };

// "CODE128", "CODE128A" … "QR"; "QRCODE" is taken as Qr. nullopt for any
// other name.
std::optional<BarcodeType> barcodeTypeFromName(std::string_view name);
// The name stored for a type ("QR" for Qr).
const char* barcodeTypeName(BarcodeType type);

} // namespace tessaryn
