#include "barcode/BarcodeEncoder.h"

#include "barcode/CBarElements.h"
#include "barcode/CEAN_UPC.h"
#include "barcode/ChooseCode128Set.h"
#include "barcode/Latin1Text.h"
#include "barcode/Pdf417Encoder.h"
#include "barcode/QrEncoder.h"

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

std::string refusal1D(std::string_view type, std::string_view data)
{
    if (!isLatin1Representable(data))
        return std::string(type) + " cannot encode characters above U+00FF";
    return std::string(type) + " cannot encode this text (a character outside its set, or too long)";
}

} // namespace

bool BarcodeEncoder::isKnownType(std::string_view type)
{
    return type == "CODE128" || type == "CODE128A" || type == "CODE128B" || type == "CODE128C" ||
           type == "CODE39" || type == "EAN13" || type == "EAN8" || type == "PDF417" || type == "QR" ||
           type == "QRCODE";
}

std::string BarcodeEncoder::concreteType(std::string_view type, std::string_view data)
{
    if (type == "CODE128")
        return "CODE128" + ChooseCode128Set(data);
    if (type == "QRCODE")
        return "QR";
    return std::string(type);
}

std::string BarcodeEncoder::objectData(std::string_view type, std::string_view value)
{
    std::string d = value.empty() ? std::string(kSampleData) : std::string(value);
    if (type == "CODE39" && !d.empty() && d[0] == '@')
        return "123456789";
    if (type == "EAN13" || type == "EAN8") {
        const std::size_t keep = type == "EAN13" ? 12 : 7;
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
    if (!isKnownType(typeName))
        return failure(std::string(typeName), "unknown barcode type \"" + std::string(typeName) + "\"");
    const std::string type = concreteType(typeName, data);

    if (type.rfind("CODE128", 0) == 0) {
        CBarElements e;
        if (!e.encodeCode128(data, type.back() - 'A'))
            return failure(type, refusal1D(type, data));
        return fromElements(e, type);
    }
    if (type == "CODE39") {
        CBarElements e;
        if (!e.encodeCode39(data))
            return failure(type, refusal1D(type, data));
        return fromElements(e, type);
    }
    if (type == "EAN13" || type == "EAN8") {
        CEAN_UPC ean;
        const std::string s = ean.encode(data, type);
        if (s.empty())
            return failure(type, refusal1D(type, data));
        SymbolModules m;
        m.kind = SymbolModules::Kind::Linear;
        m.type = type;
        m.width = static_cast<int>(s.size());
        m.height = 1;
        m.dark.resize(s.size());
        m.guard.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            m.dark[i] = s[i] == '1' ? 1 : 0;
            m.guard[i] = CEAN_UPC::isGuardModule(static_cast<int>(i), type) ? 1 : 0;
        }
        m.quietZone = CEAN_UPC::quietZone(type);
        for (auto& g : ean.textGroups(data, type))
            m.textGroups.push_back({g.moduleOffset, std::move(g.text)});
        return m;
    }
    if (type == "PDF417") {
        Pdf417Encoder p;
        if (!p.encode(data, ratio))
            return failure(type, "PDF417 cannot hold this text (over 5420 bytes or more than 928 codewords)");
        SymbolModules m;
        m.kind = SymbolModules::Kind::Matrix;
        m.type = type;
        m.width = p.width();
        m.height = p.rows();
        m.dark.resize(static_cast<std::size_t>(m.width * m.height));
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
                m.dark[static_cast<std::size_t>(y * m.width + x)] = p.isDark(x, y) ? 1 : 0;
        return m;
    }
    // QR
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

SymbolModules BarcodeEncoder::encodeForObject(std::string_view type, std::string_view value, double ratio)
{
    return encode(type, objectData(type, value), ratio);
}

} // namespace tessaryn
