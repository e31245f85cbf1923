// tessaryn: the CUPS backend of the serial label printer.
//
//   tessaryn                                   lists the USB serial ports a
//                                              printer may hang on
//   tessaryn job-id user title copies options [file]
//                                              prints one job (the file or
//                                              stdin holds the labels the
//                                              queue's filter made)

#include "cups/CupsProgramSetup.h"
#include "cups/CupsStatus.h"
#include "cups/DeviceDiscovery.h"
#include "cups/LabelBackend.h"
#include "platform/Folders.h"
#include "platform/Translator.h"

#include <QCoreApplication>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cups/backend.h>

namespace {

std::atomic<bool> g_terminate{false};

void onTerminate(int)
{
    g_terminate = true;
}

} // namespace

int main(int argc, char** argv)
{
    // Status lines and device lines must not wait in a buffer.
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction action{};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);

    QCoreApplication app(argc, argv);
    // The print server lets its programs write only into the temporary
    // folder it gives them.
    tessaryn::ConfineWritableFolders(tessaryn::PrivateTempFolder());

    // Test runs point the scanner at folders of their own.
    const QByteArray sysTty = qgetenv("TESSARYN_SYSFS_TTY");
    const QByteArray devices = qgetenv("TESSARYN_DEV_FOLDER");
    const tessaryn::SerialPortScanner scanner(
        sysTty.isEmpty() ? QStringLiteral("/sys/class/tty") : QString::fromLocal8Bit(sysTty),
        devices.isEmpty() ? QStringLiteral("/dev") : QString::fromLocal8Bit(devices));

    if (argc == 1) {
        // Listing writes to no port: a port is only opened for a job whose
        // queue names it.
        const tessaryn::DeviceDiscovery discovery(
            sysTty.isEmpty() ? QStringLiteral("/sys/class/tty") : QString::fromLocal8Bit(sysTty),
            devices.isEmpty() ? QStringLiteral("/dev") : QString::fromLocal8Bit(devices));
        for (const QString& line : tessaryn::DeviceDiscovery::deviceLines(discovery.find()))
            std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
        return CUPS_BACKEND_OK;
    }
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", argv[0]);
        return CUPS_BACKEND_FAILED;
    }

    tessaryn::CupsProgramSetup::prepare(QCoreApplication::applicationDirPath());
    tessaryn::CupsStatus status;
    const char* uri = std::getenv("DEVICE_URI");
    const QString deviceUri = QString::fromUtf8(uri ? uri : argv[0]);
    std::FILE* input = stdin;
    if (argc == 7) {
        input = std::fopen(argv[6], "rb");
        if (!input) {
            status.error(tessaryn::Translate(QStringLiteral("无法读取打印数据：")) + QString::fromLocal8Bit(argv[6]));
            return CUPS_BACKEND_CANCEL;
        }
    }
    tessaryn::LabelBackend backend(status, g_terminate);
    backend.setScanner(scanner);
    // The journal of the queue's jobs lives in the print server's cache
    // folder, which outlives the job's temporary folder.
    if (const QByteArray cache = qgetenv("CUPS_CACHEDIR"); !cache.isEmpty())
        backend.setJournal(QString::fromLocal8Bit(cache) + QStringLiteral("/tessaryn/print-journal.db"),
                           QString::fromLocal8Bit(argv[3]));
    const int code = backend.run(deviceUri, input, std::atoi(argv[4]));
    if (input != stdin)
        std::fclose(input);
    return code;
}
