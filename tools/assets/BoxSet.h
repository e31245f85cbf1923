#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

namespace tessaryn {

// The decoration boxes shipped in the box folder. A box is a folder of
// pieces whose name starts with its construction:
//   "B8/..."  eight 8 × 8 tiles LT T RT L R LB B RB, repeated around the box
//   "B3/..."  left.bmp and right.bmp ends at natural size, middle.bmp stretched;
//             the box is as high as the pieces
//   "R6/..."  rounded ends: the corner pieces LT RT LB RB are quarter circles
//             scaled to half the box height, T and B are repeated edge strips
class BoxSet {
public:
    struct Style {
        QString name; // path below the box folder, e.g. "B8/8X8/001"
        std::function<std::map<QString, QImage>()> pieces; // file name -> picture
    };

    static std::vector<Style> styles();

    // Writes every style's pieces below `boxRoot`; written paths (relative to
    // `boxRoot`) go to `written`.
    static bool writeAll(const QString& boxRoot, QStringList& written, QString& error);
};

} // namespace tessaryn
