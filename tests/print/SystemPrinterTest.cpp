#include "PrivateCups.h"
#include "support/ScriptedUiHost.h"
#include "TestLabelSource.h"

#include "platform/Folders.h"
#include "print/PrintJobState.h"
#include "print/PrinterConnection.h"
#include "print/PrinterProtocol.h"
#include "print/SerialPrintJob.h"
#include "print/system/SystemPrinterOutput.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace tessaryn;
using tessaryn::test::CupsServer;
using tessaryn::test::DocumentListener;

// A print is one job: one document with a page per label copy.
TEST(SystemPrinterOutput, OneDocumentPerPrintReachesACupsQueue)
{
    CupsServer cups;
    if (const QString why = cups.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    DocumentListener listener;
    ASSERT_GT(listener.port(), 0);
    ASSERT_TRUE(cups.addQueue(QStringLiteral("tessaryn-test"), listener.port()));
    qputenv("CUPS_SERVER", cups.socketPath().toUtf8());

    QTemporaryDir root;
    OverrideInstallationRoot(root.path());
    test::ScriptedUiHost ui;
    TestLabelSource source({"R1", "R2", "R3"});
    source.settings.printerType = QStringLiteral("tessaryn-test");
    PrintJobState state;
    PrinterConnection connection(state, PrintTimings::immediate());
    PrinterProtocol protocol(connection, state, source);
    SerialPrintJob job(source, state, connection, protocol);
    SystemPrinterOutput::attachTo(job, source, state);

    // The print command sends anything but the label printer type here.
    EXPECT_TRUE(job.start(QStringLiteral("{\"copycount\":2}"), true));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < 400 && listener.documents().size() < 1; ++i)
        QThread::msleep(50);
    const QList<QByteArray> documents = listener.documents();
    ASSERT_EQ(documents.size(), 1);
    EXPECT_TRUE(documents.first().startsWith("%PDF")) << documents.first().left(16).toStdString();
    EXPECT_EQ(documents.first().count("/Type /Page "), 6);
    EXPECT_FALSE(state.isPrinting);

    // A printer that does not exist: the person learns which, is offered
    // the printers there are, and cancelling ends the job.
    source.settings.printerType = QStringLiteral("no-such-printer");
    EXPECT_FALSE(job.start(QStringLiteral("{\"copycount\":1}"), true));
    EXPECT_EQ(ui.messages(), QStringList{SystemPrinterOutput::missingPrinterText(QStringLiteral("no-such-printer"))});
    ASSERT_TRUE(ui.lastQuestion<SystemPrinterQuestion>());
    EXPECT_EQ(ui.lastQuestion<SystemPrinterQuestion>()->missing, QStringLiteral("no-such-printer"));

    // The tube printer's type with no such queue: the job goes to the
    // printer chosen instead, the label keeps its type.
    ui.clear();
    source.settings.printerType = QStringLiteral("PL8350");
    ui.answerQuestions<SystemPrinterQuestion>({SystemPrinterAnswer{true, QStringLiteral("tessaryn-test")}});
    EXPECT_TRUE(job.start(QStringLiteral("{\"copycount\":1}"), true));
    EXPECT_EQ(ui.messages(), QStringList{SystemPrinterOutput::missingPrinterText(QStringLiteral("PL8350"))});
    for (int i = 0; i < 400 && listener.documents().size() < 2; ++i)
        QThread::msleep(50);
    EXPECT_EQ(listener.documents().size(), 2);
    EXPECT_EQ(source.settings.printerType, QStringLiteral("PL8350"));

    qunsetenv("CUPS_SERVER");
    OverrideInstallationRoot(QString());
}

// Without any system printer the message alone says what to do: it names
// the printer and both ways forward, and no empty choice is shown.
TEST(SystemPrinterOutput, MissingTubePrinterSaysWhyAndWhatToDo)
{
    QTemporaryDir root;
    OverrideInstallationRoot(root.path());
    qputenv("CUPS_SERVER", root.filePath(QStringLiteral("no-cupsd.sock")).toUtf8());
    test::ScriptedUiHost ui;
    TestLabelSource source;
    source.settings.printerType = QStringLiteral("PL8350");
    PrintJobState state;
    SystemPrinterOutput output(source, state);

    EXPECT_FALSE(output.print(QStringLiteral("{\"copycount\":1}")));
    ASSERT_EQ(ui.messages().size(), 1);
    const QString message = ui.messages().first();
    for (const char* part : {"“PL8350”", "lpadmin -p PL8350", "tessaryn://auto", "RM6420", "热缩管标记"})
        EXPECT_TRUE(message.contains(QString::fromUtf8(part))) << part;
    EXPECT_FALSE(message.contains(QStringLiteral("%1")));
    EXPECT_TRUE(ui.asked().isEmpty());
    EXPECT_EQ(output.jobId(), 0);
    EXPECT_FALSE(state.isPrinting);

    qunsetenv("CUPS_SERVER");
    OverrideInstallationRoot(QString());
}
