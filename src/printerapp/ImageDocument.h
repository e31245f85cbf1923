#pragma once

#include <pappl/pappl.h>

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace tessaryn {

// PNG and JPEG documents, decoded by our own code: every kind of either
// (1, 2, 4, 8 and 16-bit grey, palettes, colour, transparency; baseline,
// progressive and CMYK JPEG) drawn onto a white label of the job's size,
// darker than half black. A picture no larger than the label prints at its
// size, centred; a larger one is shrunk to fit (or, asked for "fill", to
// cover the label). A file that is not what it says, cut short or too large
// ends the job as aborted, saying why.
class ImageDocument {
public:
    // The most pixels a picture may have: far more than any label needs.
    static constexpr qint64 kMostPixels = 32LL * 1024 * 1024;

    // The picture in `path`, read only as `format` ("png" or "jpeg"); a
    // null image and `problem` set when it cannot be read.
    static QImage decode(const QString& path, const QByteArray& format, QString* problem);
    // The picture on a white grey label of `label` dots. `fill` covers the
    // label (cropping), otherwise it fits; `photo` spreads the greys as
    // black dots instead of cutting them at half.
    static QImage onLabel(const QImage& picture, const QSize& label, bool fill, bool photo);

    // The framework's filter for image/png and image/jpeg.
    static bool print(pappl_job_t* job, pappl_device_t* device, void* data);
};

} // namespace tessaryn
