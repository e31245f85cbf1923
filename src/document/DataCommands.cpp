/*
 * Commands that lead to the data pages. Each one first makes sure the label has a file, because
 * records are stored there. An unnamed label is therefore saved to a temporary path, and the
 * command stops with false if that fails. Each then shows the data pane. ImportData also asks for
 * a data-source definition, parses and stores it, points the label's datafile at the label's base
 * name plus ".json", records the change and saves the label in place.
 */
#include "document/DataCommands.h"

#include "document/CTessarynDoc.h"
#include "document/PanelHost.h"
#include "objects/JsonRules.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"

#include <QFileInfo>
#include <json/reader.h>
#include <memory>
#include <optional>

namespace tessaryn {


namespace {

// Records live in the label file: a label never saved gets a temporary one.
bool ensureLabelFile(CTessarynDoc& document)
{
    if (!document.PathName().isEmpty())
        return true;
    // TempSave returns an empty path when it fails.
    return !document.TempSave().isEmpty();
}

std::optional<Json::Value> parseDefine(const QString& text)
{
    return JsonRules::parse(text.toStdString());
}

} // namespace

bool DataCommands::ImportData(CTessarynDoc& document, PanelHost& panels)
{
    if (!ensureLabelFile(document))
        return false;
    const DataSourceAnswer answer = UiHost::current().ask(DataSourceQuestion{});
    // An unanswered question returns false before anything in the document changes.
    if (!answer.answered)
        return false;
    const std::optional<Json::Value> define = parseDefine(answer.definition);
    if (!define) {
        showMessage(QStringLiteral("数据源定义格式错误"));
        return false;
    }
    document.setDataSourceDefine(*define);
    const QString path = document.PathName();
    // Only the last suffix is replaced: "tags.v2.lbl" becomes "tags.v2.json".
    document.settings().datafile = QFileInfo(path).completeBaseName() + QStringLiteral(".json");
    // The label changed; saving it to its own file (not a working copy)
    // makes it unchanged again.
    document.recordChange(QStringLiteral("数据源设置改变"));
    if (!document.SaveLabelAs(path))
        return false;
    panels.openDataPanel();
    panels.giveSidePanelRoom();
    return true;
}

bool DataCommands::EditData(CTessarynDoc& document, PanelHost& panels)
{
    if (!ensureLabelFile(document))
        return false;
    // A hidden pane is expanded if it exists and created otherwise; a visible pane is left as it
    // is. The side panel gets room in both cases.
    if (!panels.dataPanelVisible()) {
        if (panels.dataPanelExists())
            panels.expandDataPanel();
        else
            panels.openDataPanel();
    }
    panels.giveSidePanelRoom();
    return true;
}

bool DataCommands::CreateSequence(CTessarynDoc& document, PanelHost& panels)
{
    if (!ensureLabelFile(document))
        return false;
    // When the pane is already open, the user is pointed to its toolbar button instead. The
    // command still returns true because nothing failed.
    if (panels.dataPanelVisible()) {
        showMessage(QStringLiteral("请直接点击数据编辑界面工具栏上的“批量生成条码”"));
        return true;
    }
    panels.openDataPanel(PanelHost::DataPanelStart::CreateSequence);
    return true;
}

} // namespace tessaryn
