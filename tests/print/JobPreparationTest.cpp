/*
 * Tests for the steps before a job is sent. Settings text is parsed into PrintJobSettings, and
 * PrintSettingsStep fills a PrintJobState from records, the selection or serial numbers, asking
 * through the scripted UI when the text is empty. RenderWorker draws labels for printing and
 * preview, keeps a bounded lead over the sender through a LabelQueue, and writes its pictures to a
 * PrintCache folder. PrintTimings are read from config. The RenderWorker tests share a fixture
 * that points the installation root at a temporary folder for each test and clears it afterwards.
 */
#include "support/ScriptedUiHost.h"
#include "TestLabelSource.h"

#include "platform/Folders.h"
#include "print/LabelQueue.h"
#include "print/PrintCache.h"
#include "print/PrintJobState.h"
#include "print/PrintSettingsStep.h"
#include "print/PrintTimings.h"
#include "platform/Settings.h"
#include "print/RenderWorker.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

using namespace tessaryn;

TEST(PrintJobSettings, ParsesTheSettingsText)
{
    struct Case {
        int line;
        const char* text;
        bool ok;
        int copies;
        bool autoCut;
    };
    // copycount takes a number or a numeric string and defaults to 1; AutoCut -1 reads as true and
    // 0 as false. Zero, negative, non-numeric and oversized counts, and text that is not a JSON
    // object, are all rejected.
    const Case cases[] = {
        {__LINE__, R"({"copycount":3,"AutoCut":true,"HFlip":false,"PrintDesignMode":true,"onlySelectedData":false})", true, 3, true},
        {__LINE__, R"({"copycount":"2","AutoCut":-1})", true, 2, true},
        {__LINE__, R"({"AutoCut":0})", true, 1, false},
        {__LINE__, R"({"copycount":0})", false, 0, false},
        {__LINE__, R"({"copycount":-4})", false, 0, false},
        {__LINE__, R"({"copycount":"many"})", false, 0, false},
        // Copies are a 16-bit count in the progress report.
        {__LINE__, R"({"copycount":32767})", true, 32767, false},
        {__LINE__, R"({"copycount":32768})", false, 0, false},
        {__LINE__, R"({"copycount":1000000000})", false, 0, false},
        {__LINE__, R"({"copycount":1e300})", false, 0, false},
        {__LINE__, "copycount=1", false, 0, false},
        {__LINE__, "[]", false, 0, false},
        {__LINE__, "", false, 0, false},
    };
    for (const Case& c : cases) {
        QString error;
        const auto settings = PrintJobSettings::parse(QString::fromUtf8(c.text), &error);
        // ASSERT, so a wrong accept or reject stops the test before the fields of a missing result
        // are read.
        ASSERT_EQ(settings.has_value(), c.ok) << "row at line " << c.line;
        if (settings) {
            EXPECT_EQ(settings->copyCount, c.copies) << "row at line " << c.line;
            EXPECT_EQ(settings->autoCut, c.autoCut) << "row at line " << c.line;
        } else {
            // Every rejected text has to come with an error message.
            EXPECT_FALSE(error.isEmpty()) << "row at line " << c.line;
        }
    }
}

TEST(PrintSettingsStep, FillsTheJobStateFromRecordsOrSerialNumbers)
{
    test::ScriptedUiHost ui;
    TestLabelSource source({"R1", "R2", "R3"});
    // Only R2 is selected, so with onlySelectedData the job has one page.
    source.selected = QStringList{"R2"};
    PrintJobState state;

    // The paper length passes through unchanged, HFlip sets hflip, and the current page starts at
    // -1.
    ASSERT_TRUE(PrintSettingsStep::run(source, state, 5000, R"({"copycount":2,"HFlip":true,"onlySelectedData":true})", false));
    EXPECT_EQ(state.pageCount, 1);
    EXPECT_EQ(state.copyCount, 2);
    EXPECT_TRUE(state.hflip);
    EXPECT_EQ(state.paperLength, 5000);
    EXPECT_EQ(state.currentPage, -1);

    // Without onlySelectedData every one of the three records becomes a page.
    ASSERT_TRUE(PrintSettingsStep::run(source, state, 0, R"({"copycount":1})", false));
    EXPECT_EQ(state.pageCount, 3);

    // Serial numbers in design mode turn into records.
    source.serialLabels = 25;
    // With 25 serial labels, design mode is turned off and each serial number counts as a page;
    // with a single one, design mode stays on with one page.
    ASSERT_TRUE(PrintSettingsStep::run(source, state, 0, R"({"copycount":1,"PrintDesignMode":true})", false));
    EXPECT_FALSE(state.printDesignMode);
    EXPECT_EQ(state.pageCount, 25);
    source.serialLabels = 1;
    ASSERT_TRUE(PrintSettingsStep::run(source, state, 0, R"({"copycount":1,"PrintDesignMode":true})", false));
    EXPECT_TRUE(state.printDesignMode);
    EXPECT_EQ(state.pageCount, 1);
    EXPECT_TRUE(ui.messages().isEmpty());

    // Nothing to print.
    source.selected.clear();
    // An empty selection makes the step fail and show one message.
    EXPECT_FALSE(PrintSettingsStep::run(source, state, 0, R"({"copycount":1,"onlySelectedData":true})", false));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("没有数据")});
}

TEST(PrintSettingsStep, EmptyTextAsksForTheSettings)
{
    test::ScriptedUiHost ui;
    TestLabelSource source;
    PrintJobState state;
    // No answer is scripted, so the question counts as cancelled; the last argument set to true
    // asks with preview on.
    EXPECT_FALSE(PrintSettingsStep::run(source, state, 0, QString(), true)); // cancelled
    ASSERT_TRUE(ui.lastQuestion<PrintSettingsQuestion>());
    EXPECT_TRUE(ui.lastQuestion<PrintSettingsQuestion>()->preview);
    // Once an answer is scripted, the same empty text takes its settings: four copies, asked this
    // time with preview off.
    ui.answerQuestions<PrintSettingsQuestion>({PrintSettingsAnswer{true, QStringLiteral(R"({"copycount":4})")}});
    EXPECT_TRUE(PrintSettingsStep::run(source, state, 0, QString(), false));
    EXPECT_EQ(state.copyCount, 4);
    EXPECT_FALSE(ui.lastQuestion<PrintSettingsQuestion>()->preview);
    EXPECT_TRUE(ui.messages().isEmpty());
}

class RenderWorkerTest : public ::testing::Test {
protected:
    void SetUp() override { OverrideInstallationRoot(m_root.path()); }
    void TearDown() override { OverrideInstallationRoot(QString()); }

    // Counts the pixels whose grey is below 128; column 0 is where the cut marks appear.
    static int darkPixelsInColumn(const QImage& image, int x)
    {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    }

    QTemporaryDir m_root;
    TestLabelSource m_source{{"R1", "R2", "R3"}};
};

TEST_F(RenderWorkerTest, NarrowTapesArePaddedAndSharedStripsGetCutMarks)
{
    RenderWorker worker(m_source);
    RenderWorker::Job single;
    const QImage alone = worker.drawForPrint(0, single, m_source.settings);
    // The 96-dot label height is padded by 16 rows; column 0 has no marks when the label prints
    // alone.
    EXPECT_EQ(alone.size(), QSize(320, 112)); // 96 rows + 16 padding
    EXPECT_EQ(darkPixelsInColumn(alone, 0), 0);

    RenderWorker::Job strip;
    strip.pageCount = 3;
    // Three labels on one strip without the printer's cutter get marks in column 0.
    const QImage marked = worker.drawForPrint(0, strip, m_source.settings);
    EXPECT_GT(darkPixelsInColumn(marked, 0), 0);

    strip.autoCut = true; // cut by the printer: no marks
    EXPECT_EQ(darkPixelsInColumn(worker.drawForPrint(0, strip, m_source.settings), 0), 0);

    // Turned labels keep their size and move their objects off the edge.
    PrintLabelSettings turned = m_source.settings;
    turned.direction = 1;
    turned.width = 9600;
    turned.height = 32000;
    m_source.settings = turned;
    // Direction 1 with width and height swapped draws a 96 by 320 image, and objects are shifted
    // by 4 dots.
    EXPECT_EQ(worker.drawForPrint(0, single, turned).size(), QSize(96, 320));
    EXPECT_EQ(m_source.lastRequest().objectOffset, QPoint(4, 0));

    // Wide tapes get no padding.
    PrintLabelSettings wide = m_source.settings;
    wide.direction = 0;
    wide.width = 32000;
    // 18 * 800 units is 144 dots, and the image keeps exactly that height without padding.
    wide.height = 18 * 800;
    m_source.settings = wide;
    EXPECT_EQ(worker.drawForPrint(0, single, wide).height(), 144);
}

TEST_F(RenderWorkerTest, StaysTwoLabelsAheadAndStopsWhenTheQueueCloses)
{
    m_source.prepareRecords(false);
    RenderWorker worker(m_source, PrintCache(m_root.filePath("cache")));
    RenderWorker::Job job;
    job.pageCount = 3;
    job.pollStep = 5;
    LabelQueue queue;
    std::atomic<bool> cancel{false};
    RenderWorker::Outcome outcome = RenderWorker::Outcome::Finished;
    // outcome is written on the worker thread and read only after join.
    std::thread thread([&] { outcome = worker.runPrint(job, queue, cancel); });
    // After 200 ms the worker has drawn two of the three labels and waits for room in the queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(queue.size(), 2);
    EXPECT_EQ(m_source.renders(), 2);
    // The job ended (the sender closed the queue): the renderer leaves
    // without drawing the third label.
    queue.close();
    thread.join();
    EXPECT_EQ(outcome, RenderWorker::Outcome::Closed);
    EXPECT_EQ(m_source.renders(), 2);
    EXPECT_TRUE(queue.producerFinished());
    // A closed queue refuses later pushes.
    EXPECT_FALSE(queue.push(std::make_unique<LabelRaster>()));

    // The cache keeps each rendered label as printed, at one bit a dot.
    const QImage cached(m_root.filePath("cache/print_1.bmp"));
    EXPECT_EQ(cached.size(), QSize(320, 112));
    EXPECT_EQ(cached.depth(), 1);
}

TEST_F(RenderWorkerTest, CancelStopsTheRenderer)
{
    RenderWorker worker(m_source, PrintCache(m_root.filePath("cache")));
    RenderWorker::Job job;
    job.pageCount = 3;
    LabelQueue queue;
    std::atomic<bool> cancel{true};
    // With cancel already set, the worker returns Cancelled without drawing anything.
    EXPECT_EQ(worker.runPrint(job, queue, cancel), RenderWorker::Outcome::Cancelled);
    EXPECT_EQ(m_source.renders(), 0);
}

TEST_F(RenderWorkerTest, PreviewWritesMirroredImagesOnTheLabelBackground)
{
    m_source.settings.bkcolor = QStringLiteral("#ff0000");
    m_source.prepareRecords(false);
    const PrintCache cache(m_root.filePath("cache"));
    RenderWorker worker(m_source, cache);
    RenderWorker::Job job;
    job.pageCount = 3;
    job.hflip = true;
    // runPreview returns the number of images written, one per page.
    EXPECT_EQ(worker.runPreview(job), 3);
    const QImage image(cache.pathFor(2));
    ASSERT_FALSE(image.isNull());
    // The pixel at (5, 5) has the red label background, and the request asked for it.
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0));
    // The bars start 40 dots from the left; mirrored they end 40 from the right.
    EXPECT_LT(qGray(image.pixel(319 - 40, 48)), 128);
    EXPECT_EQ(qGray(image.pixel(40, 48)), qGray(qRgb(255, 0, 0)));
    EXPECT_TRUE(m_source.lastRequest().labelBackground);
}

TEST_F(RenderWorkerTest, ANewJobReplacesTheLastJobsPicturesAndKeepsColourOnlyWhereItIs)
{
    m_source.settings.bkcolor = QStringLiteral("#ff0000");
    m_source.prepareRecords(false);
    const PrintCache cache(m_root.filePath("cache"));
    RenderWorker worker(m_source, cache);
    RenderWorker::Job job;
    job.pageCount = 3;
    // Three pictures are written; the next run has to remove the ones it does not replace.
    ASSERT_EQ(worker.runPreview(job), 3);
    EXPECT_EQ(QImage(cache.pathFor(2)).depth(), 32); // the red background needs colour

    // A file of the user's own in the folder is never touched.
    QFile own(m_root.filePath("cache/notes.txt"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();

    m_source.settings.bkcolor = QStringLiteral("#ffffff");
    job.pageCount = 1;
    // A one-page preview rewrites picture 0 and removes pictures 1 and 2 from the run before, but
    // not notes.txt.
    ASSERT_EQ(worker.runPreview(job), 1);
    EXPECT_EQ(QImage(cache.pathFor(0)).depth(), 1); // black on white needs one bit
    EXPECT_FALSE(QFile::exists(cache.pathFor(1)));
    EXPECT_FALSE(QFile::exists(cache.pathFor(2)));
    EXPECT_TRUE(own.exists());
}

// Each row names a config key, the text written to it, the PrintTimings field it feeds through a
// member pointer, and the value expected.
TEST(PrintTimingsTest, EveryWaitComesFromConfigWithItsDefaultWhereUnsetOrUnreadable)
{
    const PrintTimings defaults;
    struct Row {
        int line;
        const char* key;
        QString value;
        int PrintTimings::*member;
        int expected;
    } rows[] = {
        {__LINE__, "blockReplyWait", QStringLiteral("25000"), &PrintTimings::blockReplyWait, 25000},
        {__LINE__, "beforeFinalCut", QStringLiteral(" 4000 "), &PrintTimings::beforeFinalCut, 4000},
        {__LINE__, "keepAliveInterval", QStringLiteral("5"), &PrintTimings::keepAliveInterval, 1000},
        {__LINE__, "cassetteTries", QStringLiteral("0"), &PrintTimings::cassetteTries, 1},
        {__LINE__, "feedWait", QStringLiteral("soon"), &PrintTimings::feedWait, defaults.feedWait},
        {__LINE__, "sleepBeforeZZ", QStringLiteral("-3"), &PrintTimings::sleepBeforeZZ, 0},
        {__LINE__, "warninglength", QStringLiteral("30"), &PrintTimings::warningLengthMm, 30},
    };
    for (const Row& r : rows)
        WriteConfig(QString::fromLatin1(r.key), r.value);
    const PrintTimings read = PrintTimings::fromConfig();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(read.*r.member, r.expected);
        // Each key is cleared again so later tests read the defaults; the last check shows an
        // empty value also gives the default.
        WriteConfig(QString::fromLatin1(r.key), QString());
    }
    EXPECT_EQ(PrintTimings::fromConfig().blockReplyWait, defaults.blockReplyWait);
}
