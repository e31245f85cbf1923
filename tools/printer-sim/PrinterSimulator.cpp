/*
 * Acts as a label printer on a pseudo-terminal. openTerminal creates the terminal and links its
 * slave side at linkPath, and run polls the master side and, when controlFromStdin is set,
 * standard input. Host bytes collect in m_input, where takeCommand cuts out brace-delimited
 * commands and length-counted SG raster blocks. Replies go back through reply, which adds the
 * configured delays. receive, runHead and reply share m_linkFreeAt and m_headFreeAt to pace the
 * link and the print head, and control lines set fault flags and counters that later commands use
 * up. Every command and control line is logged to commands.log in the output folder.
 */
#include "PrinterSimulator.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace tessaryn {

namespace {

bool isBrace(quint8 byte)
{
    return byte == '{' || byte == '}';
}

} // namespace

// The log path is fixed in the initializer list, but the file is opened only after mkpath, because
// it lives inside the output folder. m_fullTape keeps the starting tape length for the clear
// control.
PrinterSimulator::PrinterSimulator(const Options& options)
    : m_options(options)
    , m_fullTape(options.tapeDots)
    , m_tape(options.outputFolder, 13 * options.dotsPerMm, options.keepImages)
    , m_log(options.outputFolder + QStringLiteral("/commands.log"))
{
    QDir().mkpath(options.outputFolder);
    m_log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
}

// Removing the link means no dangling path is left behind after the simulator ends.
PrinterSimulator::~PrinterSimulator()
{
    if (m_master >= 0)
        ::close(m_master);
    QFile::remove(m_options.linkPath);
}

// Flushing after every line keeps the log current even if the process is killed.
void PrinterSimulator::log(const QString& line)
{
    m_log.write(line.toUtf8() + '\n');
    m_log.flush();
}

// Opens a new pseudo-terminal master and puts it in raw mode so raster bytes pass without echo or
// translation. It then replaces any old link at linkPath with one to the new slave. On failure the
// new master is closed and m_master keeps its previous value.
bool PrinterSimulator::openTerminal()
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        if (master >= 0)
            ::close(master);
        return false;
    }
    termios tty{};
    if (tcgetattr(master, &tty) == 0) {
        cfmakeraw(&tty);
        tcsetattr(master, TCSANOW, &tty);
    }
    const char* slave = ptsname(master);
    if (!slave) {
        ::close(master);
        return false;
    }
    // QFile::link does not overwrite an existing file, so the old link is removed first.
    QFile::remove(m_options.linkPath);
    if (!QFile::link(QString::fromLocal8Bit(slave), m_options.linkPath)) {
        ::close(master);
        return false;
    }
    m_master = master;
    // Bytes left over from a previous connection are discarded.
    m_input.clear();
    return true;
}

// If the new terminal cannot be opened, m_master stays -1. handleBytes then stops parsing, and
// reply writes nothing.
void PrinterSimulator::disconnect()
{
    log(QStringLiteral("DISCONNECT"));
    ::close(m_master);
    m_master = -1;
    QFile::remove(m_options.linkPath);
    // Plugged in again a moment later, at the same path.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    openTerminal();
}

namespace {

// Set only by the signal handler; run checks it at the top of each pass.
volatile std::sig_atomic_t g_stop = 0;

void onStop(int)
{
    g_stop = 1;
}

} // namespace

int PrinterSimulator::run(bool controlFromStdin)
{
    // SIGTERM and Ctrl+C end the simulator cleanly: the link goes away.
    struct sigaction action {};
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    // sa_flags is left at 0, so there is no SA_RESTART. A signal interrupts poll with EINTR, and
    // the loop sees g_stop straight away.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    // Printed and flushed before the loop, so a parent process reading stdout knows the link
    // exists.
    std::printf("ready %s\n", m_options.linkPath.toLocal8Bit().constData());
    std::fflush(stdout);
    char buffer[65536];
    bool stdinOpen = controlFromStdin;
    while (!g_stop) {
        // Without --stdin the terminal is never read, so the simulator runs
        // in the background of a shell or a script alike.
        pollfd fds[2] = {{m_master, POLLIN, 0}, {stdinOpen ? 0 : -1, POLLIN, 0}};
        if (::poll(fds, 2, 1000) < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = ::read(0, buffer, sizeof buffer);
            // End of standard input, or a read error, ends the simulator the same way quit does.
            if (n <= 0)
                return 0;
            m_control.append(buffer, n);
            qsizetype newline;
            // Only complete lines are handled; a partial line stays in m_control until the next
            // read.
            while ((newline = m_control.indexOf('\n')) >= 0) {
                const QByteArray line = m_control.left(newline).trimmed();
                m_control.remove(0, newline + 1);
                if (line == "quit")
                    return 0;
                handleControl(line);
            }
        }
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0) {
                // receive sleeps for the wire time of these bytes before they are parsed, so no
                // command is acted on before a real link could have delivered it.
                receive(n);
                m_input.append(buffer, n);
                handleBytes();
            }
        }
        // POLLHUP on the master only means no one has the port open: wait.
        if (fds[0].revents & POLLHUP)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}

// The first word picks the action, and the second, read as an int, defaults to 0. drop, cutter and
// disconnect take a count of at least 1, so "drop 3" spoils the third raster block from now. clear
// resets every fault flag, counter and the cassette status, sets the reply delay to 0 and restores
// the starting tape length. width-code is left as set.
bool PrinterSimulator::handleControl(const QByteArray& line)
{
    const QList<QByteArray> words = line.split(' ');
    const QByteArray& word = words.value(0);
    const int arg = words.size() > 1 ? words[1].toInt() : 0;
    if (word == "silent") m_silent = true;
    else if (word == "noise") m_noise = true;
    else if (word == "babble") m_babble = true;
    else if (word == "slow") m_options.replyDelayMs = arg;
    else if (word == "drop") m_dropNext = std::max(arg, 1);
    else if (word == "mute-raster") m_muteRaster = true;
    else if (word == "cutter") m_cutterNext = std::max(arg, 1);
    else if (word == "cut-fails") m_cutFails = true;
    else if (word == "mute-feed") m_muteFeed = true;
    else if (word == "disconnect") m_disconnectNext = std::max(arg, 1);
    else if (word == "tape") m_options.tapeDots = quint32(words.value(1).toLongLong());
    else if (word == "no-cassette") m_options.cassetteStatus = 2;
    else if (word == "invalid-cassette") m_options.cassetteStatus = 1;
    else if (word == "width-code") m_options.widthCode = arg;
    else if (word == "clear") {
        m_silent = m_noise = m_babble = m_cutFails = m_muteRaster = m_muteFeed = false;
        m_dropNext = m_cutterNext = m_disconnectNext = 0;
        m_options.cassetteStatus = 0;
        m_options.replyDelayMs = 0;
        m_options.tapeDots = m_fullTape;
    } else {
        std::printf("unknown %s\n", line.constData());
        std::fflush(stdout);
        return false;
    }
    log(QStringLiteral("CONTROL ") + QString::fromUtf8(line));
    std::printf("ok %s\n", line.constData());
    std::fflush(stdout);
    return true;
}

void PrinterSimulator::handleBytes()
{
    // Parses as many whole commands as the buffer holds, and stops once a disconnect has closed
    // the terminal.
    while (m_master >= 0 && takeCommand()) {
    }
}

// Returns true when it consumed a command and false when the buffer needs more bytes. Anything
// before the first { is dropped, and a buffer with no { is emptied.
bool PrinterSimulator::takeCommand()
{
    const qsizetype open = m_input.indexOf('{');
    if (open < 0) {
        m_input.clear();
        return false;
    }
    m_input.remove(0, open);
    if (m_input.startsWith("{SG;")) {
        // "{SG;M,00,DDD,LLLL,1," then the dots, then "|}".
        int commas = 0;
        qsizetype headerEnd = -1;
        for (qsizetype i = 0; i < m_input.size(); ++i) {
            if (m_input[i] == ',' && ++commas == 5) {
                headerEnd = i + 1;
                break;
            }
        }
        if (headerEnd < 0)
            return false;
        const QByteArray header = m_input.left(headerEnd);
        const QList<QByteArray> fields = header.mid(4).split(',');
        const int dots = fields.value(2).toInt();
        const int lines = fields.value(3).toInt();
        const qsizetype dataLength = qsizetype(lines) * ((dots + 7) / 8);
        if (m_input.size() < headerEnd + dataLength + 2)
            return false;
        const QByteArray data = m_input.mid(headerEnd, dataLength);
        const bool wellFormed = m_input.mid(headerEnd + dataLength, 2) == "|}";
        m_input.remove(0, headerEnd + dataLength + 2);
        // A block without the |} trailer is still consumed and logged, but gets no reply.
        if (!wellFormed) {
            log(QStringLiteral("BAD ") + QString::fromLatin1(header));
            return true;
        }
        handleRaster(header, data);
        return true;
    }
    // Other commands end at the first }, and only the four exact forms below get a reply.
    const qsizetype close = m_input.indexOf('}');
    if (close < 0)
        return false;
    const QByteArray command = m_input.left(close + 1);
    m_input.remove(0, close + 1);
    if (command == "{WO|}") {
        log(QStringLiteral("WO"));
        reply("{WO," + m_options.model.toLatin1() + "|SIM 1.0}");
    } else if (command == "{DS|}") {
        log(QStringLiteral("DS"));
        reply(cassetteReply(m_options.cassetteStatus));
    } else if (command == "{XT|}") {
        log(QStringLiteral("XT"));
        // The cut is recorded even when cut-fails makes the reply report status byte 1.
        m_tape.cut();
        reply(QByteArray("{XT;") + char(m_cutFails ? 1 : 0) + '}');
    } else if (command == "{ZZ|}") {
        log(QStringLiteral("ZZ"));
        m_tape.tearOff();
        if (!m_muteFeed)
            reply(QByteArray("{ZZ;") + char(0) + '}');
    } else {
        log(QStringLiteral("UNKNOWN ") + QString::fromLatin1(command.toHex()));
    }
    return true;
}

// Reply layout: {DS;, then the width code, 0, the status, 0, the tape length as four big-endian
// bytes, and }.
QByteArray PrinterSimulator::cassetteReply(int status)
{
    // A length whose bytes look like braces would split the reply on the
    // host's side; the real printer reports in coarse steps, so round down.
    quint32 length = m_options.tapeDots;
    auto hasBrace = [](quint32 v) {
        return isBrace(quint8(v >> 24)) || isBrace(quint8(v >> 16)) || isBrace(quint8(v >> 8)) || isBrace(quint8(v));
    };
    // For example, 379 (0x0000017B) has a { byte, so 378 is sent. The loop stops at 0, which has
    // no brace bytes.
    while (length > 0 && hasBrace(length))
        --length;
    QByteArray out("{DS;");
    out += char(m_options.widthCode);
    out += char(0);
    out += char(status);
    out += char(0);
    out += char(length >> 24);
    out += char(length >> 16);
    out += char(length >> 8);
    out += char(length);
    out += '}';
    return out;
}

void PrinterSimulator::handleRaster(const QByteArray& header, const QByteArray& data)
{
    const QList<QByteArray> fields = header.mid(4).split(',');
    // A first field of 80 marks a blank feed, which moves tape but does not shorten tapeDots.
    const bool blankFeed = fields.value(0) == "80";
    const int dots = fields.value(2).toInt();
    const int lines = fields.value(3).toInt();
    log(QStringLiteral("SG %1 %2 %3").arg(QString::fromLatin1(fields.value(0))).arg(dots).arg(lines));

    // Each of these counts raster blocks down to the one it strikes.
    if (m_disconnectNext && --m_disconnectNext == 0) {
        disconnect();
        return;
    }
    // This is checked after the disconnect counter, so a block that triggers a disconnect leaves
    // the drop counter untouched.
    if (m_dropNext && --m_dropNext == 0) {
        reply(QByteArray("{ER;") + char(0) + '}');
        return;
    }
    // The extra 2 bytes count the |} trailer, so the block's wire time matches what receive
    // charged for it.
    runHead(lines, header.size() + data.size() + 2);
    if (blankFeed) {
        m_tape.feedBlank(lines);
        reply(cassetteReply(0));
        return;
    }
    m_tape.printLines(dots, lines, data);
    // The remaining tape shrinks by the printed lines and stops at 0 instead of wrapping.
    m_options.tapeDots = m_options.tapeDots > quint32(lines) ? m_options.tapeDots - quint32(lines) : 0;
    QByteArray replies;
    // One progress reply for each full 100 lines: 250 lines give bytes 1 and 2, followed by the
    // status reply.
    for (int done = 100; done <= lines; done += 100)
        replies += QByteArray("{PP;") + char(done / 100) + '}';
    int status = 0;
    if (m_cutterNext && --m_cutterNext == 0)
        status = 3;
    replies += cassetteReply(status);
    // mute-raster drops the progress replies and the status reply together.
    if (!m_muteRaster)
        reply(replies);
}

// Wire time is bytes × kBitsPerByte ÷ baud seconds, computed in nanoseconds. A baud of 0 or less
// means no link delay.
PrinterSimulator::Clock::duration PrinterSimulator::linkTime(qsizetype bytes) const
{
    if (m_options.linkBaud <= 0)
        return Clock::duration::zero();
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::nanoseconds(qint64(bytes) * kBitsPerByte * 1000000000LL / m_options.linkBaud));
}

void PrinterSimulator::receive(qsizetype bytes)
{
    if (m_options.linkBaud <= 0)
        return;
    // The host may have written faster than the link carries: what it
    // wrote queues behind what is still on the wire.
    m_linkFreeAt = std::max(Clock::now(), m_linkFreeAt) + linkTime(bytes);
    // Sleeping until the link is free makes parsing wait until the bytes would have arrived.
    std::this_thread::sleep_until(m_linkFreeAt);
}

void PrinterSimulator::runHead(int lines, qsizetype blockBytes)
{
    if (m_options.headMmPerSecond <= 0 || lines <= 0)
        return;
    // Example: 160 lines at 8 dots per mm and 20 mm/s take 1 s.
    const auto printing = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(lines / (double(m_options.dotsPerMm) * m_options.headMmPerSecond)));
    // The head starts on the first lines while the rest are still arriving,
    // and never before it has finished the block before.
    const Clock::time_point firstByte = std::max(Clock::now(), m_linkFreeAt) - linkTime(blockBytes);
    m_headFreeAt = std::max(m_headFreeAt, firstByte) + printing;
    std::this_thread::sleep_until(m_headFreeAt);
}

void PrinterSimulator::reply(const QByteArray& bytes)
{
    if (m_silent || m_master < 0)
        return;
    if (m_options.replyDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_options.replyDelayMs));
    QByteArray out;
    if (m_babble) {
        // Bytes that never form a reply.
        for (int i = 0; i < bytes.size(); ++i)
            out += char('a' + std::rand() % 26);
    } else {
        // noise puts bytes ahead of a valid reply, so the host has to skip them to find it.
        if (m_noise)
            out += "\x01\x02garbage";
        out += bytes;
    }
    // The reply takes its time on the wire back to the host.
    std::this_thread::sleep_for(linkTime(out.size()));
    // Loops over partial writes. EAGAIN and EINTR retry; any other error drops the rest of the
    // reply.
    qsizetype done = 0;
    while (done < out.size()) {
        const ssize_t n = ::write(m_master, out.constData() + done, size_t(out.size() - done));
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return;
        }
        done += n;
    }
}

} // namespace tessaryn
