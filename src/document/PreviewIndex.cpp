#include "document/PreviewIndex.h"

namespace tessaryn {

bool PreviewIndex::SetPreviewIndex(int index, int dataCount)
{
    if (index == m_index || index < 0 || index >= dataCount)
        return false;
    // The view holds it in 16 bits.
    if (index > 32767)
        return false;
    m_index = index;
    return true;
}

} // namespace tessaryn
