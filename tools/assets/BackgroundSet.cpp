/*
 * Builds the background tiles and writes them out. patterns() lists each tile's file name, size
 * and rule for black pixels; render turns a pattern into a 1-bit image with index 0 black and
 * index 1 white; writeAll creates the folder and writes each rendered tile as a mono BMP, adding
 * each written name to the list. The first failure stops the loop with its error text, and tiles
 * already written stay on disk.
 */
#include "BackgroundSet.h"

#include "objects/image/BmpFile.h"

#include <QDir>
#include <cmath>

namespace tessaryn {

std::vector<BackgroundSet::Pattern> BackgroundSet::patterns()
{
    // Keeps the result in 0 to n - 1 for negative a too: mod(-1, 8) is 7.
    auto mod = [](int a, int n) { return ((a % n) + n) % n; };
    return {
        {"dots.bmp", 8, 8, [](int x, int y) { return (x == 0 && y == 0) || (x == 4 && y == 4); }},
        {"dots_fine.bmp", 4, 4, [](int x, int y) { return x == 0 && y == 0; }},
        {"grey25.bmp", 2, 2, [](int x, int y) { return x == 0 && y == 0; }},
        {"grey50.bmp", 2, 2, [](int x, int y) { return (x + y) % 2 == 0; }},
        {"lines_horizontal.bmp", 8, 4, [](int, int y) { return y == 0; }},
        {"lines_vertical.bmp", 4, 8, [](int x, int) { return x == 0; }},
        {"diagonal_up.bmp", 8, 8, [](int x, int y) { return x + y == 7; }},
        {"diagonal_down.bmp", 8, 8, [](int x, int y) { return x == y; }},
        {"grid.bmp", 8, 8, [](int x, int y) { return x == 0 || y == 0; }},
        {"diagonal_grid.bmp", 8, 8, [](int x, int y) { return x == y || x + y == 7; }},
        {"brick.bmp", 16, 8, [](int x, int y) {
            return y == 0 || y == 4 || (y < 4 && x == 0) || (y > 4 && x == 8);
        }},
        {"wave.bmp", 16, 8, [mod](int x, int y) {
            // The crest row stays in 1 to 6: at x = 4 the sine is 1, giving 3.5 + 2.5 = 6; at x =
            // 12 it is -1, giving 1.
            const int crest = static_cast<int>(std::lround(3.5 + 2.5 * std::sin(2 * M_PI * x / 16.0)));
            return mod(y, 8) == crest;
        }},
    };
}

QImage BackgroundSet::render(const Pattern& pattern)
{
    QImage img(pattern.width, pattern.height, QImage::Format_Mono);
    // Entry 0 is black and entry 1 white, matching the indices set below.
    img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < pattern.height; ++y)
        for (int x = 0; x < pattern.width; ++x)
            img.setPixel(x, y, pattern.black(x, y) ? 0 : 1);
    return img;
}

bool BackgroundSet::writeAll(const QString& folder, QStringList& written, QString& error)
{
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    for (const Pattern& pattern : patterns()) {
        // Files written before a failure stay on disk, and written lists only those.
        if (!BmpFile::write(render(pattern), QDir(folder).filePath(pattern.name), BmpFile::Depth::Mono, &error))
            return false;
        written << pattern.name;
    }
    return true;
}

} // namespace tessaryn
