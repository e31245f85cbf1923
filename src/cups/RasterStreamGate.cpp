/*
 * Stands between the CUPS raster library and the input descriptor as the library's read callback.
 * It parses the stream ahead of the library, so a page header whose cupsBytesPerLine exceeds
 * longestLine is never handed on. Bytes wait in m_pending: m_handed counts what the library has
 * taken, and m_cleared marks how far it may take. fill appends more input. follow walks a state
 * machine from Sync to Header, then Lines, then Header again for each page. An unknown sync word
 * switches it to PassThrough. An oversized header switches it to Refused, after which reads return
 * 0 as at the end of the file.
 */
#include "cups/RasterStreamGate.h"

#include "print/PrinterLimits.h"

#include <cups/raster.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tessaryn {

namespace {

constexpr size_t kHeaderBytes = sizeof(cups_page_header2_t);
constexpr size_t kReadBytes = 64 * 1024;

} // namespace

std::uint32_t RasterStreamGate::longestLine()
{
    // The widest accepted line is kMostLabelLines pixels at 3 bytes each (24-bit RGB, the deepest
    // format the filter reads), plus the 16 bytes of slack the filter allows.
    return std::uint32_t(PrinterLimits::kMostLabelLines) * 3 + 16;
}

// Static trampoline in the shape cupsRasterOpenIO expects; context is the gate passed alongside
// it.
ssize_t RasterStreamGate::read(void* context, unsigned char* buffer, size_t bytes)
{
    return static_cast<RasterStreamGate*>(context)->readInto(buffer, bytes);
}

ssize_t RasterStreamGate::readInto(unsigned char* buffer, size_t bytes)
{
    // Reads and parses until some cleared byte is waiting, so the library never receives bytes
    // that have not been checked.
    while (m_cleared == m_handed) {
        if (m_ended || m_state == State::Refused)
            return 0;
        if (!fill()) {
            // A read error, as opposed to the end of input, is passed to the library as -1.
            if (!m_ended)
                return -1;
            // What is left at the end is short of a whole header or line:
            // the library finds it cut off and says so.
            if (m_state != State::Refused)
                m_cleared = m_pending.size();
            continue;
        }
        follow();
    }
    // Hands on no more than is cleared: if 1796 bytes are asked for and 1000 are cleared, 1000 go
    // now and the rest on a later call.
    const size_t n = std::min(bytes, m_cleared - m_handed);
    std::memcpy(buffer, m_pending.data() + m_handed, n);
    m_handed += n;
    return ssize_t(n);
}

bool RasterStreamGate::fill()
{
    // What was handed on is dropped first.
    m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(m_handed));
    m_cleared -= m_handed;
    m_parsed -= m_handed;
    m_handed = 0;
    const size_t had = m_pending.size();
    m_pending.resize(had + kReadBytes);
    for (;;) {
        const ssize_t n = ::read(m_fd, m_pending.data() + had, kReadBytes);
        if (n < 0 && errno == EINTR)
            continue;
        // On an error or at the end, the buffer shrinks back to the bytes it held before; EINTR is
        // retried above.
        m_pending.resize(had + size_t(std::max<ssize_t>(n, 0)));
        if (n == 0)
            m_ended = true;
        // False both at the end and on an error; m_ended tells the two apart.
        return n > 0;
    }
}

std::uint32_t RasterStreamGate::field(const unsigned char* header, size_t offset) const
{
    std::uint32_t value = 0;
    std::memcpy(&value, header + offset, sizeof value);
    // The byte order follows the stream's sync word, as set in the Sync state.
    return m_swapped ? __builtin_bswap32(value) : value;
}

bool RasterStreamGate::libraryReadsPage(const unsigned char* header) const
{
    const std::uint32_t bitsPerPixel = field(header, offsetof(cups_page_header2_t, cupsBitsPerPixel));
    const std::uint32_t bitsPerColor = field(header, offsetof(cups_page_header2_t, cupsBitsPerColor));
    const std::uint32_t lineBytes = field(header, offsetof(cups_page_header2_t, cupsBytesPerLine));
    const std::uint32_t order = field(header, offsetof(cups_page_header2_t, cupsColorOrder));
    // Chunked order counts a whole pixel as one unit, other orders one colour; the unit is at
    // least one byte, so 24-bit chunked pixels make units of 3 bytes.
    const std::uint32_t pixelBytes = std::max<std::uint32_t>(
        ((order == CUPS_ORDER_CHUNKED ? bitsPerPixel : bitsPerColor) + 7) / 8, 1);
    // Only these bounds decide refusedPage, which the filter treats as damaged data even after
    // earlier pages were written. Otherwise the refused header simply ends the stream.
    return bitsPerPixel > 0 && bitsPerPixel <= 240 && bitsPerColor > 0 && bitsPerColor <= 16 && lineBytes > 0
           && lineBytes <= 0x7fffffff && field(header, offsetof(cups_page_header2_t, cupsHeight)) != 0
           && lineBytes % pixelBytes == 0;
}

void RasterStreamGate::startPage(const unsigned char* header)
{
    m_lineBytes = field(header, offsetof(cups_page_header2_t, cupsBytesPerLine));
    // The filter reads the page's height in lines, one line a call.
    m_linesLeft = field(header, offsetof(cups_page_header2_t, cupsHeight));
    const std::uint32_t order = field(header, offsetof(cups_page_header2_t, cupsColorOrder));
    const std::uint32_t bits = order == CUPS_ORDER_CHUNKED
                                   ? field(header, offsetof(cups_page_header2_t, cupsBitsPerPixel))
                                   : field(header, offsetof(cups_page_header2_t, cupsBitsPerColor));
    m_pixelBytes = std::max<std::uint32_t>((bits + 7) / 8, 1);
    // Uncompressed pages are followed by byte count alone, not line by line.
    m_rawBytesLeft = m_lineBytes * m_linesLeft;
}

// Parses one compressed line group and moves m_parsed only once the whole group is buffered; false
// means more input is needed.
bool RasterStreamGate::codedLineGroup()
{
    // A repeat count for the line, then runs until the line is full: n
    // below 128 repeats the next pixel n + 1 times, 128 clears the rest of
    // the line, n above it copies 257 - n pixels. Runs are cut at the
    // line's end.
    const unsigned char* at = m_pending.data() + m_parsed;
    const unsigned char* const end = m_pending.data() + m_pending.size();
    if (at == end)
        return false;
    // The first byte is the repeat count: 2 makes this line count for 3 page lines.
    const std::uint64_t repeat = std::uint64_t(*at++) + 1;
    std::uint64_t left = m_lineBytes;
    while (left > 0) {
        if (at == end)
            return false;
        const unsigned code = *at++;
        if (code == 128)
            break;
        if (code & 128) {
            // A copy run of literal bytes: code 254 with 3-byte pixels copies 3 pixels, 9 bytes,
            // cut to what the line still lacks.
            const std::uint64_t count = std::min<std::uint64_t>(std::uint64_t(257 - code) * m_pixelBytes, left);
            if (std::uint64_t(end - at) < count)
                return false;
            at += count;
            left -= count;
        } else {
            // A repeat run takes one pixel's bytes from the stream but fills count bytes of the
            // line.
            const std::uint64_t count = std::min<std::uint64_t>(std::uint64_t(code + 1) * m_pixelBytes, left);
            if (count < m_pixelBytes)
                break; // the library ends the line here
            if (std::uint64_t(end - at) < m_pixelBytes)
                return false;
            at += m_pixelBytes;
            left -= count;
        }
    }
    m_parsed = size_t(at - m_pending.data());
    // Clamped so a repeat past the page's last line cannot wrap the count: 2 lines left with a
    // repeat of 5 leaves 0.
    m_linesLeft -= std::min(repeat, m_linesLeft);
    return true;
}

// Advances as far as the buffered bytes allow, clearing each complete sync word, header, line
// group or raw chunk as soon as it is parsed.
void RasterStreamGate::follow()
{
    for (;;) {
        const size_t available = m_pending.size() - m_parsed;
        switch (m_state) {
        case State::Sync: {
            if (available < 4)
                return;
            std::uint32_t sync = 0;
            std::memcpy(&sync, m_pending.data() + m_parsed, sizeof sync);
            const bool native = sync == CUPS_RASTER_SYNC || sync == CUPS_RASTER_SYNCv1 || sync == CUPS_RASTER_SYNCv2;
            const bool swapped =
                sync == CUPS_RASTER_REVSYNC || sync == CUPS_RASTER_REVSYNCv1 || sync == CUPS_RASTER_REVSYNCv2;
            m_parsed += 4;
            m_cleared = m_parsed;
            if (!native && !swapped) {
                // Past an unknown sync word nothing is checked; every byte after it is cleared as
                // it arrives.
                m_state = State::PassThrough;
                break;
            }
            m_swapped = swapped;
            // Only the v2 sync words announce compressed lines.
            m_compressed = sync == CUPS_RASTER_SYNCv2 || sync == CUPS_RASTER_REVSYNCv2;
            m_state = State::Header;
            break;
        }
        case State::Header: {
            if (available < kHeaderBytes)
                return;
            const unsigned char* header = m_pending.data() + m_parsed;
            // The refusal comes before the header is cleared, so the library never receives any
            // part of it.
            if (field(header, offsetof(cups_page_header2_t, cupsBytesPerLine)) > longestLine()) {
                m_state = State::Refused;
                m_refusedPage = libraryReadsPage(header);
                return;
            }
            startPage(header);
            m_parsed += kHeaderBytes;
            m_cleared = m_parsed;
            m_state = State::Lines;
            break;
        }
        case State::Lines:
            if (m_compressed) {
                while (m_linesLeft > 0 && codedLineGroup())
                    m_cleared = m_parsed;
                if (m_linesLeft > 0)
                    return;
            } else {
                // Raw lines are cleared as they arrive, up to the page's byte count.
                const size_t step = size_t(std::min<std::uint64_t>(m_rawBytesLeft, available));
                m_parsed += step;
                m_rawBytesLeft -= step;
                m_cleared = m_parsed;
                if (m_rawBytesLeft > 0)
                    return;
            }
            // The sync word appears only once at the start; after a page's last line the next page
            // header follows directly.
            m_state = State::Header;
            break;
        case State::PassThrough:
            m_parsed = m_pending.size();
            m_cleared = m_parsed;
            return;
        case State::Refused:
            return;
        }
    }
}

} // namespace tessaryn
