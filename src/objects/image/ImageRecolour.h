#pragma once

#include <QImage>
#include <QRgb>

namespace tessaryn {

// Gives the black of a picture (symbols, box pieces, dithered images) the
// label's foreground colour.
class ImageRecolour {
public:
    // Colour that stands in for pure white: white is the transparent colour
    // when pictures are drawn, so a white foreground must stay visible.
    static constexpr QRgb kVisibleWhite = 0xFFFFFFFEu; // RGB(255, 255, 254)

    // Returns a copy in which every opaque pixel that is exactly black
    // becomes `colour` (pure white becoming kVisibleWhite); other pixels and
    // alpha are kept. Pictures of colour indices (1 or 8 bits a pixel) keep
    // their format with the colour table changed; others come back 32-bit.
    static QImage recolourBlack(const QImage& source, QRgb colour);

    // Object colours are stored as 0x00BBGGRR; this gives the QRgb of one.
    static QRgb fromColorRef(quint32 colorRef);
};

} // namespace tessaryn
