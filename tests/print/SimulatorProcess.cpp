/*
 * Runs the printer simulator as a child process for tests and reads back what it produced. The
 * constructor starts it on a link inside a temporary folder and waits for its ready line. control
 * exchanges one stdin line for its acknowledgement, and commands and pieces read the log and PNG
 * files it writes to the output folder. decodeBarcodes then reads Code 39 text out of such a PNG,
 * slice by slice.
 */
#include "SimulatorProcess.h"

#include "support/ZxingDecode.h"

#include <QDir>
#include <QFile>
#include <QImage>


namespace tessaryn {

SimulatorProcess::SimulatorProcess(const QStringList& extraArgs)
{
    m_process.setProgram(QStringLiteral(TESSARYN_PRINTER_SIM));
    m_process.setArguments(QStringList{QStringLiteral("--link"), linkPath(), QStringLiteral("--out"), outputFolder(), QStringLiteral("--stdin"),
                                       QStringLiteral("--instant")}
                           + extraArgs);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    // If the program does not start within 5 s, m_ready stays false and isReady reports the
    // failure.
    if (!m_process.waitForStarted(5000))
        return;
    // Lines before "ready" (a fault named at start says so) may arrive in
    // the same read as it: every whole line is looked at.
    while (!m_ready && (m_process.canReadLine() || m_process.waitForReadyRead(5000))) {
        while (!m_ready && m_process.canReadLine())
            m_ready = m_process.readLine().startsWith("ready");
    }
}

SimulatorProcess::~SimulatorProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        // Asks for a clean exit first and kills the process only after 3 s without one.
        m_process.write("quit\n");
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

bool SimulatorProcess::control(const QString& line)
{
    m_process.write(line.toUtf8() + '\n');
    for (;;) {
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(5000))
            return false;
        while (m_process.canReadLine()) {
            const QByteArray reply = m_process.readLine().trimmed();
            // Replies are matched exactly after trimming, so any other line, such as the reply to
            // an earlier command, is read past. Five silent seconds or an "unknown" reply give
            // false.
            if (reply == "ok " + line.toUtf8())
                return true;
            if (reply.startsWith("unknown"))
                return false;
        }
    }
}

QStringList SimulatorProcess::commands() const
{
    QFile log(outputFolder() + QStringLiteral("/commands.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray& line : log.readAll().split('\n')) {
        if (!line.isEmpty() && !line.startsWith("CONTROL"))
            lines << QString::fromUtf8(line);
    }
    return lines;
}

QStringList SimulatorProcess::pieces() const
{
    QStringList paths;
    const QDir dir(outputFolder());
    for (const QString& name : dir.entryList({QStringLiteral("label_*.png")}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

QStringList decodeBarcodes(const QString& pngPath, int pieceWidth)
{
    const QImage strip = QImage(pngPath).convertToFormat(QImage::Format_Grayscale8);
    QStringList texts;
    if (strip.isNull())
        return texts;
    const int width = pieceWidth > 0 ? pieceWidth : strip.width();
    // Cuts the strip into side-by-side slices of width columns and drops any narrower rest. For
    // example, a 1000-column strip with pieceWidth 320 gives slices at 0, 320 and 640, and the
    // last 40 columns go unread.
    for (int x = 0; x + width <= strip.width(); x += width) {
        const QImage piece = strip.copy(x, 0, width, strip.height());
        const auto decoded = test::decodeGrey(piece.constBits(), piece.width(), piece.height(),
                                              int(piece.bytesPerLine()), ZXing::BarcodeFormat::Code39, true);
        // An unreadable slice adds an empty string, so each text stays at its slice's index.
        texts << (decoded ? QString::fromStdString(decoded->text) : QString());
    }
    return texts;
}

} // namespace tessaryn
