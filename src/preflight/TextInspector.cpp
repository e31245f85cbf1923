#include "preflight/TextInspector.h"

#include "document/CTessarynDoc.h"
#include "objects/CDrawObj.h"
#include "objects/FontCache.h"
#include "objects/KindCode.h"
#include "objects/TextRenderer.h"
#include "objects/text/DateTimeValue.h"
#include "platform/Translator.h"
#include "preflight/TextLayout.h"
#include "objects/TextTypeCode.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <cmath>

namespace tessaryn {

namespace {

using Kind = PreflightFinding::Kind;

// Data fields and wrapped texts may run down beyond their box (as drawn).
constexpr qreal kOpenBottomDots = 1000;
// Sizes in messages: half a dot is rounding.
constexpr qreal kTolerance = 0.5;

// Glyphs less than a millimetre high no longer read on the tape: their
// strokes merge or fall between the dots.
constexpr qreal kMinGlyphMm = 1.0;

// How high the glyphs of `value` print, in dots: the font's capitals, or
// the value's own glyphs where they stand taller.
qreal glyphHeightDots(const QFont& font, const QString& value)
{
    const QFontMetricsF metrics(font);
    qreal tallest = metrics.capHeight();
    for (const QString& line : value.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            tallest = std::max(tallest, metrics.tightBoundingRect(line).height());
    }
    return tallest;
}

// The font size (in dots) whose capitals are a millimetre high.
int minimumFontDots(const QFont& font, int dotsPerMm)
{
    const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    const qreal caps = QFontMetricsF(font).capHeight();
    const qreal ratio = size > 0 && caps > 0 ? caps / size : 0.7;
    return int(std::ceil(kMinGlyphMm * dotsPerMm / ratio));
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
        if (f.textType != kTextData)
            m_scope.add(object, Kind::ValueEmpty, Translate(QStringLiteral("文字为空，打印时什么也没有")), footprint,
                        &label);
        return;
    }
    if ((f.textType == kTextDate && value == DateTimeValue::kInvalidDate) ||
        (f.textType == kTextTime && value == DateTimeValue::kInvalidTime)) {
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
    const bool openBottom = !turned && TextRenderer::growsDownwards(f);
    const QRectF layout(0, 0, width, openBottom ? height + kOpenBottomDots : height);
    const QPointF offset = turned ? QPointF() : footprint.topLeft();
    const TextLayout text = TextLayout::of(font, layout, f.alignment | (f.fontwordwrap ? TextRenderer::kWordBreak : 0),
                                           value, offset);
    const qreal glyphs = glyphHeightDots(font, value);
    const int dotsPerMm = std::max(1, int(m_scope.document.labelSettings().dpi));
    if (glyphs < kMinGlyphMm * dotsPerMm) {
        m_scope.add(object, Kind::TextTooSmall,
                    Translate(QStringLiteral("文字“%1”的字高只有%2点（%3毫米），打印出来无法辨认，请把字号加大到至少%4点"))
                        .arg(value, QString::number(glyphs, 'f', 1), QString::number(glyphs / dotsPerMm, 'f', 2),
                             QString::number(minimumFontDots(font, dotsPerMm))),
                    footprint, &label);
    }
    const QRectF& needed = text.needed;
    const QRectF& ink = text.ink;
    const bool cut = text.cut;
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
    if (!TextLayout::inside(QRectF(g.labelRect()), onLabel)) {
        m_scope.add(object, Kind::TextClippedByLabelEdge,
                    Translate(QStringLiteral("文字“%1”超出标签边缘，打印时被截断")).arg(value), onLabel, &label);
    } else if (!TextLayout::inside(QRectF(g.printableRect()), onLabel)) {
        m_scope.add(object, Kind::TextClippedByPrintableArea,
                    Translate(QStringLiteral("文字“%1”超出可打印区域")).arg(value), onLabel, &label);
    }
}

} // namespace tessaryn
