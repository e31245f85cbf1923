#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>
#include <vector>

namespace tessaryn {

// Stands between a CUPS raster stream and the CUPS library that reads it,
// and hands the library no page header whose lines are longer than any page
// the printer takes could have.
//
// The library reserves a line buffer (and, for compressed pages, a read
// buffer twice as long) as large as a page header claims, gigabytes for a
// forged one, before any check of ours sees that page. So the gate follows
// the stream as the library will read it: each header, then the page's
// lines (as they are, or in the library's run-length code) for as many
// lines as the filter reads of the page. A header is handed on only once
// it is whole and its line length is possible; at one that is not, the
// stream ends for the library there. Streams of a kind the
// gate does not know (no CUPS raster sync word, Apple raster) pass as they
// are: the library refuses them or reads them on its own terms.
class RasterStreamGate {
public:
    // The longest line a header may claim: the longest label, 24 bits a
    // dot, plus the padding a raster line may carry.
    static std::uint32_t longestLine();

    explicit RasterStreamGate(int fd) : m_fd(fd) {}

    // The library's read callback: `context` is the gate.
    static ssize_t read(void* context, unsigned char* buffer, size_t bytes);

    // True once a header was held back that the library would have read as
    // a page: the document is damaged. A header the library refuses on its
    // own ends the pages as it did (what follows the last page is not read).
    bool refusedPage() const { return m_refusedPage; }

private:
    enum class State { Sync, Header, Lines, PassThrough, Refused };

    ssize_t readInto(unsigned char* buffer, size_t bytes);
    // Reads more of the input; false at its end or on an error.
    bool fill();
    // Follows the stream over the bytes read so far.
    void follow();
    void startPage(const unsigned char* header);
    // One run-length coded line group from m_pending at m_parsed; false
    // when it is not all there yet.
    bool codedLineGroup();
    std::uint32_t field(const unsigned char* header, size_t offset) const;
    // Whether the library takes the header as a page's.
    bool libraryReadsPage(const unsigned char* header) const;

    int m_fd;
    std::vector<unsigned char> m_pending; // read from the input, not yet handed on
    size_t m_handed = 0;                  // of m_pending, handed on already
    size_t m_cleared = 0;                 // of m_pending, free to hand on
    size_t m_parsed = 0;                  // of m_pending, followed
    bool m_ended = false;
    bool m_refusedPage = false;
    State m_state = State::Sync;
    bool m_swapped = false;
    bool m_compressed = false;
    // The page being read.
    std::uint64_t m_lineBytes = 0;
    std::uint64_t m_linesLeft = 0;
    std::uint32_t m_pixelBytes = 1;
    std::uint64_t m_rawBytesLeft = 0; // uncompressed pages: bytes of lines to come
};

} // namespace tessaryn
