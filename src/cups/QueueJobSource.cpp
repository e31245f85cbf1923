/*
 * Describes a finished queue job to the printing code.
 */
#include "cups/QueueJobSource.h"

namespace tessaryn {

QueueJobSource::QueueJobSource(int crossTapeDots, int dotsPerMm, int labelCount)
    : m_labelCount(labelCount)
{
    m_settings.dpi = dotsPerMm;
    m_settings.direction = 0;
    // Settings sizes are dots times 100, as the raster filter also sets them.
    m_settings.height = crossTapeDots * 100;
    m_settings.printerType = QString::fromLatin1(kSerialPrinterType);
}

} // namespace tessaryn
