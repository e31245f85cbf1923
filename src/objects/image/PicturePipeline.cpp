#include "objects/image/PicturePipeline.h"

#include "objects/image/ImageContrast.h"
#include "objects/image/ImageDither.h"
#include "objects/image/ImageResample.h"

namespace tessaryn {

QImage PicturePipeline::prepare(const QImage& source, QSize targetPixels, int contrastSetting, int ditherCode)
{
    QImage picture = ImageResample::resample(source, targetPixels, ImageResample::Mode::Smooth);
    if (picture.isNull())
        return {};
    if (contrastSetting != 0)
        picture = ImageContrast::apply(picture, contrastSetting * 10);
    if (ditherCode != -1)
        picture = ImageDither::dither(picture, ditherCode);
    return picture;
}

} // namespace tessaryn
