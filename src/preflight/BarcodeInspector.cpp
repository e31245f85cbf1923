#include "preflight/BarcodeInspector.h"

#include "document/CTessarynDoc.h"
#include "objects/BarcodePainter.h"
#include "objects/BarcodeTypes.h"
#include "objects/CDrawObj.h"
#include "objects/KindCode.h"
#include "objects/ColourMode.h"
#include "objects/TextRenderer.h"
#include "platform/Translator.h"
#include "preflight/BarcodeReader.h"
#include "preflight/TextLayout.h"
#include "print/RasterEncoder.h"
#include "objects/TextTypeCode.h"

#include <QPainter>
#include <cmath>

namespace tessaryn {

namespace {

using Kind = PreflightFinding::Kind;

constexpr int kTextGap = 800;      // between bars and the human-readable line
constexpr double kTolerance = 0.5; // dots: rounding of logical units to dots
// Decoding wants a few pixels per module; thinner symbols are enlarged dot
// by dot first, which keeps every edge where the printer puts it.
constexpr int kPixelsPerModule = 3;
// Beyond the printed image everything is blank tape; the decoder needs only
// some of it, whatever a damaged label claims its symbol's size to be.
constexpr int kBlankMarginDots = 128;
// Enlarging stops where the crop would get absurdly large.
constexpr qint64 kMaxCropPixels = 16 * 1024 * 1024;

bool isLinear(const QString& type)
{
    return type.startsWith(QLatin1String("CODE128")) || type == QLatin1String("CODE39");
}

bool isEan(const QString& type)
{
    return type == QLatin1String("EAN13") || type == QLatin1String("EAN8");
}

bool allDigits(const QString& text)
{
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    return !text.isEmpty();
}

bool inside(const QRectF& outer, const QRectF& inner)
{
    return inner.left() >= outer.left() - kTolerance && inner.top() >= outer.top() - kTolerance &&
           inner.right() <= outer.right() + kTolerance && inner.bottom() <= outer.bottom() + kTolerance;
}

// The printed dots of `area` as the decoder sees them (0 dark, 255 blank;
// blank beyond the printed bitmap), enlarged by `scale`.
QImage cropDots(const QImage& bitmap, const QRect& area, int scale)
{
    QImage crop(area.size() * scale, QImage::Format_Grayscale8);
    if (crop.isNull())
        return crop;
    crop.fill(255);
    const QRect visible = area.intersected(bitmap.rect());
    const int left = visible.left();
    const int right = visible.right();
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
        uchar* first = crop.scanLine((y - area.top()) * scale);
        for (int x = left; x <= right; ++x) {
            if (RasterEncoder::isDark(from[x]))
                std::fill_n(first + (x - area.left()) * scale, scale, uchar(0));
        }
        for (int s = 1; s < scale; ++s)
            std::copy_n(first, crop.width(), crop.scanLine((y - area.top()) * scale + s));
    }
    return crop;
}

bool matches(const BarcodeReader::Read& read, const QString& expected)
{
    if (read.text == expected || read.bytes == expected.toUtf8())
        return true;
    // Code 128 and Code 39 carry code points up to U+00FF as single bytes.
    for (const QChar c : expected)
        if (c.unicode() > 0xFF)
            return false;
    return read.bytes == expected.toLatin1();
}

} // namespace

BarcodeInspector::QuietZone BarcodeInspector::quietZoneOf(const QString& type)
{
    if (isLinear(type))
        return {10, 10, 0};
    if (type == QLatin1String("EAN13"))
        return {11, 7, 0};
    if (type == QLatin1String("EAN8"))
        return {7, 7, 0};
    if (type == QLatin1String("PDF417"))
        return {2, 2, 2};
    if (type == QLatin1String("QR"))
        return {4, 4, 4};
    return {};
}

int BarcodeInspector::eanCheckDigit(const QString& digits)
{
    // Weights 3 and 1 alternate from the rightmost data digit.
    int sum = 0;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        const int d = digits[i].unicode() - '0';
        sum += ((n - 1 - i) % 2 == 0) ? 3 * d : d;
    }
    return (10 - sum % 10) % 10;
}

void BarcodeInspector::checkJob(const CheckedObject& object) const
{
    const DrawObjectFields& f = object.object->fields();
    const int dots = BarcodePainter::moduleWidth(f) / 100;
    if (dots < m_scope.minModuleDots) {
        m_scope.add(object, Kind::BarcodeModuleTooNarrow,
                    Translate(QStringLiteral("条码模块宽%1点，打印机至少需要%2点才能打印清晰"))
                        .arg(dots)
                        .arg(m_scope.minModuleDots),
                    m_scope.geometry.footprint(f), nullptr);
    }
}

void BarcodeInspector::checkLabel(const CheckedObject& object, const CheckedLabel& label,
                                  const std::vector<CheckedObject>& others) const
{
    const CDrawObj& o = *object.object;
    const DrawObjectFields& f = o.fields();
    const LabelGeometry& g = m_scope.geometry;
    const QRectF footprint = g.footprint(f);
    if (askedWhenPrinting(o))
        return;
    if (!BarcodeTypes::isKnown(f.barcodetype)) {
        m_scope.add(object, Kind::BarcodeNotEncoded,
                    Translate(QStringLiteral("条码类型“%1”无法打印")).arg(f.barcodetype), footprint, &label);
        return;
    }
    const QString value = checkedValue(o, label.designMode, label.record);
    // A bound barcode with an empty record is the data check's finding.
    if (value.isEmpty() && f.textType != kTextData) {
        m_scope.add(object, Kind::ValueEmpty,
                    Translate(QStringLiteral("条码内容为空，将打印示例数据%1")).arg(BarcodeTypes::kSampleData),
                    footprint, &label);
    }
    const BarcodePainter::Symbol symbol = BarcodePainter::encode(f, value);
    if (!symbol.modules || !symbol.modules->ok()) {
        m_scope.add(object, Kind::BarcodeNotEncoded,
                    Translate(QStringLiteral("“%1”无法编码为%2条码，打印时没有条码")).arg(symbol.data, symbol.type),
                    footprint, &label);
        return;
    }
    const SymbolModules& m = *symbol.modules;

    if (isEan(symbol.type)) {
        const int dataDigits = symbol.type == QLatin1String("EAN13") ? 12 : 7;
        if (value.size() > dataDigits + 1) {
            m_scope.add(object, Kind::BarcodeValueCut,
                        Translate(QStringLiteral("“%1”超过%2条码的长度，只打印前%3位"))
                            .arg(value, symbol.type, QString::number(dataDigits)),
                        footprint, &label);
        }
        const QString typed = value.left(dataDigits + 1);
        if (typed.size() == dataDigits + 1 && allDigits(typed)) {
            const int printed = eanCheckDigit(typed.left(dataDigits));
            const int given = typed[dataDigits].unicode() - '0';
            if (printed != given) {
                m_scope.add(object, Kind::BarcodeCheckDigitReplaced,
                            Translate(QStringLiteral("输入的校验位%1不正确，打印的条码使用校验位%2"))
                                .arg(given)
                                .arg(printed),
                            footprint, &label);
            }
        }
    }

    // Where the symbol lies inside the object, in its own unturned
    // coordinates, as BarcodePainter draws it.
    const int w = BarcodePainter::moduleWidth(f);
    const QSize content = LabelGeometry::contentSize(f);
    const int th = BarcodePainter::textHeight(f);
    QRectF bars;
    if (isLinear(symbol.type))
        bars = QRectF(0, 0, qreal(m.width) * w, content.height() - th - (f.barCodeTextVisible ? kTextGap : 0));
    else if (isEan(symbol.type))
        bars = QRectF(qreal(m.quietZone) * w, 0, qreal(m.width) * w, content.height() - th);
    else
        bars = QRectF(0, 0, qreal(m.width) * w, qreal(m.height) * w);

    const double wideDots = bars.right() / 100.0;
    const double tallDots = bars.bottom() / 100.0;
    if (bars.height() <= 0) {
        m_scope.add(object, Kind::BarcodeExceedsBox,
                    Translate(QStringLiteral("条码对象太矮，条码没有高度")), footprint, &label);
        return;
    }
    if (wideDots > content.width() / 100.0 + kTolerance || tallDots > content.height() / 100.0 + kTolerance) {
        m_scope.add(object, Kind::BarcodeExceedsBox,
                    Translate(QStringLiteral("条码需要%1×%2点，超出对象框%3×%4点"))
                        .arg(int(std::ceil(wideDots - kTolerance)))
                        .arg(int(std::ceil(tallDots - kTolerance)))
                        .arg(content.width() / 100)
                        .arg(content.height() / 100),
                    footprint, &label);
    }

    // The human-readable line under a Code 128 or Code 39 symbol has the
    // symbol's width: a longer line loses its ends.
    if (isLinear(symbol.type) && f.barCodeTextVisible) {
        const bool turned = LabelGeometry::isTurned(f);
        const QString line = symbol.type == QLatin1String("CODE39") ? QLatin1Char('*') + value + QLatin1Char('*')
                                                                      : value;
        const QRectF box(0, (content.height() - th) / 100.0, bars.width() / 100.0, content.height() / 100.0);
        const QFont font = TextRenderer::deviceFont(TextRenderer::objectFont(f, !turned), 0.01);
        if (TextLayout::of(font, box, f.alignment, line, turned ? QPointF() : footprint.topLeft()).cut) {
            m_scope.add(object, Kind::TextClippedByBox,
                        Translate(QStringLiteral("条码下方的文字“%1”比条码宽，打印时被截断")).arg(line), footprint,
                        &label);
        }
    }

    // A turned symbol is drawn on a surface of the object's size: what
    // lies beyond it is cut off and needs no quiet zone.
    if (LabelGeometry::isTurned(f))
        bars = bars.intersected(QRectF(0, 0, content.width(), content.height()));
    const QuietZone q = quietZoneOf(symbol.type);
    const QRectF zone = bars.adjusted(-q.before * w, -q.across * w, q.after * w, q.across * w);
    const bool placed = LabelGeometry::isQuarterTurn(f);
    const QRectF barsOnLabel = g.toLabel(f, bars);
    const QRectF zoneOnLabel = placed ? g.toLabel(f, zone) : footprint;

    if (placed) {
        const QRectF labelArea(g.labelRect());
        if (!inside(QRectF(g.printableRect()), barsOnLabel)) {
            m_scope.add(object, Kind::OutsidePrintableArea,
                        Translate(QStringLiteral("条码超出可打印区域")), barsOnLabel, &label);
        }
        if (!inside(labelArea, zoneOnLabel)) {
            const QString text = q.across > 0 ? QStringLiteral("条码四周需要%1个模块的空白，被标签边缘截断")
                                              : QStringLiteral("条码两侧需要%1个模块的空白，被标签边缘截断");
            m_scope.add(object, Kind::BarcodeQuietZoneCut, Translate(text).arg(std::max(q.before, q.after)),
                        zoneOnLabel, &label);
        } else if (coveredByOthers(object, label, others, zoneOnLabel, barsOnLabel,
                                   isEan(symbol.type) || !f.background.isEmpty() || f.colorreverse)) {
            m_scope.add(object, Kind::BarcodeQuietZoneCovered,
                        Translate(QStringLiteral("条码或其周围的空白被其他对象覆盖")), zoneOnLabel, &label);
        }
    }

    const QRect area = zoneOnLabel.united(barsOnLabel).toAlignedRect().intersected(
        label.bitmap.rect().adjusted(-kBlankMarginDots, -kBlankMarginDots, kBlankMarginDots, kBlankMarginDots));
    const int moduleDots = std::max(1, w / 100);
    int scale = moduleDots >= kPixelsPerModule ? 1 : (kPixelsPerModule + moduleDots - 1) / moduleDots;
    if (qint64(area.width()) * area.height() * scale * scale > kMaxCropPixels)
        scale = 1;
    QImage crop = cropDots(label.bitmap, area, scale);
    std::optional<BarcodeReader::Read> read = BarcodeReader::read(crop, symbol.type, LabelGeometry::isTurned(f));
    if (!read && ColourMode::printsNegative(m_scope.document.labelSettings().colormode)) {
        // A white-on-black label prints its symbols as light bars on dark
        // tape: they read with a scanner that reads reversed symbols, as
        // the negative of the printed dots.
        crop.invertPixels();
        read = BarcodeReader::read(crop, symbol.type, LabelGeometry::isTurned(f));
    }
    QString expected = symbol.data;
    if (isEan(symbol.type) && allDigits(symbol.data))
        expected += QString::number(eanCheckDigit(symbol.data));
    if (!read) {
        m_scope.add(object, Kind::BarcodeUnreadable,
                    Translate(QStringLiteral("打印的条码无法识别，应为“%1”")).arg(expected), barsOnLabel, &label);
    } else if (!matches(*read, expected)) {
        m_scope.add(object, Kind::BarcodeOtherText,
                    Translate(QStringLiteral("打印的条码识别为“%1”，应为“%2”")).arg(read->text, expected),
                    barsOnLabel, &label);
    }
}

bool BarcodeInspector::coveredByOthers(const CheckedObject& object, const CheckedLabel& label,
                                       const std::vector<CheckedObject>& others, const QRectF& zone,
                                       const QRectF& bars, bool ownInkInZone) const
{
    const LabelGeometry& g = m_scope.geometry;
    // Only objects that come near the symbol can cover it; data fields and
    // wrapped texts may run down to the label's bottom, box frames reach a
    // tile beyond their box.
    constexpr double kReach = 8;
    bool near = false;
    for (const CheckedObject& other : others) {
        if (other.object == object.object)
            continue;
        const DrawObjectFields& f = other.object->fields();
        if (!f.visible || !f.printable)
            continue;
        QRectF reach = g.footprint(f).adjusted(-kReach, -kReach, kReach, kReach);
        if (f.shape == kKindText && (f.textType == kTextData || f.fontwordwrap))
            reach.setBottom(std::max(reach.bottom(), qreal(g.labelRect().bottom() + 1)));
        if (reach.intersects(zone)) {
            near = true;
            break;
        }
    }
    if (!near)
        return false;

    const QRect area = zone.toAlignedRect().intersected(label.drawn.rect());
    if (area.isEmpty())
        return false;
    if (!ownInkInZone) {
        // The barcode itself leaves its quiet zone blank: any dark dot there
        // (a dot of rounding aside) belongs to another object.
        const QRect symbol = bars.toAlignedRect().adjusted(-1, -1, 1, 1);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(label.drawn.constScanLine(y));
            const bool besideSymbol = y < symbol.top() || y > symbol.bottom();
            for (int x = area.left(); x <= area.right(); ++x) {
                if ((besideSymbol || x < symbol.left() || x > symbol.right()) && RasterEncoder::isDark(line[x]))
                    return true;
            }
        }
        return false;
    }
    // EAN digits stand in the quiet zone, and a background pattern or
    // reversed colours put the barcode's own ink there: draw the barcode
    // alone where the label has it and compare the dots of the zone.
    QImage alone(area.size(), QImage::Format_RGB32);
    alone.fill(Qt::white);
    {
        QPainter painter(&alone);
        painter.translate(-area.x(), -area.y());
        painter.scale(0.01, 0.01);
        object.object->draw(painter, g.origin(), 100, label.designMode, true, label.record, false);
    }
    for (int y = 0; y < area.height(); ++y) {
        const auto* full = reinterpret_cast<const QRgb*>(label.drawn.constScanLine(y + area.y())) + area.x();
        const auto* own = reinterpret_cast<const QRgb*>(alone.constScanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            if (RasterEncoder::isDark(full[x]) != RasterEncoder::isDark(own[x]))
                return true;
        }
    }
    return false;
}

} // namespace tessaryn
