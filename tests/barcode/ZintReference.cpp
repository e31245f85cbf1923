/*
 * Encodes bytes as a QR Code with libzint and copies the symbol into a row-major ZintSymbol
 * matrix, one byte per module, as a reference symbol for tests.
 */
#include "ZintReference.h"

#include <zint.h>

namespace tessaryn::test {

ZintSymbol zintQrLevelMMask1(std::string_view data)
{
    ZintSymbol out;
    zint_symbol* s = ZBarcode_Create();
    s->symbology = BARCODE_QRCODE;
    s->input_mode = DATA_MODE;
    s->option_1 = 2;             // level M
    s->option_3 = (1 + 1) << 8;  // mask 1
    const int err = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    // Warnings fall below ZINT_ERROR and still count as encoded; on an error ok stays false and
    // modules stays empty.
    if (err < ZINT_ERROR) {
        out.ok = true;
        out.width = s->width;
        out.rows = s->rows;
        out.modules.resize(static_cast<std::size_t>(s->width * s->rows));
        // zint packs each row eight modules to a byte, lowest bit first: module x = 10 is bit 2 of
        // byte 1.
        for (int y = 0; y < s->rows; ++y)
            for (int x = 0; x < s->width; ++x)
                out.modules[static_cast<std::size_t>(y * s->width + x)] =
                    static_cast<std::uint8_t>((s->encoded_data[y][x >> 3] >> (x & 7)) & 1);
    }
    ZBarcode_Delete(s);
    return out;
}

} // namespace tessaryn::test
