// A Zebra label printer on LPrint, reached by a private cupsd as an IPP
// Everywhere queue. LPrint listens on every address whatever it is told, so
// this test runs in a network namespace of its own, where 127.0.0.1 is the
// only address; it skips where one cannot be made.
#include "SystemLabelFixture.h"
#include "cups/PrivateCupsServer.h"
#include "support/TempRoot.h"
#include "support/ZxingDecode.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace tessaryn;

namespace {

// The Zebra's raw port on 127.0.0.1: every connection is kept whole. LPrint
// holds a job's connection open while the page is still coming, so a quiet
// spell does not end it; the peer closing does.
class ZebraPort {
public:
    ZebraPort()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_socket, 8) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~ZebraPort()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_socket);
    }
    int port() const { return m_port; }
    QByteArray received() const
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

private:
    void serve()
    {
        std::vector<int> clients;
        while (!m_stop) {
            std::vector<pollfd> waiting{{m_socket, POLLIN, 0}};
            for (int client : clients)
                waiting.push_back({client, POLLIN, 0});
            if (::poll(waiting.data(), nfds_t(waiting.size()), 50) <= 0)
                continue;
            if (waiting[0].revents & POLLIN) {
                const int client = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0)
                    clients.push_back(client);
            }
            for (std::size_t i = 1; i < waiting.size(); ++i) {
                if (!(waiting[i].revents & (POLLIN | POLLHUP)))
                    continue;
                char buffer[65536];
                const ssize_t n = ::read(waiting[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    std::lock_guard lock(m_mutex);
                    m_received.append(buffer, n);
                } else {
                    ::close(waiting[i].fd);
                    clients.erase(std::find(clients.begin(), clients.end(), waiting[i].fd));
                }
            }
        }
        for (int client : clients)
            ::close(client);
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    QByteArray m_received;
};

// The pictures of a ZPL stream: each ~DG download's rows, ZPL's own
// compression undone (G-Y and g-z repeat the next digit, ',' ends a row in
// white, '!' in black, ':' repeats the row before).
QList<QImage> zplGraphics(const QByteArray& zpl)
{
    QList<QImage> images;
    static const QRegularExpression download(QStringLiteral("~DG[^,]*,(\\d+),(\\d+),"));
    const QString text = QString::fromLatin1(zpl);
    auto match = download.globalMatch(text);
    while (match.hasNext()) {
        const QRegularExpressionMatch m = match.next();
        const int total = m.captured(1).toInt();
        const int perRow = m.captured(2).toInt();
        if (perRow <= 0 || total <= 0 || total % perRow != 0)
            continue;
        const int rows = total / perRow;
        QImage image(perRow * 8, rows, QImage::Format_Grayscale8);
        image.fill(255);
        QByteArray row;
        QByteArray previous(perRow * 2, '0');
        int y = 0;
        int repeat = 0;
        auto endRow = [&](char fill) {
            row = row.leftJustified(perRow * 2, fill, true);
            for (int x = 0; x < perRow * 8 && y < rows; ++x) {
                const int nibble = QByteArray(1, row[x / 4]).toInt(nullptr, 16);
                if (nibble & (8 >> (x % 4)))
                    image.scanLine(y)[x] = 0;
            }
            previous = row;
            row.clear();
            ++y;
        };
        for (qsizetype i = m.capturedEnd(); i < text.size() && y < rows; ++i) {
            const char c = zpl[i];
            if (c >= 'G' && c <= 'Y') {
                repeat += c - 'F';
            } else if (c >= 'g' && c <= 'z') {
                repeat += (c - 'f') * 20;
            } else if (std::isxdigit(uchar(c))) {
                row.append(QByteArray(std::max(repeat, 1), c));
                repeat = 0;
                if (row.size() >= perRow * 2)
                    endRow('0');
            } else if (c == ',') {
                endRow('0');
            } else if (c == '!') {
                endRow('F');
            } else if (c == ':') {
                row = previous;
                endRow('0');
            } else if (c == '^' || c == '~') {
                break;
            }
        }
        images << image;
    }
    return images;
}

QString readCode(const QImage& image)
{
    QImage padded(image.width() + 60, image.height() + 60, QImage::Format_Grayscale8);
    padded.fill(255);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(padded.scanLine(y + 30) + 30, image.constScanLine(y), size_t(image.width()));
    const auto decoded = test::decodeGrey(padded.constBits(), padded.width(), padded.height(),
                                          int(padded.bytesPerLine()), ZXing::BarcodeFormat::Code128, true);
    return decoded ? QString::fromStdString(decoded->text) : QString();
}

} // namespace

// A 40 × 12 mm label in its own direction goes to the Zebra as 40 × 12 mm,
// which it prints (a page turned to 12 mm wide is narrower than any it
// takes); every record's code reads back from the printer's ZPL, in order.
TEST(SystemPrintZebra, DefaultDirectionLabelPrintsOnAnIppEverywhereQueue)
{
    if (QStandardPaths::findExecutable(QStringLiteral("lprint")).isEmpty())
        GTEST_SKIP() << "lprint is not installed";
    if (::unshare(CLONE_NEWNET) != 0)
        GTEST_SKIP() << "no network namespace of our own: LPrint cannot be kept on 127.0.0.1";
    if (QProcess::execute(QStringLiteral("ip"), {"link", "set", "lo", "up"}) != 0)
        GTEST_SKIP() << "cannot bring up the namespace's loopback";

    ZebraPort zebra;
    ASSERT_GT(zebra.port(), 0);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    const int ippPort = 8000 + zebra.port() % 1000;
    QProcess lprint;
    lprint.setProcessEnvironment(env);
    lprint.setProcessChannelMode(QProcess::MergedChannels);
    lprint.start(QStringLiteral("lprint"), {"server", "-o", QStringLiteral("server-port=%1").arg(ippPort), "-o",
                                            "listen-hostname=127.0.0.1", "-o",
                                            "log-file=" + home.path() + "/lprint.log"});
    ASSERT_TRUE(lprint.waitForStarted());
    auto lprintCommand = [&](const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("lprint"), args);
        p.waitForFinished(30000);
        return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAll()) + QStringLiteral(" (failed)");
    };
    QString added = QStringLiteral("not tried");
    for (int i = 0; i < 50 && !added.isEmpty(); ++i) {
        QThread::msleep(200);
        added = lprintCommand({"add", "-d", "zebra", "-v", QStringLiteral("socket://127.0.0.1:%1").arg(zebra.port()), "-m",
                               "zpl_2inch-203dpi-dt"});
    }
    // However the test ends, the server goes with it.
    const std::unique_ptr<QProcess, void (*)(QProcess*)> stopLprint(&lprint, [](QProcess* server) {
        server->terminate();
        if (!server->waitForFinished(10000))
            server->kill();
        server->waitForFinished(2000);
    });
    ASSERT_TRUE(added.isEmpty()) << added.toStdString();

    PrivateCupsServer cups;
    if (const QString why = cups.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // The scheduler reaches the printer through CUPS's own IPP backend.
    QFile::link(QStringLiteral("/usr/lib/cups/backend/ipp"), cups.root() + QStringLiteral("/lib/cups/backend/ipp"));
    const auto queue = cups.client(QStringLiteral("lpadmin"),
                                   {"-p", "zebra", "-E", "-v",
                                    QStringLiteral("ipp://127.0.0.1:%1/ipp/print/zebra").arg(ippPort), "-m", "everywhere"});
    ASSERT_EQ(queue.code, 0) << queue.text.toStdString();
    // The scheduler makes the queue's PPD from the printer's answers after
    // lpadmin returns; until then the queue is raw.
    bool described = false;
    for (int i = 0; i < 300 && !described; ++i) {
        described = QFile::exists(cups.root() + QStringLiteral("/ppd/zebra.ppd"));
        if (!described)
            QThread::msleep(200);
    }
    ASSERT_TRUE(described);

    test::TempRoot root;
    test::SystemLabel label;
    const QString file = home.path() + QStringLiteral("/cable.kql");
    label.save(file, {QStringLiteral("PWR-L1-01"), QStringLiteral("W-001")});
    QProcess print;
    QProcessEnvironment printEnv = env;
    printEnv.insert(QStringLiteral("CUPS_SERVER"), cups.socketPath());
    printEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    printEnv.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    print.setProcessEnvironment(printEnv);
    print.setProcessChannelMode(QProcess::MergedChannels);
    print.start(QStringLiteral(TESSARYN_SYSTEM_PRINT),
                {file, "--settings", R"({"copycount":1,"onlySelectedData":false})", "--printer", "zebra"});
    ASSERT_TRUE(print.waitForFinished(180000));
    const QString said = QString::fromUtf8(print.readAll());
    EXPECT_EQ(print.exitCode(), 0) << said.toStdString();

    QStringList read;
    QList<QImage> labels;
    for (int i = 0; i < 100 && read.size() < 2; ++i) {
        QThread::msleep(200);
        read.clear();
        labels = zplGraphics(zebra.received());
        for (const QImage& image : labels)
            read << readCode(image);
        read.removeAll(QString());
    }
    // Each label lies as designed: 40 mm across the 203 dpi head, 12 mm
    // along the liner.
    for (const QImage& image : labels) {
        EXPECT_NEAR(image.width(), 320, 8);
        EXPECT_LE(image.height(), 100);
    }
    // In record order, though the queue stacks pages in reverse.
    EXPECT_EQ(read, QStringList({QStringLiteral("PWR-L1-01"), QStringLiteral("W-001")})) << said.toStdString();
}
