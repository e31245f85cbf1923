/*
 * Encodes and paints barcode objects. encode resolves the type and data through BarcodeTypes and
 * gets modules from BarcodeEncoder, or reuses a cached QR. draw fills the content rectangle and
 * lays the background pattern. Inside a save/restore it may then snap the transform to device
 * pixels and hand off to the linear, EAN or matrix routine with the readable text. suggestedSize
 * gives the object size the encoded symbol needs at the module width.
 */
#include "objects/BarcodePainter.h"

#include "barcode/BarcodeEncoder.h"
#include "barcode/pdf417/Pdf417Encoder.h"
#include "objects/BackgroundPatterns.h"
#include "objects/BarcodeTypes.h"
#include "objects/DrawColours.h"
#include "objects/DeviceDrawing.h"
#include "objects/DrawObjectFields.h"
#include "objects/TextRenderer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tessaryn {

namespace {

// Logical units left between the bars and the readable line under a linear symbol, used only when
// the text is shown.
constexpr int kTextGap = 800;

// The painter's scale and offset changed so that modules `w` logical units
// wide start on a pixel and take a whole number of pixels each: the nearest
// number, or one fewer where a symbol `modules` wide would otherwise run off
// the surface. Matrix symbols keep square modules; linear ones keep their
// height. False when nothing needs to change.
bool snapToPixels(QPainter& painter, const LogicalRect& r, int w, int modules, bool square)
{
    const QTransform t = painter.transform();
    // Only device drawing with a positive scale-and-translate transform is snapped; rotated,
    // sheared or mirrored transforms are left alone.
    if (!DeviceDrawing::active() || t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0)
        return false;
    const double exact = w * t.m11();
    const double left = std::round(t.m11() * r.left + t.dx());
    // Already aligned: a module is a whole number of pixels and the left edge lands on a pixel.
    if (std::abs(std::round(exact) - exact) < 1e-9 && std::abs(left - (t.m11() * r.left + t.dx())) < 1e-9)
        return false;
    // For example, w = 200 at m11 = 0.0236 gives exact = 4.72 and pixels = 5. If left + modules *
    // 5 passes the device width, pixels drops to 4. The drop happens only when rounding went up
    // and stays at 1 or more.
    double pixels = std::max(1.0, std::round(exact));
    if (const QPaintDevice* device = painter.device(); device && pixels > exact && pixels > 1
        && left + modules * pixels > device->width())
        pixels -= 1;
    // The new scale makes w units exactly `pixels` pixels, and the offset puts r.left exactly on
    // the rounded pixel `left`.
    const double sx = pixels / w;
    const double sy = square ? sx : t.m22();
    // Matrix symbols also round the top and use sx vertically, so modules stay square. Linear and
    // EAN symbols keep the original vertical scale and top.
    const double top = square ? std::round(t.m22() * r.top + t.dy()) : t.m22() * r.top + t.dy();
    painter.setTransform(QTransform(sx, 0, 0, sy, left - sx * r.left, top - sy * r.top));
    // Text drawn in the snapped space keeps its own proportions.
    QFont font = painter.font();
    const int stretch = font.stretch() > 0 ? font.stretch() : 100;
    // The horizontal scale changed by sx / m11, so the stretch changes by the inverse. For
    // example, 0.0236 becoming 0.025 gives a stretch of about 94. The result is clamped to QFont's
    // 1..4000 range.
    font.setStretch(std::clamp(int(std::lround(stretch * t.m11() / sx)), 1, 4000));
    painter.setFont(font);
    return true;
}

// Extra logical height added to a PDF417 object's text allowance when its text is visible.
constexpr int kPdf417TextAllowance = 400;

bool isLinear(const QString& type)
{
    // Matches plain CODE128 and the concrete CODE128A/B/C types that encode produces.
    return type.startsWith(QLatin1String("CODE128")) || type == QLatin1String("CODE39");
}

bool isEan(const QString& type)
{
    return type == QLatin1String("EAN13") || type == QLatin1String("EAN8");
}

void fillModule(QPainter& painter, int x, int y, int w, int h, const QColor& colour)
{
    // Skips empty or negative sizes, for example when the text height takes the whole rectangle.
    if (w > 0 && h > 0)
        painter.fillRect(QRect(x, y, w, h), colour);
}

void drawLinear(QPainter& painter, const LogicalRect& r, const SymbolModules& m, int w, int bottom,
                const DrawColours& colours)
{
    // Every module spans from the top to `bottom`. Spaces are painted too, in their own colour,
    // not only bars.
    for (int i = 0; i < m.width; ++i)
        fillModule(painter, r.left + i * w, r.top, w, bottom - r.top, m.dark[std::size_t(i)] ? colours.bar : colours.space);
}

void drawEan(QPainter& painter, const LogicalRect& r, const SymbolModules& m, int w, int barHeight, bool digits,
             const DrawColours& colours)
{
    // Bars start after the quiet zone, which is counted in modules.
    const int x0 = r.left + m.quietZone * w;
    // Guard bars reach four modules lower than the others.
    const int extension = (w / 100) * 400;
    for (int i = 0; i < m.width; ++i) {
        // A symbol without guard flags draws every bar at barHeight.
        const bool guard = !m.guard.empty() && m.guard[std::size_t(i)];
        fillModule(painter, x0 + i * w, r.top, w, barHeight + (guard ? extension : 0),
                   m.dark[std::size_t(i)] ? colours.bar : colours.space);
    }
    if (!digits)
        return;
    painter.setPen(colours.bar);
    for (const SymbolModules::TextGroup& g : m.textGroups) {
        const qreal x = x0 + qreal(g.moduleOffset) * w;
        TextRenderer::drawLineAt(painter, QPointF(x, r.top + barHeight), QString::fromStdString(g.text));
    }
}

void drawMatrix(QPainter& painter, const LogicalRect& r, const SymbolModules& m, int w, const QColor& colour)
{
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) {
            // Only dark modules are painted; light ones show the fill and background drawn
            // earlier.
            if (m.isDark(x, y))
                fillModule(painter, r.left + x * w, r.top + y * w, w, w, colour);
        }
    }
}

} // namespace

BarcodePainter::Symbol BarcodePainter::encode(const DrawObjectFields& f, const QString& value,
                                              std::shared_ptr<const SymbolModules> cachedQr)
{
    Symbol s;
    // Data is settled before the type, because the CODE128 set depends on it.
    s.data = BarcodeTypes::symbolData(f.barcodetype, value);
    s.type = BarcodeTypes::concreteType(f.barcodetype, s.data);
    // Unknown types get an empty module set rather than none.
    if (!BarcodeTypes::isKnown(f.barcodetype)) {
        s.modules = std::make_shared<const SymbolModules>();
        return s;
    }
    // The cached QR is used only when the resolved type is QR; s.data is still filled in.
    if (s.type == QLatin1String("QR") && cachedQr) {
        s.modules = std::move(cachedQr);
        return s;
    }
    const std::string typeName = s.type.toStdString();
    // EAN data is first rewritten by objectData, and s.data keeps the rewritten text.
    if (isEan(s.type))
        s.data = QString::fromStdString(BarcodeEncoder::objectData(typeName, s.data.toStdString()));
    s.modules = std::make_shared<const SymbolModules>(
        BarcodeEncoder::encode(typeName, s.data.toStdString(), double(f.ratio)));
    return s;
}

int BarcodePainter::moduleWidth(const DrawObjectFields& f)
{
    // For example, a line width of 0 or less gives 100, 3 gives 300, and 5000 is held to 100000.
    return std::clamp(f.barCodeLineWidth, 1, kMaxModuleDots) * 100;
}

int BarcodePainter::textHeight(const DrawObjectFields& f)
{
    if (!f.barCodeTextVisible)
        return 0;
    return int(std::ceil(TextRenderer::lineHeight(TextRenderer::objectFont(f, true))));
}

void BarcodePainter::draw(QPainter& painter, const LogicalRect& rect, const DrawObjectFields& f, const Symbol& symbol,
                          const QString& value, const DrawColours& colours, bool antialiased)
{
    const LogicalRect r = rect.normalized();
    // Fill and background are painted before the save in unsnapped coordinates, so snapping
    // affects only the symbol and its text.
    painter.fillRect(r.toRectF(), colours.fill);
    BackgroundPatterns::drawBackground(painter, r, f.background, colours.foreground);
    if (!symbol.modules)
        return;
    const SymbolModules& m = *symbol.modules;
    const int w = moduleWidth(f);
    painter.save();
    // The font is set before snapping so that snapToPixels adjusts this font's stretch.
    painter.setFont(TextRenderer::objectFont(f, antialiased));
    painter.setBackgroundMode(Qt::TransparentMode);
    const int th = textHeight(f);
    const int gap = f.barCodeTextVisible ? kTextGap : 0;
    snapToPixels(painter, r, w, m.width, !isLinear(symbol.type) && !isEan(symbol.type));

    if (isLinear(symbol.type)) {
        if (m.ok())
            drawLinear(painter, r, m, w, r.bottom - th - gap, colours);
        if (f.barCodeTextVisible) {
            const QString text = symbol.type == QLatin1String("CODE39") ? QLatin1Char('*') + value + QLatin1Char('*')
                                                                         : value;
            const int down = r.height() - th;
            // The line starts th above the bottom and spans the symbol's width, so alignment
            // follows the bars rather than the whole rectangle.
            const LogicalRect line{r.left, r.top + down, r.left + m.width * w, r.bottom + down};
            painter.setPen(colours.bar);
            TextRenderer::drawAligned(painter, line, f.alignment, text);
        }
    } else if (isEan(symbol.type)) {
        if (m.ok())
            drawEan(painter, r, m, w, r.height() - th, f.barCodeTextVisible, colours);
    } else if (m.ok()) {
        drawMatrix(painter, r, m, w, colours.bar);
    }
    painter.restore();
}

QSize BarcodePainter::suggestedSize(const DrawObjectFields& f, const Symbol& symbol, QSize current)
{
    const int w = moduleWidth(f);
    if (!symbol.modules)
        return current;
    const SymbolModules& m = *symbol.modules;
    if (isLinear(symbol.type))
        return {m.width * w, current.height()};
    // EAN sizes are fixed module counts whatever the encoded width: 113 for EAN-13 and 81 for
    // EAN-8. For example, w = 200 gives 22600.
    if (symbol.type == QLatin1String("EAN13"))
        return {113 * w, current.height()};
    if (symbol.type == QLatin1String("EAN8"))
        return {81 * w, current.height()};
    if (symbol.type == QLatin1String("PDF417")) {
        if (!m.ok())
            return {0, 0};
        // For example, fontsize 10 with the text shown adds 10 * 100 + 400 = 1400.
        const int extra = f.barCodeTextVisible ? f.fontsize * 100 + kPdf417TextAllowance : 0;
        return {m.width * w, m.height * w + extra};
    }
    if (symbol.type == QLatin1String("QR")) {
        const int extra = f.barCodeTextVisible ? f.fontsize * 100 : 0;
        // QR is square: m.width sets both sides before the text is added.
        return {m.width * w, m.width * w + extra};
    }
    return current;
}

} // namespace tessaryn
