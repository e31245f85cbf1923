#pragma once

#include <QImage>
#include <QString>

namespace tessaryn::test {

// Reference pictures of rendered labels, kept as 1-bit PNGs in
// tests/data/golden. A render is reduced to what prints (a dot is black when
// its grey is below half) and compared dot by dot. Font rasterisers differ a
// little between machines, so a share of the inked dots may differ.
class GoldenImage {
public:
    struct Outcome {
        bool written = false; // TESSARYN_UPDATE_GOLDEN=1: the reference was (re)written
        bool matched = false;
        QString message;      // why it failed, where the actual render was put
    };

    // True when the environment asks for the references to be rewritten.
    static bool updating();
    // The render as printed dots: index 0 black, 1 white.
    static QImage toDots(const QImage& render);
    // `tolerance`: the share (0..1) of dots inked in either picture that may differ.
    static Outcome check(const QString& name, const QImage& render, double tolerance);
};

} // namespace tessaryn::test
