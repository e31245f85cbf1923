// tessaryn-printer-sim: a serial label printer on a pseudo-terminal, for
// tests and for trying the program without a printer.

#include "PrinterSimulator.h"

#include <QCoreApplication>
#include <QStringList>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Printed to stdout for -h and --help, and to stderr after an option, speed or fault that is
// rejected, which then exits with 2.
const char* const kUsage =
    "usage: tessaryn-printer-sim [OPTIONS]\n"
    "A label printer (model RM6420) on a pseudo-terminal, as fast as a printer on a serial link.\n"
    "It runs until SIGTERM or Ctrl+C; it never reads the terminal unless asked to, so it can also\n"
    "run behind `&` in a shell or a script.\n"
    "\n"
    "options:\n"
    "  --link PATH        the device path to print to (default /tmp/tessaryn-printer)\n"
    "  --out DIR          where printed tape and commands.log go (default: the current folder)\n"
    "  --dpmm N           dots per mm (default 8)\n"
    "  --width-code N     cassette width code (default 2: 12 mm)\n"
    "  --tape DOTS        tape length left, in dots (default 240000)\n"
    "  --delay MS         wait before every reply\n"
    "  --baud N           serial link speed in bits per second, 11 bits a byte (start, 8 data bits,\n"
    "                     odd parity, stop); default 115200, 0 for no limit\n"
    "  --head-speed MM_S  how fast the head prints, in mm of tape a second (default 50); 0 for no limit\n"
    "  --instant          no link or head limit: jobs take no longer than the host needs (for tests)\n"
    "  --model NAME       model name in the identify reply (default RM6420)\n"
    "  --no-png           keep no pictures of the printed tape\n"
    "  --fault NAME       misbehave from the start; may be given more than once (names below)\n"
    "  --background       return once the printer is ready and keep serving in the background;\n"
    "                     its process id goes to simulator.pid in the --out folder\n"
    "  --stdin            also read control lines (the fault names, plus \"slow MS\", \"tape DOTS\",\n"
    "                     \"width-code N\", \"clear\", \"quit\") from stdin, answering \"ok LINE\" on stdout;\n"
    "                     \"clear\" ends every fault and puts back the tape it started with\n"
    "  -h, --help         show this help\n"
    "  --version          show the version\n"
    "\n"
    "faults:\n"
    "  silent             never answers\n"
    "  noise              puts stray bytes before every reply\n"
    "  babble             answers with bytes that never form a reply\n"
    "  slow MS            waits MS milliseconds before every reply (as --fault \"slow 500\")\n"
    "  drop [N]           drops the next (or the Nth next) raster block (\"{ER;\" 0)\n"
    "  mute-raster        prints raster blocks but never answers them\n"
    "  mute-feed          feeds the tape out at the end of a job but never says so\n"
    "  cutter [N]         reports the cutter pressed (status 3) after the next (or the Nth next) block\n"
    "  cut-fails          answers every cut with a failure\n"
    "  disconnect [N]     unplugs at the next (or the Nth next) block and comes back a moment later\n"
    "  no-cassette        reports no cassette\n"
    "  invalid-cassette   reports a cassette it does not accept\n"
    "  tape DOTS          has only DOTS of tape left (as --fault \"tape 100\")\n"
    "  width-code N       reports another cassette width\n"
    "\n"
    "Output: the tape leaves the printer in pieces, each written as label_NNNN.png (one pixel per dot),\n"
    "numbered on from the pieces already in the --out folder.\n"
    "With automatic cutting every label is its own piece; without it the labels of a job stay joined on\n"
    "one strip until the job ends and the tape is torn off, so a job without AutoCut gives one PNG.\n";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    tessaryn::PrinterSimulator::Options options;
    QStringList faults;
    bool controlFromStdin = false;
    bool background = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& word = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option;
        // an option given last gets an empty string, which toInt and toUInt turn into 0.
        auto value = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (word == QLatin1String("--link")) options.linkPath = value();
        else if (word == QLatin1String("--out")) options.outputFolder = value();
        else if (word == QLatin1String("--dpmm")) options.dotsPerMm = value().toInt();
        else if (word == QLatin1String("--width-code")) options.widthCode = value().toInt();
        else if (word == QLatin1String("--tape")) options.tapeDots = value().toUInt();
        else if (word == QLatin1String("--delay")) options.replyDelayMs = value().toInt();
        else if (word == QLatin1String("--baud") || word == QLatin1String("--head-speed")) {
            // A speed that is no number would silently remove the limit.
            bool ok = false;
            const double speed = value().toDouble(&ok);
            if (!ok || speed < 0) {
                std::fprintf(stderr, "%s needs a number of 0 or more\n\n%s", word.toLocal8Bit().constData(), kUsage);
                return 2;
            }
            // Baud is capped at 1e9 before the int conversion, which keeps it in range, and loses
            // its fraction: 9600.7 gives 9600.
            if (word == QLatin1String("--baud"))
                options.linkBaud = int(std::min(speed, 1e9));
            else
                options.headMmPerSecond = speed;
        }
        else if (word == QLatin1String("--instant")) {
            // Options apply in order, so a --baud or --head-speed given after --instant sets that
            // limit again.
            options.linkBaud = 0;
            options.headMmPerSecond = 0;
        } else if (word == QLatin1String("--model")) options.model = value();
        else if (word == QLatin1String("--no-png")) options.keepImages = false;
        else if (word == QLatin1String("--fault")) faults << value();
        else if (word == QLatin1String("--stdin")) controlFromStdin = true;
        else if (word == QLatin1String("--background")) background = true;
        else if (word == QLatin1String("--version")) {
            std::printf("tessaryn-printer-sim %s\n", TESSARYN_VERSION);
            return 0;
        }
        else if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "unknown option %s\n\n%s", word.toLocal8Bit().constData(), kUsage);
            return 2;
        }
    }
    // Zero, negative or unreadable values (toInt gives 0 for those) fall back to 8.
    if (options.dotsPerMm < 1)
        options.dotsPerMm = 8;
    tessaryn::PrinterSimulator simulator(options);
    // The terminal exists before any fault is set and before the fork, so the ready line printed
    // in background mode comes only once the link is there.
    if (!simulator.openTerminal()) {
        std::fprintf(stderr, "cannot create the pseudo-terminal at %s\n", options.linkPath.toLocal8Bit().constData());
        return 1;
    }
    // Faults take the same path as stdin control lines, so one argument such as "slow 500" carries
    // its value; the first unknown name ends the program with 2.
    for (const QString& fault : faults) {
        if (!simulator.control(fault.toUtf8())) {
            std::fprintf(stderr, "unknown fault %s\n\n%s", fault.toLocal8Bit().constData(), kUsage);
            return 2;
        }
    }
    if (background) {
        // Refused because the background child's stdin is pointed at /dev/null below.
        if (controlFromStdin) {
            std::fprintf(stderr, "--background and --stdin do not go together\n");
            return 2;
        }
        // Flushed before fork so nothing still buffered is written out by both processes.
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child < 0) {
            std::fprintf(stderr, "cannot start in the background\n");
            return 1;
        }
        // The parent records the child, prints the ready line and leaves by _exit, which runs no
        // destructors or exit handlers, so the parent's copies of the simulator and application
        // are never destroyed.
        if (child > 0) {
            // The printer is ready before this returns: a command run next finds it.
            QFile pidFile(options.outputFolder + QStringLiteral("/simulator.pid"));
            // If the file cannot be opened, the process id reaches the caller only through the
            // ready line.
            if (pidFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
                pidFile.write(QByteArray::number(qint64(child)) + '\n');
            pidFile.close();
            // For example: ready /tmp/tessaryn-printer (process 4242).
            std::printf("ready %s (process %lld)\n", options.linkPath.toLocal8Bit().constData(), (long long)child);
            std::fflush(stdout);
            ::_exit(0); // the link belongs to the child now
        }
        ::setsid();
        // The child, now in its own session without a controlling terminal, gets stdin, stdout and
        // stderr pointed at /dev/null, so it neither reads from nor writes to the shell that
        // started it.
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            ::dup2(devNull, 0);
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
            // A descriptor of 0 to 2 is itself one of the redirected ones; closing it would undo
            // that.
            if (devNull > 2)
                ::close(devNull);
        }
    }
    // Reached in the foreground and in the background child alike; run's result is the exit
    // status.
    return simulator.run(controlFromStdin);
}
