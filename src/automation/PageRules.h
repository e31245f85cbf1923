#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace tessaryn {

// The rules the pages go by, answered from where the program keeps them so
// that a page never carries its own copy: the printer types, the limits of
// what the dialogs accept and the keys under which the print pages keep
// their choices. Limits only a page applies live here as well, so there is
// one place to change them.
class PageRules {
public:
    // The label size dialog (size.htm): what a person may type, in
    // millimetres and dots per millimetre. The label itself may hold more
    // (LabelSettings); these keep the dialog to labels that can be printed.
    static constexpr int kSizeMinDpi = 1;
    static constexpr int kSizeMaxDpi = 48;
    static constexpr int kSizeMaxLengthMm = 2000;
    static constexpr int kSizeMaxWidthMm = 500;
    static constexpr int kSizeMaxMarginMm = 500;

    // The pictures the background and symbol choosers offer, by suffix.
    static QStringList pictureTypes();

    // {printers: {serial, tube, types}, pictureTypes,
    //  newLabel: {maxSideMm, maxCopies, maxSideDots, maxAreaDots},
    //  labelSize: {minDpi, maxDpi, maxLengthMm, maxWidthMm, maxMarginMm},
    //  printCopies: {max}, table: {maxLines, maxLineWidth},
    //  printSettingKeys: {setting: config key}}
    static QJsonObject rules();
    static QString json();
};

} // namespace tessaryn
