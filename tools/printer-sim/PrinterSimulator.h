#pragma once

#include "SimulatedTape.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>

namespace tessaryn {

// A label printer on a pseudo-terminal: answers identify, cassette, raster,
// cut and feed commands as the real printer does, and misbehaves on request.
class PrinterSimulator {
public:
    struct Options {
        QString linkPath = QStringLiteral("/tmp/tessaryn-printer");
        QString outputFolder = QStringLiteral(".");
        QString model = QStringLiteral("RM6420");
        int dotsPerMm = 8;
        int widthCode = 2; // 12 mm
        int cassetteStatus = 0;
        quint32 tapeDots = 240000;
        int replyDelayMs = 0;
        bool keepImages = true;
        // The serial link: bits per second, with 11 bits on the wire per
        // byte (start, 8 data, odd parity, stop); 0 passes bytes at once.
        int linkBaud = 115200;
        // How fast the print head moves the tape while printing or feeding
        // blank tape, in mm/s; 0 prints at once.
        double headMmPerSecond = 50.0;
    };

    static constexpr int kBitsPerByte = 11;

    explicit PrinterSimulator(const Options& options);
    ~PrinterSimulator();

    // Creates the pseudo-terminal and the link to it.
    bool openTerminal();
    // Serves until SIGTERM or SIGINT; with controlFromStdin also reads
    // control lines from stdin and ends on "quit" or when stdin closes.
    int run(bool controlFromStdin = false);
    // One control line, as on stdin; false for one it does not know.
    bool control(const QByteArray& line) { return handleControl(line); }

private:
    bool handleControl(const QByteArray& line);
    void handleBytes();
    // Takes one complete command off the input; false when more bytes are needed.
    bool takeCommand();
    void handleRaster(const QByteArray& header, const QByteArray& data);
    void reply(const QByteArray& bytes);
    QByteArray cassetteReply(int status);
    void disconnect();
    void log(const QString& line);

    using Clock = std::chrono::steady_clock;
    // The time `bytes` bytes take on the link.
    Clock::duration linkTime(qsizetype bytes) const;
    // The bytes just read took their time on the wire: waits until the last
    // of them would have arrived.
    void receive(qsizetype bytes);
    // The head prints `lines` dot lines of the block whose last byte has
    // just arrived (`blockBytes` long), starting as its first byte comes in;
    // waits until it is done.
    void runHead(int lines, qsizetype blockBytes);

    Options m_options;
    quint32 m_fullTape; // the tape it started with; "clear" puts it back
    SimulatedTape m_tape;
    QFile m_log;
    int m_master = -1;
    QByteArray m_input;
    QByteArray m_control;
    Clock::time_point m_linkFreeAt{};
    Clock::time_point m_headFreeAt{};

    // faults
    bool m_silent = false;
    bool m_noise = false;
    bool m_babble = false;
    int m_dropNext = 0;
    int m_cutterNext = 0;
    int m_disconnectNext = 0;
    bool m_cutFails = false;
    bool m_muteRaster = false;
    bool m_muteFeed = false;
};

} // namespace tessaryn
