#include "barcode/CBarElements.h"

namespace tessaryn {

void CBarElements::reset()
{
    m_count = 0;
    m_wideCount = 0;
    m_wideRatio = 3;
}

int CBarElements::totalWidth(int moduleWidth) const
{
    return (m_count + m_wideCount * (m_wideRatio - 1)) * moduleWidth;
}

void CBarElements::appendModules(std::vector<std::uint8_t>& out) const
{
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(totalWidth(1)));
    std::uint8_t* p = out.data() + start;
    if (m_wideCount == 0) {
        // Code 128: one module per element, flags 0 or 1.
        for (int i = 0; i < m_count; ++i)
            p[i] = m_flags[static_cast<std::size_t>(i)] & ElementBar;
        return;
    }
    for (int i = 0; i < m_count; ++i) {
        const std::uint8_t f = m_flags[static_cast<std::size_t>(i)];
        const std::uint8_t bar = f & ElementBar;
        if (f & ElementWide) {
            for (int k = 0; k < m_wideRatio; ++k)
                *p++ = bar;
        } else {
            *p++ = bar;
        }
    }
}

} // namespace tessaryn
