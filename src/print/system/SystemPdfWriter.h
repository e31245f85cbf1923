#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>

namespace tessaryn {

// A PDF of black and white pages, each one picture that fills its page:
// one bit per dot, no interpolation, so a rasteriser working at the
// picture's own resolution puts every pixel on one device dot.
class SystemPdfWriter {
public:
    // Adds a page `sizeMm` large showing `page` (any format; every pixel is
    // black or white already, darker than mid grey counts as black).
    void addPage(const QImage& page, QSizeF sizeMm);
    int pageCount() const { return m_pages.size(); }

    QByteArray document() const;

private:
    struct Page {
        QByteArray bits; // packed rows, 1 = black, Flate compressed
        int width = 0;
        int height = 0;
        QSizeF points;
    };
    QList<Page> m_pages;
};

} // namespace tessaryn
