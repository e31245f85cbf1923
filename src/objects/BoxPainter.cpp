/*
 * Draws an object's frame. Without a box name it is a plain rectangle with the object pen and
 * optional fill. Otherwise one of three picture-built styles is chosen by the name's prefix.
 * Pieces binds the box folder and the foreground's recolour value, so each piece comes from
 * BitmapCache already recoloured and is drawn through PicturePainter. The B8 and R6 routines limit
 * their runs of tiles to what VisibleArea reports the surface can show.
 */
#include "objects/BoxPainter.h"

#include "objects/BitmapCache.h"
#include "objects/DrawObjectFields.h"
#include "objects/ObjectPen.h"
#include "objects/PicturePainter.h"
#include "objects/VisibleArea.h"
#include "platform/Folders.h"

#include <QDir>
#include <QPainter>

namespace tessaryn {

namespace {

// A B8 tile is 8 pixels at 100 logical units a pixel.
constexpr int kTile = 800;

// Packs the colour as 0x00BBGGRR, the form BitmapCache takes. Black packs to 0, so a black
// foreground loads the plain cached pieces.
std::uint32_t colorRef(const QColor& c)
{
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

class Pieces {
public:
    Pieces(const QString& folder, const QColor& foreground, bool printing)
        : m_folder(folder), m_recolour(colorRef(foreground)), m_printing(printing)
    {
    }
    QImage load(const char* name) const
    {
        // An empty folder yields null pieces, and every draw routine here then draws nothing for
        // them.
        return m_folder.isEmpty() ? QImage()
                                  : BitmapCache::loadBitmap(m_folder + QString::fromLatin1(name), true, m_recolour);
    }
    // Pieces were recoloured on loading; black pieces need no recolouring.
    void draw(QPainter& painter, const QImage& piece, int x, int y, int w, int h, QRect source = {}) const
    {
        PicturePainter::drawBitmap(painter, source, piece, {x, y, w, h}, -1, 0, 0, m_printing);
    }

private:
    QString m_folder;
    std::uint32_t m_recolour;
    bool m_printing;
};

// Pieces are drawn only where the painter's surface can show them: the runs
// of tiles of a rectangle from a damaged file could be millions long.
void drawB8(QPainter& painter, const LogicalRect& r, const Pieces& pieces)
{
    const qint64 t = kTile;
    const VisibleArea visible(painter);
    const auto tile = [&](const QImage& piece, qint64 x, qint64 y) {
        if (!piece.isNull() && visible.shows(x, y, t, t))
            pieces.draw(painter, piece, int(x), int(y), int(t), int(t));
    };
    // Whole tiles between the corners: n across and m down, so the frame may
    // reach up to a tile less one unit beyond the right and bottom edges.
    const qint64 spanX = qint64(r.right) - 2 * t - r.left;
    const qint64 spanY = qint64(r.bottom) - 2 * t - r.top;
    // For example, a 3000-unit width gives spanX = 1400 and n = 2 edge tiles. The right corner
    // then sits at 2400 and reaches 3200, 200 units past the edge.
    const qint64 n = spanX > 0 ? (spanX + t - 1) / t : 0;
    const qint64 m = spanY > 0 ? (spanY + t - 1) / t : 0;
    const qint64 left = r.left;
    const qint64 top = r.top;
    const qint64 right = left + (n + 1) * t;
    const qint64 bottom = top + (m + 1) * t;

    const QImage topPiece = pieces.load("T.bmp");
    const QImage bottomPiece = pieces.load("B.bmp");
    // Edge tiles use indices 1..n, between the corners at index 0 and n + 1.
    const VisibleArea::Run columns = visible.across(left, t, t, 1, n);
    for (qint64 k = columns.first; k <= columns.last; ++k) {
        tile(topPiece, left + k * t, top);
        tile(bottomPiece, left + k * t, bottom);
    }
    const QImage leftPiece = pieces.load("L.bmp");
    const QImage rightPiece = pieces.load("R.bmp");
    const VisibleArea::Run rows = visible.down(top, t, t, 1, m);
    for (qint64 k = rows.first; k <= rows.last; ++k) {
        tile(leftPiece, left, top + k * t);
        tile(rightPiece, right, top + k * t);
    }
    tile(pieces.load("LT.bmp"), left, top);
    tile(pieces.load("RT.bmp"), right, top);
    tile(pieces.load("LB.bmp"), left, bottom);
    tile(pieces.load("RB.bmp"), right, bottom);
}

void drawB3(QPainter& painter, const LogicalRect& r, const Pieces& pieces)
{
    const QImage left = pieces.load("left.bmp");
    const QImage middle = pieces.load("middle.bmp");
    const QImage right = pieces.load("right.bmp");
    if (left.isNull() || middle.isNull() || right.isNull())
        return;
    // Picture pixels times 100 give logical units; the left piece's height also sets the middle's
    // height.
    const int leftWidth = left.width() * 100;
    const int rightWidth = right.width() * 100;
    const int height = left.height() * 100;
    pieces.draw(painter, left, r.left, r.top, 0, 0);
    // The middle stretches over what the two ends leave. A rectangle narrower than both ends gets
    // no middle, and the ends overlap.
    const int middleWidth = r.right - rightWidth - (r.left + leftWidth);
    if (middleWidth > 0)
        pieces.draw(painter, middle, r.left + leftWidth, r.top, middleWidth, height);
    pieces.draw(painter, right, r.right - rightWidth, r.top, 0, 0);
}

// One straight edge of an "R6" box: pieces at their natural size from
// `from` on while they start before `to`; returns where the run ends.
qint64 drawR6Edge(QPainter& painter, const VisibleArea& visible, const Pieces& pieces, const QImage& piece,
                  qint64 from, qint64 to, qint64 y)
{
    const qint64 step = qint64(piece.width()) * 100;
    if (step <= 0 || from >= to)
        return from;
    // The count rounds up, so the last piece may pass `to` by less than one step. For example,
    // from 400 to 2000 with step 300 gives 6 pieces ending at 2200.
    const qint64 count = (to - from + step - 1) / step;
    const qint64 height = qint64(piece.height()) * 100;
    const VisibleArea::Run run = visible.across(from, step, step, 0, count - 1);
    for (qint64 k = run.first; k <= run.last; ++k) {
        if (visible.shows(from + k * step, y, step, height))
            pieces.draw(painter, piece, int(from + k * step), int(y), 0, 0);
    }
    return from + count * step;
}

void drawR6(QPainter& painter, const LogicalRect& r, const Pieces& pieces)
{
    // Each corner is half the box height on a side, and cPixels is that many picture pixels. For
    // example, a height of 1650 gives c = 825 and cPixels = 8.
    const int c = r.height() / 2;
    const int cPixels = c / 100;
    // Boxes lower than 200 units give less than one corner pixel and draw nothing.
    if (cPixels <= 0)
        return;
    const VisibleArea visible(painter);
    const auto corner = [&](const QImage& piece, qint64 x, int y, bool bottomPart) {
        if (piece.isNull() || !visible.shows(x, y, c, c))
            return;
        // Only a cPixels square of the corner picture is used: its top part for the top corners,
        // its bottom part for the bottom ones.
        const QRect part(0, bottomPart ? piece.height() - cPixels : 0, cPixels, cPixels);
        pieces.draw(painter, piece, int(x), y, c, c, part);
    };
    const QImage bottom = pieces.load("B.bmp");
    corner(pieces.load("LT.bmp"), r.left, r.top, false);
    // The top edge starts after the left corner. Its end, rounded up to whole pieces, is where the
    // right corner goes, so that corner may sit past r.right - c.
    const qint64 topEnd = drawR6Edge(painter, visible, pieces, pieces.load("T.bmp"), qint64(r.left) + c,
                                     qint64(r.right) - c, r.top);
    corner(pieces.load("RT.bmp"), topEnd, r.top, false);
    corner(pieces.load("LB.bmp"), r.left, r.bottom - c, true);
    const qint64 bottomEnd = drawR6Edge(painter, visible, pieces, bottom, qint64(r.left) + c, qint64(r.right) - c,
                                        qint64(r.bottom) - qint64(bottom.height()) * 100);
    corner(pieces.load("RB.bmp"), bottomEnd, r.bottom - c, true);
}

} // namespace

QString BoxPainter::boxFolder(const QString& box)
{
    const QString root = QDir::cleanPath(AssetFolder(QStringLiteral("box")));
    const QString folder = QDir::cleanPath(root + QLatin1Char('/') + NormalizeSeparators(box));
    // After cleanPath, a name that climbs out of the box folder fails this prefix test and gives
    // an empty folder.
    if (!folder.startsWith(root + QLatin1Char('/')))
        return {};
    // The trailing "/" lets piece file names be appended directly.
    return folder + QLatin1Char('/');
}

int BoxPainter::leftPieceHeight(const QString& box)
{
    const QString folder = boxFolder(box);
    if (folder.isEmpty())
        return 0;
    const QImage left = BitmapCache::loadBitmap(folder + QStringLiteral("left.bmp"), true, 0);
    return left.isNull() ? 0 : left.height() * 100;
}

void BoxPainter::draw(QPainter& painter, const LogicalRect& rect, const DrawObjectFields& f, const QColor& foreground,
                      bool printing)
{
    const LogicalRect r = rect.normalized();
    // No box: an outline with the object pen, plus a fill only when fillEnabled, with bkColor
    // unpacked from 0x00BBGGRR.
    if (f.box.isEmpty()) {
        painter.save();
        const std::optional<QPen> pen = ObjectPen::make(f, foreground);
        painter.setPen(pen ? *pen : QPen(Qt::NoPen));
        if (f.fillEnabled)
            painter.setBrush(QColor(int(f.bkColor & 0xFF), int((f.bkColor >> 8) & 0xFF), int((f.bkColor >> 16) & 0xFF)));
        else
            painter.setBrush(Qt::NoBrush);
        painter.drawRect(ObjectPen::outlineRect(painter, r));
        painter.restore();
        return;
    }
    const Pieces pieces(boxFolder(f.box), foreground, printing);
    // The name's prefix picks the style; a name with any other prefix draws nothing.
    if (f.box.startsWith(QLatin1String("B8")))
        drawB8(painter, r, pieces);
    else if (f.box.startsWith(QLatin1String("B3")))
        drawB3(painter, r, pieces);
    else if (f.box.startsWith(QLatin1String("R6")))
        drawR6(painter, r, pieces);
}

} // namespace tessaryn
