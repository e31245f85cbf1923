#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <memory>

namespace tessaryn {

// A white drawing surface for one asset. Shapes are painted anti-aliased at
// several times the final size and then reduced and cut at mid grey, which
// gives clean 1-bit outlines; coordinates are always in final pixels.
class AssetCanvas {
public:
    AssetCanvas(int width, int height, int oversample = 4);
    ~AssetCanvas();

    QPainter& painter() { return *m_painter; }

    // A black pen of `width` final pixels with round ends.
    static QPen pen(double width, Qt::PenCapStyle cap = Qt::RoundCap);

    // Ends painting and gives the 1-bit picture at the final size.
    QImage toMono();

private:
    int m_width;
    int m_height;
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
};

} // namespace tessaryn
