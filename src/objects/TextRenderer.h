#pragma once

#include "objects/LogicalRect.h"

#include <QFont>
#include <QSize>
#include <QString>

class QPainter;

namespace tessaryn {

struct DrawObjectFields;
struct DrawColours;

// Lays out and draws the text of a text object, and measures text for the
// suggested sizes. Everything is in logical units.
class TextRenderer {
public:
    // The `alignment` bits of an object: horizontal left 0, centre 1, right
    // 2; vertical centre 4 and bottom 8, which take effect only together
    // with single line 32; word break 16.
    static constexpr int kAlignCentre = 1;
    static constexpr int kAlignRight = 2;
    static constexpr int kAlignVCentre = 4;
    static constexpr int kAlignBottom = 8;
    static constexpr int kWordBreak = 16;
    static constexpr int kSingleLine = 32;

    // Whether the text's box is open at the bottom: data fields and wrapped
    // text grow downwards without being cut, except a single line centred or
    // at the bottom, which keeps to its box.
    static bool growsDownwards(const DrawObjectFields& fields);

    // The font of a text or barcode object at its stored size.
    static QFont objectFont(const DrawObjectFields& fields, bool antialiased);
    // The same font in screen pixels at a view zoom (percent), for editing
    // the text in place over the canvas.
    static QFont zoomedObjectFont(const DrawObjectFields& fields, int zoom);

    // Draws `text` into `rect` with the layout flags, in the painter's font.
    static void drawAligned(QPainter& painter, const LogicalRect& rect, int flags, const QString& text);
    // Draws one line with its top-left corner at `topLeft`.
    static void drawLineAt(QPainter& painter, QPointF topLeft, const QString& text);

    // A font of logical size as the device draws it at `scale` device
    // pixels per logical unit. Text is laid out at device size, as the
    // printer's own resolution sees it: glyphs get proper hinting and
    // faces without a bold style get a synthesised one.
    static QFont deviceFont(const QFont& logical, qreal scale);
    // Line height and width of text in logical units, measured the way a
    // label at one pixel per dot draws them.
    static qreal lineHeight(const QFont& logical);
    static qreal textWidth(const QFont& logical, const QString& line);

    // The content of a text object: reversed fill, the dotted frame of an
    // empty data field while designing, the text and its outline.
    static void draw(QPainter& painter, const LogicalRect& rect, const DrawObjectFields& fields,
                     const QString& text, const DrawColours& colours, bool designMode, bool antialiased);

    // Width and height the text needs, plus a dot of margin on every side;
    // a word-wrapped text keeps a size it already has.
    static QSize suggestedSize(const DrawObjectFields& fields, const QString& text, QSize current);

    // Font width and height in dots that make `text` fill width x height
    // (logical units).
    static QSize suggestFontSize(int width, int height, const QString& face, bool bold, bool italic,
                                 bool underline, const QString& text);
};

} // namespace tessaryn
