#include "support/PageScript.h"
#include "support/ScriptedUiHost.h"
#include "support/ShownPageQuestions.h"
#include "support/TempRoot.h"

#include "app/GuiUiHost.h"
#include "automation/CActionView.h"
#include "automation/CHtmlDialog.h"
#include "automation/ControlHost.h"
#include "automation/HtmlHost.h"
#include "automation/ICTessarynCtrl.h"
#include "automation/ViewDesignerCommands.h"
#include "document/CTessarynDoc.h"
#include "platform/Settings.h"
#include "platform/Translator.h"
#include "print/PrintCache.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <optional>
#include "view/editor/InputBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace tessaryn;

namespace {

constexpr int kWaitMs = 20000;

// The print pages with the control object over a document, in a private
// installation folder.
struct Bench {
    Bench()
    {
        const QString html = root.path(QStringLiteral("html"));
        QDir().mkpath(html + QStringLiteral("/js"));
        QDir().mkpath(html + QStringLiteral("/css"));
        const QString source = QStringLiteral(TESSARYN_SOURCE_DIR "/html/");
        for (const char* file : {"js/bridge.js", "js/ui.js", "js/printcheck.js", "css/print.css", "css/data.css",
                                 "check.htm", "printset.htm", "printprogress.htm", "printpreview.htm", "printMoreSet.htm",
                                 "size.htm", "selectDBType.htm", "dataEdit.htm", "js/dataEdit.js", "language/english.tsv",
                                 "printerSettings.htm", "js/printerSettings.js"})
            QFile::copy(source + QLatin1String(file), html + QLatin1Char('/') + QLatin1String(file));
        doc.setDialogsEnabled(false);
        doc.NewLabel();
        ui.showPagesIn(pages);
        pages.followPrintJob(host.printState().events);
    }

    test::TempRoot root;
    test::ScriptedUiHost ui;
    // Typed questions are asked with their pages, as in the window.
    test::ShownPageQuestions shownQuestions{ui};
    CTessarynDoc doc;
    ViewDesignerCommands designer{doc, nullptr};
    ControlHost host;
    ICTessarynCtrl ctl{doc, designer, host};
    HtmlHost pages{ctl, doc};
};

Bench* bench = nullptr;

using test::js;
using test::waitFor;

// Shows a page as the program does and lets `act` work on the open dialog
// once its bridge is up; returns the dialog's result.
QString showDialog(const QString& page, const QString& query, const std::function<void(QWebEnginePage*)>& act)
{
    bool acted = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<CHtmlDialog*>(QApplication::activeModalWidget());
        if (acted || !dialog)
            return;
        acted = true;
        QWebEnginePage* p = dialog->view()->page();
        // The page has read the program's values once it marks itself ready.
        EXPECT_TRUE(waitFor(p, QStringLiteral("document.body && document.body.dataset.ready === '1'")));
        act(p);
    });
    // A dialog that never closes must not hang the run.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->reject();
    });
    poll.start();
    guard.start(3 * kWaitMs);
    const QString result = bench->ui.htmlDialog(page, query, QStringLiteral("t"), 400, 310);
    EXPECT_TRUE(acted) << page.toStdString();
    return result;
}

QJsonObject parse(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

class PrintPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!bench)
            bench = new Bench;
    }
    static void TearDownTestSuite()
    {
        delete bench;
        bench = nullptr;
    }
    void SetUp() override
    {
        bench->ui.clear();
        bench->host.printState().reset();
    }
    static Bench& b() { return *bench; }
};

} // namespace

TEST_F(PrintPagesTest, SettingsPageHandsBackTheJobSettingsAndShowsWhatTheJobUses)
{
    // A label without records prints its design; copies and mirror as set.
    const QString result = showDialog(QStringLiteral("printset.htm"), QString(), [](QWebEnginePage* p) {
        EXPECT_TRUE(js(p, QStringLiteral("document.getElementById('PrintDesignMode').checked")).toBool());
        js(p, QStringLiteral("const c = document.getElementById('copycount'); c.value = 3;"
                             "c.dispatchEvent(new Event('input')); document.getElementById('HFlip').click(); 0"));
        // The figures follow the settings: three labels of the design, and
        // the time split into sending and printing and the printer's pauses.
        EXPECT_TRUE(waitFor(p, QStringLiteral("(t => t.startsWith('3 张标签') && /用时约 .+（传输和打印 .+，打印机等待 .+）/.test(t))"
                                              "(document.getElementById('estimate').textContent)")))
            << js(p, QStringLiteral("document.getElementById('estimate').textContent")).toString().toStdString();
        js(p, QStringLiteral("document.getElementById('ButtonOK').click(); 0"));
    });
    const QJsonObject settings = parse(result);
    EXPECT_EQ(settings.value(QStringLiteral("copycount")).toInt(), 3);
    EXPECT_TRUE(settings.value(QStringLiteral("HFlip")).toBool());
    EXPECT_FALSE(settings.value(QStringLiteral("AutoCut")).toBool());
    EXPECT_TRUE(settings.value(QStringLiteral("PrintDesignMode")).toBool());

    // The next time the page starts from the last choice; no copies is
    // refused on the page, and cancelling hands back nothing.
    const QString cancelled = showDialog(QStringLiteral("printset.htm"), QString(), [](QWebEnginePage* p) {
        EXPECT_TRUE(waitFor(p, QStringLiteral("document.getElementById('copycount').value === '3'")));
        EXPECT_TRUE(js(p, QStringLiteral("document.getElementById('HFlip').checked")).toBool());
        js(p, QStringLiteral("document.getElementById('copycount').value = 0;"
                             "document.getElementById('ButtonOK').click(); 0"));
        EXPECT_TRUE(waitFor(p, QStringLiteral("!document.getElementById('copyError').hidden")));
        js(p, QStringLiteral("document.getElementById('ButtonCancel').click(); 0"));
    });
    EXPECT_EQ(cancelled, QString());

    // For the preview only the choice of labels matters.
    const QString preview = showDialog(QStringLiteral("printset.htm"), QStringLiteral("preview=true"), [](QWebEnginePage* p) {
        EXPECT_TRUE(waitFor(p, QStringLiteral("document.getElementById('copycount').closest('fieldset').hidden")));
        js(p, QStringLiteral("document.getElementById('ButtonOK').click(); 0"));
    });
    EXPECT_EQ(parse(preview).value(QStringLiteral("copycount")).toInt(), 1);
}

TEST_F(PrintPagesTest, CheckPageFindsNothingOnACleanLabelAndClosesWithoutPrinting)
{
    b().doc.settings() = LabelSettings();
    const QString result = showDialog(QStringLiteral("check.htm"), QString(), [](QWebEnginePage* p) {
        // No records: the design is what would print, and it is clean.
        EXPECT_TRUE(js(p, QStringLiteral("document.getElementById('scope').textContent")).toString()
                        .contains(QStringLiteral("按设计打印")));
        EXPECT_EQ(js(p, QStringLiteral("document.getElementById('checkTitle').textContent")).toString(),
                  QStringLiteral("没有发现问题"));
        EXPECT_EQ(js(p, QStringLiteral("document.querySelectorAll('#findings li').length")).toInt(), 0);
        js(p, QStringLiteral("document.getElementById('again').click(); 0"));
        EXPECT_TRUE(waitFor(p, QStringLiteral("document.body.dataset.checked === '2'")));
        js(p, QStringLiteral("document.getElementById('ButtonCancel').click(); 0"));
    });
    EXPECT_EQ(result, QString());
}

TEST_F(PrintPagesTest, BatchSettingsPageHandsBackMirrorAndCut)
{
    const QString result = showDialog(QStringLiteral("printMoreSet.htm"), QString(), [](QWebEnginePage* p) {
        js(p, QStringLiteral("document.getElementById('AutoCut').checked = true;"
                             "document.getElementById('HFlip').checked = false;"
                             "document.getElementById('ButtonOK').click(); 0"));
    });
    const QJsonObject settings = parse(result);
    EXPECT_TRUE(settings.value(QStringLiteral("AutoCut")).toBool());
    EXPECT_FALSE(settings.value(QStringLiteral("HFlip")).toBool());
    EXPECT_TRUE(settings.contains(QStringLiteral("HFlip")));
}

TEST_F(PrintPagesTest, ProgressPageFollowsTheJobPausesCancelsAndClosesAtItsEnd)
{
    PrintJobState& state = b().host.printState();
    state.isPrinting = true;
    state.pageCount = 4;
    state.copyCount = 2;
    state.currentCopy = 1;
    state.percent = 40;
    // The second record's second copy is under way: three copies of the
    // eight have come out, and "printed" says three, not the one under way.
    state.currentPage = 1;
    state.copiesSent = 3;
    state.jobCopies = 8;
    const QString result = showDialog(QStringLiteral("printprogress.htm"), QString(), [&](QWebEnginePage* p) {
        EXPECT_TRUE(waitFor(p, QStringLiteral("document.getElementById('percent').textContent === '40%'")));
        EXPECT_EQ(js(p, QStringLiteral("document.getElementById('page').textContent")).toString(), QStringLiteral("2 / 4"));
        EXPECT_EQ(js(p, QStringLiteral("document.getElementById('printed').textContent")).toString(), QStringLiteral("3 / 8"));
        EXPECT_EQ(js(p, QStringLiteral("document.getElementById('copy').textContent")).toString(), QStringLiteral("2 / 2"));
        // The job moves on: the page follows without being asked.
        state.percent = 75;
        EXPECT_TRUE(waitFor(p, QStringLiteral("document.getElementById('bar').value === 75")));

        js(p, QStringLiteral("document.getElementById('pause').click(); 0"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return state.isPaused.load(); }, kWaitMs));
        EXPECT_TRUE(waitFor(p, QStringLiteral("!document.getElementById('continue').hidden")));
        js(p, QStringLiteral("document.getElementById('pause').click(); 0"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !state.isPaused.load(); }, kWaitMs));

        // Cancel while paused asks the job to stop and leaves the pause.
        state.isPaused = true;
        js(p, QStringLiteral("document.getElementById('cancel').click(); 0"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return state.cancelRequested.load(); }, kWaitMs));
        EXPECT_FALSE(state.isPaused);
        // The job ends: the page keeps what it showed until the program
        // tells it of the end, then the window closes by itself.
        state.reset();
        emit state.events.ended(false);
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, kWaitMs));
    });
    EXPECT_EQ(result, QString());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PrintPagesTest, PreviewPageShowsEveryPictureThePreviewWrote)
{
    const PrintCache cache;
    cache.clear();
    for (int i = 0; i < 2; ++i) {
        QImage label(40 + 10 * i, 20, QImage::Format_RGB32);
        label.fill(Qt::black);
        ASSERT_TRUE(cache.save(i, label));
    }
    showDialog(QStringLiteral("printpreview.htm"), QStringLiteral("count=3"), [](QWebEnginePage* p) {
        // Two pictures exist for three asked: the missing one is left out.
        EXPECT_TRUE(waitFor(p, QStringLiteral("document.querySelectorAll('#labels img').length === 2 &&"
                                              "[...document.querySelectorAll('#labels img')].every(i => i.complete && i.naturalWidth > 0)")));
        EXPECT_EQ(js(p, QStringLiteral("document.querySelectorAll('#labels img')[1].naturalWidth")).toInt(), 50);
        js(p, QStringLiteral("document.getElementById('ButtonCancel').click(); 0"));
    });
    cache.clear();
}

TEST_F(PrintPagesTest, PageSetupSetsPrinterAndSizeInMillimetres)
{
    b().doc.settings() = LabelSettings();
    const QString result = showDialog(QStringLiteral("size.htm"), QStringLiteral("selecttemplate=false"), [](QWebEnginePage* p) {
        EXPECT_TRUE(waitFor(p, QStringLiteral("document.getElementById('printer').options.length > 0")));
        js(p, QStringLiteral("document.getElementById('autowidth').checked = false;"
                             "document.getElementById('dpi').value = 8;"
                             "document.getElementById('width').value = 50;"
                             "document.getElementById('height').value = 12.5;"
                             "document.getElementById('ButtonOK').click(); 0"));
    });
    EXPECT_FALSE(result.isEmpty());
    EXPECT_EQ(b().ctl.get_width().toInt(), 400);
    EXPECT_EQ(b().ctl.get_height().toInt(), 100);

    // A size that is no number is refused on the page, nothing changes.
    showDialog(QStringLiteral("size.htm"), QStringLiteral("selecttemplate=false"), [](QWebEnginePage* p) {
        js(p, QStringLiteral("document.getElementById('width').value = '';"
                             "document.getElementById('ButtonOK').click(); 0"));
        EXPECT_TRUE(waitFor(p, QStringLiteral("document.getElementById('message').className === 'error'")));
        js(p, QStringLiteral("document.getElementById('ButtonCancel').click(); 0"));
    });
    EXPECT_EQ(b().ctl.get_width().toInt(), 400);
}

// In an English session every print and data page reads in English: its
// title, what it shows, every button, choice and label (hidden ones too)
// and every tooltip, once its script has filled in what it works out.
TEST_F(PrintPagesTest, EveryPageReadsInEnglish)
{
    b().doc.settings() = LabelSettings();
    // Records with English column names, so that all the grid shows is ours;
    // records live in the label's file. The label is made in Chinese, so its
    // grid keeps the Chinese heading of the selection column.
    ASSERT_TRUE(b().doc.SaveLabelAs(b().root.path(QStringLiteral("english.kql"))));
    const QVariantMap added = b().ctl.DataGridAddRows(2);
    ASSERT_TRUE(added.value(QStringLiteral("ok")).toBool()) << added.value(QStringLiteral("error")).toString().toStdString();
    struct English {
        English() { switchTo(QStringLiteral("English")); }
        ~English() { switchTo(QStringLiteral("Chinese")); }
        static void switchTo(const QString& language)
        {
            SetCachedLanguage(language);
            ClearTranslations();
        }
    } english;
    const QString csv = b().root.path(QStringLiteral("cables.csv"));
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Cable,Length\nW1,30\nW2,45\n");
    }
    PrintJobState& job = b().host.printState();

    struct Row {
        int line;
        QString page;
        QString query;
        QString act;    // what the person does first, so that the page shows its own messages
        QString shown;  // true once the page has shown what its script works out
    };
    const Row rows[] = {
        {__LINE__, QStringLiteral("printset.htm"), QString(), QString(), QStringLiteral("document.body.dataset.checked")},
        {__LINE__, QStringLiteral("printset.htm"), QStringLiteral("preview=true"), QString(), QStringLiteral("true")},
        {__LINE__, QStringLiteral("check.htm"), QString(), QString(), QStringLiteral("document.body.dataset.checked")},
        {__LINE__, QStringLiteral("printprogress.htm"), QString(), QString(),
         QStringLiteral("!document.getElementById('continue').hidden")},
        {__LINE__, QStringLiteral("printMoreSet.htm"), QString(), QString(), QStringLiteral("true")},
        {__LINE__, QStringLiteral("printpreview.htm"), QStringLiteral("count=0"), QString(),
         QStringLiteral("!document.getElementById('none').hidden")},
        {__LINE__, QStringLiteral("size.htm"), QStringLiteral("selecttemplate=false"),
         QStringLiteral("document.getElementById('width').value = ''; document.getElementById('ButtonOK').click();"),
         QStringLiteral("document.getElementById('message').className === 'error'")},
        {__LINE__, QStringLiteral("selectDBType.htm"), QString(),
         QStringLiteral("document.getElementById('file').value = %1;"
                        "document.getElementById('file').dispatchEvent(new Event('change'));")
             .arg(QString::fromUtf8(QJsonDocument(QJsonArray{csv}).toJson(QJsonDocument::Compact)).mid(1).chopped(1)),
         QStringLiteral("document.getElementById('message').textContent && document.getElementById('header').title")},
        {__LINE__, QStringLiteral("dataEdit.htm"), QStringLiteral("unused=1"), QString(),
         QStringLiteral("document.querySelectorAll('#grid tbody tr').length === 2")},
        {__LINE__, QStringLiteral("printerSettings.htm"), QString(),
         QStringLiteral("document.getElementById('findPrinter').click();"),
         QStringLiteral("document.getElementById('findResult').textContent")},
        {__LINE__, QStringLiteral("printerSettings.htm"), QStringLiteral("missing=PL8350"), QString(),
         QStringLiteral("!document.getElementById('missing').hidden")},
    };
    // Every text a person can meet on the page, line by line, that still
    // holds Chinese characters or punctuation.
    const QString leftInChinese = QStringLiteral(R"js((() => {
        const texts = [document.title, document.body.innerText];
        for (const e of document.querySelectorAll('button, option, label, legend'))
          texts.push(e.textContent);
        for (const e of document.querySelectorAll('[title], [placeholder], [aria-label]'))
          texts.push(e.getAttribute('title') || '', e.getAttribute('placeholder') || '', e.getAttribute('aria-label') || '');
        const chinese = /[\u3000-\u303f\u3400-\u9fff\uff00-\uffef]/;
        const lines = texts.flatMap(t => String(t).split('\n')).map(t => t.trim()).filter(t => chinese.test(t));
        return [...new Set(lines)].join(' | ');
      })())js");
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "line " << row.line << ": " << row.page.toStdString() << "?"
                                          << row.query.toStdString());
        // The progress page follows a job that waits for a new cassette.
        job.reset();
        job.isPrinting = row.page == QStringLiteral("printprogress.htm");
        job.isPaused = job.isPrinting.load();
        job.pageCount = 1;
        job.copyCount = 1;
        showDialog(row.page, row.query, [&](QWebEnginePage* p) {
            if (!row.act.isEmpty())
                js(p, row.act + QStringLiteral(" 0"));
            EXPECT_TRUE(waitFor(p, row.shown)) << row.shown.toStdString();
            const std::string left = js(p, leftInChinese).toString().toStdString();
            EXPECT_TRUE(left.empty()) << "left in Chinese: " << left;
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
    }
    job.reset();
    b().ctl.DataGridDeleteRows(added.value(QStringLiteral("ids")).toStringList());
}

// Workers ask for answers from their own threads; the dialogs show on the
// window's thread and the worker gets the answer back.
TEST(GuiUiHostTest, WorkersAskOnTheWindowThreadAndNoticesDoNotWait)
{
    GuiUiHost host;
    QThread* uiThread = QThread::currentThread();
    QThread* dialogThread = nullptr;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* input = qobject_cast<InputBox*>(QApplication::activeModalWidget())) {
            dialogThread = input->thread();
            input->field()->setText(QStringLiteral("A-17"));
            input->okButton()->click();
        } else if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->accept();
        }
    });
    answer.start();

    std::optional<QString> typed;
    bool noticeReturned = false;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        host.messageBox(QStringLiteral("notice"), QString(), UiHost::Icon::Information);
        noticeReturned = true;
        typed = host.inputBox(QStringLiteral("t"), QStringLiteral("value"));
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, kWaitMs));
    worker.join();
    EXPECT_TRUE(noticeReturned);
    EXPECT_EQ(dialogThread, uiThread);
    EXPECT_EQ(typed.value_or(QString()), QStringLiteral("A-17"));
}
