#include "objects/image/PicturePipeline.h"

#include "objects/image/ImageContrast.h"
#include "objects/image/ImageDither.h"
#include "objects/image/ImageResample.h"

#include <algorithm>
#include <climits>

namespace tessaryn {

QImage PicturePipeline::prepare(const QImage& source, QSize targetPixels, int contrastSetting, int ditherCode)
{
    QImage picture = ImageResample::resample(source, targetPixels, ImageResample::Mode::Smooth);
    if (picture.isNull())
        return {};
    if (contrastSetting != 0)
        // A stored setting can be any 32-bit number; beyond what ten times
        // it can hold the picture is already all black and white.
        picture = ImageContrast::apply(
            picture, int(std::clamp<long long>(10LL * contrastSetting, INT_MIN, INT_MAX)));
    if (ditherCode != -1)
        picture = ImageDither::dither(picture, ditherCode);
    return picture;
}

} // namespace tessaryn
