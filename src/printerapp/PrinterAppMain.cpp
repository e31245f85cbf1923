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

    const int code = papplMainloop(argc, argv, "0.1", "Tessaryn label printer application",
                                   tessaryn::LabelPrinterDriver::driverCount(), tessaryn::LabelPrinterDriver::drivers(),
                                   &tessaryn::LabelPrinterDriver::autoAdd, &tessaryn::LabelPrinterDriver::setUp,
                                   nullptr, nullptr, &tessaryn::PrinterAppSystem::create, nullptr, nullptr);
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
