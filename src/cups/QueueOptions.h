#pragma once

#include <QString>

namespace tessaryn {

// The queue's own options, from the job's options over the defaults of the
// queue's PPD: TessarynAutoCut, TessarynMirror, TessarynHeatShrink.
struct QueueOptions {
    bool autoCut = false;
    bool mirror = false;
    bool heatShrink = false;

    // `jobOptions` is the options word of a filter's command line; `ppdPath`
    // may be empty (then only the job's options count).
    static QueueOptions read(const QString& jobOptions, const QString& ppdPath);
};

} // namespace tessaryn
