// The shipped box, symbol and background folders hold what the picture
// objects look for.

#include "objects/image/BmpFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QSet>

namespace tessaryn {
namespace {

QDir repositoryRoot()
{
    // The test data folder comes from a build-time macro; the asset folders lie two levels above
    // it.
    return QDir(QStringLiteral(TESSARYN_TEST_DATA "/../.."));
}

QImage load(const QString& path)
{
    // An unreadable file yields a null image, which the tests check with isNull.
    return BmpFile::read(path).value_or(QImage());
}

// True only when pure black and pure white both occur; other colours are ignored.
bool hasBlackAndWhite(const QImage& img)
{
    bool black = false;
    bool white = false;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            black |= p == qRgb(0, 0, 0);
            white |= p == qRgb(255, 255, 255);
        }
    }
    return black && white;
}

// The order matters: later checks index the loaded list, so for R6 positions 0, 2, 3 and 5 are
// corners and 1 and 4 the top and bottom. Unknown constructions get an empty list, which fails the
// test.
QStringList requiredPieces(const QString& construction)
{
    if (construction == "B8")
        return {"LT.bmp", "T.bmp", "RT.bmp", "L.bmp", "R.bmp", "LB.bmp", "B.bmp", "RB.bmp"};
    if (construction == "B3")
        return {"left.bmp", "middle.bmp", "right.bmp"};
    if (construction == "R6")
        return {"LT.bmp", "T.bmp", "RT.bmp", "LB.bmp", "B.bmp", "RB.bmp"};
    return {};
}

TEST(AssetTree, EveryBoxHasThePiecesOfItsConstruction)
{
    const QDir boxRoot(repositoryRoot().filePath("box"));
    ASSERT_TRUE(boxRoot.exists());
    ASSERT_TRUE(QFileInfo::exists(boxRoot.filePath("B8/8X8/001/LT.bmp"))) << "the default box";

    QSet<QString> constructions;
    int styles = 0;
    // Walks every folder below box at any depth; folders holding no bitmap are grouping levels and
    // are skipped.
    QDirIterator it(boxRoot.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QDir dir(it.next());
        if (dir.entryList({"*.bmp"}, QDir::Files).isEmpty())
            continue;
        const QString name = boxRoot.relativeFilePath(dir.path());
        // The construction is the first two characters of the relative path, so B8/8X8/001 gives
        // B8.
        const QString construction = name.left(2);
        const QStringList pieces = requiredPieces(construction);
        ASSERT_FALSE(pieces.isEmpty()) << name.toStdString() << ": unknown construction";
        ++styles;
        constructions << construction;

        QList<QImage> images;
        for (const QString& piece : pieces) {
            const QImage img = load(dir.filePath(piece));
            ASSERT_FALSE(img.isNull()) << name.toStdString() << "/" << piece.toStdString();
            // Depth 1 means a one-bit, two-colour image.
            EXPECT_EQ(img.depth(), 1) << name.toStdString() << "/" << piece.toStdString();
            images << img;
        }
        if (construction == "B8") {
            for (const QImage& img : images)
                EXPECT_EQ(img.size(), QSize(8, 8)) << name.toStdString();
        } else if (construction == "B3") {
            // The box is as high as its left piece; the others must match it.
            EXPECT_EQ(images[1].height(), images[0].height()) << name.toStdString();
            EXPECT_EQ(images[2].height(), images[0].height()) << name.toStdString();
        } else {
            // Corners are square quarter circles of one size.
            const QSize corner = images[0].size();
            EXPECT_EQ(corner.width(), corner.height()) << name.toStdString();
            // RT, LB and RB must match the LT corner's size.
            for (int i : {2, 3, 5})
                EXPECT_EQ(images[i].size(), corner) << name.toStdString();
            // The top and bottom edge pieces must share one height.
            EXPECT_EQ(images[1].height(), images[4].height()) << name.toStdString();
        }
    }
    EXPECT_GE(styles, 6);
    // Exactly these three constructions must occur, each at least once.
    EXPECT_EQ(constructions, (QSet<QString>{"B8", "B3", "R6"}));
}

TEST(AssetTree, SymbolsCoverCableAndEquipmentMarking)
{
    const QDir symbols(repositoryRoot().filePath("symbol"));
    const QStringList files = symbols.entryList({"*.bmp"}, QDir::Files);
    // At least 30 symbols, including each named one, each a one-bit image with both black and
    // white.
    EXPECT_GE(files.size(), 30);
    for (const char* needed : {"earth", "protective_earth", "warning", "high_voltage", "phase_L1", "phase_L2",
                               "phase_L3", "neutral_N", "protective_PE", "arrow_up", "arrow_right", "fuse",
                               "connector", "plug", "socket", "battery", "motor", "lamp"})
        EXPECT_TRUE(files.contains(QString::fromLatin1(needed) + ".bmp")) << needed;
    for (const QString& file : files) {
        const QImage img = load(symbols.filePath(file));
        ASSERT_FALSE(img.isNull()) << file.toStdString();
        EXPECT_EQ(img.depth(), 1) << file.toStdString();
        EXPECT_TRUE(hasBlackAndWhite(img)) << file.toStdString();
    }
}

TEST(AssetTree, BackgroundPatternsAreLightTiles)
{
    const QDir backgrounds(repositoryRoot().filePath("background"));
    const QStringList files = backgrounds.entryList({"*.bmp"}, QDir::Files);
    EXPECT_GE(files.size(), 8);
    for (const QString& file : files) {
        const QImage img = load(backgrounds.filePath(file));
        ASSERT_FALSE(img.isNull()) << file.toStdString();
        // Backgrounds are small tiles of at most 32 x 32 pixels holding both black and white.
        EXPECT_LE(img.width(), 32) << file.toStdString();
        EXPECT_LE(img.height(), 32) << file.toStdString();
        EXPECT_TRUE(hasBlackAndWhite(img)) << file.toStdString();
    }
}

} // namespace
} // namespace tessaryn
