#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tessaryn {

// The background patterns shipped in the background folder: small 1-bit tiles
// repeated behind text, barcodes and table cells, one dot per black pixel.
// They are kept light so that text printed over them stays readable.
class BackgroundSet {
public:
    struct Pattern {
        QString name; // file name, the value stored in "background"
        int width;
        int height;
        std::function<bool(int x, int y)> black;
    };

    static std::vector<Pattern> patterns();
    static QImage render(const Pattern& pattern);
    static bool writeAll(const QString& folder, QStringList& written, QString& error);
};

} // namespace tessaryn
