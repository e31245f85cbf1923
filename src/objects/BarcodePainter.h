#pragma once

#include "barcode/SymbolModules.h"
#include "objects/LogicalRect.h"

#include <QSize>
#include <QString>
#include <memory>

class QPainter;

namespace tessaryn {

struct DrawObjectFields;
struct DrawColours;

// Paints a barcode object's symbol and human-readable line. Every bar and
// module is a whole number of module widths (`barCodeLineWidth` x 100
// logical units) from the content's left edge, so at 100 logical units a
// dot they land on whole dots. Drawn for a printer of other dots
// (DeviceDrawing), a module takes the nearest whole number of its dots, one
// fewer where the symbol would otherwise run off the surface, so every bar
// and space of a symbol stays equally wide, as a scanner needs.
class BarcodePainter {
public:
    struct Symbol {
        QString type;   // the type encoded ("CODE128B" for "CODE128")
        QString data;   // what the encoder got
        std::shared_ptr<const SymbolModules> modules;
    };

    // The symbol for the resolved value `value`; a static QR code passes its
    // cached symbol in `cachedQr`.
    static Symbol encode(const DrawObjectFields& fields, const QString& value,
                         std::shared_ptr<const SymbolModules> cachedQr = {});

    // Draws into the content rectangle `rect`.
    static void draw(QPainter& painter, const LogicalRect& rect, const DrawObjectFields& fields, const Symbol& symbol,
                     const QString& value, const DrawColours& colours, bool antialiased);

    // The size the symbol needs at the object's module width, in content
    // orientation; `current` where the type keeps a side.
    static QSize suggestedSize(const DrawObjectFields& fields, const Symbol& symbol, QSize current);

    // The module width in logical units: `barCodeLineWidth` dots, at least
    // one and at most kMaxModuleDots, so that no symbol of a damaged label
    // reaches past what the coordinates can hold.
    static int moduleWidth(const DrawObjectFields& fields);
    static constexpr int kMaxModuleDots = 1000;

    // The height of the human-readable line (0 when hidden).
    static int textHeight(const DrawObjectFields& fields);

};

} // namespace tessaryn
