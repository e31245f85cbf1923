#include "preflight/TextLayout.h"

#include "objects/TextRenderer.h"
#include "print/RasterEncoder.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace tessaryn {

namespace {

constexpr qreal kTolerance = 0.5;
// How far past its box a glyph may reach and still print no dot there.
constexpr qreal kBorderline = 1.5;

// The object's layout flags as the Qt flags TextRenderer draws with.
int qtFlags(int flags, QString& text)
{
    int qt = 0;
    switch (flags & 3) {
    case TextRenderer::kAlignCentre: qt |= Qt::AlignHCenter; break;
    case TextRenderer::kAlignRight: qt |= Qt::AlignRight; break;
    default: qt |= Qt::AlignLeft; break;
    }
    text.remove(QLatin1Char('\r'));
    if (flags & TextRenderer::kSingleLine) {
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (flags & TextRenderer::kAlignBottom)
            qt |= Qt::AlignBottom;
        else if (flags & TextRenderer::kAlignVCentre)
            qt |= Qt::AlignVCenter;
        else
            qt |= Qt::AlignTop;
    } else {
        qt |= Qt::AlignTop;
        if (flags & TextRenderer::kWordBreak)
            qt |= Qt::TextWordWrap;
    }
    return qt;
}

// Whether `text` laid out in `box` prints fewer dots than the same line
// left unclipped, drawn at the fraction of a dot where the label has it.
bool dotsLost(const QFont& font, const QRectF& box, int flags, const QString& text, QPointF offset)
{
    constexpr qreal kMargin = 4; // more than kBorderline: the overhang stays on the image
    const QPointF shift(kMargin + offset.x() - std::floor(offset.x()), kMargin + offset.y() - std::floor(offset.y()));
    // A box of absurd size (a damaged label) is judged by its outlines alone.
    constexpr qreal kMaxSide = 4096;
    if (box.width() > kMaxSide || box.height() > kMaxSide)
        return true;
    const QSize size(int(std::ceil(box.width() + 2 * kMargin)) + 1, int(std::ceil(box.height() + 2 * kMargin)) + 1);
    auto draw = [&](int extraFlags) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(box.translated(shift - box.topLeft()), flags | extraFlags, text);
        return image;
    };
    const QImage cut = draw(0);
    const QImage whole = draw(Qt::TextDontClip);
    for (int y = 0; y < size.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(cut.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
        for (int x = 0; x < size.width(); ++x)
            if (RasterEncoder::isDark(a[x]) != RasterEncoder::isDark(b[x]))
                return true;
    }
    return false;
}

} // namespace

bool TextLayout::inside(const QRectF& outer, const QRectF& inner)
{
    return inner.left() >= outer.left() - kTolerance && inner.top() >= outer.top() - kTolerance &&
           inner.right() <= outer.right() + kTolerance && inner.bottom() <= outer.bottom() + kTolerance;
}

TextLayout TextLayout::of(const QFont& font, const QRectF& box, int objectFlags, const QString& text, QPointF offset)
{
    TextLayout layout;
    QString shown = text;
    const int flags = qtFlags(objectFlags, shown);
    const QFontMetricsF metrics(font);
    layout.needed = metrics.boundingRect(box, flags, shown);
    // Qt cuts the text at its box when the line's cell does not fit, but
    // only ink that reaches past the box is lost: a single line is judged
    // by its glyphs, placed on the line's baseline.
    layout.ink = layout.needed;
    if (!(flags & Qt::TextWordWrap) && !shown.contains(QLatin1Char('\n'))) {
        const QRectF glyphs = metrics.tightBoundingRect(shown);
        if (!glyphs.isEmpty())
            layout.ink = glyphs.translated(layout.needed.left(), layout.needed.top() + metrics.ascent());
    }
    layout.cut = !inside(box, layout.ink);
    // Glyph outlines are not dots: ink that reaches barely past the box may
    // cover too little of a dot to print it. Near the edge, draw the line
    // both ways and compare.
    if (layout.cut && inside(box.adjusted(-kBorderline, -kBorderline, kBorderline, kBorderline), layout.ink))
        layout.cut = dotsLost(font, box, flags, shown, offset);
    return layout;
}

} // namespace tessaryn
