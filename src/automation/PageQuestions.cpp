/*
 * For each typed question, a request names the page, its query, its translated title and its
 * dialog size, and a read turns the text the page hands back into the typed answer. The two are
 * used as a pair: PageQuestions::ask builds the request, shows it through the host's htmlDialog
 * and passes the returned text to the read for the same question type. Most reads treat empty text
 * as "not answered". Answers that carry structure are parsed as JSON and, if any part fails, drop
 * back to the default, unanswered value.
 */
#include "automation/PageQuestions.h"

#include "objects/JsonRules.h"
#include "platform/Translator.h"

#include <QUrl>

namespace tessaryn {

namespace {

// The title goes through Translate before it is shown; the page name and query are passed on as
// given.
PageRequest page(const char* name, const QString& query, const char* title, int width, int height)
{
    return {QString::fromLatin1(name), query, Translate(QString::fromUtf8(title)), width, height};
}

// Percent-encodes a value so that spaces, '&' or '=' inside it cannot split the query; for example
// "a b&c" becomes "a%20b%26c".
QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Only a JSON object counts here: text that does not parse, or that parses to an array or a plain
// value, gives nothing.
std::optional<Json::Value> object(const QString& text)
{
    std::optional<Json::Value> root = JsonRules::parse(text.toStdString());
    if (!root || !root->isObject())
        return std::nullopt;
    return root;
}

} // namespace

// --- print

PageRequest PageQuestions::request(const PrintSettingsQuestion& question)
{
    // Only a preview adds a query; otherwise the page gets an empty one.
    return page("printset.htm", question.preview ? QStringLiteral("preview=true") : QString(), "打印设置", 420, 440);
}

PrintSettingsAnswer PageQuestions::read(const PrintSettingsQuestion&, const QString& text)
{
    // The page answers in the job-settings text itself: the print reads it
    // (and reports what it cannot use) as it reads every job's settings.
    return {!text.isEmpty(), text};
}

PageRequest PageQuestions::request(const LabelGroupExportQuestion&)
{
    return page("exportset.htm", QString(), "生成设置", 400, 300);
}

PrintSettingsAnswer PageQuestions::read(const LabelGroupExportQuestion&, const QString& text)
{
    return {!text.isEmpty(), text};
}

PageRequest PageQuestions::request(const MoreCopiesQuestion&)
{
    return page("printMoreSet.htm", QString(), "打印设置", 400, 300);
}

MoreCopiesAnswer PageQuestions::read(const MoreCopiesQuestion&, const QString& text)
{
    // {"HFlip": true, "AutoCut": false}
    const std::optional<Json::Value> settings = object(text);
    if (!settings)
        return {};
    // The same JsonRules instance reads both fields, so a failure in either one is seen by the
    // single failed() check below.
    JsonRules rules;
    MoreCopiesAnswer answer;
    answer.hflip = rules.toBool((*settings)["HFlip"]);
    answer.autoCut = rules.toBool((*settings)["AutoCut"]);
    answer.answered = !rules.failed();
    // If any field failed, the partly filled answer is thrown away, so callers never get half of a
    // reading.
    return answer.answered ? answer : MoreCopiesAnswer{};
}

PageRequest PageQuestions::request(const PrinterSettingsQuestion&)
{
    return page("printerSettings.htm", QString(), "打印机设置", 560, 480);
}

PrinterSettingsAnswer PageQuestions::read(const PrinterSettingsQuestion&, const QString& text)
{
    // Any text that is not empty counts as an answer; what the text says is not used.
    return {!text.isEmpty()};
}

PageRequest PageQuestions::request(const SystemPrinterQuestion& question)
{
    // The query carries the printer name that was not found, encoded so that any characters in the
    // name survive.
    return page("printerSettings.htm", QStringLiteral("missing=") + encoded(question.missing), "选择打印机", 560, 480);
}

SystemPrinterAnswer PageQuestions::read(const SystemPrinterQuestion&, const QString& text)
{
    // {"printer": "queue name"}
    const std::optional<Json::Value> answer = object(text);
    // The "printer" value must be a JSON string. An empty string is still "not answered" (see
    // below).
    if (!answer || !(*answer)["printer"].isString())
        return {};
    const QString printer = QString::fromStdString((*answer)["printer"].asString());
    return {!printer.isEmpty(), printer};
}

PageRequest PageQuestions::request(const PrintPreviewQuestion& question)
{
    return page("printpreview.htm", QStringLiteral("count=") + QString::number(question.count), "打印预览", 800, 600);
}

PrintPreviewAnswer PageQuestions::read(const PrintPreviewQuestion&, const QString& text)
{
    return {!text.isEmpty()};
}

// --- designer

PageRequest PageQuestions::request(const DateQuestion&)
{
    return page("property_date.htm", QString(), "属性", 260, 190);
}

DateAnswer PageQuestions::read(const DateQuestion&, const QString& text)
{
    return {!text.isEmpty(), text};
}

PageRequest PageQuestions::request(const BoxQuestion&)
{
    return page("selectBox.htm", QString(), "选择装饰框", 800, 460);
}

BoxAnswer PageQuestions::read(const BoxQuestion&, const QString& text)
{
    // The page names the picture from the html folder ("../box/name").
    QString box = text;
    // remove() takes out every occurrence of the prefix, not only a leading one; "../box/star.png"
    // reads as "star.png", and text that is only the prefix reads as not answered.
    box.remove(QStringLiteral("../box/"));
    return {!box.isEmpty(), box};
}

PageRequest PageQuestions::request(const SymbolQuestion& question)
{
    // The query takes the form "multi=true&img=<current>", or "multi=false&img=<current>" when
    // only one symbol may be chosen.
    return page("selectImage.htm",
                QStringLiteral("multi=") + (question.multiple ? QStringLiteral("true") : QStringLiteral("false"))
                    + QStringLiteral("&img=") + question.current,
                "选择符号", 600, 420);
}

SymbolAnswer PageQuestions::read(const SymbolQuestion&, const QString& text)
{
    // ["name", "name", ...]; a first entry that is no name chooses nothing.
    const std::optional<Json::Value> names = JsonRules::parse(text.toStdString());
    // Only the first entry has to be a name; later entries that are not strings are skipped, so
    // ["a", 3, "b"] gives a and b, while [3, "a"] and [] give no answer.
    if (!names || !names->isArray() || names->empty() || !(*names)[0].isString())
        return {};
    SymbolAnswer answer;
    answer.answered = true;
    for (const Json::Value& name : *names)
        if (name.isString())
            answer.symbols << QString::fromStdString(name.asString());
    return answer;
}

PageRequest PageQuestions::request(const TemplateQuestion&)
{
    return page("selectTemplate.htm", QString(), "选择模板", 800, 460);
}

TemplateAnswer PageQuestions::read(const TemplateQuestion&, const QString& text)
{
    return {!text.isEmpty(), text};
}

PageRequest PageQuestions::request(const DataSourceQuestion&)
{
    return page("selectDBType.htm", QString(), "数据导入", 500, 350);
}

DataSourceAnswer PageQuestions::read(const DataSourceQuestion&, const QString& text)
{
    // The page answers with the definition the label stores. One that is
    // not an object is still an answer: the import says it cannot read it.
    if (text.isEmpty())
        return {};
    // Any text that is not empty is an answer. A JSON object is kept as it stands; anything else
    // becomes an empty definition, so "abc" gives answered with an empty text.
    return {true, object(text) ? text : QString()};
}

PageRequest PageQuestions::request(const PropertyDialogQuestion&)
{
    return page("property_pop.htm", QString(), "属性", 500, 435);
}

PropertyDialogAnswer PageQuestions::read(const PropertyDialogQuestion&, const QString& text)
{
    return {!text.isEmpty()};
}

PageRequest PageQuestions::request(const NewTableQuestion&)
{
    return page("newtable.htm", QString(), "新建表格", 350, 275);
}

NewTableAnswer PageQuestions::read(const NewTableQuestion&, const QString& text)
{
    // {"row": 3, "col": 2, "lineStyle": 0, "lineWidth": 1, "background": ""}
    const std::optional<Json::Value> json = object(text);
    if (!json)
        return {};
    JsonRules rules;
    NewTableAnswer answer;
    // All five fields are read before the single failed() check. Rows and columns are not
    // range-checked here.
    answer.rows = rules.toInt((*json)["row"]);
    answer.columns = rules.toInt((*json)["col"]);
    answer.lineStyle = rules.toInt((*json)["lineStyle"]);
    answer.lineWidth = rules.toInt((*json)["lineWidth"]);
    answer.background = rules.toText((*json)["background"]);
    if (rules.failed())
        return {};
    answer.answered = true;
    return answer;
}

PageRequest PageQuestions::request(const BackgroundQuestion&)
{
    return page("selectBackground.htm", QString(), "选择背景", 450, 320);
}

BackgroundAnswer PageQuestions::read(const BackgroundQuestion&, const QString& text)
{
    return {!text.isEmpty(), text};
}

PageRequest PageQuestions::request(const CellBackgroundQuestion& question)
{
    return page("cellproperty_pop.htm", QStringLiteral("background=") + encoded(question.current), "单元格属性", 400,
                240);
}

CellBackgroundAnswer PageQuestions::read(const CellBackgroundQuestion&, const QString& text)
{
    // Empty text means the dialog was cancelled; "/" is still an answer, one that clears the
    // background.
    if (text.isEmpty())
        return {};
    // The page answers "/" for "no background": no picture's name holds a
    // slash.
    return {true, text == QStringLiteral("/") ? QString() : text};
}

void PageQuestions::drawShapeChanged(UiHost& pages)
{
    // No arguments are sent; the toolbar page has to define a function with exactly this name.
    pages.callPageFunction(QStringLiteral("toolbar"), QStringLiteral("callback_DrawShapeChanged"), {});
}

} // namespace tessaryn
