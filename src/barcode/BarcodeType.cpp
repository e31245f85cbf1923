#include "barcode/BarcodeType.h"

#include <array>
#include <utility>

namespace tessaryn {

namespace {

constexpr std::array<std::pair<std::string_view, BarcodeType>, 10> kNames{{
    {"CODE128", BarcodeType::Code128},
    {"CODE128A", BarcodeType::Code128A},
    {"CODE128B", BarcodeType::Code128B},
    {"CODE128C", BarcodeType::Code128C},
    {"CODE39", BarcodeType::Code39},
    {"EAN13", BarcodeType::Ean13},
    {"EAN8", BarcodeType::Ean8},
    {"PDF417", BarcodeType::Pdf417},
    {"QR", BarcodeType::Qr},
    {"QRCODE", BarcodeType::Qr},
}};

} // namespace

std::optional<BarcodeType> barcodeTypeFromName(std::string_view name)
{
    for (const auto& [text, type] : kNames)
        if (text == name)
            return type;
    return std::nullopt;
}

const char* barcodeTypeName(BarcodeType type)
{
    for (const auto& [text, t] : kNames)
        if (t == type)
            return text.data();
    return "";
}

} // namespace tessaryn
