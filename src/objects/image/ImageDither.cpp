#include "objects/image/ImageDither.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tessaryn {

namespace {

struct Spread {
    int dx;
    int dy;
    int weight;
};

// The farthest a share lands to the side of or below the current pixel.
constexpr int kReach = 3;

template <size_t N>
struct Kernel {
    std::array<Spread, N> spreads;
    int divisor;
};

// Error-diffusion kernels as published by their authors; the current pixel is
// at (0, 0) and the picture is scanned left to right, top to bottom.
constexpr Kernel<4> kFloyd{{{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}}, 16};
constexpr Kernel<7> kBurkes{{{{1, 0, 8}, {2, 0, 4},
                              {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}}, 32};
constexpr Kernel<12> kStucki{{{{1, 0, 8}, {2, 0, 4},
                               {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
                               {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}}}, 42};
constexpr Kernel<12> kJarvis{{{{1, 0, 7}, {2, 0, 5},
                               {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
                               {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}}}, 48};
constexpr Kernel<10> kSierra{{{{1, 0, 5}, {2, 0, 3},
                               {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
                               {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}}}, 32};
constexpr Kernel<12> kStevenson{{{{2, 0, 32},
                                  {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30}, {3, 1, 16},
                                  {-2, 2, 12}, {0, 2, 26}, {2, 2, 12},
                                  {-3, 3, 5}, {-1, 3, 12}, {1, 3, 12}, {3, 3, 5}}}, 200};

// Threshold matrices for ordered dithering; entry m of an n × n matrix turns a
// pixel white when its grey exceeds (m + 0.5) * 256 / n².
constexpr std::array<std::array<int, 4>, 4> kOrdered4{{
    {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};

std::array<std::array<int, 8>, 8> bayer8()
{
    // Built from the 2 × 2 seed by the usual recursion M(2n) = 4 M(n) + offset.
    std::array<std::array<int, 8>, 8> m{};
    m[0][0] = 0;
    for (int size = 1; size < 8; size *= 2) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const int v = m[y][x] * 4;
                m[y][x] = v;
                m[y][x + size] = v + 2;
                m[y + size][x] = v + 3;
                m[y + size][x + size] = v + 1;
            }
        }
    }
    return m;
}

// Black is colour 0 of a mono picture: its bit is cleared in the white one.
void setBlack(uchar* line, int x)
{
    line[x >> 3] &= uchar(~(0x80u >> (x & 7)));
}

// Spreads one pixel's error over the kernel's shares, written out share by
// share with the kernel's weights as constants (no loop or division by a
// variable for every pixel).
template <const auto& K, size_t... I>
void spreadError(int* at, int error, const qsizetype* offsets, std::index_sequence<I...>)
{
    ((at[offsets[I]] += error * K.spreads[I].weight / K.divisor), ...);
}

// Error diffusion with kernel K over `level`, the picture's grey in 1/16
// steps with a margin of kReach on both sides and below, rows `stride`
// apart.
template <const auto& K>
void diffuse(qsizetype stride, int* level, QImage& out)
{
    constexpr size_t n = K.spreads.size();
    qsizetype offsets[n];
    for (size_t i = 0; i < n; ++i)
        offsets[i] = K.spreads[i].dy * stride + K.spreads[i].dx;
    const int w = out.width();
    const int h = out.height();
    for (int y = 0; y < h; ++y) {
        uchar* line = out.scanLine(y);
        int* at = level + y * stride + kReach;
        for (int x = 0; x < w; ++x, ++at) {
            const int old = *at;
            const int target = old < ImageDither::kThreshold * 16 ? 0 : 255 * 16;
            if (target == 0)
                setBlack(line, x);
            const int error = old - target;
            if (error != 0)
                spreadError<K>(at, error, offsets, std::make_index_sequence<n>());
        }
    }
}

QImage blankMono(const QImage& source)
{
    QImage out(source.size(), QImage::Format_Mono);
    out.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    out.setDotsPerMeterX(source.dotsPerMeterX());
    out.setDotsPerMeterY(source.dotsPerMeterY());
    out.fill(1);
    return out;
}

} // namespace

ImageDither::Method ImageDither::methodFromCode(int code)
{
    switch (code) {
    case -1: return Method::None;
    case 1: return Method::Ordered4;
    case 2: return Method::Burkes;
    case 3: return Method::Stucki;
    case 4: return Method::JarvisJudiceNinke;
    case 5: return Method::Sierra;
    case 6: return Method::StevensonArce;
    case 7: return Method::Bayer8;
    case 8: return Method::Threshold;
    default: return Method::FloydSteinberg;
    }
}

std::vector<int> ImageDither::greyLevels(const QImage& source)
{
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    std::vector<int> grey(static_cast<size_t>(argb.width()) * argb.height());
    size_t i = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = line[x];
            const int luma = (qRed(p) * 299 + qGreen(p) * 587 + qBlue(p) * 114 + 500) / 1000;
            // Labels are white paper: a transparent pixel shows the paper.
            const int a = qAlpha(p);
            grey[i++] = (luma * a + 255 * (255 - a) + 127) / 255;
        }
    }
    return grey;
}

QImage ImageDither::dither(const QImage& source, Method method)
{
    if (source.isNull())
        return {};
    if (method == Method::None)
        return source;

    const int w = source.width();
    const int h = source.height();
    const std::vector<int> grey = greyLevels(source);
    QImage out = blankMono(source);

    if (method == Method::Threshold) {
        for (int y = 0; y < h; ++y) {
            uchar* line = out.scanLine(y);
            const int* row = grey.data() + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x)
                if (row[x] < kThreshold)
                    setBlack(line, x);
        }
        return out;
    }

    if (method == Method::Ordered4 || method == Method::Bayer8) {
        static const auto kBayer8 = bayer8();
        const int n = method == Method::Ordered4 ? 4 : 8;
        for (int y = 0; y < h; ++y) {
            uchar* line = out.scanLine(y);
            const int* row = grey.data() + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x) {
                const int m = n == 4 ? kOrdered4[y % 4][x % 4] : kBayer8[y % 8][x % 8];
                // grey > (m + 0.5) * 256 / n², kept in integers.
                const bool white = row[x] * 2 * n * n > (2 * m + 1) * 256;
                if (!white)
                    setBlack(line, x);
            }
        }
        return out;
    }

    // Error diffusion on a working copy in 1/16 grey steps, so that the small
    // shares of the wide kernels are not lost to rounding. The copy has a
    // margin as wide as a kernel reaches on both sides and below: shares
    // that fall off the picture land there and are never read, so no share
    // needs a bounds check (a picture's every pixel spreads up to twelve).
    const qsizetype stride = qsizetype(w) + 2 * kReach;
    std::vector<int> level(static_cast<size_t>(stride * (qsizetype(h) + kReach)));
    for (int y = 0; y < h; ++y) {
        const int* row = grey.data() + static_cast<size_t>(y) * w;
        int* at = level.data() + y * stride + kReach;
        for (int x = 0; x < w; ++x)
            at[x] = row[x] * 16;
    }
    switch (method) {
    case Method::Burkes: diffuse<kBurkes>(stride, level.data(), out); break;
    case Method::Stucki: diffuse<kStucki>(stride, level.data(), out); break;
    case Method::JarvisJudiceNinke: diffuse<kJarvis>(stride, level.data(), out); break;
    case Method::Sierra: diffuse<kSierra>(stride, level.data(), out); break;
    case Method::StevensonArce: diffuse<kStevenson>(stride, level.data(), out); break;
    default: diffuse<kFloyd>(stride, level.data(), out); break;
    }
    return out;
}

} // namespace tessaryn
