#include "objects/BoxPainter.h"

#include "objects/BitmapCache.h"
#include "objects/DrawObjectFields.h"
#include "objects/ObjectPen.h"
#include "objects/PicturePainter.h"
#include "platform/Folders.h"

#include <QDir>
#include <QPainter>

namespace tessaryn {

namespace {

constexpr int kTile = 800;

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

void drawB8(QPainter& painter, const LogicalRect& r, const Pieces& pieces)
{
    const int t = kTile;
    pieces.draw(painter, pieces.load("LT.bmp"), r.left, r.top, t, t);
    const QImage top = pieces.load("T.bmp");
    int xe = r.left;
    for (int x = r.left; x < r.right - 2 * t;) {
        x += t;
        pieces.draw(painter, top, x, r.top, t, t);
        xe = x;
    }
    pieces.draw(painter, pieces.load("RT.bmp"), xe + t, r.top, t, t);
    const QImage left = pieces.load("L.bmp");
    const QImage right = pieces.load("R.bmp");
    int ye = r.top;
    for (int y = r.top; y < r.bottom - 2 * t;) {
        y += t;
        pieces.draw(painter, left, r.left, y, t, t);
        pieces.draw(painter, right, xe + t, y, t, t);
        ye = y;
    }
    pieces.draw(painter, pieces.load("LB.bmp"), r.left, ye + t, t, t);
    const QImage bottom = pieces.load("B.bmp");
    for (int x = r.left; x < r.right - 2 * t;) {
        x += t;
        pieces.draw(painter, bottom, x, ye + t, t, t);
    }
    pieces.draw(painter, pieces.load("RB.bmp"), xe + t, ye + t, t, t);
}

void drawB3(QPainter& painter, const LogicalRect& r, const Pieces& pieces)
{
    const QImage left = pieces.load("left.bmp");
    const QImage middle = pieces.load("middle.bmp");
    const QImage right = pieces.load("right.bmp");
    if (left.isNull() || middle.isNull() || right.isNull())
        return;
    const int leftWidth = left.width() * 100;
    const int rightWidth = right.width() * 100;
    const int height = left.height() * 100;
    pieces.draw(painter, left, r.left, r.top, 0, 0);
    const int middleWidth = r.right - rightWidth - (r.left + leftWidth);
    if (middleWidth > 0)
        pieces.draw(painter, middle, r.left + leftWidth, r.top, middleWidth, height);
    pieces.draw(painter, right, r.right - rightWidth, r.top, 0, 0);
}

void drawR6(QPainter& painter, const LogicalRect& r, const Pieces& pieces)
{
    const int c = r.height() / 2;
    const int cPixels = c / 100;
    if (cPixels <= 0)
        return;
    const QImage lt = pieces.load("LT.bmp");
    const QImage top = pieces.load("T.bmp");
    const QImage rt = pieces.load("RT.bmp");
    const QImage lb = pieces.load("LB.bmp");
    const QImage bottom = pieces.load("B.bmp");
    const QImage rb = pieces.load("RB.bmp");

    pieces.draw(painter, lt, r.left, r.top, c, c, QRect(0, 0, cPixels, cPixels));
    int x = r.left + c;
    const int topStep = top.width() * 100;
    while (topStep > 0 && x < r.right - c) {
        pieces.draw(painter, top, x, r.top, 0, 0);
        x += topStep;
    }
    pieces.draw(painter, rt, x, r.top, c, c, QRect(0, 0, cPixels, cPixels));

    pieces.draw(painter, lb, r.left, r.bottom - c, c, c, QRect(0, lb.height() - cPixels, cPixels, cPixels));
    x = r.left + c;
    const int bottomStep = bottom.width() * 100;
    while (bottomStep > 0 && x < r.right - c) {
        pieces.draw(painter, bottom, x, r.bottom - bottom.height() * 100, 0, 0);
        x += bottomStep;
    }
    pieces.draw(painter, rb, x, r.bottom - c, c, c, QRect(0, rb.height() - cPixels, cPixels, cPixels));
}

} // namespace

QString BoxPainter::boxFolder(const QString& box)
{
    const QString root = QDir::cleanPath(AssetFolder(QStringLiteral("box")));
    const QString folder = QDir::cleanPath(root + QLatin1Char('/') + NormalizeSeparators(box));
    if (!folder.startsWith(root + QLatin1Char('/')))
        return {};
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
    if (f.box.startsWith(QLatin1String("B8")))
        drawB8(painter, r, pieces);
    else if (f.box.startsWith(QLatin1String("B3")))
        drawB3(painter, r, pieces);
    else if (f.box.startsWith(QLatin1String("R6")))
        drawR6(painter, r, pieces);
}

} // namespace tessaryn
