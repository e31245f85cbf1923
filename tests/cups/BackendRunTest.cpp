// The tessaryn backend run the way the scheduler runs it, without one: device
// URI in the environment, the job's labels in a file, status lines on stderr
// and the exit code for the scheduler.

#include "cups/LabelStreamWriter.h"
#include "print/SimulatorProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cups/backend.h>

#include <cstdio>

using namespace tessaryn;

namespace {

// The backend binary inside the installed CUPS tree; each test runs it as a separate process.
const QString kBackend = QStringLiteral(TESSARYN_CUPS_TREE "/lib/cups/backend/tessaryn");

// 40 × 24 mm labels with a line along their edge, as the document filter
// writes them.
bool writeLabels(const QString& path, int count = 1)
{
    std::FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    LabelPage page;
    // 320 × 192 pixels with the whole top row black, and 192 dots stated across the tape, the same
    // as the image height.
    page.image = QImage(320, 192, QImage::Format_RGB32);
    page.image.fill(Qt::white);
    for (int x = 0; x < 320; ++x)
        page.image.setPixel(x, 0, qRgb(0, 0, 0));
    page.crossTapeDots = 192;
    LabelStreamWriter writer(out);
    bool written = writer.writeHeader();
    // Once a write fails, && skips the remaining pages and the function reports failure; the file
    // is closed either way.
    for (int i = 0; i < count; ++i)
        written = written && writer.write(page);
    std::fclose(out);
    return written;
}

// One label whose lines are `lineDots` pixels long, patterned with a printer
// command, and whatever the stream says of its size across the tape.
bool writeForgedLabel(const QString& path, int lineDots, int crossTapeDots, int dotsPerMm, bool heatShrink)
{
    std::FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    LabelPage page;
    // A one-bit image: each row holds (lineDots + 7) / 8 bytes, so 1000 dots give 125 bytes.
    page.image = QImage(lineDots, 40, QImage::Format_Mono);
    page.image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const QByteArray cut("{XT|}");
    for (int y = 0; y < page.image.height(); ++y) {
        // Every row's bytes spell the cut command over and over, so a forged line that reached the
        // printer would show up as an extra XT in the table test.
        uchar* row = page.image.scanLine(y);
        for (int b = 0; b < (lineDots + 7) / 8; ++b)
            row[b] = uchar(cut[b % cut.size()]);
    }
    page.options.direction = 1; // lines are rows: the rows' bytes go out as they are
    page.options.dotsPerMm = dotsPerMm;
    page.options.hotThrink = heatShrink;
    // The stated size across the tape is set apart from lineDots, so callers can make the two
    // disagree or make both too large.
    page.crossTapeDots = crossTapeDots;
    LabelStreamWriter writer(out);
    const bool written = writer.writeHeader() && writer.write(page);
    std::fclose(out);
    return written;
}

struct BackendRun {
    int code = -1;
    QString status; // stderr
};

// Runs the backend as the scheduler does, with the job file after the job id, user, title, copies
// and an empty option string.
BackendRun runBackend(const QString& uri, const QString& labels, const QProcessEnvironment& extra = {})
{
    QProcess backend;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DEVICE_URI"), uri);
    // A job sent from a Chinese desktop: the scheduler gives its language.
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("zh_CN.UTF-8"));
    // Entries in extra are added on top of the environment built above, replacing any with the
    // same name.
    env.insert(extra);
    backend.setProcessEnvironment(env);
    backend.start(kBackend, {"7", "user", "title", "1", "", labels});
    BackendRun run;
    // On a 60-second timeout the backend is killed and code stays -1.
    if (!backend.waitForFinished(60000)) {
        backend.kill();
        backend.waitForFinished(2000);
        return run;
    }
    // A run that does not exit normally also gives -1, a value no CUPS code is expected to match.
    run.code = backend.exitStatus() == QProcess::NormalExit ? backend.exitCode() : -1;
    run.status = QString::fromUtf8(backend.readAllStandardError());
    return run;
}

// Every printer-state reason the run added, it took back.
QStringList reasonsLeft(const QString& status)
{
    QStringList reasons;
    for (const QString& line : status.split(QLatin1Char('\n'))) {
        // mid(8) skips the 8-character prefix; for example "STATE: +a,b" then "STATE: -a" leaves
        // only b.
        if (line.startsWith(QLatin1String("STATE: +")))
            reasons += line.mid(8).split(QLatin1Char(','));
        else if (line.startsWith(QLatin1String("STATE: -")))
            for (const QString& gone : line.mid(8).split(QLatin1Char(',')))
                reasons.removeAll(gone);
    }
    return reasons;
}

} // namespace

TEST(CupsBackend, ExitCodesTellTheSchedulerWhatToDoWithTheJob)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("printer"));
    // One simulated printer serves every row, and its command log grows from row to row, so each
    // row compares counts before and after its own run.
    SimulatorProcess printer({QStringLiteral("--width-code"), QStringLiteral("6"), QStringLiteral("--link"), link});
    ASSERT_TRUE(printer.isReady());

    const QString labels = dir.filePath(QStringLiteral("job.labels"));
    ASSERT_TRUE(writeLabels(labels));
    const QString damaged = dir.filePath(QStringLiteral("damaged.labels"));
    {
        QFile good(labels);
        ASSERT_TRUE(good.open(QIODevice::ReadOnly));
        QFile cut(damaged);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        // The first 100 bytes of a good job: a stream cut short.
        cut.write(good.readAll().left(100));
    }
    // Lines that disagree with the label's stated size, or that no raster
    // command can announce, are never sent.
    const QString longerLines = dir.filePath(QStringLiteral("longer.labels"));
    // Lines of 1000 dots against 96 dots stated across the tape.
    ASSERT_TRUE(writeForgedLabel(longerLines, 1000, 96, 8, false));
    const QString tooWide = dir.filePath(QStringLiteral("wide.labels"));
    // 2400 dots both ways: the sizes agree but are too wide for the tape.
    ASSERT_TRUE(writeForgedLabel(tooWide, 2400, 2400, 8, false));
    const QString doubledTube = dir.filePath(QStringLiteral("tube.labels"));
    // 500 dots at 24 dots per mm with hotThrink set, a label the heat-shrink tube case doubles.
    ASSERT_TRUE(writeForgedLabel(doubledTube, 500, 500, 24, true));
    const QString plainFile = dir.filePath(QStringLiteral("not-a-port"));
    // An empty regular file, which must be refused as a device.
    QFile(plainFile).open(QIODevice::WriteOnly);

    // tessaryn://auto finds the simulator behind a USB serial adapter of a
    // system folder made for the test.
    const QString sys = dir.filePath(QStringLiteral("sys"));
    const QString dev = dir.filePath(QStringLiteral("dev"));
    // A fake sysfs tree: class/tty/ttyUSB0/device links into a devices/usb1 folder, and
    // dev/ttyUSB0 links to the simulator's link.
    QDir().mkpath(sys + QStringLiteral("/devices/usb1/ttyUSB0"));
    QDir().mkpath(sys + QStringLiteral("/class/tty/ttyUSB0"));
    QDir().mkpath(dev);
    QFile::link(sys + QStringLiteral("/devices/usb1/ttyUSB0"), sys + QStringLiteral("/class/tty/ttyUSB0/device"));
    QFile::link(link, dev + QStringLiteral("/ttyUSB0"));
    QProcessEnvironment withPort;
    // The two TESSARYN_ variables point the backend's port search at these folders instead of the
    // system's.
    withPort.insert(QStringLiteral("TESSARYN_SYSFS_TTY"), sys + QStringLiteral("/class/tty"));
    withPort.insert(QStringLiteral("TESSARYN_DEV_FOLDER"), dev);
    QProcessEnvironment noPorts;
    // noPorts names a folder that is never created, so auto finds no port.
    noPorts.insert(QStringLiteral("TESSARYN_SYSFS_TTY"), dir.filePath(QStringLiteral("empty")));
    noPorts.insert(QStringLiteral("TESSARYN_DEV_FOLDER"), dev);

    // Each row gives a URI, a job file, extra environment, the expected CUPS exit code and the
    // start of the expected ERROR text; retry is expected when the printer cannot be reached,
    // cancel when the URI, device or job data is wrong.
    const struct {
        int line;
        QString uri;
        QString job;
        QProcessEnvironment env;
        int code;
        const char* error; // start of the ERROR line, or nothing printed
    } rows[] = {
        {__LINE__, QStringLiteral("tessaryn:") + link, labels, {}, CUPS_BACKEND_OK, nullptr},
        {__LINE__, QStringLiteral("tessaryn://auto"), labels, withPort, CUPS_BACKEND_OK, nullptr},
        {__LINE__, QStringLiteral("tessaryn://auto"), labels, noPorts, CUPS_BACKEND_RETRY, "无法连接标签打印机"},
        {__LINE__, QStringLiteral("tessaryn:") + dir.filePath(QStringLiteral("unplugged")), labels, {},
         CUPS_BACKEND_RETRY, "无法连接标签打印机"},
        {__LINE__, QStringLiteral("tessaryn://nowhere"), labels, {}, CUPS_BACKEND_CANCEL, "无法识别的打印机地址"},
        {__LINE__, QStringLiteral("tessaryn:") + plainFile, labels, {}, CUPS_BACKEND_CANCEL, "不是串口设备"},
        {__LINE__, QStringLiteral("tessaryn:/dev/null"), labels, {}, CUPS_BACKEND_CANCEL, "不是串口设备"},
        {__LINE__, QStringLiteral("tessaryn:") + link, damaged, {}, CUPS_BACKEND_CANCEL, "打印数据已损坏"},
        {__LINE__, QStringLiteral("tessaryn:") + link, dir.filePath(QStringLiteral("missing")), {}, CUPS_BACKEND_CANCEL,
         "无法读取打印数据"},
        {__LINE__, QStringLiteral("tessaryn:") + link, longerLines, {}, CUPS_BACKEND_CANCEL, "打印数据已损坏"},
        {__LINE__, QStringLiteral("tessaryn:") + link, tooWide, {}, CUPS_BACKEND_CANCEL, "标签在带宽方向上的尺寸超出"},
        {__LINE__, QStringLiteral("tessaryn:") + link, doubledTube, {}, CUPS_BACKEND_CANCEL, "标签在带宽方向上的尺寸超出"},
        {__LINE__, QStringLiteral("tessaryn:/dev/pts/ptmx"), labels, {}, CUPS_BACKEND_CANCEL, "不是串口设备"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        // Counts taken before the run, because earlier rows have added to the log.
        const int printed = int(printer.commands().filter(QRegularExpression(QStringLiteral("^SG 0 "))).size());
        const int cuts = int(printer.commands().filter(QRegularExpression(QStringLiteral("^XT"))).size());
        const BackendRun run = runBackend(row.uri, row.job, row.env);
        EXPECT_EQ(run.code, row.code) << run.status.toStdString();
        // An ERROR line counts only at the start of stderr or right after a newline.
        const bool failed = run.status.contains(QLatin1String("\nERROR: ")) || run.status.startsWith(QLatin1String("ERROR: "));
        if (row.error)
            EXPECT_TRUE(run.status.contains(QStringLiteral("ERROR: ") + QString::fromUtf8(row.error))) << run.status.toStdString();
        else
            EXPECT_FALSE(failed) << run.status.toStdString();
        const int now = int(printer.commands().filter(QRegularExpression(QStringLiteral("^SG 0 "))).size());
        // A successful run sends exactly one SG 0 command for its single label; a failed one sends
        // none.
        EXPECT_EQ(now - printed, row.code == CUPS_BACKEND_OK ? 1 : 0);
        // No run sends a cut, so none of the forged lines' bytes reached the printer as commands.
        EXPECT_EQ(printer.commands().filter(QRegularExpression(QStringLiteral("^XT"))).size(), cuts);
        // Every printer-state reason raised during the run was withdrawn before exit.
        EXPECT_TRUE(reasonsLeft(run.status).isEmpty()) << run.status.toStdString();
    }
}

TEST(CupsBackend, CancelWhileWaitingForTheCassetteEndsCleanly)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("printer"));
    SimulatorProcess printer({QStringLiteral("--width-code"), QStringLiteral("6"), QStringLiteral("--link"), link});
    ASSERT_TRUE(printer.isReady());
    // The simulator reports an invalid cassette, so the backend waits with media-needed-error
    // raised.
    ASSERT_TRUE(printer.control(QStringLiteral("invalid-cassette")));
    const QString labels = dir.filePath(QStringLiteral("job.labels"));
    ASSERT_TRUE(writeLabels(labels));

    QProcess backend;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DEVICE_URI"), QStringLiteral("tessaryn:") + link);
    env.insert(QStringLiteral("LANG"), QStringLiteral("zh_CN.UTF-8"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    backend.setProcessEnvironment(env);
    backend.setReadChannel(QProcess::StandardError);
    backend.start(kBackend, {"8", "user", "title", "1", "", labels});
    QString status;
    // Reads stderr until the reason appears, or until 20 seconds pass with nothing new or the
    // backend ends.
    while (!status.contains(QLatin1String("STATE: +media-needed-error")) && backend.waitForReadyRead(20000))
        status += QString::fromUtf8(backend.readAllStandardError());
    ASSERT_TRUE(status.contains(QStringLiteral("ERROR: 成功连接打印机，带盒非法，请重装安装带盒"))) << status.toStdString();

    backend.terminate(); // what "cancel" does
    ASSERT_TRUE(backend.waitForFinished(10000));
    status += QString::fromUtf8(backend.readAllStandardError());
    EXPECT_EQ(backend.exitStatus(), QProcess::NormalExit);
    // Ended by terminate, the backend exits normally with CUPS_BACKEND_OK, with its reasons
    // withdrawn and no SG command sent.
    EXPECT_EQ(backend.exitCode(), CUPS_BACKEND_OK);
    EXPECT_TRUE(reasonsLeft(status).isEmpty()) << status.toStdString();
    EXPECT_EQ(printer.commands().filter(QRegularExpression(QStringLiteral("^SG"))).size(), 0);
}

TEST(CupsBackend, ATapeRunningOutMidJobPausesUntilANewCassetteIsIn)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("printer"));
    SimulatorProcess printer({QStringLiteral("--width-code"), QStringLiteral("6"), QStringLiteral("--delay"),
                              QStringLiteral("100"), QStringLiteral("--link"), link});
    ASSERT_TRUE(printer.isReady());
    const QString labels = dir.filePath(QStringLiteral("job.labels"));
    ASSERT_TRUE(writeLabels(labels, 4));

    QProcess backend;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DEVICE_URI"), QStringLiteral("tessaryn:") + link);
    env.insert(QStringLiteral("LANG"), QStringLiteral("zh_CN.UTF-8"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    backend.setProcessEnvironment(env);
    backend.setReadChannel(QProcess::StandardError);
    backend.start(kBackend, {"9", "user", "title", "1", "", labels});
    QString status;
    // Appends stderr until text shows up; returns false if 30 seconds pass with no output or the
    // backend ends first.
    auto readUntil = [&](const QString& text) {
        while (!status.contains(text) && backend.waitForReadyRead(30000))
            status += QString::fromUtf8(backend.readAllStandardError());
        return status.contains(text);
    };
    // The first label is out; then the cassette turns out nearly empty.
    ASSERT_TRUE(readUntil(QStringLiteral("PAGE: 1 1"))) << status.toStdString();
    // The tape drops to 100 only after the first page is reported, so the shortage comes in the
    // middle of the job.
    ASSERT_TRUE(printer.control(QStringLiteral("tape 100")));
    ASSERT_TRUE(readUntil(QStringLiteral("STATE: +media-empty-error"))) << status.toStdString();
    EXPECT_TRUE(readUntil(QStringLiteral("ERROR: 盒带长度不够，请换盒带"))) << status.toStdString();
    // Counted while the job is paused: at least one of the four labels has not yet been sent.
    const int sentWhilePaused = int(printer.commands().filter(QRegularExpression(QStringLiteral("^SG 0 "))).size());
    EXPECT_LT(sentWhilePaused, 4);

    // A full cassette goes in: the job goes on by itself.
    ASSERT_TRUE(printer.control(QStringLiteral("tape 240000")));
    ASSERT_TRUE(backend.waitForFinished(60000));
    status += QString::fromUtf8(backend.readAllStandardError());
    EXPECT_EQ(backend.exitCode(), CUPS_BACKEND_OK) << status.toStdString();
    // The empty-tape reason is raised and later withdrawn, and the final count is four SG 0
    // commands, one per label.
    EXPECT_TRUE(status.contains(QLatin1String("STATE: -media-empty-error")));
    EXPECT_TRUE(status.contains(QLatin1String("PAGE: 4 1")));
    EXPECT_EQ(printer.commands().filter(QRegularExpression(QStringLiteral("^SG 0 "))).size(), 4);
    EXPECT_TRUE(reasonsLeft(status).isEmpty()) << status.toStdString();
}
