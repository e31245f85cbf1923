#pragma once

#include "objects/LogicalRect.h"

#include <QPoint>
#include <QSize>
#include <QString>

namespace tessaryn {

// The coordinate model of the editing view: logical units (hundredths of a
// dot) mapped to screen pixels at a zoom percentage, where the label lies on
// the canvas, scrolling and the ruler ticks. One dot is one pixel at 100 %.
class ViewGeometry {
public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 10000;
    static constexpr int kCanvasMargin = 5000;
    // Width in pixels of the strip left of the client area that holds the
    // vertical ruler.
    static constexpr int kRulerStripPixels = 26;

    struct Label {
        int width = 24000;
        int height = 11200;
        int leftMargin = 1600;
        int topMargin = 800;
        int rightMargin = 1600;
        int bottomMargin = 800;
        int dotsPerMm = 8;
    };

    struct ScrollBars {
        bool horizontalShown = false;
        bool verticalShown = false;
        int horizontalMax = 0; // in bar steps (logical / 100)
        int verticalMax = 0;
    };

    // The largest zoom a fitted label takes: beyond it a small label only
    // shows its pixels bigger.
    static constexpr int kMaxFitZoom = 400;
    // The drawn grid's lines keep at least this many pixels apart.
    static constexpr int kMinGridPixels = 8;

    static bool isValidZoom(int zoom) { return zoom >= kMinZoom && zoom <= kMaxZoom; }
    // The zoom at which the whole label, with the canvas margin round it,
    // fits a client area of this size (without the ruler strip) with no
    // scroll bar, at most kMaxFitZoom.
    int fitZoom(QSize clientPixels) const;
    // The spacing of the millimetre grid at the current zoom, in logical
    // units: the first of 0.5, 1, 2, 5, 10, 20, 50 mm whose lines stay
    // kMinGridPixels apart.
    int gridStep() const;

    int zoom() const { return m_zoom; }
    // False (and nothing changes) for a zoom outside 1 … 10000.
    bool setZoom(int zoom);
    void setLabel(const Label& label) { m_label = label; }
    const Label& label() const { return m_label; }
    // Size of the client area in device pixels (without the ruler strip).
    void setClientSize(QSize pixels) { m_client = pixels; }
    QSize clientSize() const { return m_client; }

    int rulerThickness() const { return int(250000.0 / m_zoom); }
    int topBandHeight() const { return int(330000.0 / m_zoom); }
    int scrollX() const { return m_scrollX; }
    int scrollY() const { return m_scrollY; }
    void setScroll(int x, int y);

    // Client coordinates (pixels) <-> view logical units.
    QPoint clientToLogical(QPoint pixels) const;
    QPoint logicalToClient(QPoint logical) const;
    double pixelsPerLogical() const { return m_zoom / 10000.0; }
    // The logical size of one device pixel.
    int logicalPerPixel() const { return 10000 / m_zoom; }

    LogicalRect labelRect() const;
    QPoint printableOrigin() const;
    LogicalRect usableClientRect() const;
    QPoint logicalToObject(QPoint logical) const { return logical - printableOrigin(); }
    QPoint objectToLogical(QPoint object) const { return object + printableOrigin(); }

    // Shows or hides the bars for the label and client size, clamps the
    // scroll offsets and returns the bars' ranges.
    ScrollBars recalcScrolling();
    const ScrollBars& scrollBars() const { return m_bars; }

    // Ruler ticks, in logical units; unit is "mm" or "px".
    int tickInterval(const QString& unit) const;
    int labelStep(const QString& unit) const;
    // The number shown for a distance (logical units) from the label edge.
    int rulerNumber(int distance, const QString& unit) const;

private:
    int m_zoom = 100;
    Label m_label;
    QSize m_client{800, 600};
    int m_scrollX = 0;
    int m_scrollY = 0;
    ScrollBars m_bars;
};

} // namespace tessaryn
