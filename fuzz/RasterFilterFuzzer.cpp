// A CUPS raster document as the queue's raster filter meets it: turned into
// the label stream, which the backend's reader must then read back whole.
#include "FuzzSupport.h"

#include "cups/CupsStatus.h"
#include "cups/LabelStreamReader.h"
#include "cups/QueueOptions.h"
#include "cups/RasterLabelFilter.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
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
