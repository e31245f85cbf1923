#include "cli/PrintCommand.h"
#include "cli/RasterCommand.h"
#include "print/RecordingUiHost.h"
#include "print/SimulatorProcess.h"
#include "print/TestLabelSource.h"

#include "platform/Folders.h"
#include "print/JobSequence.h"
#include "print/PrintJobState.h"
#include "print/PrintSettingsStep.h"
#include "print/PrintTimings.h"
#include "print/PrinterProtocol.h"
#include "print/RasterEncoder.h"
#include "print/RenderWorker.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tessaryn;

namespace {

class PrintCommand : public ::testing::Test {
protected:
    void SetUp() override { OverrideInstallationRoot(m_root.path()); }
    void TearDown() override { OverrideInstallationRoot(QString()); }

    QByteArray rasterFor(const QString& settings)
    {
        const QString out = m_root.filePath(QStringLiteral("job.bin"));
        QFile::remove(out);
        EXPECT_EQ(writeRaster(m_source, out, settings), 0);
        QFile file(out);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // The whole job assembled in memory, label after label, as the printer
    // receives it: what the streamed file must hold byte for byte.
    QByteArray jobInMemory(const QString& settings)
    {
        PrintJobState state;
        EXPECT_TRUE(PrintSettingsStep::run(m_source, state, 0, settings, false));
        const PrintLabelSettings label = m_source.labelSettings();
        const RenderWorker::Job job = RenderWorker::jobFromState(state, PrintTimings().blockWidth);
        RenderWorker worker(m_source);
        QByteArray bytes;
        for (int i = 0; i < job.pageCount; ++i) {
            const std::unique_ptr<LabelRaster> raster = worker.renderRaster(i, job, label);
            for (const JobPass& pass : JobSequence::passesFor(i, job.pageCount, job.copyCount)) {
                for (const RasterBlock& block : pass.trailer ? raster->trailerBlocks : raster->bodyBlocks)
                    bytes += block.cutMarker ? QByteArrayLiteral("{XT|}") : block.command;
            }
        }
        return bytes + (job.autoCut ? RasterEncoder::blankFeed(label.dotsPerMm()).command + "{XT|}" : QByteArray("{ZZ|}"));
    }

    QTemporaryDir m_root;
    RecordingUiHost m_ui;
    TestLabelSource m_source{{"R1", "R2"}};
};

} // namespace

TEST_F(PrintCommand, RasterWritesWhatTheJobSends)
{
    const QByteArray strip = rasterFor(R"({"copycount":2})");
    EXPECT_EQ(strip.count("{SG;0,00,112,0320,1,"), 4);
    EXPECT_EQ(strip.count("{SG;0,00,112,0001,1,"), 1);
    EXPECT_EQ(strip.size(), 4 * 4502 + (20 + 14 + 2) + 5);
    EXPECT_TRUE(strip.endsWith("|}{ZZ|}"));
    EXPECT_FALSE(strip.contains("{WO|}"));

    const QByteArray cut = rasterFor(R"({"copycount":1,"AutoCut":true})");
    EXPECT_EQ(cut.count("{SG;0,00,112,0104,1,"), 2);
    EXPECT_EQ(cut.count("{SG;0,00,112,0216,1,"), 2);
    EXPECT_EQ(cut.count("{XT|}"), 3);
    EXPECT_TRUE(cut.endsWith(QByteArray("{SG;80,00,008,0104,1,") + QByteArray(104, '\0') + "|}{XT|}"));
    EXPECT_FALSE(cut.contains("{ZZ|}"));

    // Written label by label, the file is the very job the printer gets.
    EXPECT_EQ(strip, jobInMemory(R"({"copycount":2})"));
    EXPECT_EQ(cut, jobInMemory(R"({"copycount":1,"AutoCut":true})"));
}

TEST_F(PrintCommand, RasterFileIsWrittenWholeOrNotAtAll)
{
    // A job that fails part-way leaves the file from before, and nothing
    // half-written beside it.
    const QString out = m_root.filePath(QStringLiteral("job.bin"));
    {
        QFile before(out);
        ASSERT_TRUE(before.open(QIODevice::WriteOnly));
        before.write("before");
    }
    m_source.failAtRecord = 1;
    EXPECT_EQ(writeRaster(m_source, out, R"({"copycount":1})"), 1);
    EXPECT_TRUE(m_ui.messages().contains(QString::fromUtf8(printmsg::kRenderFailed)));
    QFile after(out);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), QByteArray("before"));
    EXPECT_EQ(QDir(m_root.path()).entryList({QStringLiteral("job.bin*")}, QDir::Files), QStringList{"job.bin"});

    // A folder that does not exist is an error, not a success.
    m_source.failAtRecord = -1;
    const QString nowhere = m_root.filePath(QStringLiteral("missing/job.bin"));
    EXPECT_EQ(writeRaster(m_source, nowhere, R"({"copycount":1})"), 1);
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST_F(PrintCommand, RasterRefusesBadSettings)
{
    const QString out = m_root.filePath(QStringLiteral("never.bin"));
    EXPECT_EQ(writeRaster(m_source, out, R"({"copycount":0})"), 1);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(m_ui.messages().size(), 1);
}

TEST_F(PrintCommand, PrintSendsEveryLabelOrFails)
{
    SimulatorProcess sim;
    ASSERT_TRUE(sim.isReady());
    const PrintTimings fast = PrintTimings::immediate();
    EXPECT_EQ(printSerial(m_source, {R"({"copycount":1})", sim.linkPath()}, fast), 0);
    EXPECT_EQ(decodeBarcodes(sim.pieces().value(0), 320).mid(0, 2), (QStringList{"R1", "R2"}));

    // A paused job cannot be resumed from the command line: it is cancelled.
    ASSERT_TRUE(sim.control(QStringLiteral("tape 100")));
    EXPECT_EQ(printSerial(m_source, {R"({"copycount":1})", sim.linkPath()}, fast), 1);
    EXPECT_TRUE(m_ui.messages().contains(QString::fromUtf8(printmsg::kCancelled))) << m_ui.messages().join(QLatin1Char('|')).toStdString();

    // The cassette question is answered Yes only with --yes.
    ASSERT_TRUE(sim.control(QStringLiteral("tape 240000")));
    ASSERT_TRUE(sim.control(QStringLiteral("width-code 6")));
    EXPECT_EQ(printSerial(m_source, {R"({"copycount":1})", sim.linkPath()}, fast), 1);
    EXPECT_EQ(printSerial(m_source, {R"({"copycount":1})", sim.linkPath(), true}, fast), 0);
}
