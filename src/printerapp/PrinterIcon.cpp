/*
 * Draws the printer's icon as PNG bytes and keeps one copy per requested size. draw paints on a
 * 64-unit grid scaled to the requested pixel size, so the same shapes serve every size. png caches
 * draw's result in a map shared by all callers.
 */
#include "printerapp/PrinterIcon.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <map>
#include <mutex>

namespace tessaryn {

QByteArray PrinterIcon::draw(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every coordinate below is in 64ths of the icon's side: with size 128, each unit is 2 pixels.
    painter.scale(size / 64.0, size / 64.0);

    // The label coming out of the top, with a barcode on it.
    painter.setPen(QPen(QColor(0x5f, 0x63, 0x68), 1.2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(16, 4, 32, 26), 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x21, 0x24));
    const double bars[][2] = {{20, 1.5}, {22.5, 1}, {24.5, 2.5}, {28, 1}, {30, 1.5}, {33, 2.5},
                              {36.5, 1}, {38.5, 1.5}, {41, 2.5}};
    for (const auto& bar : bars)
        painter.drawRect(QRectF(bar[0], 9, bar[1], 14));

    // The printer's body with its slot and a button.
    QPainterPath body;
    body.addRoundedRect(QRectF(6, 26, 52, 32), 7, 7);
    painter.setBrush(QColor(0x1a, 0x73, 0xe8));
    painter.drawPath(body);
    painter.setBrush(QColor(0x0b, 0x3d, 0x91));
    painter.drawRoundedRect(QRectF(13, 30, 38, 4), 2, 2);
    painter.setBrush(QColor(0x8a, 0xb4, 0xf8));
    painter.drawEllipse(QPointF(48, 49), 3.5, 3.5);
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QByteArray& PrinterIcon::png(int size)
{
    // The mutex serialises lookups and inserts into the map shared by all callers. The returned
    // reference stays valid after the lock is released because std::map never moves its elements
    // when others are inserted.
    static std::mutex lock;
    static std::map<int, QByteArray> drawn;
    const std::lock_guard<std::mutex> hold(lock);
    auto found = drawn.find(size);
    if (found == drawn.end())
        found = drawn.emplace(size, draw(size)).first;
    return found->second;
}

} // namespace tessaryn
