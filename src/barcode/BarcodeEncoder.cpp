#include "barcode/BarcodeEncoder.h"

#include "barcode/BarcodeType.h"
#include "barcode/CBarElements.h"
#include "barcode/ean/CEAN_UPC.h"
#include "barcode/code128/ChooseCode128Set.h"
#include "barcode/Latin1Text.h"
#include "barcode/pdf417/Pdf417Encoder.h"
#include "barcode/qr/QrEncoder.h"

#include <array>
#include <cstring>

namespace tessaryn {

namespace {

SymbolModules failure(std::string type, std::string error)
{
    SymbolModules m;
    m.type = std::move(type);
    m.error = std::move(error);
    return m;
}

SymbolModules fromElements(const CBarElements& e, std::string type)
{
    SymbolModules m;
    m.kind = SymbolModules::Kind::Linear;
    m.type = std::move(type);
    e.appendModules(m.dark);
    m.width = static_cast<int>(m.dark.size());
    m.height = 1;
    return m;
}

// Guard modules of EAN-13 and EAN-8 built once.
const std::array<std::uint8_t, CEAN_UPC::kEan13Modules>& eanGuards(bool ean13)
{
    static const auto tables = [] {
        std::array<std::array<std::uint8_t, CEAN_UPC::kEan13Modules>, 2> t{};
        for (int i = 0; i < CEAN_UPC::kEan13Modules; ++i) {
            t[0][static_cast<std::size_t>(i)] = CEAN_UPC::isGuardModule(i, "EAN8") ? 1 : 0;
            t[1][static_cast<std::size_t>(i)] = CEAN_UPC::isGuardModule(i, "EAN13") ? 1 : 0;
        }
        return t;
    }();
    return tables[ean13 ? 1 : 0];
}

// For every byte of an inverted bit row, its eight modules as 0/1 bytes
// (1 = dark), in memory order.
const std::array<std::uint64_t, 256>& invertedByteModules()
{
    static const auto table = [] {
        std::array<std::uint64_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            std::uint8_t m[8];
            for (int k = 0; k < 8; ++k)
                m[k] = static_cast<std::uint8_t>(((b >> (7 - k)) & 1) ^ 1);
            std::memcpy(&t[static_cast<std::size_t>(b)], m, 8);
        }
        return t;
    }();
    return table;
}

std::string refusal1D(std::string_view type, std::string_view data)
{
    if (!isLatin1Representable(data))
        return std::string(type) + " cannot encode characters above U+00FF";
    return std::string(type) + " cannot encode this text (a character outside its set, or too long)";
}

} // namespace

bool BarcodeEncoder::isKnownType(std::string_view type)
{
    return barcodeTypeFromName(type).has_value();
}

namespace {

// The type actually encoded: the automatic Code 128 becomes the set its
// text needs.
BarcodeType concrete(BarcodeType type, std::string_view data)
{
    if (type != BarcodeType::Code128)
        return type;
    switch (ChooseCode128Set(data).front()) {
    case 'A': return BarcodeType::Code128A;
    case 'C': return BarcodeType::Code128C;
    default: return BarcodeType::Code128B;
    }
}

CBarElements::CodeSet code128Set(BarcodeType type)
{
    switch (type) {
    case BarcodeType::Code128A: return CBarElements::SetA;
    case BarcodeType::Code128C: return CBarElements::SetC;
    default: return CBarElements::SetB;
    }
}

SymbolModules encodeEan(BarcodeType kind, std::string_view data)
{
    const std::string type = barcodeTypeName(kind);
    std::string storage;
    std::string_view bytes = data;
    if (!isAscii(data)) {
        if (!utf8ToLatin1(data, storage))
            return failure(type, refusal1D(type, data));
        bytes = storage;
    }
    char modules[CEAN_UPC::kEan13Modules];
    const int n = CEAN_UPC::encodeBytes(bytes, type, modules);
    SymbolModules m;
    m.kind = SymbolModules::Kind::Linear;
    m.type = type;
    m.width = n;
    m.height = 1;
    m.dark.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        m.dark[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(modules[i] - '0');
    const auto& guards = eanGuards(kind == BarcodeType::Ean13);
    m.guard.assign(guards.begin(), guards.begin() + n);
    m.quietZone = CEAN_UPC::quietZone(type);
    auto groups = CEAN_UPC::textGroupsOfBytes(bytes, type);
    m.textGroups.reserve(groups.size());
    for (auto& g : groups)
        m.textGroups.push_back({g.moduleOffset, std::move(g.text)});
    return m;
}

SymbolModules encodePdf417(std::string_view data, double ratio)
{
    const std::string type = barcodeTypeName(BarcodeType::Pdf417);
    Pdf417Encoder p;
    if (!p.encode(data, ratio))
        return failure(type, "PDF417 cannot hold this text (over 5420 bytes or more than 928 codewords)");
    SymbolModules m;
    m.kind = SymbolModules::Kind::Matrix;
    m.type = type;
    m.width = p.width();
    m.height = p.rows();
    // The matrix is stored inverted, 8 modules a byte: expand byte by byte.
    const int stride = p.rowBytes();
    const int width = m.width;
    const int fullBytes = width / 8;
    const auto& expand = invertedByteModules();
    m.dark.resize(static_cast<std::size_t>(width * m.height) + 8); // slack for the last 8-byte store
    std::uint8_t* out = m.dark.data();
    const std::uint8_t* bits = p.bits().data();
    for (int y = 0; y < m.height; ++y) {
        const std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
        std::uint8_t* o = out + static_cast<std::ptrdiff_t>(y) * width;
        for (int b = 0; b < fullBytes; ++b)
            std::memcpy(o + 8 * b, &expand[row[b]], 8);
        if (width % 8)
            std::memcpy(o + 8 * fullBytes, &expand[row[fullBytes]], 8);
    }
    m.dark.resize(static_cast<std::size_t>(width * m.height));
    return m;
}

SymbolModules encodeQr(std::string_view data)
{
    const std::string type = barcodeTypeName(BarcodeType::Qr);
    QrEncoder qr;
    if (!qr.encode(QrEncoder::LevelM, 1, true, 1, data))
        return failure(type, qr.error() == QrEncoder::Error::EmptyText
                                 ? "QR cannot encode an empty text"
                                 : "the text needs more than QR version 40 holds at level M");
    SymbolModules m;
    m.kind = SymbolModules::Kind::Matrix;
    m.type = type;
    m.width = m.height = qr.moduleCount();
    m.dark = qr.modules();
    return m;
}

} // namespace

std::string BarcodeEncoder::concreteType(std::string_view type, std::string_view data)
{
    const auto known = barcodeTypeFromName(type);
    return known ? barcodeTypeName(concrete(*known, data)) : std::string(type);
}

std::string BarcodeEncoder::objectData(std::string_view type, std::string_view value)
{
    std::string d = value.empty() ? std::string(kSampleData) : std::string(value);
    const auto known = barcodeTypeFromName(type);
    if (known == BarcodeType::Code39 && !d.empty() && d[0] == '@')
        return "123456789";
    if (known == BarcodeType::Ean13 || known == BarcodeType::Ean8) {
        const std::size_t keep = known == BarcodeType::Ean13 ? 12 : 7;
        std::string bytes;
        if (!utf8ToLatin1(d, bytes))
            return d; // the encoder refuses it anyway
        bytes.append(keep, ' ');
        bytes.resize(keep);
        return latin1ToUtf8(bytes);
    }
    return d;
}

SymbolModules BarcodeEncoder::encode(std::string_view typeName, std::string_view data, double ratio)
{
    const auto known = barcodeTypeFromName(typeName);
    if (!known)
        return failure(std::string(typeName), "unknown barcode type \"" + std::string(typeName) + "\"");
    const BarcodeType type = concrete(*known, data);
    const std::string name = barcodeTypeName(type);

    switch (type) {
    case BarcodeType::Code128:
    case BarcodeType::Code128A:
    case BarcodeType::Code128B:
    case BarcodeType::Code128C: {
        CBarElements e;
        if (!e.encodeCode128(data, code128Set(type)))
            return failure(name, refusal1D(name, data));
        return fromElements(e, name);
    }
    case BarcodeType::Code39: {
        CBarElements e;
        if (!e.encodeCode39(data))
            return failure(name, refusal1D(name, data));
        return fromElements(e, name);
    }
    case BarcodeType::Ean13:
    case BarcodeType::Ean8:
        return encodeEan(type, data);
    case BarcodeType::Pdf417:
        return encodePdf417(data, ratio);
    case BarcodeType::Qr:
        return encodeQr(data);
    }
    return failure(name, "unknown barcode type");
}

SymbolModules BarcodeEncoder::encodeForObject(std::string_view type, std::string_view value, double ratio)
{
    return encode(type, objectData(type, value), ratio);
}

} // namespace tessaryn
