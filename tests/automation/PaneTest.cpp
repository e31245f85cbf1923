// Our own panes in the real engine, over a real editing view: they load
// without script errors, follow the selection, and what the user edits in
// them reaches the label and undoes.
#include "automation/BridgePage.h"
#include "automation/CActionView.h"
#include "automation/ControlHost.h"
#include "automation/HtmlHost.h"
#include "automation/ICTessarynCtrl.h"
#include "automation/ViewDesignerCommands.h"
#include "automation/BridgeTestHost.h"
#include "document/CTessarynDoc.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "support/TempRoot.h"
#include "view/CTessarynView.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace tessaryn;

namespace {

constexpr int kWaitMs = 30000;

// Copies the program's page folder, without the translation store.
void copyPages(const QString& to)
{
    const QString from = QStringLiteral(TESSARYN_SOURCE_DIR "/html");
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = QDir(from).relativeFilePath(file);
        if (relative.startsWith(QLatin1String("language/")))
            continue;
        QDir().mkpath(QFileInfo(to + QLatin1Char('/') + relative).absolutePath());
        QFile::copy(file, to + QLatin1Char('/') + relative);
    }
}

struct Bench {
    Bench()
    {
        copyPages(root.path(QStringLiteral("html")));
        doc.setDialogsEnabled(false);
        ui.html = &pages;
        view.resize(600, 300);
        view.show();
        for (const char* name : {"toolbar", "property", "statusbar"}) {
            CActionView* pane = pages.createPane(QString::fromLatin1(name),
                                                 QStringLiteral("../html/%1.htm").arg(QLatin1String(name)), nullptr);
            QObject::connect(pane->bridgePage(), &BridgePage::consoleMessage,
                             [this, name](int level, const QString& message, const QString& source, int line) {
                                 if (level >= 2)
                                     consoleErrors << QStringLiteral("%1: %2:%3: %4")
                                                          .arg(QLatin1String(name), source).arg(line).arg(message);
                             });
            pane->resize(name == QByteArray("property") ? 330 : 1200, name == QByteArray("property") ? 600 : 78);
            pane->show();
            panes[QString::fromLatin1(name)] = pane;
        }
    }
    ~Bench() { qDeleteAll(panes); }

    test::TempRoot root;
    test::BridgeTestHost ui;
    CTessarynDoc doc;
    CTessarynView view{doc};
    ViewDesignerCommands designer{doc, &view};
    ControlHost host;
    ICTessarynCtrl ctl{doc, designer, host};
    HtmlHost pages{ctl, doc};
    QMap<QString, CActionView*> panes;
    QStringList consoleErrors;
};

Bench* bench = nullptr;

QVariant js(QWebEnginePage* page, const QString& code)
{
    auto state = std::make_shared<std::pair<bool, QVariant>>();
    page->runJavaScript(code, [state](const QVariant& v) { *state = {true, v}; });
    (void)QTest::qWaitFor([&] { return state->first; }, kWaitMs);
    EXPECT_TRUE(state->first) << "no answer to: " << code.toStdString();
    return state->second;
}

// Waits until the page's script says true.
bool waitFor(QWebEnginePage* page, const QString& condition)
{
    return QTest::qWaitFor([&] { return js(page, condition).toBool(); }, kWaitMs);
}

class PaneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!bench)
            bench = new Bench;
        for (CActionView* pane : std::as_const(bench->panes))
            ASSERT_TRUE(waitFor(pane->page(), QStringLiteral("document.documentElement.dataset.ready === '1'")))
                << pane->url().toString().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete bench;
        bench = nullptr;
    }
    void SetUp() override
    {
        b().view.clearSelection();
        b().doc.ClearObjects();
        b().doc.ResetHistory();
    }
    void TearDown() override
    {
        // No page may have met a script error.
        EXPECT_TRUE(b().consoleErrors.isEmpty()) << b().consoleErrors.join(QLatin1Char('\n')).toStdString();
        for (auto it = b().panes.cbegin(); it != b().panes.cend(); ++it)
            EXPECT_EQ(js(it.value()->page(), QStringLiteral("ui.errors.join('\\n')")).toString(), QString())
                << it.key().toStdString();
        b().consoleErrors.clear();
    }
    static Bench& b() { return *bench; }
    static QWebEnginePage* page(const char* name) { return b().panes.value(QString::fromLatin1(name))->page(); }
    CDrawRect* add(short kind, LogicalRect r, const QString& value = QString())
    {
        auto* o = new CDrawRect(r, kind);
        o->fields().value = value;
        b().doc.AddObject(o);
        return o;
    }
    void settle()
    {
        for (int i = 0; i < 10; ++i)
            b().doc.TimerTick();
    }
};

TEST_F(PaneTest, PanesFollowTheSelectionAndAPropertyEditUndoes)
{
    CDrawRect* text = add(kKindText, {1000, 1000, 20000, 4000}, QStringLiteral("Cable 1"));
    b().doc.TakeSnapshot(QString());
    b().view.selectOnly(text);

    QWebEnginePage* property = page("property");
    ASSERT_TRUE(waitFor(property, QStringLiteral("!!document.getElementById('f_Value') && "
                                                 "document.getElementById('f_Value').value === 'Cable 1'")));
    EXPECT_TRUE(waitFor(page("statusbar"), QStringLiteral("document.getElementById('selection').textContent.includes('1 / 1')")));

    // The user types a new text and leaves the field.
    js(property, QStringLiteral("var e = document.getElementById('f_Value'); e.focus(); e.value = 'Cable 2';"
                                "e.dispatchEvent(new Event('change')); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text->fields().value == QStringLiteral("Cable 2"); }, kWaitMs));
    settle();

    // Undo through the control object, as the toolbar's button does.
    js(page("toolbar"), QStringLiteral("document.getElementById('undo').click(); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return b().doc.objectList().size() == 1 && b().doc.objectList()[0]->fields().value == QStringLiteral("Cable 1");
    }, kWaitMs));
    // Undo drops the selection; the pane says so.
    EXPECT_TRUE(waitFor(property, QStringLiteral("!document.getElementById('f_Value')")));
}

TEST_F(PaneTest, TheObjectTabShowsWhatTheKindAndTextTypeHave)
{
    struct Row {
        int line;
        short kind;
        short textType;
        QStringList shown;
        QStringList hidden;
    };
    const Row rows[] = {
        {__LINE__, kKindText, 0, {"f_Value", "f_FontName", "f_WordWrap"}, {"f_BarcodeType", "f_Format", "f_DBCol"}},
        {__LINE__, kKindText, 1, {"f_Format", "f_Prefix"}, {"f_SequenceStep"}},
        {__LINE__, kKindText, 3, {"f_SequenceType", "f_FirstSequence", "f_SequenceStep", "f_SequenceCount"}, {"f_Format"}},
        {__LINE__, kKindText, 4, {"f_DBCol", "f_Suffix"}, {"f_Value"}},
        {__LINE__, kKindBarcode, 0, {"f_BarcodeType", "f_BarCodeLineWidth", "f_BarCodeTextVisible"}, {"f_WordWrap"}},
        {__LINE__, kKindRectangle, 0, {"f_LineStyle", "f_LineWidth", "f_Degree"}, {"f_Value", "f_FontName"}},
        {__LINE__, kKindImage, 0, {"f_Value", "f_Dither", "f_ColorReverse"}, {"f_LineStyle"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        b().view.clearSelection();
        b().doc.ClearObjects();
        CDrawRect* o = add(row.kind, {1000, 1000, 20000, 4000}, QStringLiteral("X"));
        o->fields().textType = row.textType;
        b().view.selectOnly(o);
        ASSERT_TRUE(waitFor(page("property"), QStringLiteral("!!document.getElementById('f_Degree')")));
        for (const QString& id : row.shown)
            EXPECT_TRUE(js(page("property"), QStringLiteral("!!document.getElementById('%1')").arg(id)).toBool()) << id.toStdString();
        for (const QString& id : row.hidden)
            EXPECT_FALSE(js(page("property"), QStringLiteral("!!document.getElementById('%1')").arg(id)).toBool()) << id.toStdString();
    }
}

TEST_F(PaneTest, TheLabelTabPutsSizesInDotsAndTheToolbarAlignsAndRemembersItsGroups)
{
    QWebEnginePage* property = page("property");
    b().doc.settings().dpi = 8;
    b().doc.settings().autoWidth = false;
    js(property, QStringLiteral("showTab('tab2'); reloadLabelsizeSetting(); "
                                "var e = document.getElementById('labelHeight'); e.value = '12.5';"
                                "e.dispatchEvent(new Event('change')); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return b().doc.labelSettings().height == 100 * 100; }, kWaitMs));

    // A bad size is refused with a message in the page.
    js(property, QStringLiteral("var e = document.getElementById('labelHeight'); e.value = '-3';"
                                "e.dispatchEvent(new Event('change')); 0"));
    EXPECT_TRUE(waitFor(property, QStringLiteral("document.getElementById('message') && "
                                                 "document.getElementById('message').className === 'error'")));
    EXPECT_EQ(b().doc.labelSettings().height, 100 * 100);

    // Two objects: the toolbar lines the second up with the first.
    CDrawRect* a = add(kKindRectangle, {1000, 1000, 5000, 3000});
    CDrawRect* c = add(kKindRectangle, {9000, 6000, 12000, 8000});
    b().view.selectOnly(a);
    b().view.select(c);
    QWebEnginePage* toolbar = page("toolbar");
    ASSERT_TRUE(waitFor(toolbar, QStringLiteral("!document.querySelector('button[data-align=Left]').disabled")));
    js(toolbar, QStringLiteral("document.querySelector('button[data-align=Left]').click(); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->position().left == 1000; }, kWaitMs));
    EXPECT_EQ(c->position().top, 6000);

    // Choosing "date" from the text group sets the tool and is remembered.
    js(toolbar, QStringLiteral("document.querySelector('.split[data-group=text] .more').click(); 0"));
    ASSERT_TRUE(waitFor(toolbar, QStringLiteral("document.querySelectorAll('.menu button').length === 6")));
    js(toolbar, QStringLiteral("document.querySelectorAll('.menu button')[1].click(); 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return b().view.drawShape() == kKindText && b().ctl.TextType() == 1; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return b().ctl.Config(QStringLiteral("toolbarLast_text")) == QStringLiteral("1"); },
                                kWaitMs));
    // The tool ends by itself (as after drawing): the button lets go.
    b().view.cancelTool();
    b().view.drawShapeChanged();
    EXPECT_TRUE(waitFor(toolbar, QStringLiteral("document.querySelector('button[data-shape=\"1\"]').getAttribute('aria-pressed') === 'true'")));
    b().panes.value(QStringLiteral("toolbar"))->loadPage(QStringLiteral("../html/toolbar.htm"));
    ASSERT_TRUE(waitFor(toolbar, QStringLiteral("document.documentElement.dataset.ready === '1'")));
    EXPECT_EQ(js(toolbar, QStringLiteral("document.querySelector('.split[data-group=text] button').dataset.type")).toString(),
              QStringLiteral("1"));
}

} // namespace
