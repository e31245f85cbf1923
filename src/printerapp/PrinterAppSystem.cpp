#include "printerapp/PrinterAppSystem.h"

#include "platform/Folders.h"
#include "platform/Translator.h"
#include "printerapp/ControlSocket.h"
#include "printerapp/ImageDocument.h"
#include "printerapp/InterruptedJobs.h"
#include "printerapp/JobOrder.h"
#include "printerapp/LabelMedia.h"
#include "printerapp/LabelPrinterDriver.h"
#include "printerapp/PdfDocument.h"
#include "printerapp/StateFileNames.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaryn {

namespace {

QString g_stateFolder;
QString g_socketGroup;

// Once the server runs (its sockets listen, its state is loaded).
bool started(pappl_system_t* system, void*)
{
    QString problem;
    if (!ControlSocket::restrict(g_socketGroup, &problem))
        papplLog(system, PAPPL_LOGLEVEL_ERROR, "Control socket: %s", qPrintable(problem));
    JobOrder::restore(system);
    return false; // once
}

struct ServerOption {
    const char* keyword;
    pappl_soptions_t set;
    pappl_soptions_t clear;
};

// The framework's server options we pass on.
constexpr ServerOption kServerOptions[] = {
    {"web-remote", PAPPL_SOPTIONS_WEB_REMOTE, 0},
    {"web-security", PAPPL_SOPTIONS_WEB_SECURITY, 0},
    {"web-network", PAPPL_SOPTIONS_WEB_NETWORK, 0},
    {"web-log", PAPPL_SOPTIONS_WEB_LOG, 0},
    {"no-web-interface", 0, PAPPL_SOPTIONS_WEB_INTERFACE},
};

pappl_loglevel_t logLevel(const char* value)
{
    static const struct {
        const char* name;
        pappl_loglevel_t level;
    } kLevels[] = {{"fatal", PAPPL_LOGLEVEL_FATAL}, {"error", PAPPL_LOGLEVEL_ERROR}, {"warn", PAPPL_LOGLEVEL_WARN},
                   {"info", PAPPL_LOGLEVEL_INFO},   {"debug", PAPPL_LOGLEVEL_DEBUG}};
    for (const auto& row : kLevels) {
        if (value && !std::strcmp(value, row.name))
            return row.level;
    }
    return PAPPL_LOGLEVEL_WARN;
}

bool saveStateCallback(pappl_system_t* system, void*)
{
    return PrinterAppSystem::saveState(system);
}

// Printers are advertised on the network only when the server was told to.
void hideFromNetwork(pappl_printer_t* printer, void*)
{
    papplPrinterSetDNSSDName(printer, nullptr);
}

} // namespace

QString PrinterAppSystem::stateFolder(const QString& serviceState, const QString& xdgStateHome, const QString& home)
{
    // systemd may give several folders, separated by colons: the first is ours.
    const QString service = serviceState.section(QLatin1Char(':'), 0, 0);
    if (!service.isEmpty() && QDir::isAbsolutePath(service))
        return QDir::cleanPath(service);
    // A relative XDG folder is to be ignored, as the base directory rules say.
    if (!xdgStateHome.isEmpty() && QDir::isAbsolutePath(xdgStateHome))
        return QDir::cleanPath(xdgStateHome) + QLatin1Char('/') + QLatin1String(kName);
    if (!home.isEmpty() && QDir::isAbsolutePath(home))
        return QDir::cleanPath(home) + QStringLiteral("/.local/state/") + QLatin1String(kName);
    return QString();
}

QString PrinterAppSystem::stateFolder()
{
    if (g_stateFolder.isEmpty())
        g_stateFolder = stateFolder(qEnvironmentVariable("STATE_DIRECTORY"), qEnvironmentVariable("XDG_STATE_HOME"), qEnvironmentVariable("HOME"));
    return g_stateFolder;
}

QString PrinterAppSystem::journalPath()
{
    const QString folder = stateFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/print-journal.db");
}

QString PrinterAppSystem::stateFile()
{
    const QString folder = stateFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(kName) + QStringLiteral(".state");
}

bool PrinterAppSystem::saveState(pappl_system_t* system)
{
    // The framework's save, with the names clients gave jobs cut to what a
    // state file can hold and read back.
    const QString path = stateFile();
    if (path.isEmpty() || !papplSystemSaveState(system, QFile::encodeName(path).constData()))
        return false;
    if (!StateFileNames::cutInFile(path)) {
        papplLog(system, PAPPL_LOGLEVEL_ERROR, "Cannot rewrite the saved state %s", qPrintable(path));
        return false;
    }
    return true;
}

pappl_system_t* PrinterAppSystem::create(int numOptions, cups_option_t* options, void*)
{
    const auto option = [&](const char* name) { return cupsGetOption(name, numOptions, options); };

    const QString folder = stateFolder();
    if (folder.isEmpty() || !MakeFolders(folder)) {
        std::fprintf(stderr, "%s: cannot create the state folder %s\n", kName, qPrintable(folder));
        return nullptr;
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    // What the print code writes (its settings, caches) stays in the
    // server's own folder.
    ConfineWritableFolders(folder + QStringLiteral("/work"));

    int port = 0;
    if (const char* value = option("server-port")) {
        char* end = nullptr;
        errno = 0;
        const long parsed = std::strtol(value, &end, 10);
        if (errno || !end || *end || parsed < 0 || parsed > 65535) {
            std::fprintf(stderr, "%s: bad server-port value '%s'\n", kName, value);
            return nullptr;
        }
        port = int(parsed);
    }

    pappl_soptions_t soptions = PAPPL_SOPTIONS_MULTI_QUEUE | PAPPL_SOPTIONS_WEB_INTERFACE;
    bool advertise = false;
    if (const char* list = option("server-options")) {
        for (const QString& word : QString::fromUtf8(list).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (word == QLatin1String("dnssd")) {
                advertise = true;
                continue;
            }
            bool known = false;
            for (const ServerOption& row : kServerOptions) {
                if (word == QLatin1String(row.keyword)) {
                    soptions = (soptions | row.set) & ~row.clear;
                    known = true;
                }
            }
            if (!known) {
                std::fprintf(stderr, "%s: unknown server option '%s'\n", kName, qPrintable(word));
                return nullptr;
            }
        }
    }

    const QByteArray spool = option("spool-directory") ? QByteArray(option("spool-directory"))
                                                       : QFile::encodeName(folder + QStringLiteral("/spool"));
    const QByteArray log = option("log-file") ? QByteArray(option("log-file"))
                                              : QFile::encodeName(folder + QStringLiteral("/server.log"));
    pappl_system_t* system = papplSystemCreate(soptions, kName, port, "_print,_universal", spool.constData(),
                                               log.constData(), logLevel(option("log-level")),
                                               option("auth-service"), false);
    if (!system)
        return nullptr;

    // Localhost unless the person asked for more: the web interface can
    // change the printers.
    const char* listen = option("listen-hostname");
    if (!listen)
        listen = "localhost";
    const bool everywhere = !std::strcmp(listen, "*");
    if (!papplSystemAddListeners(system, everywhere ? nullptr : listen)) {
        std::fprintf(stderr, "%s: cannot listen on %s\n", kName, listen);
        papplSystemDelete(system);
        return nullptr;
    }
    // The framework names the machine itself after the host name it is
    // given (and starts DNS-SD for it): only a name the person gave is
    // passed on. Clients are answered in the name they reached us by.
    if (const char* name = option("server-hostname"))
        papplSystemSetHostName(system, name);

    papplSystemSetFooterHTML(system, "Tessaryn label printer application");
    // Words for the printer's own options on the web pages: Chinese for
    // Chinese browsers, English for every other language the framework's
    // pages come in, so that no page shows the options' bare keywords.
    static QByteArray words[2];
    for (int i = 0; i < 2; ++i) {
        const QString language = i == 0 ? QStringLiteral("English") : QStringLiteral("Chinese");
        const auto word = [&](const QString& text) { return LookupString(QStringLiteral("static"), QString(), text, language); };
        words[i] = QStringLiteral("\"%1\" = \"%2\";\n\"%3\" = \"%4\";\n")
                       .arg(QLatin1String(LabelMedia::kMirrorOption), word(QStringLiteral("镜像打印标签")),
                            QLatin1String(LabelMedia::kCutOption), word(QStringLiteral("每张标签后切断")))
                       .toUtf8();
    }
    // The framework keeps the words once read; the files they came in are
    // not served. (Served strings files make the framework add another copy
    // of printer-strings-languages-supported to the printer's attributes at
    // every Get-Printer-Attributes that asks for it: the printer's answer
    // grows with each one and repeats the attribute.)
    const auto addWords = [system](const QByteArray& language, const QByteArray& text) {
        const QByteArray path = "/tessaryn-" + language + ".strings";
        papplSystemAddStringsData(system, path.constData(), language.constData(), text.constData());
        papplSystemRemoveResource(system, path.constData());
    };
    for (const char* language : {"en", "de", "es", "fr", "it", "ja"})
        addWords(language, words[0]);
    addWords("zh", words[1]);
    papplSystemSetPrinterDrivers(system, LabelPrinterDriver::driverCount(), LabelPrinterDriver::drivers(),
                                 &LabelPrinterDriver::autoAdd, advertise ? nullptr : &hideFromNetwork,
                                 &LabelPrinterDriver::setUp, nullptr);
    papplSystemAddMIMEFilter(system, LabelPrinterDriver::kFormat, "image/pwg-raster",
                             &LabelPrinterDriver::printLabelFile, nullptr);
    // Pictures are decoded by our own filter, found before the framework's
    // as it leads to the driver's own format.
    papplSystemAddMIMEFilter(system, "image/png", LabelPrinterDriver::kFormat, &ImageDocument::print, nullptr);
    papplSystemAddMIMEFilter(system, "image/jpeg", LabelPrinterDriver::kFormat, &ImageDocument::print, nullptr);
    papplSystemSetMIMECallback(system, &LabelPrinterDriver::detectFormat, nullptr);
    if (!PdfDocument::renderer().isEmpty())
        papplSystemAddMIMEFilter(system, "application/pdf", "image/pwg-raster", &PdfDocument::print, nullptr);

    static QByteArray stateFile;
    stateFile = QFile::encodeName(PrinterAppSystem::stateFile());
    // A state file saved with overlong names (by an older version) loads
    // whole.
    StateFileNames::cutInFile(QFile::decodeName(stateFile));
    const QList<InterruptedJobs::Job> interrupted = InterruptedJobs::abortInFile(QFile::decodeName(stateFile));
    papplSystemLoadState(system, stateFile.constData());
    InterruptedJobs::explain(system, interrupted);
    papplSystemSetSaveCallback(system, &saveStateCallback, nullptr);
    if (!advertise) {
        papplSystemSetDNSSDName(system, nullptr);
        papplSystemIteratePrinters(system, &hideFromNetwork, nullptr);
    }
    if (const char* group = option("socket-group"))
        g_socketGroup = QString::fromUtf8(group);
    papplSystemAddTimerCallback(system, time(nullptr), 0, &started, nullptr);
    return system;
}

} // namespace tessaryn
