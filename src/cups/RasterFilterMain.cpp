// rastertotessaryn: CUPS filter from application/vnd.cups-raster to the
// label stream of the tessaryn backend.
//
//   rastertotessaryn job-id user title copies options [file]

#include "cups/CupsProgramSetup.h"
#include "cups/CupsStatus.h"
#include "cups/QueueOptions.h"
#include "platform/Translator.h"
#include "cups/RasterLabelFilter.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // Unbuffered stderr means each status line reaches CUPS as soon as it is written.
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    // With SIGPIPE ignored, a closed stdout makes the writer's fwrite fail and run return 1,
    // rather than the signal killing the filter.
    std::signal(SIGPIPE, SIG_IGN);
    // CUPS passes five arguments after the program name, plus an optional file; without the file
    // the raster comes on stdin.
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", argv[0]);
        return 1;
    }
    QCoreApplication app(argc, argv);
    tessaryn::CupsProgramSetup::prepare(QCoreApplication::applicationDirPath());
    tessaryn::CupsStatus status;
    // Descriptor 0 is stdin, so the close below only touches a file opened here.
    int input = 0;
    if (argc == 7) {
        input = ::open(argv[6], O_RDONLY | O_CLOEXEC);
        if (input < 0) {
            status.error(tessaryn::Translate(QStringLiteral("无法读取打印数据：")) + QString::fromLocal8Bit(argv[6]));
            return 1;
        }
    }
    // When PPD is unset, the empty path makes QueueOptions use the job's options alone.
    const char* ppd = std::getenv("PPD");
    const tessaryn::QueueOptions options = tessaryn::QueueOptions::read(
        QString::fromUtf8(argv[5]), ppd ? QString::fromLocal8Bit(ppd) : QString());
    tessaryn::RasterLabelFilter filter(status);
    const int code = filter.run(input, stdout, options);
    if (input != 0)
        ::close(input);
    return code;
}
