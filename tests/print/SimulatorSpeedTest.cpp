#include "SimulatorProcess.h"

#include "print/RasterEncoder.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace tessaryn;

namespace {

// Sends one 40 mm label block and returns the milliseconds until the
// printer's status reply ends; -1 when it never answers.
qint64 blockRoundTrip(const QString& link)
{
    QImage label(320, 112, QImage::Format_RGB32);
    label.fill(Qt::white);
    const QByteArray block = RasterEncoder::encode(label, RasterOptions{})->bodyBlocks.at(0).command;
    const int fd = ::open(link.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return -1;
    QElapsedTimer clock;
    clock.start();
    qsizetype done = 0;
    while (done < block.size()) {
        const ssize_t n = ::write(fd, block.constData() + done, size_t(block.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    QByteArray reply;
    while (!reply.contains("{DS;") || !reply.endsWith('}')) {
        pollfd in{fd, POLLIN, 0};
        if (::poll(&in, 1, 5000) <= 0)
            break;
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        reply.append(buffer, n);
    }
    const qint64 elapsed = clock.elapsed();
    ::close(fd);
    return reply.contains("{DS;") ? elapsed : -1;
}

} // namespace

TEST(PrinterSimulatorSpeed, LinkAndHeadTakeTheirTime)
{
    // A 40 mm block at 8 dots/mm is 320 lines of 14 bytes plus its header:
    // 4,503 bytes. At 11 bits a byte, 110,000 baud carries it in 450 ms;
    // a head at 100 mm/s prints its 40 mm in 400 ms; the default printer
    // (115,200 baud, 50 mm/s) prints while the block arrives, so the head's
    // 800 ms bound it.
    struct Row {
        int line;
        QStringList args;
        qint64 atLeastMs;
    };
    const Row rows[] = {
        {__LINE__, {"--baud", "110000", "--head-speed", "0"}, 445},
        {__LINE__, {"--baud", "0", "--head-speed", "100"}, 395},
        {__LINE__, {"--baud", "115200", "--head-speed", "50"}, 795},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        SimulatorProcess sim(row.args);
        ASSERT_TRUE(sim.isReady());
        const qint64 ms = blockRoundTrip(sim.linkPath());
        ASSERT_GE(ms, 0);
        EXPECT_GE(ms, row.atLeastMs);
        EXPECT_TRUE(sim.commands().contains(QStringLiteral("SG 0 112 320")));
    }
}
