#pragma once

// The printer simulator as the benchmarks run it: its own folder, no
// pictures of the tape, tape that never runs out, and control lines on
// stdin. Without arguments it prints at its default link and head speed.
// The benchmark's target names the program in TESSARYN_PRINTER_SIM.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tessaryn::bench {

class BenchSimulator {
public:
    explicit BenchSimulator(const QStringList& extra = {})
    {
        m_process.start(QStringLiteral(TESSARYN_PRINTER_SIM),
                        QStringList{QStringLiteral("--link"), link(), QStringLiteral("--out"),
                                    m_dir.path() + QStringLiteral("/out"), QStringLiteral("--no-png"),
                                    QStringLiteral("--tape"), QStringLiteral("2000000000"), QStringLiteral("--stdin")}
                            + extra);
        m_process.waitForStarted(5000);
        while (m_process.waitForReadyRead(5000)) {
            if (m_process.readLine().startsWith("ready"))
                break;
        }
    }
    ~BenchSimulator()
    {
        m_process.write("quit\n");
        m_process.waitForFinished(3000);
    }
    BenchSimulator(const BenchSimulator&) = delete;
    BenchSimulator& operator=(const BenchSimulator&) = delete;

    QString link() const { return m_dir.path() + QStringLiteral("/printer"); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

} // namespace tessaryn::bench
