// The data pages in the real engine: the source page imports a file into
// the label, the data pane shows and edits the records and binds a column,
// and a bad file leaves its message and the records as they were. One
// engine, one document and the two pages serve every case.
#include "support/PageScript.h"
#include "automation/BridgePage.h"
#include "automation/CHtmlDialog.h"
#include "support/ScriptedUiHost.h"
#include "support/ShownPageQuestions.h"
#include "automation/CActionView.h"
#include "automation/ControlHost.h"
#include "automation/HtmlHost.h"
#include "automation/ICTessarynCtrl.h"
#include "automation/ViewDesignerCommands.h"
#include "document/CTessarynDoc.h"
#include "document/PanelHost.h"
#include "objects/CDrawObj.h"
#include "objects/KindCode.h"
#include "support/TempRoot.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace tessaryn;

namespace {

// The limit in milliseconds for every wait on a page, the engine or the document.
constexpr int kWaitMs = 20000;

// The window's panes as the data commands see them.
struct Panels final : PanelHost {
    // The name of each data pane asked for, in order. The import test compares the list.
    QStringList opened;
    // The data pane is reported as neither shown nor existing. openDataPanel only records which
    // start it was asked for.
    bool dataPanelVisible() const override { return false; }
    bool dataPanelExists() const override { return false; }
    void openDataPanel(DataPanelStart start) override
    {
        // Any start other than CreateSequence is recorded as "records".
        opened << (start == DataPanelStart::CreateSequence ? QStringLiteral("sequence") : QStringLiteral("records"));
    }
    void expandDataPanel() override {}
    void setPropertyPanelVisible(bool) override {}
    void giveSidePanelRoom() override {}
    void showGroupPanel() override {}
};

struct PanelControlHost final : ControlHost {
    Panels panes;
    // Handing out `panes` lets tests read which panes the data commands asked for.
    PanelHost* panels() override { return &panes; }
};

// One bench serves the whole suite, so its state carries from test to test. Tests run in the order
// they are written: the bound-text, bad-file and serial tests rely on the wires imported by the
// first test.
struct Bench {
    Bench()
    {
        // The pages and their scripts are copied into the temporary root. The panes then load them
        // by relative paths such as ../html/dataEdit.htm.
        const QString html = root.path(QStringLiteral("html"));
        for (const char* file : {"js/bridge.js", "js/ui.js", "js/dataEdit.js", "css/data.css", "selectDBType.htm", "dataEdit.htm"}) {
            const QString to = html + QLatin1Char('/') + QLatin1String(file);
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(QStringLiteral(TESSARYN_SOURCE_DIR "/html/") + QLatin1String(file), to);
        }
        doc.setDialogsEnabled(false);
        ui.showPagesIn(pages);
        label = root.path(QStringLiteral("wires.kql"));
        // Saving gives the label a file, which the import through the source page needs.
        doc.SaveLabelAs(label);
        source = open(QStringLiteral("source"), QStringLiteral("../html/selectDBType.htm"));
        // Both panes are created once here. Tests later reload or redirect the data pane, and
        // never create a new one.
        data = open(QStringLiteral("data"), QStringLiteral("../html/dataEdit.htm?unused=1"));
    }
    ~Bench()
    {
        // The views are deleted in the destructor body, before the members run down, so they go
        // before the HtmlHost, control and document they use.
        delete source;
        delete data;
    }

    CActionView* open(const QString& name, const QString& page)
    {
        CActionView* view = pages.createPane(name, page, nullptr);
        view->resize(700, 400);
        view->show();
        QObject::connect(qobject_cast<BridgePage*>(view->page()), &BridgePage::consoleMessage,
                         [this, name](int level, const QString& message, const QString&, int line) {
                             // Only error-level console messages are kept, tagged with the pane's
                             // name and the line. TearDownTestSuite fails the suite if any were
                             // logged.
                             if (level == int(QWebEnginePage::ErrorMessageLevel))
                                 errors << QStringLiteral("%1:%2: %3").arg(name).arg(line).arg(message);
                         });
        return view;
    }

    // Members are built in order: ctl needs doc, designer and host, and pages needs ctl and doc.
    test::TempRoot root;
    test::ScriptedUiHost ui;
    // Typed questions are asked with their pages, as in the window.
    test::ShownPageQuestions shownQuestions{ui};
    CTessarynDoc doc;
    ViewDesignerCommands designer{doc, nullptr};
    PanelControlHost host;
    ICTessarynCtrl ctl{doc, designer, host};
    HtmlHost pages{ctl, doc};
    QString label;
    QStringList errors;
    CActionView* source = nullptr;
    CActionView* data = nullptr;
};

// Created in SetUpTestSuite and deleted in TearDownTestSuite.
Bench* bench = nullptr;

using test::js;
using test::waitFor;

// Waits until `condition` (a script expression) holds in the pane's page.
bool waitFor(CActionView* view, const QString& condition)
{
    // Runs the condition as a script in the pane's page until it is true or the wait ends, and
    // returns which happened.
    return test::waitFor(view->page(), condition);
}

QString writeFile(const QString& name, const QByteArray& bytes)
{
    // Overwrites any earlier file of the same name under the bench's root.
    const QString path = bench->root.path(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Fills the source page with a file and clicks its import button.
void importThroughPage(const QString& file, const QString& mode)
{
    // Clearing the message first matters: the wait below ends on a non-empty message, and an old
    // one would end it at once.
    js(bench->source->page(), QStringLiteral(R"js(
        document.getElementById('kind').value = 'text';
        document.getElementById('file').value = %1;
        document.getElementById('mode').value = '%2';
        document.getElementById('message').textContent = '';
        document.getElementById('ButtonOK').click(); 0)js")
                                  .arg(QStringLiteral("'") + QString(file).replace(QLatin1Char('\''), QStringLiteral("\\'")) + QLatin1Char('\''), mode));
    // The wait needs both a message and the OK button enabled again, which covers success and
    // error messages alike.
    ASSERT_TRUE(waitFor(bench->source, QStringLiteral("document.getElementById('message').textContent !== ''"
                                                      " && !document.getElementById('ButtonOK').disabled")));
}

class DataPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The bench is made only when none exists, and the suite waits for both pages to mark
        // themselves ready.
        if (!bench)
            bench = new Bench;
        ASSERT_TRUE(waitFor(bench->source, QStringLiteral("document.body && document.body.dataset.ready")));
        ASSERT_TRUE(waitFor(bench->data, QStringLiteral("document.body && document.body.dataset.ready")));
    }
    static void TearDownTestSuite()
    {
        EXPECT_TRUE(bench->errors.isEmpty()) << bench->errors.join(QLatin1Char('\n')).toStdString();
        delete bench;
        bench = nullptr;
    }
    static QStringList gridColumn(int index)
    {
        // Cell indexes count from the row's first cell. The first test shows that the columns "线号"
        // and "From" sit in cells 2 and 3.
        return js(bench->data->page(),
                  QStringLiteral("[...document.querySelectorAll('#grid tbody tr')].map(r => r.cells[%1].querySelector('input, textarea').value)")
                      .arg(index))
            .toStringList();
    }
    static void reloadGrid()
    {
        // ready is cleared before the reload, so the wait sees the reloaded grid and not the
        // earlier ready mark.
        js(bench->data->page(), QStringLiteral("document.body.dataset.ready = ''; callback_reloadData(); 0"));
        ASSERT_TRUE(waitFor(bench->data, QStringLiteral("document.body && document.body.dataset.ready")));
    }
};

TEST_F(DataPageTest, AnImportThroughTheSourcePageFillsTheGrid)
{
    // The file uses semicolons, and its last value is quoted across a line break.
    importThroughPage(writeFile(QStringLiteral("wires.csv"), "线号;From\nW001;X1\nW002;X2\nW003;\"X3\nend\"\n"),
                      QStringLiteral("replace"));
    EXPECT_FALSE(js(bench->source->page(), QStringLiteral("document.getElementById('message').classList.contains('error')")).toBool())
        << js(bench->source->page(), QStringLiteral("document.getElementById('message').textContent")).toString().toStdString();
    // The label keeps the source, and the preview showed it first.
    EXPECT_TRUE(bench->ctl.DataSourceDefine().contains(QStringLiteral("wires.csv")));

    reloadGrid();
    EXPECT_EQ(js(bench->data->page(), QStringLiteral("[...document.querySelectorAll('#grid thead th .name')].map(e => e.textContent)"))
                  .toStringList(),
              (QStringList{QStringLiteral("线号"), QStringLiteral("From")}));
    // Cell 2 holds the "线号" column.
    EXPECT_EQ(gridColumn(2), (QStringList{QStringLiteral("W001"), QStringLiteral("W002"), QStringLiteral("W003")}));
    // A value of two lines keeps both in its cell.
    EXPECT_EQ(gridColumn(3), (QStringList{QStringLiteral("X1"), QStringLiteral("X2"), QStringLiteral("X3\nend")}));

    // An edited cell goes to the file.
    js(bench->data->page(), QStringLiteral(R"js(
        const input = document.querySelectorAll('#grid tbody tr')[1].cells[3].querySelector('input');
        input.value = 'Z7';
        input.dispatchEvent(new Event('change')); 0)js"));
    (void)QTest::qWaitFor([] { return bench->ctl.DataGridPage(0, 10, QStringLiteral("Z7")).value(QStringLiteral("total")).toInt() == 1; },
                          kWaitMs);
    // The wait's result is ignored, so a timeout shows up as a failure here. The script dispatches
    // "change" itself, because setting the value from script fires no event.
    EXPECT_EQ(bench->ctl.DataGridPage(0, 10, QStringLiteral("Z7")).value(QStringLiteral("total")).toInt(), 1);
}

TEST_F(DataPageTest, ABoundTextShowsTheRecordSteppedToInPreview)
{
    // The document is emptied first, so the object added by the header button is the only one.
    bench->doc.ClearObjects();
    reloadGrid();
    // The button in the "线号" header's tools adds a text bound to that column.
    js(bench->data->page(), QStringLiteral("document.querySelector('#grid thead th[data-column=\"线号\"] .tools button').click(); 0"));
    (void)QTest::qWaitFor([] { return !bench->doc.objectList().empty(); }, kWaitMs);
    ASSERT_EQ(bench->doc.objectList().size(), 1u);
    const CDrawObj* text = bench->doc.objectList().front();
    EXPECT_EQ(text->fields().shape, kKindText);
    EXPECT_EQ(text->fields().dbcol, QStringLiteral("线号"));

    // The stepper is called through the page's script bridge, not on the control directly.
    js(bench->data->page(), QStringLiteral("tessaryn.ctl.PreviewLastRecord(); 0"));
    (void)QTest::qWaitFor([] { return bench->ctl.CurrentPreviewDataIndex() == 2; }, kWaitMs);
    EXPECT_FALSE(bench->ctl.DesignMode());
    EXPECT_EQ(text->resolvedValue(bench->ctl.CurrentPreviewDataIndex(), false), QStringLiteral("W003"));
    // Design mode is restored, so later tests start where the others began.
    bench->ctl.setDesignMode(true);
}

TEST_F(DataPageTest, ABadFileShowsItsMessageAndChangesNothing)
{
    const QString define = bench->ctl.DataSourceDefine();
    const int rows = bench->ctl.DataGridPage(0, 10, QString()).value(QStringLiteral("total")).toInt();
    // The records come from the first test's import; with none, this test cannot show they were
    // kept.
    ASSERT_GT(rows, 0);
    // The unclosed quote makes the file unreadable, and the import is refused with replace asked.
    importThroughPage(writeFile(QStringLiteral("broken.csv"), "a,\"b\nc,d\n"), QStringLiteral("replace"));
    EXPECT_TRUE(js(bench->source->page(), QStringLiteral("document.getElementById('message').classList.contains('error')")).toBool());
    EXPECT_FALSE(js(bench->source->page(), QStringLiteral("document.getElementById('message').textContent")).toString().isEmpty());
    EXPECT_EQ(bench->ctl.DataGridPage(0, 10, QString()).value(QStringLiteral("total")).toInt(), rows);
    EXPECT_EQ(bench->ctl.DataSourceDefine(), define);
}

TEST_F(DataPageTest, TheSerialPageGeneratesSerialsIntoAColumn)
{
    // The query's action makes the data pane open its serial form once the grid is ready.
    bench->data->loadPage(QStringLiteral("../html/dataEdit.htm?unused=1&action=createBarCode"));
    // The serial form opens by itself once the grid is shown.
    ASSERT_TRUE(waitFor(bench->data, QStringLiteral("location.search.includes('createBarCode') && document.body"
                                                    " && document.body.dataset.ready"
                                                    " && !document.getElementById('sequence').classList.contains('hidden')")));
    // ready is cleared before the click, so the wait ends only after the run has redrawn the grid.
    js(bench->data->page(), QStringLiteral(R"js(
        document.getElementById('seqColumn').value = 'From';
        document.getElementById('seqPrefix').value = 'C';
        document.getElementById('seqFirst').value = '7';
        document.getElementById('seqCount').value = '4';
        document.body.dataset.ready = '';
        document.getElementById('runSequence').click(); 0)js"));
    ASSERT_TRUE(waitFor(bench->data, QStringLiteral("document.body.dataset.ready")));
    // Four serials over three records: the fourth gets a new record.
    EXPECT_EQ(gridColumn(3), (QStringList{QStringLiteral("C7"), QStringLiteral("C8"), QStringLiteral("C9"), QStringLiteral("C10")}));
}

TEST_F(DataPageTest, ImportFromAPageOpensTheSourceDialogAndThenTheDataPane)
{
    // Two rows under a header, so a total of 2 below means the file was imported.
    const QString file = writeFile(QStringLiteral("tubes.csv"), "Tube,Size\nT1,3\nT2,5\n");
    bench->host.panes.opened.clear();
    // The dialog runs modally: it is driven from inside its own event loop.
    bool filled = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // The dialog is modal, so this timer fires from inside its event loop and finds it as the
        // active modal widget.
        auto* dialog = qobject_cast<CHtmlDialog*>(QApplication::activeModalWidget());
        if (!dialog || filled)
            return;
        dialog->view()->page()->runJavaScript(
            QStringLiteral("!!(document.body && document.body.dataset.ready)"), [&, dialog](const QVariant& ready) {
                if (!ready.toBool() || filled)
                    return;
                // Set before the fill is sent, so a second tick cannot send it again.
                filled = true;
                dialog->view()->page()->runJavaScript(QStringLiteral(
                    "document.getElementById('kind').value = 'text';"
                    "document.getElementById('file').value = '%1';"
                    "document.getElementById('ButtonOK').click();").arg(file));
            });
    });
    driver.start(50);
    // ImportData opens the dialog. The data pane is asked for only after the dialog's import, so
    // the non-empty list ends the wait.
    js(bench->data->page(), QStringLiteral("tessaryn.ctl.ImportData(); 0"));
    (void)QTest::qWaitFor([] { return !bench->host.panes.opened.isEmpty(); }, kWaitMs);
    driver.stop();
    // Only the records pane was asked for, not the serial start.
    EXPECT_EQ(bench->host.panes.opened, QStringList{QStringLiteral("records")});
    EXPECT_EQ(bench->ctl.DataGridPage(0, 10, QString()).value(QStringLiteral("total")).toInt(), 2);
    EXPECT_TRUE(bench->ctl.DataSourceDefine().contains(QStringLiteral("tubes.csv")));
}


// A file chosen with the browse button chooses its kind of source as the
// program reads that name.
TEST_F(DataPageTest, ABrowsedFileChoosesTheKindTheProgramReadsItAs)
{
    struct Row {
        int line;
        const char* name;
        const char* kind;
    };
    const Row rows[] = {
        {__LINE__, "parts.TSV", "text"},
        {__LINE__, "parts.xlsm", "excel"},
        {__LINE__, "parts.db3", "sqlite"},
        {__LINE__, "other.kql", "label"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // The scripted host answers the next file question with this path.
        bench->ui.answerFiles({bench->root.path(QLatin1String(row.name))});
        // The kind is set to ods before each browse, so every case must change it. Upper-case TSV
        // shows the extension is matched regardless of case.
        js(bench->source->page(), QStringLiteral("document.getElementById('kind').value = 'ods';"
                                                 "document.getElementById('browse').click(); 0"));
        EXPECT_TRUE(waitFor(bench->source, QStringLiteral("document.getElementById('kind').value === '%1'").arg(QLatin1String(row.kind))));
    }
}

} // namespace
