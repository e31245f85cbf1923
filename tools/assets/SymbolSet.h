#pragma once

#include <QPainter>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tessaryn {

// The symbols shipped for cable and equipment labels: earth and protective
// earth, warnings, phases, arrows, electrical component signs. Each is a
// 64 × 64 1-bit BMP (8 mm at 8 dots per millimetre) in the symbol folder,
// named after what it shows, and used in labels as "{symbol_root}\<name>.bmp".
class SymbolSet {
public:
    static constexpr int kSize = 64;

    struct Entry {
        QString name; // file name without ".bmp"
        std::function<void(QPainter&)> draw;
    };

    static std::vector<Entry> entries();

    // Writes every symbol into `folder`; the file names go to `written`.
    static bool writeAll(const QString& folder, QStringList& written, QString& error);
};

} // namespace tessaryn
