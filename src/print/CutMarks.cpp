/*
 * Draws three short cut marks at the quarter points along a label, between its margins.
 * Coordinates are in hundredths of a dot. drawSerial works from the bitmap's size, taken in dots,
 * and places its marks at the bitmap's edge. drawSystem works from the label's own width, height
 * and margins, and places its marks one dot inside the bottom or right margin.
 */
#include "print/CutMarks.h"

#include <QPainter>

namespace tessaryn {

void CutMarks::drawMark(QImage& bitmap, int x1, int y1, int x2, int y2)
{
    QPainter painter(&bitmap);
    // Scaling by 0.01 lets the callers work in hundredths of a dot. The pen width of 200 is
    // therefore two dots, and a mark 100 long covers one dot.
    painter.scale(0.01, 0.01);
    QPen pen(Qt::black, 200, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(x1, y1, x2, y2);
}

void CutMarks::drawSerial(QImage& bitmap, const PrintLabelSettings& label, int padding)
{
    for (int k = 1; k <= 3; ++k) {
        if (label.direction == 0) {
            const int s = bitmap.height() * 100;
            // For example, a bitmap 40 dots high gives s = 4000. With zero margins and padding,
            // the marks fall at 1000, 2000 and 3000.
            const int p = (s - label.topMargin - label.bottomMargin - padding * 100) / 4 * k + label.leftMargin;
            drawMark(bitmap, 0, p, 0, p + 100);
        } else {
            const int s = bitmap.width() * 100;
            const int p = (s - label.leftMargin - label.rightMargin - padding * 100) / 4 * k + label.topMargin;
            drawMark(bitmap, p, 0, p + 100, 0);
        }
    }
}

void CutMarks::drawSystem(QImage& bitmap, const PrintLabelSettings& label)
{
    for (int k = 1; k <= 3; ++k) {
        if (label.direction != 0) {
            const int q = (label.width - label.leftMargin - label.rightMargin) / 4 * k + label.leftMargin;
            // The marks lie along a line one dot inside the bottom margin.
            const int y = label.height - label.bottomMargin - 100;
            drawMark(bitmap, q, y, q + 100, y);
        } else {
            const int q = (label.height - label.topMargin - label.bottomMargin) / 4 * k + label.topMargin;
            const int x = label.width - label.rightMargin - 100;
            drawMark(bitmap, x, q, x, q + 100);
        }
    }
}

} // namespace tessaryn
