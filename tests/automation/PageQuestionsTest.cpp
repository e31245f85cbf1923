/*
 * Checks how typed questions asked through UiHost::current() become page dialogs, and how each
 * page's reply string is read back as a typed answer. The first test walks a table in which every
 * row pairs a deferred question with a scripted page reply, the page, query, title and size it
 * expects to be shown, and the one-line description of the answer it expects. Each row runs
 * against its own ScriptedUiHost and ShownPageQuestions. The second test checks the order of
 * answers: queued scripted answers are used before any page is shown, and a drawing notice reaches
 * the toolbar page.
 */
#include "automation/PageQuestions.h"
#include "support/ScriptedUiHost.h"
#include "support/ShownPageQuestions.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tessaryn;

namespace {

// Asks one typed question of the installed host and describes the answer
// in a line, so that every question fits one table.
using Asking = std::function<QString()>;

// The question and describer are captured by value and asked only when the closure runs. The table
// is built before any row's host exists, so asking here instead would reach no host.
template <class Question>
Asking asking(Question question, std::function<QString(const typename Question::AnswerType&)> describe)
{
    return [question, describe] {
        const typename Question::AnswerType answer = UiHost::current().ask(question);
        // An unanswered result never reaches the describer. For example, a "not json" reply to the
        // more-copies page reads as "not answered" rather than "hflip=0 autoCut=0".
        return answer.answered ? describe(answer) : QStringLiteral("not answered");
    };
}

// Used for answers whose payload the table ignores, so only the answered flag shows. An "ok" reply
// gives "answered", and an empty reply gives "not answered".
QString nothing(const auto&)
{
    return QStringLiteral("answered");
}

PrintSettingsQuestion preview()
{
    PrintSettingsQuestion q;
    // The table expects this flag to appear as the query "preview=true" on the print settings
    // page.
    q.preview = true;
    return q;
}

SystemPrinterQuestion missing(const QString& name)
{
    SystemPrinterQuestion q;
    // The table expects the name to be percent-encoded in the query, so "Old queue&x=1" is shown
    // as "missing=Old%20queue%26x%3D1".
    q.missing = name;
    return q;
}

PrintPreviewQuestion pictures(int count)
{
    PrintPreviewQuestion q;
    // This count is shown as "count=3" for three pictures.
    q.count = count;
    return q;
}

SymbolQuestion symbol(bool multiple, const QString& current)
{
    SymbolQuestion q;
    q.multiple = multiple;
    // The table expects the current image to appear unencoded after "img=", and an empty current
    // image to leave "img=" bare.
    q.current = current;
    return q;
}

CellBackgroundQuestion cell(const QString& current)
{
    CellBackgroundQuestion q;
    // The table expects this value to be encoded into the query, so "a b.png" becomes
    // "background=a%20b.png".
    q.current = current;
    return q;
}

const auto settings = [](const PrintSettingsAnswer& a) { return a.settings; };
const auto moreCopies = [](const MoreCopiesAnswer& a) {
    // arg() writes a bool as 1 or 0. Per the table, a missing "HFlip" reads as 0 and a string "1"
    // for "AutoCut" reads as 1.
    return QStringLiteral("hflip=%1 autoCut=%2").arg(a.hflip).arg(a.autoCut);
};
const auto printer = [](const SystemPrinterAnswer& a) { return a.printer; };
const auto date = [](const DateAnswer& a) { return a.value; };
const auto box = [](const BoxAnswer& a) { return a.box; };
// The table expects non-string entries to be dropped in multiple mode, so ["a.bmp",7,"b.bmp"]
// reads as "a.bmp|b.bmp". In single mode, [7,"a.bmp"] is not answered.
const auto symbols = [](const SymbolAnswer& a) { return a.symbols.join(QLatin1Char('|')); };
const auto path = [](const TemplateAnswer& a) { return a.path; };
const auto source = [](const DataSourceAnswer& a) { return QStringLiteral("definition=") + a.definition; };
const auto table = [](const NewTableAnswer& a) {
    return QStringLiteral("%1x%2 style=%3 width=%4 background=%5")
        .arg(a.rows)
        .arg(a.columns)
        .arg(a.lineStyle)
        .arg(a.lineWidth)
        .arg(a.background);
};
const auto background = [](const BackgroundAnswer& a) { return a.background; };
const auto cellBackground = [](const CellBackgroundAnswer& a) { return QStringLiteral("background=") + a.background; };

} // namespace

// Each question is shown as its page with the query, title and size the
// pages expect, and what the page hands back reads as the typed answer;
// a cancelled page or an answer that does not read is "not answered".
TEST(PageQuestionsTest, EachQuestionAsksItsPageAndReadsItsAnswer)
{
    // line holds __LINE__, so a failing row can be found from its message.
    const struct {
        int line;
        Asking ask;
        const char* pageAnswer;
        // The width and height are the dialog size the page is opened at.
        const char* shown; // "page?query|title|width x height"
        const char* expected;
    } rows[] = {
        {__LINE__, asking(PrintSettingsQuestion{}, settings), R"({"copycount":2})", "printset.htm|打印设置|420x440",
         R"({"copycount":2})"},
        {__LINE__, asking(preview(), settings), "", "printset.htm?preview=true|打印设置|420x440", "not answered"},
        {__LINE__, asking(LabelGroupExportQuestion{}, settings), R"({"onlySelectedData":true})",
         "exportset.htm|生成设置|400x300", R"({"onlySelectedData":true})"},
        {__LINE__, asking(MoreCopiesQuestion{}, moreCopies), R"({"HFlip":true,"AutoCut":0})",
         "printMoreSet.htm|打印设置|400x300", "hflip=1 autoCut=0"},
        {__LINE__, asking(MoreCopiesQuestion{}, moreCopies), R"({"AutoCut":"1"})", "printMoreSet.htm|打印设置|400x300",
         "hflip=0 autoCut=1"},
        {__LINE__, asking(MoreCopiesQuestion{}, moreCopies), "not json", "printMoreSet.htm|打印设置|400x300",
         "not answered"},
        {__LINE__, asking(MoreCopiesQuestion{}, moreCopies), R"([true])", "printMoreSet.htm|打印设置|400x300",
         "not answered"},
        {__LINE__, asking(MoreCopiesQuestion{}, moreCopies), R"({"HFlip":1e300})", "printMoreSet.htm|打印设置|400x300",
         "not answered"},
        {__LINE__, asking(PrinterSettingsQuestion{}, nothing<PrinterSettingsAnswer>), "ok",
         "printerSettings.htm|打印机设置|560x480", "answered"},
        {__LINE__, asking(missing(QStringLiteral("Old queue&x=1")), printer), R"({"printer":"Zebra_ZD420"})",
         "printerSettings.htm?missing=Old%20queue%26x%3D1|选择打印机|560x480", "Zebra_ZD420"},
        {__LINE__, asking(missing(QStringLiteral("Q")), printer), R"({"printer":5})",
         "printerSettings.htm?missing=Q|选择打印机|560x480", "not answered"},
        {__LINE__, asking(missing(QStringLiteral("Q")), printer), R"(["Zebra"])",
         "printerSettings.htm?missing=Q|选择打印机|560x480", "not answered"},
        {__LINE__, asking(pictures(3), nothing<PrintPreviewAnswer>), "", "printpreview.htm?count=3|打印预览|800x600",
         "not answered"},
        {__LINE__, asking(DateQuestion{}, date), "2024-05-06", "property_date.htm|属性|260x190", "2024-05-06"},
        {__LINE__, asking(BoxQuestion{}, box), "../box/frame 3.png", "selectBox.htm|选择装饰框|800x460", "frame 3.png"},
        {__LINE__, asking(BoxQuestion{}, box), "", "selectBox.htm|选择装饰框|800x460", "not answered"},
        {__LINE__, asking(symbol(true, QString()), symbols), R"(["a.bmp",7,"b.bmp"])",
         "selectImage.htm?multi=true&img=|选择符号|600x420", "a.bmp|b.bmp"},
        {__LINE__, asking(symbol(false, QStringLiteral("{symbol_root}/a.bmp")), symbols), R"([7,"a.bmp"])",
         "selectImage.htm?multi=false&img={symbol_root}/a.bmp|选择符号|600x420", "not answered"},
        {__LINE__, asking(symbol(true, QString()), symbols), "[]", "selectImage.htm?multi=true&img=|选择符号|600x420",
         "not answered"},
        {__LINE__, asking(symbol(true, QString()), symbols), R"(["a.bmp")",
         "selectImage.htm?multi=true&img=|选择符号|600x420", "not answered"},
        {__LINE__, asking(TemplateQuestion{}, path), "PL8350/cable.kql", "selectTemplate.htm|选择模板|800x460",
         "PL8350/cable.kql"},
        {__LINE__, asking(DataSourceQuestion{}, source), R"({"type":"excel","file":"/data/cables.xls"})",
         "selectDBType.htm|数据导入|500x350", R"(definition={"type":"excel","file":"/data/cables.xls"})"},
        // A definition that does not read is still an answer: the import
        // says so in its own words.
        {__LINE__, asking(DataSourceQuestion{}, source), "{not json", "selectDBType.htm|数据导入|500x350",
         "definition="},
        {__LINE__, asking(DataSourceQuestion{}, source), "", "selectDBType.htm|数据导入|500x350", "not answered"},
        {__LINE__, asking(PropertyDialogQuestion{}, nothing<PropertyDialogAnswer>), "ok", "property_pop.htm|属性|500x435",
         "answered"},
        {__LINE__, asking(PropertyDialogQuestion{}, nothing<PropertyDialogAnswer>), "", "property_pop.htm|属性|500x435",
         "not answered"},
        {__LINE__, asking(NewTableQuestion{}, table),
         R"({"row":3,"col":"2","lineStyle":2,"lineWidth":1,"background":"grid.png"})", "newtable.htm|新建表格|350x275",
         "3x2 style=2 width=1 background=grid.png"},
        {__LINE__, asking(NewTableQuestion{}, table), R"({"row":3,"col":2,"lineWidth":5e20})",
         "newtable.htm|新建表格|350x275", "not answered"},
        {__LINE__, asking(NewTableQuestion{}, table), "not json", "newtable.htm|新建表格|350x275", "not answered"},
        {__LINE__, asking(BackgroundQuestion{}, background), "paper.png", "selectBackground.htm|选择背景|450x320",
         "paper.png"},
        {__LINE__, asking(cell(QStringLiteral("a b.png")), cellBackground), "/",
         "cellproperty_pop.htm?background=a%20b.png|单元格属性|400x240", "background="},
        {__LINE__, asking(cell(QString()), cellBackground), "c.png", "cellproperty_pop.htm?background=|单元格属性|400x240",
         "background=c.png"},
        {__LINE__, asking(cell(QString()), cellBackground), "", "cellproperty_pop.htm?background=|单元格属性|400x240",
         "not answered"},
    };
    // Each row gets its own host and page questions, so nothing queued or recorded by one row
    // carries into the next.
    for (const auto& row : rows) {
        test::ScriptedUiHost ui;
        test::ShownPageQuestions pages(ui);
        QString shown;
        ui.answerDialogsWith([&](const QString& page, const QString& query, const QString& title, int w, int h) {
            // A "?" is added only for a non-empty query, so "printset.htm" with no query reads
            // "printset.htm|打印设置|420x440".
            shown = page + (query.isEmpty() ? QString() : QStringLiteral("?") + query) + QLatin1Char('|') + title
                    + QStringLiteral("|%1x%2").arg(w).arg(h);
            // The same reply is returned for every dialog the row's question opens.
            return QString::fromUtf8(row.pageAnswer);
        });
        // ask() must run before shown is compared, because shown is filled only when the dialog
        // callback runs during the ask.
        EXPECT_EQ(row.ask(), QString::fromUtf8(row.expected)) << "line " << row.line;
        EXPECT_EQ(shown, QString::fromUtf8(row.shown)) << "line " << row.line;
    }
}

// Scripted answers come before the pages; without either a question is
// not answered, and notices reach the toolbar page by its function.
TEST(PageQuestionsTest, ScriptedAnswersComeFirstAndNoticesReachTheToolbar)
{
    test::ScriptedUiHost ui;
    // With no page questions installed and nothing scripted, the question goes unanswered and no
    // dialog is recorded.
    EXPECT_FALSE(UiHost::current().ask(DateQuestion{}).answered);
    EXPECT_TRUE(ui.dialogs().isEmpty());

    test::ShownPageQuestions pages(ui);
    // Only one scripted answer is queued, so only the first of the two asks below can use it.
    ui.answerQuestions<DateQuestion>({DateAnswer{true, QStringLiteral("scripted")}});
    ui.answerDialogs({QStringLiteral("from the page")});
    // This ask uses the scripted answer and shows no page.
    EXPECT_EQ(UiHost::current().ask(DateQuestion{}).value, QStringLiteral("scripted"));
    // The queue is now empty, so this ask falls through to the date page, whose reply becomes the
    // value.
    EXPECT_EQ(UiHost::current().ask(DateQuestion{}).value, QStringLiteral("from the page"));
    // Only the second ask opened a dialog.
    EXPECT_EQ(ui.dialogs(), QStringList{QStringLiteral("property_date.htm")});
    // Every ask is recorded, including the unanswered one before the pages were installed: three
    // in all.
    EXPECT_EQ(ui.asked(), QStringList(3, QStringLiteral("a date")));

    // A notice has no answer. It is recorded as a notice and also forwarded as a call on the
    // toolbar page.
    UiHost::current().drawShapeChanged();
    EXPECT_EQ(ui.notices(), QStringList{QStringLiteral("drawShapeChanged")});
    EXPECT_EQ(ui.pageCalls(), QStringList{QStringLiteral("toolbar:callback_DrawShapeChanged()")});
}
