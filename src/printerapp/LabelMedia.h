#pragma once

#include "cups/QueueOptions.h"

#include <QString>
#include <QStringList>

namespace tessaryn {

// What the printer application offers as media: a label is a length of tape
// across a cassette's width, so each media size is "length × width" (the
// page's width runs along the tape, as on the print queue), named the PWG
// way: custom_40x12mm_40x12mm. Heat-shrink tube is a media type; the cutter
// is the "trim" finishing.
class LabelMedia {
public:
    static constexpr int kDotsPerInch = 203; // the printer's 8 dots per mm
    static constexpr int kDefaultLengthMm = 40;
    static constexpr int kShortestLabelMm = 5;
    static constexpr int kLongestLabelMm = 10000; // the longest label the printer takes
    static constexpr const char* kSource = "main-roll";
    static constexpr const char* kTypeTape = "labels-continuous";
    static constexpr const char* kTypeHeatShrink = "heat-shrink-tube";
    static constexpr const char* kMirrorOption = "tessaryn-mirror";
    // The cutter as the printer's own option too: a default a person can set
    // in the web interface, and what "submit -o" can ask for.
    static constexpr const char* kCutOption = "tessaryn-cut";

    // The cassette widths the printer reports, narrowest first.
    static QList<int> cassetteWidthsMm();
    // The label lengths offered for every cassette.
    static QList<int> labelLengthsMm();
    static QString sizeName(int lengthMm, int widthMm);
    // Every label size for every cassette, then the range of custom sizes.
    static QStringList supportedSizes();
    // The length of a size name this printer offers; 0 for any other name.
    static int lengthOf(const QString& sizeName);

    // The print queue's options for one job: the cutter when "trim" was
    // asked for, heat-shrink printing for the tube media type, mirror from
    // its own option ("true").
    static QueueOptions jobOptions(bool trim, const QString& mediaType, const QString& mirror);
};

} // namespace tessaryn
