#pragma once

#include "SimulatedTape.h"

#include <QByteArray>
#include <QFile>
#include <QString>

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
    };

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

    Options m_options;
    SimulatedTape m_tape;
    QFile m_log;
    int m_master = -1;
    QByteArray m_input;
    QByteArray m_control;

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
