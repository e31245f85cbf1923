#include "BoxSet.h"

#include "AssetCanvas.h"

#include "objects/image/BmpFile.h"

#include <QDir>
#include <set>

namespace tessaryn {

namespace {

constexpr int kTile = 8;

using PixelRule = std::function<bool(int across, int along)>;

QImage monoTile(const std::function<bool(int x, int y)>& black)
{
    QImage img(kTile, kTile, QImage::Format_Mono);
    img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            img.setPixel(x, y, black(x, y) ? 0 : 1);
    return img;
}

// A B8 frame described by which distances from the outer edge are inked.
// `edge` decides a pixel of a straight piece from its distance to the outer
// edge (across) and its place along the edge; corners ink the pixels whose
// nearer edge distance is inked, so lines turn the corner.
std::map<QString, QImage> b8Pieces(const std::set<int>& inked, const PixelRule& edge)
{
    const int last = kTile - 1;
    auto corner = [&inked](int a, int b) { return inked.count(std::min(a, b)) > 0; };
    return {
        {"LT.bmp", monoTile([&](int x, int y) { return corner(x, y); })},
        {"RT.bmp", monoTile([&](int x, int y) { return corner(last - x, y); })},
        {"LB.bmp", monoTile([&](int x, int y) { return corner(x, last - y); })},
        {"RB.bmp", monoTile([&](int x, int y) { return corner(last - x, last - y); })},
        {"T.bmp", monoTile([&](int x, int y) { return edge(y, x); })},
        {"B.bmp", monoTile([&](int x, int y) { return edge(last - y, x); })},
        {"L.bmp", monoTile([&](int x, int y) { return edge(x, y); })},
        {"R.bmp", monoTile([&](int x, int y) { return edge(last - x, y); })},
    };
}

std::map<QString, QImage> b8Lines(const std::set<int>& inked)
{
    return b8Pieces(inked, [inked](int across, int) { return inked.count(across) > 0; });
}

std::map<QString, QImage> b8Dashed(const std::set<int>& inked, int dash)
{
    // Every tile starts a dash, so dashes stay even whatever the box length.
    return b8Pieces(inked, [inked, dash](int across, int along) {
        return inked.count(across) > 0 && along < dash;
    });
}

std::map<QString, QImage> b8Beads()
{
    auto bead = [](int x, int y) {
        const double dx = x - 3.5;
        const double dy = y - 3.5;
        return dx * dx + dy * dy <= 7.0;
    };
    std::map<QString, QImage> pieces;
    for (const char* name : {"LT.bmp", "T.bmp", "RT.bmp", "L.bmp", "R.bmp", "LB.bmp", "B.bmp", "RB.bmp"})
        pieces[name] = monoTile(bead);
    return pieces;
}

// Draws a whole sample box once and cuts it into pieces, so that the lines of
// neighbouring pieces meet exactly.
QImage drawWhole(int width, int height, const std::function<void(QPainter&)>& draw)
{
    AssetCanvas canvas(width, height);
    draw(canvas.painter());
    return canvas.toMono();
}

// "B3": ends of `endWidth`, a middle strip of 8 pixels, `height` high.
std::map<QString, QImage> b3Pieces(int endWidth, int height, const std::function<void(QPainter&, int)>& draw)
{
    const int middle = 8;
    const int width = 2 * endWidth + middle;
    const QImage whole = drawWhole(width, height, [&](QPainter& p) { draw(p, width); });
    return {
        {"left.bmp", whole.copy(0, 0, endWidth, height)},
        {"middle.bmp", whole.copy(endWidth, 0, middle, height)},
        {"right.bmp", whole.copy(endWidth + middle, 0, endWidth, height)},
    };
}

// "R6": a rounded box of height 2 × `corner`, with edge strips `strip` high.
std::map<QString, QImage> r6Pieces(int corner, int strip, const std::function<void(QPainter&, int, int)>& draw)
{
    const int middle = 8;
    const int width = 2 * corner + middle;
    const int height = 2 * corner;
    const QImage whole = drawWhole(width, height, [&](QPainter& p) { draw(p, width, height); });
    return {
        {"LT.bmp", whole.copy(0, 0, corner, corner)},
        {"T.bmp", whole.copy(corner, 0, middle, strip)},
        {"RT.bmp", whole.copy(corner + middle, 0, corner, corner)},
        {"LB.bmp", whole.copy(0, corner, corner, corner)},
        {"B.bmp", whole.copy(corner, height - strip, middle, strip)},
        {"RB.bmp", whole.copy(corner + middle, corner, corner, corner)},
    };
}

void outline(QPainter& p, double width)
{
    p.setPen(AssetCanvas::pen(width, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
}

} // namespace

std::vector<BoxSet::Style> BoxSet::styles()
{
    std::vector<Style> s;
    s.push_back({"B8/8X8/001", [] { return b8Lines({3, 4}); }});             // single line
    s.push_back({"B8/8X8/002", [] { return b8Lines({1, 2, 5, 6}); }});       // double line
    s.push_back({"B8/8X8/003", [] { return b8Lines({1, 2, 3, 4, 5}); }});    // bold line
    s.push_back({"B8/8X8/004", [] { return b8Dashed({3, 4}, 5); }});         // dashed line
    s.push_back({"B8/8X8/005", [] { return b8Beads(); }});                   // row of beads
    s.push_back({"B8/8X8/006", [] { return b8Lines({0, 3, 4, 7}); }});       // thin outer and inner rule

    // Arrow-ended tag, 4 mm high: points left and right like a cable flag.
    s.push_back({"B3/32/001", [] {
        return b3Pieces(16, 32, [](QPainter& p, int w) {
            outline(p, 2);
            p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            p.drawPolygon(QPolygonF({{1.5, 16}, {16, 2}, {w - 16.0, 2}, {w - 1.5, 16},
                                     {w - 16.0, 30}, {16, 30}}));
        });
    }});
    // Capsule with round ends, 4 mm high.
    s.push_back({"B3/32/002", [] {
        return b3Pieces(16, 32, [](QPainter& p, int w) {
            outline(p, 2);
            p.drawRoundedRect(QRectF(1, 2, w - 2, 28), 14, 14);
        });
    }});
    // Ribbon banner with notched ends, 6 mm high.
    s.push_back({"B3/48/001", [] {
        return b3Pieces(16, 48, [](QPainter& p, int w) {
            p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(QPolygonF({{1.5, 2}, {w - 1.5, 2}, {w - 12.0, 24}, {w - 1.5, 46},
                                     {1.5, 46}, {12, 24}}));
        });
    }});

    // Rounded ends of half the box height.
    s.push_back({"R6/32/001", [] {
        return r6Pieces(32, 4, [](QPainter& p, int w, int h) {
            outline(p, 2);
            p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), h / 2.0 - 1, h / 2.0 - 1);
        });
    }});
    s.push_back({"R6/32/002", [] {
        return r6Pieces(32, 8, [](QPainter& p, int w, int h) {
            outline(p, 2);
            p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), h / 2.0 - 1, h / 2.0 - 1);
            p.drawRoundedRect(QRectF(5, 5, w - 10, h - 10), h / 2.0 - 5, h / 2.0 - 5);
        });
    }});
    s.push_back({"R6/32/003", [] {
        return r6Pieces(32, 6, [](QPainter& p, int w, int h) {
            outline(p, 4);
            p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), h / 2.0 - 2, h / 2.0 - 2);
        });
    }});
    return s;
}

bool BoxSet::writeAll(const QString& boxRoot, QStringList& written, QString& error)
{
    const QDir root(boxRoot);
    for (const Style& style : styles()) {
        if (!root.mkpath(style.name)) {
            error = QStringLiteral("cannot create %1").arg(root.filePath(style.name));
            return false;
        }
        for (const auto& [file, picture] : style.pieces()) {
            const QString relative = style.name + QLatin1Char('/') + file;
            if (!BmpFile::write(picture, root.filePath(relative), BmpFile::Depth::Mono, &error))
                return false;
            written << relative;
        }
    }
    return true;
}

} // namespace tessaryn
