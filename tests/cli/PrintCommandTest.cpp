/*
 * Drives the print commands against a two-record test label source: writeRaster saves the byte
 * stream a job would send, and printSerial sends the job to a simulated serial printer. The
 * fixture points the installation root at a temporary folder, and each test reads what the user
 * was told from its ScriptedUiHost's messages(). jobInMemory builds the expected stream separately
 * from PrintSettingsStep, RenderWorker and JobSequence, so the raster file can be compared with it
 * byte for byte. Other tests cover failure part-way, settings refused before any output, the
 * simulator's tape and cassette states, and the check for labels too wide for the tape.
 */
#include "cli/PrintCommand.h"
#include "cli/RasterCommand.h"
#include "support/ScriptedUiHost.h"
#include "print/SimulatorProcess.h"
#include "print/TestLabelSource.h"

#include "platform/Folders.h"
#include "print/JobSequence.h"
#include "print/PrintCache.h"
#include "print/PrintJobState.h"
#include "print/PrintSettingsStep.h"
#include "print/PrintTimings.h"
#include "print/PrinterProtocol.h"
#include "print/RasterEncoder.h"
#include "print/RenderWorker.h"
#include "document/PrintJobSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace tessaryn;

namespace {

class PrintCommand : public ::testing::Test {
protected:
    // Points the installation root at the test's temporary folder; TearDown undoes the override
    // before the fixture's members, m_root among them, are destroyed.
    void SetUp() override { OverrideInstallationRoot(m_root.path()); }
    void TearDown() override { OverrideInstallationRoot(QString()); }

    QByteArray rasterFor(const QString& settings)
    {
        const QString out = m_root.filePath(QStringLiteral("job.bin"));
        // Removes the output of an earlier call so a stale job.bin cannot pass for this call's
        // output.
        QFile::remove(out);
        EXPECT_EQ(writeRaster(m_source, out, settings), 0);
        QFile file(out);
        // If writeRaster left no file, open fails and readAll gives an empty array, which the
        // caller's comparisons then reject.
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
        // Turns the settled job state into the page count, copy count and auto-cut flag used
        // below, with the block width of default PrintTimings.
        const RenderWorker::Job job = RenderWorker::jobFromState(state, PrintTimings().blockWidth);
        RenderWorker worker(m_source);
        QByteArray bytes;
        for (int i = 0; i < job.pageCount; ++i) {
            const std::unique_ptr<LabelRaster> raster = worker.renderRaster(i, job, label);
            // Each page is rendered once and its blocks are repeated per pass: body blocks for
            // each copy, then trailer blocks when JobSequence adds a trailer pass.
            for (const JobPass& pass : JobSequence::passesFor(i, job.pageCount, job.copyCount)) {
                for (const RasterBlock& block : pass.trailer ? raster->trailerBlocks : raster->bodyBlocks)
                    bytes += block.cutMarker ? QByteArrayLiteral("{XT|}") : block.command;
            }
        }
        // With auto-cut the job ends in a blank feed sized by dots per mm plus a final cut;
        // otherwise it ends in {ZZ|}.
        return bytes + (job.autoCut ? RasterEncoder::blankFeed(label.dotsPerMm()).command + "{XT|}" : QByteArray("{ZZ|}"));
    }

    QTemporaryDir m_root;
    test::ScriptedUiHost m_ui;
    // Two records, R1 and R2, give two pages; they are also the values decodeBarcodes reads back
    // from the simulator's pieces.
    TestLabelSource m_source{{"R1", "R2"}};
};

} // namespace

TEST_F(PrintCommand, RasterWritesWhatTheJobSends)
{
    const QByteArray strip = rasterFor(R"({"copycount":2})");
    // Two pages times two copies give four 0320 body blocks, plus one 0001 trailer block.
    EXPECT_EQ(strip.count("{SG;0,00,112,0320,1,"), 4);
    EXPECT_EQ(strip.count("{SG;0,00,112,0001,1,"), 1);
    // Worked size: a body block is a 20-byte header, 4480 = 320 × 14 payload bytes and the 2-byte
    // closing |}, so 4502; the trailer block is 20 + 14 + 2, and {ZZ|} adds 5.
    EXPECT_EQ(strip.size(), 4 * 4502 + (20 + 14 + 2) + 5);
    EXPECT_TRUE(strip.endsWith("|}{ZZ|}"));
    EXPECT_FALSE(strip.contains("{WO|}"));

    const QByteArray cut = rasterFor(R"({"copycount":1,"AutoCut":true})");
    // With auto-cut each of the two labels goes out as a 0104 block and a 0216 block, which add up
    // to the 320 of the uncut strip.
    EXPECT_EQ(cut.count("{SG;0,00,112,0104,1,"), 2);
    EXPECT_EQ(cut.count("{SG;0,00,112,0216,1,"), 2);
    // Three cuts: one follows the closing blank feed, the other two come from the labels'
    // cut-marker blocks.
    EXPECT_EQ(cut.count("{XT|}"), 3);
    EXPECT_TRUE(cut.endsWith(QByteArray("{SG;80,00,008,0104,1,") + QByteArray(104, '\0') + "|}{XT|}"));
    EXPECT_FALSE(cut.contains("{ZZ|}"));
    // Nothing reads a raster's labels back: none stay in the print cache.
    EXPECT_TRUE(QDir(PrintCache().folder()).entryList({QStringLiteral("print_*")}, QDir::Files).isEmpty());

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
    // Rendering fails at the second of the two records, so writeRaster returns 1 and the
    // render-failed message is shown.
    m_source.failAtRecord = 1;
    EXPECT_EQ(writeRaster(m_source, out, R"({"copycount":1})"), 1);
    EXPECT_TRUE(m_ui.messages().contains(QString::fromUtf8(printmsg::kRenderFailed)));
    QFile after(out);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), QByteArray("before"));
    // Only job.bin matches job.bin*, so no temporary or partial file is left beside it.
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
    // Zero copies is refused before any output: no file is created and exactly one message is
    // shown.
    EXPECT_EQ(writeRaster(m_source, out, R"({"copycount":0})"), 1);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(m_ui.messages().size(), 1);
}

TEST_F(PrintCommand, PrintSendsEveryLabelOrFails)
{
    SimulatorProcess sim;
    ASSERT_TRUE(sim.isReady());
    const PrintTimings fast = PrintTimings::immediate();
    // Designated initializers fill a PrintRequest; fields not named keep their defaults, so yes is
    // not set here.
    EXPECT_EQ(printSerial(m_source, {.settings = R"({"copycount":1})", .port = sim.linkPath()}, fast), 0);
    // The first piece the simulator produced must decode to R1 and then R2.
    EXPECT_EQ(decodeBarcodes(sim.pieces().value(0), 320).mid(0, 2), (QStringList{"R1", "R2"}));

    // A paused job cannot be resumed from the command line: it is cancelled.
    ASSERT_TRUE(sim.control(QStringLiteral("tape 100")));
    // With only 100 of tape left the job pauses, and since the command line cannot resume it, the
    // run ends with exit 1.
    EXPECT_EQ(printSerial(m_source, {.settings = R"({"copycount":1})", .port = sim.linkPath()}, fast), 1);
    EXPECT_TRUE(m_ui.messages().contains(QString::fromUtf8(printmsg::kCancelled))) << m_ui.messages().join(QLatin1Char('|')).toStdString();

    // The cassette question is answered Yes only with --yes.
    ASSERT_TRUE(sim.control(QStringLiteral("tape 240000")));
    // The tape is full again; width-code 6 raises the cassette question, which fails the run
    // without yes and lets it print with yes.
    ASSERT_TRUE(sim.control(QStringLiteral("width-code 6")));
    EXPECT_EQ(printSerial(m_source, {.settings = R"({"copycount":1})", .port = sim.linkPath()}, fast), 1);
    EXPECT_EQ(printSerial(m_source, {.settings = R"({"copycount":1})", .port = sim.linkPath(), .yes = true}, fast), 0);
}

TEST_F(PrintCommand, SimulatorStartsEachJobOnCleanTape)
{
    SimulatorProcess sim;
    ASSERT_TRUE(sim.isReady());
    const PrintTimings fast = PrintTimings::immediate();
    // A job after an auto-cut job: its own labels, and no blank piece left
    // over from the tape the job before fed out.
    const PrintRequest cut{.settings = R"({"copycount":1,"AutoCut":true})", .port = sim.linkPath()};
    EXPECT_EQ(printSerial(m_source, cut, fast), 0);
    // Two auto-cut jobs back to back, each cutting its two labels into separate pieces.
    EXPECT_EQ(printSerial(m_source, cut, fast), 0);
    const QStringList pieces = sim.pieces();
    // Four pieces, each exactly 320 wide, show that the first job's closing feed did not become a
    // piece of the second job.
    EXPECT_EQ(pieces.size(), 4);
    for (const QString& piece : pieces)
        EXPECT_EQ(QImage(piece).width(), 320) << piece.toStdString();

    // A short tape stops the job; "clear" puts the whole tape back.
    ASSERT_TRUE(sim.control(QStringLiteral("tape 100")));
    EXPECT_EQ(printSerial(m_source, cut, fast), 1);
    ASSERT_TRUE(sim.control(QStringLiteral("clear")));
    EXPECT_EQ(printSerial(m_source, cut, fast), 0);
}

TEST_F(PrintCommand, SimulatorRestartedOnTheSameFolderNumbersOn)
{
    const QString out = m_root.filePath(QStringLiteral("tape"));
    // Each loop starts a fresh simulator on the same output folder, and one uncut job yields one
    // piece.
    for (int run = 0; run < 2; ++run) {
        SimulatorProcess sim({QStringLiteral("--out"), out}); // the last --out holds
        ASSERT_TRUE(sim.isReady());
        EXPECT_EQ(printSerial(m_source, {.settings = R"({"copycount":1})", .port = sim.linkPath()}, PrintTimings::immediate()), 0);
    }
    // Numbering goes on from the files already there: the second run writes label_0002 rather than
    // a second label_0001.
    EXPECT_EQ(QDir(out).entryList({QStringLiteral("label_*.png")}, QDir::Files),
              (QStringList{"label_0001.png", "label_0002.png"}));
}

TEST_F(PrintCommand, LabelsNoCassetteTakesAreRefusedBeforeAnythingIsSent)
{
    // Each row keeps its own source position so a failing expectation names the row it came from.
    struct Row {
        int line;
        int width, height, direction, dpi;
        bool hotThrink;
        bool fits;
    };
    const Row rows[] = {
        {__LINE__, 24000, 19200, 0, 8, false, true},  // 24 mm across at 8 dots/mm
        {__LINE__, 24000, 19300, 0, 8, false, false}, // wider than any cassette
        {__LINE__, 240000, 2400000, 0, 8, false, false}, // 300 mm: the dots field would be cut
        {__LINE__, 240000, 11200, 1, 8, false, false}, // turned: the width crosses the tape
        {__LINE__, 19200, 240000, 1, 8, false, true},
        {__LINE__, 24000, 57600, 0, 24, true, false}, // 576 dots doubled for heat-shrink tube
        {__LINE__, 24000, 11200, 0, 8, true, true},
    };
    for (const Row& row : rows) {
        PrintLabelSettings label;
        label.width = row.width;
        label.height = row.height;
        label.direction = row.direction;
        label.dpi = row.dpi;
        label.hotThrink = row.hotThrink;
        QString why;
        // A label that fits must also keep lineDots within 999; one that does not must give its
        // reason through why.
        EXPECT_EQ(RenderWorker::fitsSerialPrinter(label, &why), row.fits) << "row at line " << row.line;
        if (row.fits)
            EXPECT_LE(RenderWorker::lineDots(label), 999) << "row at line " << row.line;
        else
            EXPECT_FALSE(why.isEmpty()) << "row at line " << row.line;
    }

    // Even with the cassette question answered Yes the printer hears nothing.
    SimulatorProcess sim;
    ASSERT_TRUE(sim.isReady());
    // A turned label 240000 wide, like the turned row in the table, does not fit.
    m_source.settings.direction = 1;
    m_source.settings.width = 240000;
    const QString out = m_root.filePath(QStringLiteral("wide.bin"));
    // The raster command refuses it without creating the file.
    EXPECT_EQ(writeRaster(m_source, out, R"({"copycount":1})"), 1);
    EXPECT_FALSE(QFile::exists(out));
    // printSerial refuses it too, even with yes set, and the simulator produces no piece.
    EXPECT_EQ(printSerial(m_source, {.settings = R"({"copycount":1})", .port = sim.linkPath(), .yes = true}, PrintTimings::immediate()), 1);
    EXPECT_TRUE(sim.pieces().isEmpty());
    QString why;
    RenderWorker::fitsSerialPrinter(m_source.settings, &why);
    // why is worked out again here; both refusals showed this same text, so it appears twice among
    // the messages.
    EXPECT_EQ(m_ui.messages().count(why), 2);
}

TEST(JobSequence, PassesAreMadeOneAtATime)
{
    // For the last of two pages at the maximum copy count there is one pass per copy, numbered
    // from 0, then one trailer pass.
    const JobSequence last = JobSequence::passesFor(1, 2, PrintJobSettings::kMaxCopies);
    EXPECT_EQ(last.count(), PrintJobSettings::kMaxCopies + 1);
    EXPECT_EQ(last.at(0).copy, 0);
    EXPECT_FALSE(last.at(PrintJobSettings::kMaxCopies - 1).trailer);
    EXPECT_TRUE(last.at(PrintJobSettings::kMaxCopies).trailer);
    // A page that is not the last gets one pass per copy and no trailer.
    EXPECT_EQ(JobSequence::passesFor(0, 2, 3).count(), 3);
    EXPECT_EQ(JobSequence::passesFor(0, 1, 1).count(), 1);
    int seen = 0;
    // Two copies of a single page give three passes whose copy numbers run 0, 1, 2 in order.
    for (const JobPass& pass : JobSequence::passesFor(0, 1, 2))
        EXPECT_EQ(pass.copy, seen++);
    EXPECT_EQ(seen, 3);
}
