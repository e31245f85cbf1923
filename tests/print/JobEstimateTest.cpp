#include "support/ScriptedUiHost.h"
#include "SimulatorProcess.h"
#include "TestLabelSource.h"

#include "platform/Folders.h"
#include "print/JobEstimate.h"
#include "print/LabelRaster.h"
#include "print/PrintJobState.h"
#include "print/PrintSettingsStep.h"
#include "print/PrinterConnection.h"
#include "print/PrinterPause.h"
#include "print/PrinterProtocol.h"
#include "print/SerialPrintJob.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <memory>

using namespace tessaryn;

namespace {

struct Sent {
    qint64 labelLines = 0; // "SG 0" commands
    qint64 feedLines = 0;  // "SG 80": blank tape
    int cuts = 0;
    int feeds = 0;
};

Sent sentBy(const QStringList& commands)
{
    Sent sent;
    for (const QString& line : commands) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.value(0) == QStringLiteral("SG"))
            (f.value(1) == QStringLiteral("80") ? sent.feedLines : sent.labelLines) += f.value(3).toLongLong();
        else if (line == QStringLiteral("XT"))
            ++sent.cuts;
        else if (line == QStringLiteral("ZZ"))
            ++sent.feeds;
    }
    return sent;
}

} // namespace

// The figures shown before a job are those of the raster it then sends:
// the simulated printer counts every line and cut that arrives, and the
// pauses the job makes (counted, not waited) are the ones it was told of.
TEST(JobEstimateTest, FiguresMatchWhatTheJobSends)
{
    struct Row {
        int line;
        const char* settings;
        int labels;
    };
    const Row rows[] = {
        {__LINE__, "{\"copycount\":2,\"AutoCut\":false}", 4},
        {__LINE__, "{\"copycount\":1,\"AutoCut\":true}", 2},
        {__LINE__, "{\"copycount\":3,\"AutoCut\":true}", 6},
        {__LINE__, "{\"copycount\":1,\"AutoCut\":false,\"PrintDesignMode\":true}", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        QTemporaryDir root;
        OverrideInstallationRoot(root.path());
        test::ScriptedUiHost ui;
        SimulatorProcess sim;
        ASSERT_TRUE(sim.isReady());
        TestLabelSource source{{QStringLiteral("R1"), QStringLiteral("R2")}};
        const PrintTimings timings; // the printer's own pauses
        std::atomic<qint64> paused{0};
        PrinterPause::setRecorder([&paused](int ms) { paused += ms; });
        const std::unique_ptr<void, void (*)(void*)> stopRecording(&paused, [](void*) { PrinterPause::setRecorder({}); });

        PrintJobState planned;
        ASSERT_TRUE(PrintSettingsStep::run(source, planned, 0, QString::fromLatin1(row.settings), false));
        JobEstimate estimate;
        ASSERT_TRUE(JobEstimate::compute(source, planned, timings, estimate));

        PrintJobState state;
        PrinterConnection connection(state, timings);
        connection.setRememberedPort(sim.linkPath());
        PrinterProtocol protocol(connection, state, source);
        SerialPrintJob job(source, state, connection, protocol);
        ASSERT_TRUE(job.start(QString::fromLatin1(row.settings), true));
        ASSERT_TRUE(job.waitForEnd(20000));
        ASSERT_EQ(job.lastResult(), SendWorker::Result::Done) << ui.messages().join(QLatin1Char('|')).toStdString();

        const Sent sent = sentBy(sim.commands());
        EXPECT_EQ(estimate.labels, row.labels);
        EXPECT_EQ(estimate.labelLines + estimate.trailerLines, sent.labelLines);
        EXPECT_EQ(estimate.cuts, sent.cuts);
        if (sent.feeds > 0) {
            // The feed command carries the strip out past the cutter.
            EXPECT_EQ(estimate.feedLines, 13 * source.settings.dotsPerMm());
        } else {
            EXPECT_EQ(estimate.feedLines, sent.feedLines);
        }
        EXPECT_DOUBLE_EQ(estimate.millimetres(estimate.totalLines()),
                         double(sent.labelLines + estimate.feedLines) / source.settings.dotsPerMm());
        // Every byte at 115200 baud, 11 bits each; the head at its pace.
        EXPECT_NEAR(estimate.linkSeconds, double(estimate.bytes) * 11 / 115200, 1e-9);
        EXPECT_NEAR(estimate.headSeconds, estimate.millimetres(estimate.totalLines()) / JobEstimate::kHeadMmPerSecond, 1e-9);
        EXPECT_EQ(qint64(std::llround(estimate.waitSeconds * 1000)), paused.load());
        // The head prints while the link carries a block: the job takes
        // less than its parts one after another, never less than its pauses
        // and the link (neither overlaps a pause).
        EXPECT_LT(estimate.seconds, estimate.linkSeconds + estimate.headSeconds + estimate.waitSeconds);
        EXPECT_GE(estimate.seconds, estimate.waitSeconds + estimate.linkSeconds);
        EXPECT_NEAR(estimate.transferSeconds(), estimate.seconds - estimate.waitSeconds, 1e-9);
        OverrideInstallationRoot(QString());
    }
}

// A job too long to draw in full is worked out from its first labels and
// says so; a label that cannot be drawn gives no figures at all.
TEST(JobEstimateTest, LongJobsAreExtrapolatedAndUndrawableLabelsFail)
{
    QTemporaryDir root;
    OverrideInstallationRoot(root.path());
    PrintJobState state;
    state.pageCount = JobEstimate::kMeasuredRecords * 2;
    state.copyCount = 1;
    state.autoCut = false;
    state.needPrintZZ = false;
    int drawn = 0;
    const auto tenLines = [&](int, LabelRaster& raster) {
        ++drawn;
        RasterBlock block;
        block.lineCount = 10;
        block.command = QByteArray(30, 'x');
        raster.bodyBlocks = {block};
        return true;
    };
    JobEstimate estimate;
    ASSERT_TRUE(JobEstimate::compute(state, 8, PrintTimings::immediate(), tenLines, estimate));
    EXPECT_EQ(drawn, JobEstimate::kMeasuredRecords);
    EXPECT_TRUE(estimate.extrapolated);
    EXPECT_EQ(estimate.labelLines, 10 * state.pageCount);
    EXPECT_EQ(estimate.bytes, 30 * state.pageCount);

    EXPECT_FALSE(JobEstimate::compute(state, 8, PrintTimings::immediate(),
                                      [](int index, LabelRaster&) { return index < 3; }, estimate));
    OverrideInstallationRoot(QString());
}
