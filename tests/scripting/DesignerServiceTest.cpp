// The designer driven over D-Bus as a user's script drives it: a private
// bus daemon, gdbus as the client, the service on the control object the
// pages use, and a printer simulator behind the print job.

#include "automation/ControlHost.h"
#include "automation/ICTessarynCtrl.h"
#include "automation/ViewDesignerCommands.h"
#include "document/CTessarynDoc.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "print/DocumentPrintSource.h"
#include "print/PrintJobState.h"
#include "print/PrintTimings.h"
#include "print/PrinterConnection.h"
#include "print/PrinterProtocol.h"
#include "print/SerialPrintJob.h"
#include "print/SimulatorProcess.h"
#include "scripting/DesignerService.h"
#include "scripting/NoPersonUiHost.h"
#include "support/ReadSymbol.h"
#include "support/HangGuard.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"

#include <QDBusConnection>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <thread>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

using namespace tessaryn;

namespace {

// A session bus of the test's own.
class PrivateBus {
public:
    PrivateBus()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                       QStringLiteral("--print-address")});
        if (m_daemon.waitForStarted(5000) && QTest::qWaitFor([this] { return m_daemon.canReadLine(); }, 5000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("designer"));
        m_daemon.kill();
        m_daemon.waitForFinished(3000);
    }
    const QString& address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

// The window's print side, reduced to a serial job on the simulator.
class SimulatorHost : public ControlHost {
public:
    SimulatorHost(CTessarynDoc& document, const QString& link)
        : m_source(document)
        , m_connection(m_state, fastTimings())
        , m_protocol(m_connection, m_state, m_source)
        , m_job(m_source, m_state, m_connection, m_protocol)
    {
        m_connection.setRememberedPort(link);
    }
    PrintJobState& printState() override { return m_state; }
    bool startPrint(const QString& settings, bool needPrintZZ) override { return m_job.start(settings, needPrintZZ); }
    PrinterConnection* printerConnection() override { return &m_connection; }
    bool waitForEnd() { return m_job.waitForEnd(20000); }

private:
    static PrintTimings fastTimings()
    {
        PrintTimings t = PrintTimings::immediate();
        t.cassetteWait = 400;
        t.blockReplyWait = 1000;
        t.feedWait = 400;
        t.cutWait = 400;
        return t;
    }
    DocumentPrintSource m_source;
    PrintJobState m_state;
    PrinterConnection m_connection;
    PrinterProtocol m_protocol;
    SerialPrintJob m_job;
};

struct BusReply {
    int exitCode = -1;
    QString out;
    QString err;
};

class DesignerServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(sim.isReady());
        doc.setDialogsEnabled(false);
        QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), QStringLiteral("designer"));
        ASSERT_TRUE(service.registerOn(connection));
    }

    // A method of the designer's interface called by gdbus, as a script
    // would; the test's event loop runs meanwhile, as the designer's does.
    BusReply call(const QString& method, const QStringList& args = {})
    {
        QProcess gdbus;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        gdbus.setProcessEnvironment(env);
        QStringList words{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                          QStringLiteral("org.tessaryn.Designer"), QStringLiteral("--object-path"),
                          QStringLiteral("/org/tessaryn/Designer"), QStringLiteral("--method"), method};
        gdbus.start(QStringLiteral("gdbus"), words + args);
        EXPECT_TRUE(QTest::qWaitFor([&] { return gdbus.state() == QProcess::NotRunning; }, 20000)) << method.toStdString();
        return {gdbus.exitCode(), QString::fromUtf8(gdbus.readAllStandardOutput()).trimmed(),
                QString::fromUtf8(gdbus.readAllStandardError()).trimmed()};
    }
    BusReply designer(const QString& member, const QStringList& args = {})
    {
        return call(QStringLiteral("org.tessaryn.Designer.") + member, args);
    }

    QString saveLabel(const QString& name, const QString& value)
    {
        CTessarynDoc label;
        label.setDialogsEnabled(false);
        label.settings().width = 32000; // 40 × 12 mm
        label.settings().height = 9600;
        label.settings().autoWidth = false;
        auto* text = new CDrawRect({0, 0, 20000, 4000}, kKindText);
        text->fields().value = value;
        text->fields().fontname = QStringLiteral("Arial");
        text->fields().fontsize = 24;
        text->fields().penWidth = QPoint(0, 0);
        label.AddObject(text);
        const QString path = root.path(name);
        EXPECT_TRUE(label.SaveLabelAs(path));
        return path;
    }

    PrivateBus bus;
    SimulatorProcess sim;
    test::TempRoot root;
    test::ScriptedUiHost ui;
    CTessarynDoc doc;
    ViewDesignerCommands designerCommands{doc, nullptr};
    SimulatorHost host{doc, sim.linkPath()};
    ICTessarynCtrl ctl{doc, designerCommands, host};
    DesignerService service{doc, ctl, host};
};

// A script opens a label, changes an object's value through the same field
// a page sets, saves it under another name and prints it; the window's
// state is what the page would have left.
TEST_F(DesignerServiceTest, AScriptOpensChangesSavesAndPrintsALabel)
{
    const QString label = saveLabel(QStringLiteral("cable.kql"), QStringLiteral("CABLE-1"));
    QSignalSpy opened(&service, &DesignerService::LabelOpened);
    QSignalSpy saved(&service, &DesignerService::LabelSaved);
    QSignalSpy finished(&service, &DesignerService::PrintFinished);

    EXPECT_EQ(designer(QStringLiteral("Open"), {label}).out, QStringLiteral("(true,)"));
    EXPECT_EQ(doc.PathName(), label);
    EXPECT_FALSE(opened.isEmpty());
    const BusReply items = designer(QStringLiteral("Items"));
    ASSERT_EQ(doc.objectList().size(), 1u);
    const QString id = doc.objectList().front()->fields().guid;
    EXPECT_TRUE(items.out.contains(id)) << items.out.toStdString();
    EXPECT_TRUE(designer(QStringLiteral("Item"), {QStringLiteral("0")}).out.contains(QStringLiteral("'Value': <'CABLE-1'>")));

    EXPECT_EQ(designer(QStringLiteral("SetItemField"), {id, QStringLiteral("Value"), QStringLiteral("<'CABLE-9'>")}).out,
              QStringLiteral("(true,)"));
    EXPECT_EQ(doc.objectList().front()->fields().value, QStringLiteral("CABLE-9"));
    EXPECT_EQ(ctl.Item(id)->property("Value").toString(), QStringLiteral("CABLE-9")); // what a page reads
    EXPECT_TRUE(doc.IsModified());

    const QString copy = root.path(QStringLiteral("cable-9.kql"));
    EXPECT_EQ(designer(QStringLiteral("SaveAs"), {copy}).out, QStringLiteral("(true,)"));
    EXPECT_EQ(doc.PathName(), copy);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(saved.isEmpty());
    {
        CTessarynDoc reopened;
        reopened.setDialogsEnabled(false);
        ASSERT_TRUE(reopened.OpenLabel(copy));
        ASSERT_EQ(reopened.objectList().size(), 1u);
        EXPECT_EQ(reopened.objectList().front()->fields().value, QStringLiteral("CABLE-9"));
    }

    EXPECT_EQ(designer(QStringLiteral("Print"), {QStringLiteral(R"({"copycount":2,"PrintDesignMode":true})")}).out,
              QStringLiteral("(true,)"));
    ASSERT_TRUE(host.waitForEnd());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 5000));
    ASSERT_FALSE(finished.isEmpty());
    EXPECT_TRUE(finished.front().front().toBool());
    EXPECT_EQ(host.printState().copiesSent, 2);
    EXPECT_FALSE(sim.pieces().isEmpty());

    // The next job counts its own labels: one the printer drops at its
    // first label ends as not printed, whatever the job before it printed.
    finished.clear();
    ASSERT_TRUE(sim.control(QStringLiteral("disconnect")));
    EXPECT_EQ(designer(QStringLiteral("Print"), {QStringLiteral(R"({"copycount":2,"PrintDesignMode":true})")}).out,
              QStringLiteral("(true,)"));
    ASSERT_TRUE(host.waitForEnd());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 5000));
    ASSERT_FALSE(finished.isEmpty());
    EXPECT_FALSE(finished.front().front().toBool());
    EXPECT_EQ(host.printState().copiesSent, 0);
}

// Calls that would wait for a person answer an error instead, and change
// nothing: replacing a changed label, saving a label that has no name yet.
// Unknown objects and fields are named in the error.
TEST_F(DesignerServiceTest, CallsThatWouldAskAnswerAnErrorAndChangeNothing)
{
    const QString label = saveLabel(QStringLiteral("first.kql"), QStringLiteral("A"));
    const QString other = saveLabel(QStringLiteral("second.kql"), QStringLiteral("B"));
    ASSERT_TRUE(doc.OpenLabel(label));
    doc.SetModified(true);

    BusReply reply = designer(QStringLiteral("Open"), {other});
    EXPECT_NE(reply.exitCode, 0);
    EXPECT_TRUE(reply.err.contains(QStringLiteral("org.tessaryn.Designer.Error.NeedsUser"))) << reply.err.toStdString();
    EXPECT_EQ(doc.PathName(), label);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(ui.messages().isEmpty()); // nothing was shown in the window

    doc.NewLabel();
    reply = designer(QStringLiteral("Save"));
    EXPECT_TRUE(reply.err.contains(QStringLiteral("org.tessaryn.Designer.Error.NeedsUser"))) << reply.err.toStdString();

    reply = designer(QStringLiteral("Item"), {QStringLiteral("NO-SUCH-OBJECT")});
    EXPECT_TRUE(reply.err.contains(QStringLiteral("org.tessaryn.Designer.Error.NoSuchObject"))) << reply.err.toStdString();
    reply = designer(QStringLiteral("Open"), {root.path(QStringLiteral("missing.kql"))});
    EXPECT_TRUE(reply.err.contains(QStringLiteral("org.tessaryn.Designer.Error.Failed"))) << reply.err.toStdString();

    // Told it may ask, the call asks the window's user instead.
    ASSERT_TRUE(doc.OpenLabel(label));
    doc.SetModified(true);
    ui.answer = UiHost::Answer::No; // give the changes up
    EXPECT_EQ(call(QStringLiteral("org.freedesktop.DBus.Properties.Set"),
                   {QStringLiteral("org.tessaryn.Designer"), QStringLiteral("AskUser"), QStringLiteral("<true>")})
                  .exitCode,
              0);
    EXPECT_EQ(designer(QStringLiteral("Open"), {other}).out, QStringLiteral("(true,)"));
    EXPECT_EQ(doc.PathName(), other);
    EXPECT_EQ(ui.messages().size(), 1); // the question
}

// What a script reads is what the window shows: the records a label has
// whatever the view, the record the preview moved to, one order for Items
// and Item, a bound field's value for the current record, kinds in every
// language's same words. Settings are held to the command line's rules.
TEST_F(DesignerServiceTest, AScriptMakesAWholeLabelJobFromNothingAndReadsWhatTheWindowShows)
{
    const BusReply made = designer(QStringLiteral("New"), {QStringLiteral("40"), QStringLiteral("12"), QStringLiteral("RM6420")});
    EXPECT_EQ(made.out, QStringLiteral("(true,)")) << made.err.toStdString();
    EXPECT_EQ(doc.labelSettings().width, 32000);
    EXPECT_EQ(doc.labelSettings().height, 9600);
    EXPECT_NE(designer(QStringLiteral("New"), {QStringLiteral("0"), QStringLiteral("12"), QStringLiteral("RM6420")}).exitCode, 0);

    const BusReply text = designer(QStringLiteral("AddObject"),
                                   {QStringLiteral("text"), QStringLiteral("{'Value': <'CABLE'>, 'FontSize': <24>}")});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    const BusReply code = designer(QStringLiteral("AddObject"),
                                   {QStringLiteral("barcode"), QStringLiteral("{'TextType': <4>, 'DBCol': <'id'>}")});
    ASSERT_EQ(code.exitCode, 0) << code.err.toStdString();
    ASSERT_EQ(doc.objectList().size(), 2u);
    const QString codeId = doc.objectList().back()->fields().guid;
    EXPECT_TRUE(code.out.contains(codeId)) << code.out.toStdString();
    // A refused field takes the whole object back; so does an unknown kind.
    EXPECT_NE(designer(QStringLiteral("AddObject"), {QStringLiteral("text"), QStringLiteral("{'Bogus': <1>}")}).exitCode, 0);
    EXPECT_NE(designer(QStringLiteral("AddObject"), {QStringLiteral("hologram"), QStringLiteral("@a{sv} {}")}).exitCode, 0);
    EXPECT_EQ(doc.objectList().size(), 2u);

    const QString csv = root.path(QStringLiteral("wires.csv"));
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("id\nW-001\nW-002\nW-003\n");
    }
    EXPECT_NE(designer(QStringLiteral("Import"), {QStringLiteral("wires.csv"), QStringLiteral("@a{sv} {}")}).exitCode, 0);
    const BusReply imported =
        designer(QStringLiteral("Import"), {csv, QStringLiteral("{'header': <'auto'>, 'replace': <true>}")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.contains(QStringLiteral("'rows': <3>"))) << imported.out.toStdString();
    EXPECT_EQ(service.dataCount(), 3); // designing: the label's records all the same

    // The topmost object first in both.
    const BusReply items = designer(QStringLiteral("Items"));
    EXPECT_TRUE(items.out.startsWith(QStringLiteral("(['") + codeId)) << items.out.toStdString();
    const BusReply first = designer(QStringLiteral("Item"), {QStringLiteral("0")});
    EXPECT_TRUE(first.out.contains(codeId)) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("'Kind': <'barcode'>"))) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("'Value': <'W-001'>"))) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("'StoredValue': <''>"))) << first.out.toStdString();

    EXPECT_EQ(call(QStringLiteral("org.freedesktop.DBus.Properties.Set"),
                   {QStringLiteral("org.tessaryn.Designer"), QStringLiteral("CurrentPreviewDataIndex"), QStringLiteral("<2>")})
                  .exitCode,
              0);
    EXPECT_EQ(service.currentPreviewDataIndex(), 2);
    EXPECT_FALSE(service.designMode());
    EXPECT_TRUE(designer(QStringLiteral("Item"), {codeId}).out.contains(QStringLiteral("'Value': <'W-003'>")));

    const BusReply check = designer(QStringLiteral("Check"), {QStringLiteral("")});
    ASSERT_EQ(check.exitCode, 0) << check.err.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("\"labels\":3"))) << check.out.toStdString();

    const QString png = root.path(QStringLiteral("second.png"));
    EXPECT_NE(designer(QStringLiteral("Render"), {QStringLiteral("second.png"), QStringLiteral("1")}).exitCode, 0);
    EXPECT_NE(designer(QStringLiteral("Render"), {png, QStringLiteral("3")}).exitCode, 0);
    EXPECT_EQ(designer(QStringLiteral("Render"), {png, QStringLiteral("1")}).out, QStringLiteral("(true,)"));
    EXPECT_EQ(test::readSymbol(QImage(png)).value_or(std::string()), "W-002");

    const BusReply bogus = designer(QStringLiteral("Print"), {QStringLiteral(R"('{"copycount":1,"Bogus":true}')")});
    EXPECT_NE(bogus.exitCode, 0);
    EXPECT_TRUE(bogus.err.contains(QStringLiteral("Bogus"))) << bogus.err.toStdString();
    EXPECT_TRUE(sim.pieces().isEmpty());

    EXPECT_EQ(designer(QStringLiteral("RemoveObject"), {doc.objectList().front()->fields().guid}).out,
              QStringLiteral("(true,)"));
    EXPECT_EQ(doc.objectList().size(), 1u);
    const BusReply printed = designer(QStringLiteral("Print"), {QStringLiteral(R"('{"copycount":1,"AutoCut":true}')")});
    EXPECT_EQ(printed.out, QStringLiteral("(true,)")) << printed.err.toStdString();
    ASSERT_TRUE(host.waitForEnd());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim.pieces().size() == 3; }, 5000));
    ASSERT_EQ(sim.pieces().size(), 3);
    EXPECT_EQ(test::readPrinted(sim.pieces()[2], ZXing::BarcodeFormat::Code128), QStringLiteral("W-003"));
}

// What a script sends cannot freeze the designer or spoil the label: a
// pipe is not opened (opening it would wait for a writer), a value the file
// cannot hold is refused with the reason, Save As to a folder is refused;
// each answers an error and the label in hand stays as it was.
TEST_F(DesignerServiceTest, ScriptCallsThatWouldHangOrSpoilTheLabelAreRefused)
{
    const QString label = saveLabel(QStringLiteral("kept.kql"), QStringLiteral("KEPT"));
    ASSERT_TRUE(doc.OpenLabel(label));
    const QString id = doc.objectList().front()->fields().guid;
    const QString fifo = root.path(QStringLiteral("pipe.kql"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const test::HangGuard guard("a script opening a pipe", 60);
    BusReply reply = designer(QStringLiteral("Open"), {fifo});
    EXPECT_TRUE(reply.err.contains(QStringLiteral("org.tessaryn.Designer.Error.Failed"))) << reply.err.toStdString();
    reply = designer(QStringLiteral("Open"), {root.path(QStringLiteral("missing.kql"))});
    EXPECT_TRUE(reply.err.contains(QStringLiteral("Error.Failed"))) << reply.err.toStdString();
    EXPECT_EQ(doc.PathName(), label);
    ASSERT_EQ(doc.objectList().size(), 1u);
    EXPECT_EQ(doc.objectList().front()->fields().value, QStringLiteral("KEPT"));

    for (const QString& value : {QStringLiteral("<'1e308'>"), QStringLiteral("<1e308>")}) {
        reply = designer(QStringLiteral("SetItemField"), {id, QStringLiteral("Ratio"), value});
        EXPECT_TRUE(reply.err.contains(QStringLiteral("Error.Failed")) && reply.err.contains(QStringLiteral("Ratio")))
            << reply.err.toStdString();
    }
    reply = designer(QStringLiteral("SetItemField"), {id, QStringLiteral("Degree"), QStringLiteral("<1000000000>")});
    EXPECT_TRUE(reply.err.contains(QStringLiteral("Degree"))) << reply.err.toStdString();
    EXPECT_EQ(doc.objectList().front()->fields().degree, 0);
    EXPECT_FALSE(doc.IsModified());

    for (const QString& target : {root.path(QString()), QStringLiteral("relative.kql")}) {
        reply = designer(QStringLiteral("SaveAs"), {target});
        EXPECT_TRUE(reply.err.contains(QStringLiteral("Error.Failed"))) << reply.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("relative.kql")));
    reply = designer(QStringLiteral("Open"), {QStringLiteral("kept.kql")});
    EXPECT_TRUE(reply.err.contains(QStringLiteral("absolute"))) << reply.err.toStdString();
    EXPECT_EQ(doc.PathName(), label);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(QLatin1Char('|')).toStdString();
}

// A job a script started can be paused and cancelled by a script; with no
// job printing the calls answer an error. With AskUser a failing call
// still answers an error that says what the user was told.
TEST_F(DesignerServiceTest, AScriptPausesAndCancelsAJobAndFailuresSayWhy)
{
    ASSERT_TRUE(doc.OpenLabel(saveLabel(QStringLiteral("job.kql"), QStringLiteral("JOB"))));
    BusReply reply = designer(QStringLiteral("CancelPrint"));
    EXPECT_TRUE(reply.err.contains(QStringLiteral("no job is printing"))) << reply.err.toStdString();

    QSignalSpy finished(&service, &DesignerService::PrintFinished);
    ASSERT_TRUE(sim.control(QStringLiteral("tape 200"))); // too short: the job waits for a new cassette
    EXPECT_EQ(designer(QStringLiteral("Print"), {QStringLiteral(R"({"copycount":1,"PrintDesignMode":true})")}).out,
              QStringLiteral("(true,)"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.printState().isPaused.load(); }, 10000));
    EXPECT_EQ(designer(QStringLiteral("PausePrint"), {QStringLiteral("true")}).out, QStringLiteral("(true,)"));
    EXPECT_EQ(designer(QStringLiteral("CancelPrint")).out, QStringLiteral("(true,)"));
    ASSERT_TRUE(host.waitForEnd());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 5000));
    ASSERT_FALSE(finished.isEmpty());
    EXPECT_FALSE(finished.front().front().toBool());

    ASSERT_EQ(call(QStringLiteral("org.freedesktop.DBus.Properties.Set"),
                   {QStringLiteral("org.tessaryn.Designer"), QStringLiteral("AskUser"), QStringLiteral("<true>")})
                  .exitCode,
              0);
    ui.clear();
    reply = designer(QStringLiteral("Open"), {root.path(QStringLiteral("missing.kql"))});
    EXPECT_TRUE(reply.err.contains(QStringLiteral("Error.Failed")) && reply.err.contains(QStringLiteral("指定的文件不存在")))
        << reply.err.toStdString();
    EXPECT_EQ(ui.messages().size(), 1); // and the user was told
}

// Settings from a script: names and values are bounded, and the printer's
// port is checked as the settings page checks it and used at once.
TEST_F(DesignerServiceTest, PutConfigIsBoundedAndAPortAppliesAtOnce)
{
    BusReply reply = designer(QStringLiteral("PutConfig"), {QString(300, QLatin1Char('k')), QStringLiteral("v")});
    EXPECT_TRUE(reply.err.contains(QStringLiteral("Error.Failed"))) << reply.err.left(300).toStdString();
    reply = designer(QStringLiteral("PutConfig"), {QStringLiteral("note"), QString(70000, QLatin1Char('v'))});
    EXPECT_TRUE(reply.err.contains(QStringLiteral("Error.Failed"))) << reply.err.left(300).toStdString();
    EXPECT_EQ(designer(QStringLiteral("PutConfig"), {QStringLiteral("note"), QStringLiteral("short")}).out,
              QStringLiteral("(true,)"));

    const QString notADevice = root.path(QStringLiteral("port.txt"));
    QFile(notADevice).open(QIODevice::WriteOnly);
    reply = designer(QStringLiteral("PutConfig"), {QStringLiteral("serialPort"), notADevice});
    EXPECT_TRUE(reply.err.contains(QStringLiteral("Error.Failed"))) << reply.err.toStdString();
    EXPECT_EQ(host.printerConnection()->rememberedPort(), sim.linkPath());
    EXPECT_EQ(designer(QStringLiteral("PutConfig"), {QStringLiteral("serialPort"), QStringLiteral("/dev/null")}).out,
              QStringLiteral("(true,)"));
    EXPECT_EQ(host.printerConnection()->rememberedPort(), QStringLiteral("/dev/null"));
    EXPECT_EQ(designer(QStringLiteral("Config"), {QStringLiteral("serialPort")}).out, QStringLiteral("('/dev/null',)"));
}

} // namespace

// A script's call answers for itself instead of asking a person, on its own
// thread only: a print job it starts goes on reporting to the window after
// the call, and that call's host, have gone (a job once reported to the
// gone host and crashed the designer).
TEST(NoPersonUiHost, OnlyTheCallsOwnThreadSeesIt)
{
    test::ScriptedUiHost window;
    UiHost::install(&window);
    UiHost* seenByJob = nullptr;
    {
        NoPersonUiHost noPerson;
        EXPECT_EQ(&UiHost::current(), &noPerson);
        std::thread([&] { seenByJob = &UiHost::current(); }).join();
    }
    EXPECT_EQ(seenByJob, &window);
    EXPECT_EQ(&UiHost::current(), &window);
    UiHost::install(nullptr);
}

// A typed question without a person is refused and named in the call's
// error; the window never sees it. With a person present it reaches the
// window, whose answer comes back.
TEST(NoPersonUiHost, TypedQuestionsAreRefusedUnlessAPersonIsThere)
{
    test::ScriptedUiHost window;
    window.answerQuestions<TemplateQuestion>({TemplateAnswer{true, QStringLiteral("cable.kql")}});
    {
        NoPersonUiHost noPerson;
        EXPECT_FALSE(UiHost::current().ask(TemplateQuestion{}).answered);
        EXPECT_TRUE(noPerson.asked());
        EXPECT_TRUE(noPerson.said().contains(QLatin1String(TemplateQuestion::kWhat))) << noPerson.said().toStdString();
        UiHost::current().drawShapeChanged(); // notices still reach the window
    }
    EXPECT_TRUE(window.asked().isEmpty());
    EXPECT_EQ(window.notices(), QStringList{QStringLiteral("drawShapeChanged")});
    {
        NoPersonUiHost personPresent(true);
        EXPECT_EQ(UiHost::current().ask(TemplateQuestion{}).path, QStringLiteral("cable.kql"));
        EXPECT_FALSE(personPresent.asked());
    }
}
