/*
 * Expands the Code 128 width strings into per-module bar/space arrays and builds
 * byte-to-symbol-value tables for code sets A and B. Each accessor builds its table once in a
 * function-local static on its first call, then returns the same const reference to every caller.
 * buildPatterns alternates bar and space across each width string. buildSet gives each byte its
 * value, or -1 where the set has none.
 */
#include "barcode/code128/Code128Tables.h"

namespace tessaryn::code128 {

// ISO/IEC 15417, Table 1: widths of bar, space, bar, space, bar, space (, bar).
const char* const kWidths[kValueCount] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", // 0-9
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", // 10-19
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", // 20-29
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313", // 30-39
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331", // 40-49
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111", // 50-59
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214", // 60-69
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", // 70-79
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141", // 80-89
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141", // 90-99
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",                               // 100-106
};

namespace {

std::array<ModulePattern, kValueCount> buildPatterns()
{
    std::array<ModulePattern, kValueCount> out{};
    for (int v = 0; v < kValueCount; ++v) {
        ModulePattern p{};
        int pos = 0;
        bool bar = true;
        for (const char* w = kWidths[v]; *w; ++w) {
            // Each width digit repeats the current element that many times. Value 0, "212222",
            // gives 11 0 11 00 11 00, that is 11011001100, which is 11 modules. The seven-digit
            // stop string fills all 13 slots of modules.
            for (int k = 0; k < *w - '0'; ++k)
                p.modules[pos++] = bar ? 1 : 0;
            bar = !bar;
        }
        p.length = static_cast<std::uint8_t>(pos);
        out[v] = p;
    }
    return out;
}

std::array<std::int8_t, 256> buildSet(bool setA)
{
    std::array<std::int8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        int v = -1;
        // Bytes 0x00-0x1F exist only in set A, at values 64-95 (0x0D gives 77). Bytes 0x20-0x5F
        // give byte - 32 in both sets ('A', 0x41, gives 33). Bytes 0x60-0x7E exist only in set B.
        // 0x7F and the bytes not listed stay -1.
        if (b < 0x20)
            v = setA ? b + 64 : -1;
        else if (b < 0x60)
            v = b - 32;
        else if (b < 0x7F)
            v = setA ? -1 : b - 32;
        else if (b >= 0xC3 && b <= 0xCE)
            v = b - 100; // function-character bytes 95..106
        t[b] = static_cast<std::int8_t>(v);
    }
    return t;
}

} // namespace

const std::array<ModulePattern, kValueCount>& modulePatterns()
{
    static const auto patterns = buildPatterns();
    return patterns;
}

const std::array<std::int8_t, 256>& setAValues()
{
    static const auto t = buildSet(true);
    return t;
}

const std::array<std::int8_t, 256>& setBValues()
{
    static const auto t = buildSet(false);
    return t;
}

} // namespace tessaryn::code128
