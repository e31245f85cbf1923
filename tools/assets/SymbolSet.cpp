/*
 * Draws the label symbols with QPainter primitives on a 64 × 64 grid centred at (32, 32) and saves
 * each one as a 1-bit BMP. entries pairs every file name with a drawing lambda built from the
 * small helpers here, which set pen or brush state before each shape. writeAll runs each lambda on
 * a fresh AssetCanvas and writes the result. Because stroke and fill each replace both pen and
 * brush, a lambda has to call one of them again whenever it switches between outlines and solid
 * shapes.
 */
#include "SymbolSet.h"

#include "AssetCanvas.h"
#include "StrokeFont.h"

#include "objects/image/BmpFile.h"

#include <QDir>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace tessaryn {

namespace {

// Centre of the kSize grid; circles and rotations are placed around it.
constexpr QPointF kCentre(32, 32);

// Outline mode: the pen width is in canvas pixels, and the brush is cleared so that closed shapes
// such as polygons and ellipses stay hollow.
void stroke(QPainter& p, double width, Qt::PenCapStyle cap = Qt::RoundCap)
{
    p.setPen(AssetCanvas::pen(width, cap));
    p.setBrush(Qt::NoBrush);
}

// Solid mode: the pen is removed, so a filled shape gets no stroke added around its outline.
void fill(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
}

void line(QPainter& p, double x1, double y1, double x2, double y2)
{
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// drawPolygon closes the shape back to its first point, so a triangle needs only three corners.
void polygon(QPainter& p, std::initializer_list<QPointF> points)
{
    p.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

// Shared outline for warning, high_voltage and laser. It leaves the painter in stroke mode with
// width 5, which each caller changes before drawing its own marks.
void warningTriangle(QPainter& p)
{
    stroke(p, 5);
    polygon(p, {{32, 5}, {60, 56}, {4, 56}});
}

void earthLines(QPainter& p, double top, double bar, double width, double spacing)
{
    // A stem and three bars getting shorter: the earth sign.
    line(p, 32, top, 32, bar);
    // Each bar's half length drops by a sixth of the width. With width 40 the bars are 40, about
    // 26.7 and about 13.3 long, placed at bar, bar + spacing and bar + 2·spacing.
    for (int i = 0; i < 3; ++i) {
        const double half = width / 2 - i * width / 6;
        line(p, 32 - half, bar + i * spacing, 32 + half, bar + i * spacing);
    }
}

// Flat caps keep the shaft end square at x = 6. The shaft stops at 42, inside the head that starts
// at 38, so no gap shows between them.
void arrowRight(QPainter& p)
{
    stroke(p, 8, Qt::FlatCap);
    line(p, 6, 32, 42, 32);
    fill(p);
    polygon(p, {{38, 12}, {60, 32}, {38, 52}});
}

// Rotates about kCentre so the rotated symbol stays on the 64 × 64 canvas. With y pointing down, a
// positive angle turns clockwise, so 90 makes the right arrow point down. save and restore keep
// the transform from reaching later drawing.
void rotated(QPainter& p, double degrees, const std::function<void(QPainter&)>& draw)
{
    p.save();
    p.translate(kCentre);
    p.rotate(degrees);
    p.translate(-kCentre);
    draw(p);
    p.restore();
}

void conductorMark(QPainter& p, const QString& text)
{
    // Conductor identification as on wire markers: the letters in a frame.
    stroke(p, 3);
    p.drawRoundedRect(QRectF(3, 12, 58, 40), 8, 8);
    const double height = 22;
    const double available = 48;
    // This is the width StrokeFont::draw would give at the default height, using its 10-wide cells
    // and 4-wide gaps. If it exceeds the 48 pixels inside the frame, the height shrinks in
    // proportion. Every caller here passes at most two characters, which gives at most (20 +
    // 4)·22/14 ≈ 37.7, so the text is always 22 high.
    const double natural = (text.size() * 10 + (text.size() - 1) * 4) * height / 14;
    const double h = natural > available ? height * available / natural : height;
    StrokeFont::draw(p, text, kCentre, h, 4);
}

// A circle with a letter inside, used by motor and generator.
void lettered(QPainter& p, const QString& text)
{
    stroke(p, 4);
    p.drawEllipse(kCentre, 27, 27);
    StrokeFont::draw(p, text, kCentre, 24, 4);
}

// Samples the given number of full sine cycles at 65 evenly spaced points from x0 to x1. The sine
// is subtracted because y grows downward, so the wave rises first. With x0 = 6, x1 = 58 and one
// period, the crest is at x = 19 and the trough at x = 45.
QPainterPath sineWave(double x0, double x1, double y, double amplitude, double periods)
{
    QPainterPath path;
    const int steps = 64;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const QPointF pt(x0 + (x1 - x0) * t, y - amplitude * std::sin(2 * M_PI * periods * t));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    return path;
}

} // namespace

// writeAll writes and lists the files in this order. Each name becomes a file name, so a repeated
// name would write the same file twice.
std::vector<SymbolSet::Entry> SymbolSet::entries()
{
    std::vector<Entry> e;
    e.push_back({"earth", [](QPainter& p) { stroke(p, 4); earthLines(p, 6, 30, 40, 11); }});
    e.push_back({"protective_earth", [](QPainter& p) {
        stroke(p, 3);
        // Radius 28.5 with a 3-pixel pen reaches 30 from the centre, leaving 2 pixels to the
        // canvas edge.
        p.drawEllipse(kCentre, 28.5, 28.5);
        stroke(p, 4);
        earthLines(p, 11, 29, 30, 8);
    }});
    e.push_back({"chassis_earth", [](QPainter& p) {
        stroke(p, 4);
        line(p, 32, 8, 32, 30);
        line(p, 10, 30, 54, 30);
        // Three slanted strokes hang from the bar, each ending 9 to the left at its foot.
        for (double x : {14.0, 32.0, 50.0})
            line(p, x, 30, x - 9, 46);
    }});
    e.push_back({"warning", [](QPainter& p) {
        warningTriangle(p);
        stroke(p, 6);
        line(p, 32, 23, 32, 39);
        fill(p);
        p.drawEllipse(QPointF(32, 48), 3.6, 3.6);
    }});
    e.push_back({"high_voltage", [](QPainter& p) {
        warningTriangle(p);
        fill(p);
        polygon(p, {{36, 18}, {22, 39}, {31, 39}, {25, 53}, {43, 31}, {34, 31}, {40, 18}});
    }});
    e.push_back({"lightning", [](QPainter& p) {
        fill(p);
        polygon(p, {{40, 2}, {14, 36}, {29, 36}, {21, 62}, {51, 24}, {36, 24}, {47, 2}});
    }});
    e.push_back({"laser", [](QPainter& p) {
        warningTriangle(p);
        stroke(p, 3);
        // Eight rays 45° apart, each running from radius 6 to radius 12 around (32, 40), inside
        // the triangle.
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            line(p, 32 + 6 * std::cos(a), 40 + 6 * std::sin(a), 32 + 12 * std::cos(a), 40 + 12 * std::sin(a));
        }
        fill(p);
        p.drawEllipse(QPointF(32, 40), 3.5, 3.5);
    }});
    e.push_back({"prohibited", [](QPainter& p) {
        stroke(p, 6, Qt::FlatCap);
        p.drawEllipse(kCentre, 27, 27);
        // The diagonal ends lie 19·√2 ≈ 26.9 from the centre, just inside the ring of radius 27.
        line(p, 13, 13, 51, 51);
    }});
    e.push_back({"info", [](QPainter& p) {
        stroke(p, 4);
        p.drawEllipse(kCentre, 27, 27);
        fill(p);
        p.drawEllipse(QPointF(32, 18), 4.2, 4.2);
        stroke(p, 7, Qt::FlatCap);
        line(p, 32, 27, 32, 50);
    }});
    e.push_back({"arrow_right", [](QPainter& p) { arrowRight(p); }});
    // The other three single arrows reuse arrowRight through rotated.
    e.push_back({"arrow_down", [](QPainter& p) { rotated(p, 90, arrowRight); }});
    e.push_back({"arrow_left", [](QPainter& p) { rotated(p, 180, arrowRight); }});
    e.push_back({"arrow_up", [](QPainter& p) { rotated(p, 270, arrowRight); }});
    e.push_back({"arrow_both", [](QPainter& p) {
        stroke(p, 8, Qt::FlatCap);
        line(p, 20, 32, 44, 32);
        fill(p);
        polygon(p, {{22, 14}, {3, 32}, {22, 50}});
        polygon(p, {{42, 14}, {61, 32}, {42, 50}});
    }});
    e.push_back({"rotation_cw", [](QPainter& p) {
        stroke(p, 5, Qt::FlatCap);
        QPainterPath arc;
        // The arc starts at the top, at 90°, and sweeps 270° clockwise to end on the left at (10,
        // 34). The triangle sits on that point with its tip pointing up, the way the clockwise
        // stroke travels there.
        arc.arcMoveTo(QRectF(10, 12, 44, 44), 90);
        arc.arcTo(QRectF(10, 12, 44, 44), 90, -270);
        p.drawPath(arc);
        fill(p);
        polygon(p, {{1, 34}, {19, 34}, {10, 21}});
    }});
    e.push_back({"phase_L1", [](QPainter& p) { conductorMark(p, "L1"); }});
    e.push_back({"phase_L2", [](QPainter& p) { conductorMark(p, "L2"); }});
    e.push_back({"phase_L3", [](QPainter& p) { conductorMark(p, "L3"); }});
    e.push_back({"neutral_N", [](QPainter& p) { conductorMark(p, "N"); }});
    e.push_back({"protective_PE", [](QPainter& p) { conductorMark(p, "PE"); }});
    e.push_back({"dc", [](QPainter& p) {
        stroke(p, 5, Qt::FlatCap);
        line(p, 6, 24, 58, 24);
        for (double x : {6.0, 25.0, 44.0})
            line(p, x, 38, x + 14, 38);
    }});
    e.push_back({"ac", [](QPainter& p) {
        stroke(p, 5);
        p.drawPath(sineWave(6, 58, 32, 13, 1));
    }});
    e.push_back({"three_phase_ac", [](QPainter& p) {
        // StrokeFont::draw saves and restores the painter, so the pen for the wave is set
        // afterwards by stroke.
        StrokeFont::draw(p, "3", QPointF(16, 32), 26, 4);
        stroke(p, 4);
        p.drawPath(sineWave(28, 60, 32, 9, 1));
    }});
    e.push_back({"plus", [](QPainter& p) {
        stroke(p, 8, Qt::FlatCap);
        line(p, 32, 8, 32, 56);
        line(p, 8, 32, 56, 32);
    }});
    e.push_back({"minus", [](QPainter& p) {
        stroke(p, 8, Qt::FlatCap);
        line(p, 8, 32, 56, 32);
    }});
    e.push_back({"fuse", [](QPainter& p) {
        stroke(p, 4, Qt::FlatCap);
        p.drawRect(QRectF(12, 22, 40, 20));
        line(p, 2, 32, 62, 32);
    }});
    e.push_back({"terminal", [](QPainter& p) {
        stroke(p, 4, Qt::FlatCap);
        line(p, 2, 32, 21, 32);
        line(p, 43, 32, 62, 32);
        p.drawEllipse(kCentre, 10, 10);
    }});
    e.push_back({"connector", [](QPainter& p) {
        // Plug and socket mated: the pin enters the socket's cup.
        stroke(p, 4, Qt::FlatCap);
        line(p, 2, 32, 30, 32);
        fill(p);
        p.drawRect(QRectF(26, 28, 10, 8));
        // Filling removed the pen, so stroke is set again. The cup is the right half of the circle
        // centred at (40, 32), and the pin block reaching x = 36 lies inside it.
        stroke(p, 4, Qt::FlatCap);
        QPainterPath cup;
        cup.arcMoveTo(QRectF(26, 18, 28, 28), 90);
        cup.arcTo(QRectF(26, 18, 28, 28), 90, -180);
        p.drawPath(cup);
        line(p, 54, 32, 62, 32);
    }});
    e.push_back({"plug", [](QPainter& p) {
        stroke(p, 6, Qt::FlatCap);
        line(p, 24, 4, 24, 22);
        line(p, 40, 4, 40, 22);
        stroke(p, 4);
        p.drawRoundedRect(QRectF(14, 22, 36, 26), 6, 6);
        stroke(p, 6, Qt::FlatCap);
        line(p, 32, 48, 32, 62);
    }});
    e.push_back({"socket", [](QPainter& p) {
        stroke(p, 4);
        p.drawEllipse(kCentre, 27, 27);
        fill(p);
        p.drawEllipse(QPointF(21, 32), 4.8, 4.8);
        p.drawEllipse(QPointF(43, 32), 4.8, 4.8);
        p.drawRect(QRectF(28, 6, 8, 6));
        p.drawRect(QRectF(28, 52, 8, 6));
    }});
    e.push_back({"battery", [](QPainter& p) {
        stroke(p, 4, Qt::FlatCap);
        line(p, 2, 32, 24, 32);
        line(p, 24, 12, 24, 52);
        line(p, 38, 32, 62, 32);
        stroke(p, 8, Qt::FlatCap);
        line(p, 36, 22, 36, 42);
        stroke(p, 3, Qt::FlatCap);
        line(p, 10, 10, 10, 22);
        line(p, 4, 16, 16, 16);
    }});
    e.push_back({"motor", [](QPainter& p) { lettered(p, "M"); }});
    e.push_back({"generator", [](QPainter& p) { lettered(p, "G"); }});
    e.push_back({"lamp", [](QPainter& p) {
        stroke(p, 4, Qt::FlatCap);
        p.drawEllipse(kCentre, 22, 22);
        // d = 22/√2 ≈ 15.6 puts the ends of the cross on the radius-22 circle at 45°.
        const double d = 22 / std::sqrt(2.0);
        line(p, 32 - d, 32 - d, 32 + d, 32 + d);
        line(p, 32 + d, 32 - d, 32 - d, 32 + d);
        line(p, 2, 32, 10, 32);
        line(p, 54, 32, 62, 32);
    }});
    e.push_back({"transformer", [](QPainter& p) {
        stroke(p, 4);
        p.drawEllipse(QPointF(22, 32), 16, 16);
        p.drawEllipse(QPointF(42, 32), 16, 16);
    }});
    e.push_back({"switch", [](QPainter& p) {
        stroke(p, 4);
        line(p, 2, 42, 16, 42);
        line(p, 48, 42, 62, 42);
        line(p, 19, 40, 46, 20);
        p.drawEllipse(QPointF(19, 42), 3, 3);
        p.drawEllipse(QPointF(45, 42), 3, 3);
    }});
    e.push_back({"resistor", [](QPainter& p) {
        stroke(p, 4, Qt::FlatCap);
        p.drawRect(QRectF(14, 24, 36, 16));
        line(p, 2, 32, 14, 32);
        line(p, 50, 32, 62, 32);
    }});
    e.push_back({"capacitor", [](QPainter& p) {
        stroke(p, 4, Qt::FlatCap);
        line(p, 2, 32, 26, 32);
        line(p, 38, 32, 62, 32);
        stroke(p, 5, Qt::FlatCap);
        line(p, 26, 12, 26, 52);
        line(p, 38, 12, 38, 52);
    }});
    e.push_back({"diode", [](QPainter& p) {
        stroke(p, 4, Qt::FlatCap);
        line(p, 2, 32, 20, 32);
        line(p, 44, 32, 62, 32);
        fill(p);
        polygon(p, {{20, 14}, {20, 50}, {44, 32}});
        stroke(p, 5, Qt::FlatCap);
        line(p, 45, 14, 45, 50);
    }});
    e.push_back({"power", [](QPainter& p) {
        stroke(p, 6);
        QPainterPath ring;
        // The arc runs from 60° clockwise through 300° and ends at 120°. That leaves the top 60°
        // open for the vertical stroke, which comes down to y = 30.
        ring.arcMoveTo(QRectF(9, 11, 46, 46), 60);
        ring.arcTo(QRectF(9, 11, 46, 46), 60, -300);
        p.drawPath(ring);
        line(p, 32, 5, 32, 30);
    }});
    e.push_back({"double_insulation", [](QPainter& p) {
        stroke(p, 4, Qt::SquareCap);
        p.drawRect(QRectF(8, 8, 48, 48));
        p.drawRect(QRectF(20, 20, 24, 24));
    }});
    e.push_back({"network", [](QPainter& p) {
        stroke(p, 3, Qt::FlatCap);
        line(p, 32, 18, 32, 32);
        line(p, 12, 32, 52, 32);
        line(p, 12, 32, 12, 44);
        line(p, 52, 32, 52, 44);
        fill(p);
        p.drawRect(QRectF(25, 5, 14, 13));
        p.drawRect(QRectF(5, 44, 14, 13));
        p.drawRect(QRectF(45, 44, 14, 13));
    }});
    e.push_back({"shielded_cable", [](QPainter& p) {
        stroke(p, 4, Qt::FlatCap);
        line(p, 2, 24, 62, 24);
        stroke(p, 3);
        p.drawEllipse(QRectF(16, 12, 32, 24));
        line(p, 32, 36, 32, 48);
        line(p, 20, 48, 44, 48);
        line(p, 25, 54, 39, 54);
        line(p, 30, 60, 34, 60);
    }});
    return e;
}

// Creates the folder first, then writes the entries in order. It stops at the first failed write
// and returns false with the message BmpFile::write put in error. Files already written stay on
// disk and in written, which holds bare file names, not paths.
bool SymbolSet::writeAll(const QString& folder, QStringList& written, QString& error)
{
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    for (const Entry& entry : entries()) {
        // A fresh canvas for each symbol, so no pen, brush or transform carries over from the
        // previous one.
        AssetCanvas canvas(kSize, kSize);
        entry.draw(canvas.painter());
        const QString file = entry.name + QStringLiteral(".bmp");
        if (!BmpFile::write(canvas.toMono(), QDir(folder).filePath(file), BmpFile::Depth::Mono, &error))
            return false;
        written << file;
    }
    return true;
}

} // namespace tessaryn
