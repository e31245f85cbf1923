// A CUPS raster document as the queue's raster filter meets it: turned into
// the label stream, which the backend's reader must then read back whole.
#include "FuzzSupport.h"

#include "cups/CupsStatus.h"
#include "cups/LabelStreamReader.h"
#include "cups/QueueOptions.h"
#include "cups/RasterLabelFilter.h"

#include <cups/raster.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

using namespace tessaryn;

namespace {

// The filter reads a file descriptor: one in-memory file for the whole run,
// refilled for each input.
int inputFd()
{
    static const int fd = [] {
        const int made = memfd_create("raster", MFD_CLOEXEC);
        if (made < 0)
            __builtin_trap();
        return made;
    }();
    return fd;
}

// A first page the printer takes that is large only costs time clearing
// its picture; what the filter does with pages is found as well on smaller
// ones. Pages beyond the printer stay in: they are refused from the header.
bool largePageWithinLimits(const uint8_t* data, size_t size)
{
    if (size < 4 + sizeof(cups_page_header2_t))
        return false;
    std::uint32_t sync = 0, width = 0, height = 0;
    std::memcpy(&sync, data, 4);
    std::memcpy(&width, data + 4 + offsetof(cups_page_header2_t, cupsWidth), 4);
    std::memcpy(&height, data + 4 + offsetof(cups_page_header2_t, cupsHeight), 4);
    if (sync == CUPS_RASTER_REVSYNC || sync == CUPS_RASTER_REVSYNCv1 || sync == CUPS_RASTER_REVSYNCv2) {
        width = __builtin_bswap32(width);
        height = __builtin_bswap32(height);
    }
    return width <= 80000 && height <= 24 * 64 && std::uint64_t(width) * height > 400'000;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    if (largePageWithinLimits(data, size))
        return -1; // not added to the corpus
    const int fd = inputFd();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size) || lseek(fd, 0, SEEK_SET) != 0)
        __builtin_trap();

    fuzz::CappedOutput output;
    CupsStatus status;
    QueueOptions options;
    options.autoCut = size % 2;
    options.mirror = size % 3 == 0;
    int code = 0;
    {
        const fuzz::QuietStatusLines quiet;
        code = RasterLabelFilter(status).run(fd, output.file(), options);
    }
    if (code != 0 || output.truncated())
        return 0;

    // What the filter reported as done must read back as labels to the end.
    const QByteArray written = output.bytes();
    fuzz::MemoryStream stream(reinterpret_cast<const uint8_t*>(written.constData()), size_t(written.size()));
    LabelStreamReader reader(stream.file());
    if (!reader.readHeader())
        __builtin_trap();
    int pages = 0;
    while (reader.next())
        ++pages;
    if (pages == 0 || !reader.error().isEmpty())
        __builtin_trap();
    return 0;
}
