#include "barcode/qr/QrEncoder.h"

#include "barcode/qr/QrCapacity.h"
#include "barcode/qr/QrMatrix.h"
#include "barcode/qr/QrReedSolomon.h"

#include <algorithm>
#include <cstring>

namespace tessaryn {

int QrEncoder::dataCodewords(int version, int level)
{
    return qr::dataCodewords(version, level);
}

void QrEncoder::clear(Error e)
{
    m_modules.clear();
    m_segments.clear();
    m_size = 0;
    m_version = 0;
    m_dataBits = 0;
    m_error = e;
}

std::vector<std::uint8_t> QrEncoder::codewordSequence(std::string_view text, int group) const
{
    const int capacity = qr::dataCodewords(m_version, m_level);
    const int totalCodewords = qr::rawDataModules(m_version) / 8;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(capacity), 0);
    qr::writeSegments(m_segments, text, group, data.data());
    // Terminator: up to four zero bits, already zero in the buffer; then the
    // alternating pad codewords.
    const int used = (std::min(capacity * 8, m_dataBits + 4) + 7) / 8;
    for (int i = used, pad = 0xEC; i < capacity; ++i, pad ^= 0xEC ^ 0x11)
        data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(pad);

    // Blocks: the short ones first, the long ones one data codeword longer.
    const int numBlocks = qr::blockCount(m_level, m_version);
    const int eccLen = qr::eccPerBlock(m_level, m_version);
    const int numShort = numBlocks - totalCodewords % numBlocks;
    const int shortData = totalCodewords / numBlocks - eccLen;
    std::uint8_t ecc[81][30];
    for (int b = 0, off = 0; b < numBlocks; ++b) {
        const int dl = shortData + (b < numShort ? 0 : 1);
        qr::reedSolomon(data.data() + off, dl, eccLen, ecc[b]);
        off += dl;
    }
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(totalCodewords));
    for (int i = 0; i <= shortData; ++i)
        for (int b = 0; b < numBlocks; ++b) {
            if (i == shortData && b < numShort)
                continue;
            const int off = b * shortData + std::max(0, b - numShort);
            out.push_back(data[static_cast<std::size_t>(off + i)]);
        }
    for (int i = 0; i < eccLen; ++i)
        for (int b = 0; b < numBlocks; ++b)
            out.push_back(ecc[b][i]);
    return out;
}

bool QrEncoder::encode(int level, int version, bool grow, int mask, std::string_view text)
{
    if (level < 0 || level > 3 || version > qr::kMaxVersion || mask < -1 || mask > 7) {
        clear(Error::BadParameter);
        return false;
    }
    if (text.empty()) {
        clear(Error::EmptyText);
        return false;
    }
    // Nothing longer than the numeric capacity of version 40-L can fit.
    if (text.size() > 7089) {
        clear(Error::TooLong);
        return false;
    }
    if (version < 1)
        version = 1;
    m_level = level;

    // The smallest version that holds the segments, group by group: the
    // segments depend on the group's count-indicator lengths.
    int found = 0, bits = 0;
    std::vector<Segment> segs;
    for (int g = qr::groupOf(version); g < 3 && !found; ++g) {
        segs = qr::segment(text, g);
        bits = 0;
        for (const auto& s : segs)
            bits += qr::bitLength(s.mode, s.count, g);
        if (bits > qr::kMaxBits)
            continue;
        const int bytes = (bits + 7) / 8;
        for (int v = qr::kGroupFirst[g]; v <= qr::kGroupLast[g]; ++v)
            if (bytes <= qr::dataCodewords(v, level)) {
                found = v;
                break;
            }
    }
    if (!found || (found > version && !grow)) {
        clear(Error::TooLong);
        return false;
    }
    // A larger requested version stays; it lies in the same group, so the
    // count indicators written above still apply.
    m_version = std::max(found, version);
    m_segments = std::move(segs);
    m_dataBits = bits;
    m_error = Error::None;

    const std::vector<std::uint8_t> codewords = codewordSequence(text, qr::groupOf(found));
    const qr::MatrixTemplate& t = qr::templateFor(m_version);
    m_size = t.size;
    const int count = static_cast<int>(codewords.size());
    if (mask >= 0) {
        qr::placeCodewords(t, codewords.data(), count, level, mask, m_modules);
        m_mask = mask;
        return true;
    }
    int best = -1, bestScore = 0;
    std::vector<std::uint8_t> m;
    for (int msk = 0; msk < 8; ++msk) {
        qr::placeCodewords(t, codewords.data(), count, level, msk, m);
        const int score = qr::penalty(m, m_size);
        if (best < 0 || score < bestScore) {
            best = msk;
            bestScore = score;
            m_modules = m;
        }
    }
    m_mask = best;
    return true;
}

} // namespace tessaryn
