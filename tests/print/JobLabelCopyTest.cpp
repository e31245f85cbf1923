// A print job prints the label it was started with: the window's label may
// be replaced (another label handed over, opened or edited) while the tape
// runs, and none of that may reach the labels still to come.
#include "support/ScriptedUiHost.h"
#include "SimulatorProcess.h"

#include "document/CTessarynDoc.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "platform/Folders.h"
#include "print/DocumentPrintSource.h"
#include "print/PrintJobState.h"
#include "print/PrinterConnection.h"
#include "print/PrinterProtocol.h"
#include "print/SerialPrintJob.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <thread>

using namespace tessaryn;

namespace {

constexpr int kLabels = 8;

// A 40 x 12 mm label with one Code 39 symbol whose value is a serial
// number ("C1", "C2", ...) or a fixed text.
void makeLabel(CTessarynDoc& doc, const QString& prefix, int serials)
{
    doc.NewLabel();
    LabelSettings& l = doc.settings();
    l.width = 32000;
    l.height = 9600;
    l.autoWidth = false;
    l.leftMargin = l.rightMargin = l.topMargin = l.bottomMargin = 800;
    auto* code = new CDrawRect({2400, 800, 2400, 800 + 6400}, kKindBarcode);
    auto& f = code->fields();
    f.barcodetype = QStringLiteral("CODE39");
    f.barCodeLineWidth = 2;
    f.barCodeTextVisible = false;
    if (serials > 0) {
        f.textType = 3;
        f.prefix = prefix;
        f.firstSequence = QStringLiteral("1");
        f.sequenceCount = short(serials);
        f.value = prefix + QStringLiteral("1");
    } else {
        f.value = prefix;
    }
    code->autoSize(nullptr);
    doc.AddObject(code);
}

template <typename Predicate>
bool waitUntil(Predicate predicate, int timeoutMs = 20000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

TEST(JobLabelCopy, ALabelReplacedWhileTheTapeRunsDoesNotReachTheJob)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    OverrideInstallationRoot(root.path());
    test::ScriptedUiHost ui;
    SimulatorProcess sim;
    ASSERT_TRUE(sim.isReady());
    ASSERT_TRUE(sim.control(QStringLiteral("slow 40")));

    // The label another start hands over while the job prints.
    CTessarynDoc other;
    makeLabel(other, QStringLiteral("ZZ"), 0);
    const QString otherPath = root.path() + QStringLiteral("/other.kql");
    ASSERT_TRUE(other.SaveLabelAs(otherPath));

    CTessarynDoc doc;
    makeLabel(doc, QStringLiteral("C"), kLabels);

    PrintJobState state;
    PrintTimings timings = PrintTimings::immediate();
    timings.cassetteWait = 2000;
    timings.blockReplyWait = 4000;
    PrinterConnection connection(state, timings);
    connection.setRememberedPort(sim.linkPath());
    DocumentPrintSource source(doc);
    PrinterProtocol protocol(connection, state, source);
    {
        SerialPrintJob job(source, state, connection, protocol);
        ASSERT_TRUE(job.start(QStringLiteral("{\"copycount\":1,\"PrintDesignMode\":true}"), true))
            << ui.messages().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(waitUntil([&] { return state.currentPage.load() >= 1; }));

        // The window's label changes twice: edited, then replaced.
        doc.objectList().front()->fields().value = QStringLiteral("EDIT");
        doc.objectList().front()->fields().textType = 0;
        ASSERT_TRUE(doc.OpenLabel(otherPath));

        ASSERT_TRUE(job.waitForEnd(60000));
        EXPECT_EQ(job.lastResult(), SendWorker::Result::Done) << ui.messages().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(job.lastLabelsSent(), kLabels);
    }

    QStringList printed;
    for (const QString& piece : sim.pieces())
        printed += decodeBarcodes(piece, 320);
    QStringList expected;
    for (int i = 1; i <= kLabels; ++i)
        expected << QStringLiteral("C%1").arg(i);
    EXPECT_EQ(printed.mid(0, kLabels), expected);
    OverrideInstallationRoot(QString());
}
