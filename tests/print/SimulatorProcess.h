#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tessaryn {

// tessaryn-printer-sim running on its own pseudo-terminal in a temporary
// folder; control lines go to its stdin. It runs without link or head limits
// (--instant) unless extraArgs set them.
class SimulatorProcess {
public:
    explicit SimulatorProcess(const QStringList& extraArgs = {});
    ~SimulatorProcess();

    bool isReady() const { return m_ready; }
    QString linkPath() const { return m_dir.path() + QStringLiteral("/printer"); }
    QString outputFolder() const { return m_dir.path() + QStringLiteral("/out"); }
    // Sends one control line and waits for its "ok".
    bool control(const QString& line);
    // Command log lines ("DS", "SG 0 112 320", "XT", ...), without CONTROL lines.
    QStringList commands() const;
    // The printed pieces, in order.
    QStringList pieces() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_ready = false;
};

// Reads every barcode in a grey image; texts in reading order.
QStringList decodeBarcodes(const QString& pngPath, int pieceWidth = 0);

} // namespace tessaryn
