// Every barcode encoder: the first byte picks the type, the rest is the
// data (as the object hands it and as it stands).
#include "barcode/BarcodeEncoder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace tessaryn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const kTypes[] = {"CODE128", "CODE128A", "CODE128B", "CODE128C", "CODE39",
                                         "EAN13",   "EAN8",     "PDF417",   "QR",       "QRCODE"};
    if (size < 2)
        return 0;
    const char* type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
    const double ratio = 0.25 + (data[1] % 16) / 4.0;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    (void)BarcodeEncoder::concreteType(type, text);
    (void)BarcodeEncoder::encode(type, text, ratio);
    (void)BarcodeEncoder::encodeForObject(type, text, ratio);
    return 0;
}
