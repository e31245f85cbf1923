/*
 * Draws text objects: the background, a design-time marker for data text without an outline, the
 * text in the object's font, then the outline. drawAligned and drawLineAt redo the font in whole
 * device pixels when the transform only scales, and draw with the transform reset; otherwise they
 * draw through the transform. Measurement works at one pixel per 100 logical units and multiplies
 * the result back to units. That measurement feeds the suggested object sizes and font sizes.
 */
#include "objects/TextRenderer.h"

#include "objects/BackgroundPatterns.h"
#include "objects/DrawColours.h"
#include "objects/DrawObjectFields.h"
#include "objects/FontCache.h"
#include "objects/KindCode.h"
#include "objects/ObjectPen.h"
#include "objects/TextTypeCode.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

namespace tessaryn {

namespace {

// How far a box open at the bottom reaches (see growsDownwards).
constexpr int kOpenBottom = 100000;
// This is added once to each measured dimension, not once per side.
constexpr int kSuggestedMargin = 200;
// The measuring font height; 1600 / 16 makes the later division by 16 a value per 100 units of
// font height.
constexpr int kMeasureHeight = 1600;

QStringList linesOf(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char('\r'));
    // Removing CR makes CRLF and LF split alike; a text ending in a break yields an empty last
    // entry.
    return t.split(QLatin1Char('\n'));
}

} // namespace

bool TextRenderer::growsDownwards(const DrawObjectFields& f)
{
    // Single-line text centred or bottom-aligned keeps its box. Data text or wrapping text
    // otherwise gets an open bottom.
    const bool alignedInBox = (f.alignment & kSingleLine) && (f.alignment & (kAlignVCentre | kAlignBottom));
    return (f.textType == kTextData || f.fontwordwrap) && !alignedInBox;
}

QFont TextRenderer::objectFont(const DrawObjectFields& f, bool antialiased)
{
    return FontCache::getFont(f.fontname, f.fontsize * 100, f.fontwidth * 100, f.fontbold, f.fontitalic,
                              f.fontunderline, 0, antialiased);
}

QFont TextRenderer::zoomedObjectFont(const DrawObjectFields& f, int zoom)
{
    // Sizes scale by the zoom percentage with truncation: fontsize 10 at zoom 150 gives 15. Only
    // text that is neither turned nor mirrored is anti-aliased.
    return FontCache::getFont(f.fontname, f.fontsize * zoom / 100, f.fontwidth * zoom / 100, f.fontbold,
                              f.fontitalic, f.fontunderline, 0, f.degree == 0 && f.flip == 0);
}

void TextRenderer::drawAligned(QPainter& painter, const LogicalRect& rect, int flags, const QString& text)
{
    int qtFlags = 0;
    // The low two bits choose the horizontal alignment; any other value aligns left.
    switch (flags & 3) {
    case kAlignCentre: qtFlags |= Qt::AlignHCenter; break;
    case kAlignRight: qtFlags |= Qt::AlignRight; break;
    default: qtFlags |= Qt::AlignLeft; break;
    }
    QString shown = text;
    shown.remove(QLatin1Char('\r'));
    // Multi-line text is always laid out from the top, whatever the vertical flags say.
    if (flags & kSingleLine) {
        // One line: breaks are ignored, and only then do the vertical flags count.
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (flags & kAlignBottom)
            qtFlags |= Qt::AlignBottom;
        else if (flags & kAlignVCentre)
            qtFlags |= Qt::AlignVCenter;
        else
            qtFlags |= Qt::AlignTop;
    } else {
        qtFlags |= Qt::AlignTop;
        if (flags & kWordBreak)
            qtFlags |= Qt::TextWordWrap;
    }
    const QTransform t = painter.transform();
    // With rotation, shear or a non-positive scale, the text is drawn through the transform with
    // the logical font.
    if (t.type() > QTransform::TxScale || t.m11() <= 0) {
        painter.drawText(rect.normalized().toRectF(), qtFlags, shown);
        return;
    }
    // The font is given a pixel size that matches the device scale, and the area is mapped to
    // device coordinates.
    const QFont device = deviceFont(painter.font(), t.m11());
    const QRectF area = t.mapRect(rect.normalized().toRectF());
    painter.save();
    painter.resetTransform();
    painter.setFont(device);
    painter.drawText(area, qtFlags, shown);
    painter.restore();
}

void TextRenderer::drawLineAt(QPainter& painter, QPointF topLeft, const QString& text)
{
    const QTransform t = painter.transform();
    if (t.type() > QTransform::TxScale || t.m11() <= 0) {
        // drawText at a point places the baseline, so the ascent moves the top-left corner down to
        // it.
        painter.drawText(QPointF(topLeft.x(), topLeft.y() + QFontMetricsF(painter.font()).ascent()), text);
        return;
    }
    const QFont device = deviceFont(painter.font(), t.m11());
    const QPointF at = t.map(topLeft);
    painter.save();
    painter.resetTransform();
    painter.setFont(device);
    painter.drawText(QPointF(at.x(), at.y() + QFontMetricsF(device).ascent()), text);
    painter.restore();
}

QFont TextRenderer::deviceFont(const QFont& logical, qreal scale)
{
    QFont device = logical;
    // A pixel size is preferred, with a truncated point size as the fallback. The result is
    // scaled, rounded and kept at least 1: pixel size 1000 at scale 0.3 gives 300.
    const int size = logical.pixelSize() > 0 ? logical.pixelSize() : int(logical.pointSizeF());
    device.setPixelSize(std::max(1, int(std::lround(size * scale))));
    return device;
}

qreal TextRenderer::lineHeight(const QFont& logical)
{
    // A 1000-unit font is measured at pixel size 10, and its height is multiplied by 100 back into
    // units.
    return QFontMetricsF(deviceFont(logical, 0.01)).height() * 100;
}

qreal TextRenderer::textWidth(const QFont& logical, const QString& line)
{
    return QFontMetricsF(deviceFont(logical, 0.01)).horizontalAdvance(line) * 100;
}

void TextRenderer::draw(QPainter& painter, const LogicalRect& rect, const DrawObjectFields& f, const QString& text,
                        const DrawColours& colours, bool designMode, bool antialiased)
{
    const LogicalRect r = rect.normalized();
    // Reversed text first fills its whole rectangle with the fill colour.
    if (f.colorreverse)
        painter.fillRect(r.toRectF(), colours.fill);
    BackgroundPatterns::drawBackground(painter, r, f.background, colours.foreground);

    const std::optional<QPen> outline = ObjectPen::make(f, colours.foreground);
    // In design mode only, a light grey dotted outline marks data text that has no outline of its
    // own.
    if (designMode && f.textType == kTextData && !outline) {
        QPen dotted(QColor(220, 220, 220));
        dotted.setWidth(100);
        dotted.setStyle(Qt::DotLine);
        painter.save();
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(ObjectPen::outlineRect(painter, r));
        painter.restore();
    }

    painter.save();
    painter.setFont(objectFont(f, antialiased));
    painter.setPen(colours.foreground);
    painter.setBackgroundMode(Qt::TransparentMode);
    LogicalRect layout = r;
    // Growing text is laid out in a box extended 100000 units downwards, so the object's height
    // does not limit its layout.
    if (growsDownwards(f))
        layout.bottom += kOpenBottom;
    // The fontwordwrap field adds kWordBreak to the stored alignment.
    drawAligned(painter, layout, f.alignment | (f.fontwordwrap ? kWordBreak : 0), text);
    painter.restore();

    if (outline) {
        painter.save();
        painter.setPen(*outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(ObjectPen::outlineRect(painter, r));
        painter.restore();
    }
}

QSize TextRenderer::suggestedSize(const DrawObjectFields& f, const QString& text, QSize current)
{
    // Wrapping text that already has a size keeps it.
    if (f.fontwordwrap && current.width() > 0 && current.height() > 0)
        return current;
    const QFont font = objectFont(f, true);
    qreal width = 0;
    qreal height = 0;
    // Each line ends at a break; a text ending in a break has no extra line.
    for (const QString& line : linesOf(text)) {
        // An empty line is measured as a full-width character, so it still counts towards the
        // width.
        const QString measured = line.isEmpty() ? QStringLiteral("工") : line;
        width = std::max(width, textWidth(font, measured));
        height += lineHeight(font);
    }
    // The measured size is rounded up before the margin is added.
    return {int(std::ceil(width)) + kSuggestedMargin, int(std::ceil(height)) + kSuggestedMargin};
}

QSize TextRenderer::suggestFontSize(int width, int height, const QString& face, bool bold, bool italic,
                                    bool underline, const QString& text)
{
    // Every line is measured once, in a font of the measuring height.
    const QFontMetricsF metrics(FontCache::getFont(face, kMeasureHeight, 0, bold, italic, underline, 0, true));
    qreal widest = 0;
    qreal total = 0;
    for (const QString& line : linesOf(text)) {
        const QString measured = line.isEmpty() ? QStringLiteral("A") : line;
        widest = std::max(widest, metrics.horizontalAdvance(measured));
        total += metrics.height();
    }
    const int h1 = std::max(1, int(total / 16));
    const int w1 = std::max(1, int(widest / 16));
    return {width / 2 / w1, height / h1};
}

} // namespace tessaryn
