// tessaryn-printer-app: the serial label printer as an IPP Everywhere
// printer, so any IPP client prints to it without a driver.
//
//   tessaryn-printer-app server -o server-port=8631 [-o listen-hostname=...]
//   tessaryn-printer-app devices
//   tessaryn-printer-app add -d NAME -v tessaryn://auto -m auto
//   tessaryn-printer-app submit -d NAME FILE
//   tessaryn-printer-app printers | status | jobs | cancel ...
//
// Each printer is at ipp://HOST:PORT/ipp/print/NAME, its web page at
// http://HOST:PORT/.

#include "cups/CupsProgramSetup.h"
#include "objects/FontSubstitutions.h"
#include "platform/Settings.h"
#include "platform/Translator.h"
#include "printerapp/ControlSocket.h"
#include "printerapp/LabelPrinterDriver.h"
#include "printerapp/PrinterAppSystem.h"
#include "printerapp/PrinterPorts.h"
#include "printerapp/SerialDeviceScheme.h"

#include <pappl/pappl.h>

#include <QFile>
#include <QGuiApplication>
#include <csignal>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>
#include <cstdio>
#include <cstring>

namespace {

// For `add -d NAME -v URI`: why the port of URI cannot be had (another
// printer of the server prints to it), from the server's saved printers;
// empty when nothing stands in the way.
QString portTakenBy(int argc, char** argv)
{
    QString uri;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-v") && i + 1 < argc)
            uri = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strncmp(argv[i], "-v", 2) && argv[i][2])
            uri = QString::fromLocal8Bit(argv[i] + 2);
    }
    QFile state(tessaryn::PrinterAppSystem::stateFile());
    if (uri.isEmpty() || !state.open(QIODevice::ReadOnly))
        return QString();
    const QString holder = tessaryn::PrinterPorts::printerInState(state.read(16 * 1024 * 1024), uri);
    return holder.isEmpty() ? QString() : tessaryn::PrinterPorts::sharedMessage(uri, holder);
}

// Job names are whatever a client sent: what the framework writes for a
// listing passes through here, so that no control character (a terminal's
// escape sequences above all) reaches the terminal. Each stands as '?'.
class ListingFilter {
public:
    ListingFilter()
    {
        int ends[2];
        std::fflush(stdout);
        if (::pipe(ends) != 0)
            return;
        m_terminal = ::dup(STDOUT_FILENO);
        ::dup2(ends[1], STDOUT_FILENO);
        ::close(ends[1]);
        m_reader = std::thread([this, in = ends[0]] {
            char buffer[4096];
            for (ssize_t got; (got = ::read(in, buffer, sizeof buffer)) > 0;) {
                for (ssize_t i = 0; i < got; ++i) {
                    const auto byte = static_cast<unsigned char>(buffer[i]);
                    if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7f)
                        buffer[i] = '?';
                }
                for (ssize_t done = 0; done < got;) {
                    const ssize_t put = ::write(m_terminal, buffer + done, size_t(got - done));
                    if (put <= 0)
                        break;
                    done += put;
                }
            }
            ::close(in);
        });
    }
    ~ListingFilter()
    {
        if (m_terminal < 0)
            return;
        std::fflush(stdout);
        ::dup2(m_terminal, STDOUT_FILENO); // the pipe's last writer closes: the reader ends
        m_reader.join();
        ::close(m_terminal);
    }
    ListingFilter(const ListingFilter&) = delete;
    ListingFilter& operator=(const ListingFilter&) = delete;

private:
    int m_terminal = -1;
    std::thread m_reader;
};

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    // Label files are drawn without a display, on the server's job threads.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only the server draws; the subcommands that talk to it stay plain
    // command-line programs.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && !std::strcmp(argv[1], "server"))
        app = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
    else
        app = std::make_unique<QCoreApplication>(qtArgc, qtArgv);
    tessaryn::UseShippedTranslationsOnly();
    tessaryn::SetCachedLanguage(tessaryn::CupsProgramSetup::jobLanguage());
    // Fonts named in labels made elsewhere draw with the designer's stand-ins.
    tessaryn::installFontSubstitutions();
    tessaryn::SerialDeviceScheme::registerScheme();

    // Server and subcommands meet on a domain socket in the user's runtime
    // folder; a server never starts over a live one.
    const bool server = argc > 1 && !std::strcmp(argv[1], "server");
    QString problem;
    if (!tessaryn::ControlSocket::prepare(server, &problem) || (server && !tessaryn::ControlSocket::claim(&problem))) {
        std::fprintf(stderr, "%s: %s\n", tessaryn::ControlSocket::kName, qPrintable(problem));
        return 1;
    }

    // A printer on a port another printer has is refused by the server;
    // the person is told here which printer that is.
    const QString sharedPort = argc > 1 && !std::strcmp(argv[1], "add") ? portTakenBy(argc, argv) : QString();
    if (!sharedPort.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", tessaryn::ControlSocket::kName, sharedPort.toUtf8().constData());
        return 1;
    }

    std::optional<ListingFilter> listing;
    if (argc > 1 && !std::strcmp(argv[1], "jobs"))
        listing.emplace();
    const int code = papplMainloop(argc, argv, "0.1", "Tessaryn label printer application",
                                   tessaryn::LabelPrinterDriver::driverCount(), tessaryn::LabelPrinterDriver::drivers(),
                                   &tessaryn::LabelPrinterDriver::autoAdd, &tessaryn::LabelPrinterDriver::setUp,
                                   nullptr, nullptr, &tessaryn::PrinterAppSystem::create, nullptr, nullptr);
    listing.reset();
    if (server)
        tessaryn::ControlSocket::remove();
    // Refused by a server that had not saved the other printer yet when
    // asked above: it has by now.
    if (code != 0 && argc > 1 && !std::strcmp(argv[1], "add")) {
        const QString why = portTakenBy(argc, argv);
        if (!why.isEmpty())
            std::fprintf(stderr, "%s: %s\n", tessaryn::ControlSocket::kName, why.toUtf8().constData());
    }
    return code;
}
