#pragma once

#include "print/PrintTimings.h"

#include <QString>
#include <algorithm>
#include <functional>

namespace tessaryn {

struct LabelRaster;
class PrintJobState;
class PrintLabelSource;

// What a serial job will use, worked out from the raster commands it will
// send: how many labels come out, how much tape they take and how long the
// link needs to carry them. Shown before a job starts.
struct JobEstimate {
    // 8 data bits with odd parity, one start and one stop bit.
    static constexpr int kBitsPerByte = 11;
    static constexpr int kLinkBaud = 115200;
    // Render at most this many records; a longer job is worked out from the
    // average of those (and says so).
    static constexpr int kMeasuredRecords = 500;
    // The printer's head feeds about 50 mm of tape a second while printing.
    static constexpr double kHeadMmPerSecond = 50.0;

    int labels = 0;          // printed labels: records × copies
    qint64 labelLines = 0;   // every copy of every label
    qint64 trailerLines = 0; // the line that closes the last label
    qint64 feedLines = 0;    // blank tape fed at the job's end
    int cuts = 0;            // cuts the printer makes
    qint64 bytes = 0;        // what goes over the link
    qint64 blocks = 0;       // raster commands
    // How long the job takes as it runs (JobTimeline, from the timing
    // settings the job itself uses), and its parts each alone: the bytes on
    // the link, the head printing and feeding the tape, and the pauses the
    // printer needs. The link and the head work at the same time, so the
    // parts add up to more than the whole.
    double seconds = 0;
    double linkSeconds = 0;
    double headSeconds = 0;
    double waitSeconds = 0;
    int dotsPerMm = 8;
    bool extrapolated = false;

    // The time the job spends sending and printing beside its pauses.
    double transferSeconds() const { return std::max(seconds - waitSeconds, 0.0); }
    qint64 totalLines() const { return labelLines + trailerLines + feedLines; }
    double millimetres(qint64 lines) const { return double(lines) / dotsPerMm; }

    // The job `state` describes (after the print settings step). `raster`
    // renders label `index`; empty when it cannot be drawn, which fails the
    // estimate. Returns false when a label could not be drawn.
    using RasterOf = std::function<bool(int index, LabelRaster& raster)>;
    static bool compute(const PrintJobState& state, int dotsPerMm, const PrintTimings& timings,
                        const RasterOf& raster, JobEstimate& out);
    // The same with the render worker's own drawing of `source`'s labels.
    static bool compute(PrintLabelSource& source, const PrintJobState& state, const PrintTimings& timings,
                        JobEstimate& out);

    // {"labels":..,"lengthMm":..,"labelsMm":..,"trailerMm":..,"feedMm":..,
    //  "cuts":..,"bytes":..,"seconds":..,"linkSeconds":..,"headSeconds":..,
    //  "waitSeconds":..,"transferSeconds":..,"extrapolated":..}
    QString toJson() const;
};

} // namespace tessaryn
