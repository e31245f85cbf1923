#include "barcode/qr/QrReedSolomon.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace tessaryn::qr {

namespace {

// GF(256) with the polynomial 0x11D, and the generator polynomials of the
// degrees the block table uses, held as logarithms.
struct Gf256 {
    std::array<std::uint8_t, 512> exp{};
    std::array<int, 256> log{};
    std::array<std::array<std::uint8_t, 31>, 31> generatorLog{}; // [degree][i], coefficient of x^(degree-1-i)
    Gf256()
    {
        int x = 1;
        for (int i = 0; i < 255; ++i) {
            exp[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(x);
            log[static_cast<std::size_t>(x)] = i;
            x <<= 1;
            if (x & 0x100)
                x ^= 0x11D;
        }
        for (int i = 255; i < 512; ++i)
            exp[static_cast<std::size_t>(i)] = exp[static_cast<std::size_t>(i - 255)];
        for (int degree = 1; degree <= 30; ++degree) {
            // prod (x - a^i), i = 0 .. degree-1; coefficients high to low without the leading 1.
            std::array<std::uint8_t, 31> g{};
            g[static_cast<std::size_t>(degree - 1)] = 1;
            int root = 1;
            for (int i = 0; i < degree; ++i) {
                for (int j = 0; j < degree; ++j) {
                    g[static_cast<std::size_t>(j)] = mul(g[static_cast<std::size_t>(j)], static_cast<std::uint8_t>(root));
                    if (j + 1 < degree)
                        g[static_cast<std::size_t>(j)] ^= g[static_cast<std::size_t>(j + 1)];
                }
                root = mul(static_cast<std::uint8_t>(root), 2);
            }
            for (int j = 0; j < degree; ++j)
                generatorLog[static_cast<std::size_t>(degree)][static_cast<std::size_t>(j)] =
                    static_cast<std::uint8_t>(log[g[static_cast<std::size_t>(j)]]);
        }
    }
    std::uint8_t mul(std::uint8_t a, std::uint8_t b) const
    {
        if (a == 0 || b == 0)
            return 0;
        return exp[static_cast<std::size_t>(log[a] + log[b])];
    }
};

const Gf256& gf()
{
    static const Gf256 g;
    return g;
}

} // namespace

void reedSolomon(const std::uint8_t* data, int dataLen, int degree, std::uint8_t* ecc)
{
    const Gf256& f = gf();
    const auto& gen = f.generatorLog[static_cast<std::size_t>(degree)];
    std::memset(ecc, 0, static_cast<std::size_t>(degree));
    for (int i = 0; i < dataLen; ++i) {
        const std::uint8_t factor = data[i] ^ ecc[0];
        std::memmove(ecc, ecc + 1, static_cast<std::size_t>(degree - 1));
        ecc[degree - 1] = 0;
        if (factor == 0)
            continue;
        const int lf = f.log[factor];
        for (int j = 0; j < degree; ++j)
            ecc[j] ^= f.exp[static_cast<std::size_t>(gen[static_cast<std::size_t>(j)] + lf)];
    }
}

} // namespace tessaryn::qr
