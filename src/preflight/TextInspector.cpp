#include "preflight/TextInspector.h"

#include "objects/CDrawObj.h"
#include "objects/FontCache.h"
#include "objects/KindCode.h"
#include "objects/TextRenderer.h"
#include "objects/text/DateTimeValue.h"
#include "platform/Translator.h"
#include "print/RasterEncoder.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace tessaryn {

namespace {

using Kind = PreflightFinding::Kind;

constexpr short kDateType = 1;
constexpr short kTimeType = 2;
constexpr short kDataType = 4;
// Data fields and wrapped texts may run down beyond their box (as drawn).
constexpr qreal kOpenBottomDots = 1000;
// Fonts are sized to whole dots; half a dot either way is rounding.
constexpr qreal kTolerance = 0.5;

// The object's layout flags as Qt flags, the way the text is drawn.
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

bool inside(const QRectF& outer, const QRectF& inner)
{
    return inner.left() >= outer.left() - kTolerance && inner.top() >= outer.top() - kTolerance &&
           inner.right() <= outer.right() + kTolerance && inner.bottom() <= outer.bottom() + kTolerance;
}

// How far past its box a glyph may reach and still print no dot there.
constexpr qreal kBorderline = 1.5;

// Whether `text` laid out in `layout` prints fewer dots than the same line
// left unclipped, drawn at the fraction of a dot where the label has it.
bool dotsLost(const QFont& font, const QRectF& layout, int flags, const QString& text, QPointF offset)
{
    constexpr qreal kMargin = 4; // more than kBorderline: the overhang stays on the image
    const QPointF shift(kMargin + offset.x() - std::floor(offset.x()), kMargin + offset.y() - std::floor(offset.y()));
    const QSize size(int(std::ceil(layout.width() + 2 * kMargin)) + 1,
                     int(std::ceil(layout.height() + 2 * kMargin)) + 1);
    auto draw = [&](int extraFlags) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(layout.translated(shift), flags | extraFlags, text);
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

QRectF logical(const QRectF& dots)
{
    return QRectF(dots.x() * 100, dots.y() * 100, dots.width() * 100, dots.height() * 100);
}

} // namespace

std::optional<QString> TextInspector::replacementFor(const QString& face, bool bold, bool italic)
{
    if (face.trimmed().isEmpty())
        return std::nullopt;
    const QFont font = FontCache::getFont(face, 1600, 0, bold, italic, false, 0, true);
    const QString used = QFontInfo(font).family();
    if (used.compare(face, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    for (const QString& standIn : QFont::substitutes(face))
        if (used.compare(standIn, Qt::CaseInsensitive) == 0)
            return std::nullopt;
    return used;
}

void TextInspector::checkJob(const CheckedObject& object)
{
    const DrawObjectFields& f = object.object->fields();
    if (f.shape == kKindBarcode && !f.barCodeTextVisible)
        return;
    const QString key = f.fontname + QLatin1Char('-') + QString::number(f.fontbold) + QString::number(f.fontitalic);
    auto found = m_faces.find(key);
    if (found == m_faces.end())
        found = m_faces.insert(key, replacementFor(f.fontname, f.fontbold, f.fontitalic));
    if (*found) {
        m_scope.add(object, Kind::FontReplaced,
                    Translate(QStringLiteral("字体“%1”没有安装，打印时用“%2”代替")).arg(f.fontname, **found),
                    m_scope.geometry.footprint(f), nullptr);
    }
}

void TextInspector::checkLabel(const CheckedObject& object, const CheckedLabel& label) const
{
    const CDrawObj& o = *object.object;
    const DrawObjectFields& f = o.fields();
    const LabelGeometry& g = m_scope.geometry;
    if (askedWhenPrinting(o))
        return;
    const QRectF footprint = g.footprint(f);
    const QString value = checkedValue(o, label.designMode, label.record);
    if (value.isEmpty()) {
        // An empty data record is the data check's finding.
        if (f.textType != kDataType)
            m_scope.add(object, Kind::ValueEmpty, Translate(QStringLiteral("文字为空，打印时什么也没有")), footprint,
                        &label);
        return;
    }
    if ((f.textType == kDateType && value == DateTimeValue::kInvalidDate) ||
        (f.textType == kTimeType && value == DateTimeValue::kInvalidTime)) {
        m_scope.add(object, Kind::InvalidDateTime,
                    Translate(QStringLiteral("“%1”不是有效的日期或时间，打印为“%2”")).arg(f.value, value), footprint,
                    &label);
    }

    // Lay the text out as TextRenderer draws it: at the printer's own size,
    // in the content's unturned coordinates, in dots.
    const bool turned = LabelGeometry::isTurned(f);
    const QFont font = TextRenderer::deviceFont(TextRenderer::objectFont(f, !turned), 0.01);
    const QSize content = LabelGeometry::contentSize(f);
    const qreal width = content.width() / 100.0;
    const qreal height = content.height() / 100.0;
    // A turned object is drawn on a surface of its own size, which cuts
    // whatever runs past it.
    const bool openBottom = !turned && (f.textType == kDataType || f.fontwordwrap);
    const QRectF layout(0, 0, width, openBottom ? height + kOpenBottomDots : height);
    QString shown = value;
    const int flags = qtFlags(f.alignment | (f.fontwordwrap ? TextRenderer::kWordBreak : 0), shown);
    const QFontMetricsF metrics(font);
    const QRectF needed = metrics.boundingRect(layout, flags, shown);
    // Qt cuts the text at its box when the line's cell does not fit, but
    // only ink that reaches past the box is lost: a single line is judged
    // by its glyphs, placed on the line's baseline.
    QRectF ink = needed;
    if (!(flags & Qt::TextWordWrap) && !shown.contains(QLatin1Char('\n'))) {
        const QRectF glyphs = metrics.tightBoundingRect(shown);
        if (!glyphs.isEmpty())
            ink = glyphs.translated(needed.left(), needed.top() + metrics.ascent());
    }

    bool cut = !inside(layout, ink);
    // Glyph outlines are not dots: ink that reaches barely past the box may
    // cover too little of a dot to print it. Near the edge, draw the line
    // both ways and compare.
    if (cut && inside(layout.adjusted(-kBorderline, -kBorderline, kBorderline, kBorderline), ink)) {
        const QPointF offset = turned ? QPointF() : footprint.topLeft();
        cut = dotsLost(font, layout, flags, shown, offset);
    }
    if (cut) {
        m_scope.add(object, Kind::TextClippedByBox,
                    Translate(QStringLiteral("文字“%1”需要%2×%3点，超出文本框%4×%5点，打印时被截断"))
                        .arg(value, QString::number(int(std::ceil(needed.width() - kTolerance))),
                             QString::number(int(std::ceil(std::max(needed.height(), ink.bottom()) - kTolerance))),
                             QString::number(int(width)), QString::number(int(height))),
                    footprint, &label);
    }
    const QRectF inked = ink.intersected(layout);
    if (inked.isEmpty() || !LabelGeometry::isQuarterTurn(f))
        return;
    const QRectF onLabel = g.toLabel(f, logical(inked));
    if (!inside(QRectF(g.labelRect()), onLabel)) {
        m_scope.add(object, Kind::TextClippedByLabelEdge,
                    Translate(QStringLiteral("文字“%1”超出标签边缘，打印时被截断")).arg(value), onLabel, &label);
    } else if (!inside(QRectF(g.printableRect()), onLabel)) {
        m_scope.add(object, Kind::TextClippedByPrintableArea,
                    Translate(QStringLiteral("文字“%1”超出可打印区域")).arg(value), onLabel, &label);
    }
}

} // namespace tessaryn
