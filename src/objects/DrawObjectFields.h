#pragma once

#include "objects/LogicalRect.h"

#include <QPoint>
#include <QString>
#include <cstdint>

namespace tessaryn {

// The one record of fields every drawing object carries, whatever its kind;
// a kind ignores what it does not use. Names follow the keys of the stored
// record. Booleans are true/false here and −1/0 in the file. Colours are
// 0x00BBGGRR. Lengths are in logical units (hundredths of a dot).
struct DrawObjectFields {
    LogicalRect position;
    QString guid;
    QString guid_mirror_to;
    QString guid_mirror_from;
    short shape = 0;
    QPoint roundness{0, 0};
    QString box = QStringLiteral("B8/8X8/001");
    QString background;
    bool colorreverse = false;
    bool usedefaultdither = true;
    short degree = 0;
    float ratio = 1.0f;
    short contrast = 0;
    QString value;
    QString fontname; // set by the constructor from the interface language
    short fontsize = 16;
    short fontwidth = 0;
    bool fontbold = false;
    bool fontitalic = false;
    bool fontunderline = false;
    bool fontwordwrap = false;
    bool visible = true;
    bool printable = true;
    bool locked = false;
    bool barCodeTextVisible = true;
    int barCodeLineWidth = 1;
    QString barcodetype = QStringLiteral("EAN13");
    short alignment = 0;
    short direction = 0;
    short textType = 0;
    QString prefix;
    QString suffix;
    QString format;
    short sequenceType = 0;
    short sequenceLength = 0;
    QString firstSequence;
    short sequenceStep = 1;
    short sequenceCount = 1;
    QString dbcol;
    int dither = -1;
    int flip = 0;
    int penStyle = 0; // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none
    QPoint penWidth{100, 100};
    std::uint32_t penColor = 0;
    std::uint32_t bkColor = 0xFFFFFF;
    // Not stored in records; a record read back gets these defaults.
    bool penEnabled = true;
    bool fillEnabled = true;
    int fillStyle = 0;
    int fillHatch = 0;
};

} // namespace tessaryn
