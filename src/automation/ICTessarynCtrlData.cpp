// The control object's members for the data pages: choosing and reading a
// source, importing it, the record grid, binding a column to a new field and
// stepping through the records in preview. Each is a thin layer over the
// import library and DataGrid; the pages get plain maps and lists back.
#include "automation/ICTessarynCtrl.h"

#include "automation/BridgeCall.h"
#include "automation/ControlHost.h"
#include "automation/DesignerCommands.h"
#include "document/BoundText.h"
#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "document/import/DataGrid.h"
#include "document/import/DataSourceImport.h"
#include "document/import/HeaderDetector.h"
#include "document/import/ImportSource.h"
#include "objects/CDrawObj.h"
#include "objects/JsonRules.h"
#include "objects/TextTypeCode.h"
#include "platform/Folders.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantList>
#include <json/reader.h>
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

namespace tessaryn {

namespace {

constexpr int kMaxPreviewRows = 200;
constexpr int kMaxGridPage = 1000;
constexpr int kMaxAddedRows = 100000;

// The whole filter text, descriptions and patterns alike, goes through Translate before
// ChooseDataFile hands it to the open dialog.
const QString kDataFileFilter = QStringLiteral(
    "数据文件(*.csv *.tsv *.txt *.tab *.xlsx *.xlsm *.ods *.kql *.db *.sqlite *.sqlite3 *.db3)|"
    "*.csv;*.tsv;*.txt;*.tab;*.xlsx;*.xlsm;*.ods;*.kql;*.db;*.sqlite;*.sqlite3;*.db3|"
    "所有文件(*)|*||");

// Every data member answers with a map carrying "ok" and "error"; a failure carries nothing else,
// so a page must test "ok" before reading any other key.
QVariantMap failure(const QString& message)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), message}};
}

// The caller's values come first and "ok" and "error" are inserted over them, so a value map that
// happened to hold either key would have it replaced.
QVariantMap success(QVariantMap values = {})
{
    values.insert(QStringLiteral("ok"), true);
    values.insert(QStringLiteral("error"), QString());
    return values;
}

// A page hands the source over as an object or as its JSON text.
std::optional<Json::Value> defineFrom(const QVariant& value)
{
    // A string is taken as JSON text exactly as given, while a map is serialised compactly; any
    // other variant type leaves the text empty and so yields no definition.
    QByteArray text;
    if (value.typeId() == QMetaType::QString)
        text = value.toString().toUtf8();
    else if (value.canConvert<QVariantMap>())
        text = QJsonDocument(QJsonObject::fromVariantMap(value.toMap())).toJson(QJsonDocument::Compact);
    if (text.isEmpty())
        return std::nullopt;
    std::optional<Json::Value> parsed = JsonRules::parse(std::string_view(text.constData(), size_t(text.size())));
    // Text that does not parse, or parses to something other than an object (an array such as
    // "[1]"), is refused here, so callers report one format error for both.
    if (!parsed || !parsed->isObject())
        return std::nullopt;
    return parsed;
}

// A missing or non-string member reads as an empty string, so a definition without a string "type"
// never compares equal to "file".
QString member(const Json::Value& define, const char* key)
{
    const Json::Value& value = define[key];
    return value.isString() ? QString::fromStdString(value.asString()) : QString();
}

// Copies the rows from index from up to from+count, clipped to the vector's end; with 10 rows,
// from 1 and count 200 it returns the 9 rows 1..9, and a from past the end returns an empty list.
QVariantList rowsToList(const std::vector<QStringList>& rows, std::size_t from, std::size_t count)
{
    QVariantList list;
    for (std::size_t i = from; i < rows.size() && i < from + count; ++i)
        list.append(rows[i]);
    return list;
}

} // namespace

QString ICTessarynCtrl::ChooseDataFile()
{
    const BridgeCall call;
    return NormalizeSeparators(UiHost::current().openFileName(Translate(QStringLiteral("选择数据文件")),
                                                              Translate(kDataFileFilter)));
}

QString ICTessarynCtrl::DataFileKind(const QString& path)
{
    return ImportSource::kindName(NormalizeSeparators(path));
}

// An empty path or one that is not a regular file, such as a folder, gives an empty list without
// asking the import library.
QStringList ICTessarynCtrl::DataSheetNames(const QString& path)
{
    const BridgeCall call;
    const QString file = NormalizeSeparators(path);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return {};
    return DataSourceImport::sheetNames(file);
}

QStringList ICTessarynCtrl::DataSourceNames()
{
    const BridgeCall call;
    return DataSourceImport::OdbcSourceNames();
}

// The whole source is read and checked against the import limits before anything is sliced, so a
// preview of 5 rows still fails on a table the limits refuse.
QVariantMap ICTessarynCtrl::PreviewDataSource(const QVariant& define, int rows)
{
    const BridgeCall call;
    const std::optional<Json::Value> source = defineFrom(define);
    if (!source)
        return failure(Translate(QStringLiteral("数据源定义格式错误")));
    QString message;
    const std::optional<ImportedTable> table = DataSourceImport::read(*source, &message);
    if (!table)
        return failure(message);
    // The message set by checkImportLimits is passed on as the page's error.
    if (!checkImportLimits(*table, &message))
        return failure(message);

    // A source with its own column names (a database table) has no header
    // row; otherwise the first row is one when asked, or when it looks so.
    const HeaderMode mode = DataSourceImport::headerMode(*source);
    const bool named = !table->names.isEmpty();
    const bool header = !named && !table->rows.empty() && HeaderDetector::hasHeader(mode, table->rows);
    // The requested row count is bounded to 0..200; a request of 500 returns at most 200 rows and
    // a negative one returns none, while "total" still counts every data row.
    const int shown = std::clamp(rows, 0, kMaxPreviewRows);
    QStringList names = table->names;
    if (header)
        names = table->rows.front();
    const int width = table->columnCount();
    const QStringList columns = DataImporter::columnNames(names, width);
    // Skips the header row when there is one; with 11 rows and a header, rows from index 1 are
    // listed and total is 10, and the std::min keeps the unsigned subtraction from wrapping below
    // zero.
    const std::size_t first = header ? 1 : 0;
    return success({{QStringLiteral("names"), named},
                    {QStringLiteral("header"), header},
                    {QStringLiteral("columns"), columns},
                    {QStringLiteral("rows"), rowsToList(table->rows, first, std::size_t(shown))},
                    {QStringLiteral("total"), qint64(table->rows.size() - std::min(first, table->rows.size()))}});
}

// Unlike the preview, this runs the import into the document itself, and only a successful run
// calls recordsChanged so an open preview and the pages see the new records.
QVariantMap ICTessarynCtrl::ImportDataSource(const QVariant& define)
{
    const BridgeCall call;
    const std::optional<Json::Value> source = defineFrom(define);
    if (!source)
        return failure(Translate(QStringLiteral("数据源定义格式错误")));
    // The parsed definition is const, so a copy is made to rewrite the file path in it.
    Json::Value checked = *source;
    // Only a "file" source has its path normalised; other source types pass to the import
    // unchanged.
    if (member(checked, "type") == QLatin1String("file"))
        checked["file"] = NormalizeSeparators(member(checked, "file")).toStdString();
    ImportSummary summary;
    QString message;
    if (!DataSourceImport::run(m_document, checked, &summary, &message))
        return failure(message);
    recordsChanged();
    return success({{QStringLiteral("rows"), summary.rows},
                    {QStringLiteral("columns"), summary.columns},
                    {QStringLiteral("addedColumns"), summary.addedColumns},
                    {QStringLiteral("header"), summary.header}});
}

// ---- the record grid ---------------------------------------------------------

namespace {

// The grid of the document's own file; none while the label has no file.
std::optional<DataGrid> gridOf(const CTessarynDoc& document)
{
    // Each grid member builds a new DataGrid from the document's path, so no grid outlives one
    // call; an unsaved label (empty path) or a path that is not a regular file gives none.
    const QString path = NormalizeSeparators(document.PathName());
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    return DataGrid(path);
}

// The shared refusal for grid members that need a file; DataGridPage answers an unsaved label with
// an empty page instead.
QVariantMap noFile()
{
    return failure(Translate(QStringLiteral("标签尚未保存，没有数据")));
}

// On failure the message is the grid's lastError and the values are dropped, so it must be given
// the same grid whose call failed.
QVariantMap outcome(bool ok, const DataGrid& grid, QVariantMap values = {})
{
    return ok ? success(std::move(values)) : failure(grid.lastError());
}

} // namespace

QVariantMap ICTessarynCtrl::DataGridPage(int offset, int limit, const QString& search)
{
    const BridgeCall call;
    std::optional<DataGrid> grid = gridOf(m_document);
    // A label without a file has no records: an empty grid, not a fault.
    if (!grid)
        return success({{QStringLiteral("columns"), QStringList()},
                        {QStringLiteral("rows"), QVariantList()},
                        {QStringLiteral("total"), 0},
                        {QStringLiteral("offset"), 0}});
    // Offset is floored at 0 and limit bounded to 0..1000; offset -5 with limit 5000 asks for
    // page(0, 1000), and the clamped offset is the one returned so the page knows where its rows
    // start.
    const std::optional<DataGrid::Page> page =
        grid->page(std::max(0, offset), std::clamp(limit, 0, kMaxGridPage), search);
    if (!page)
        return failure(grid->lastError());
    return success({{QStringLiteral("columns"), page->columns},
                    {QStringLiteral("rows"), rowsToList(page->rows, 0, page->rows.size())},
                    {QStringLiteral("total"), page->total},
                    {QStringLiteral("offset"), std::max(0, offset)}});
}

QVariantMap ICTessarynCtrl::DataGridColumns()
{
    const BridgeCall call;
    std::optional<DataGrid> grid = gridOf(m_document);
    if (!grid)
        return noFile();
    const std::optional<std::vector<DataGrid::Column>> columns = grid->columns();
    if (!columns)
        return failure(grid->lastError());
    // Each column is flattened into a map of name, label, datatype and editable, in the order the
    // grid gives them.
    QVariantList list;
    for (const DataGrid::Column& column : *columns)
        list.append(QVariantMap{{QStringLiteral("name"), column.name},
                                {QStringLiteral("label"), column.label},
                                {QStringLiteral("datatype"), column.datatype},
                                {QStringLiteral("editable"), column.editable}});
    return success({{QStringLiteral("columns"), list}});
}

QVariantMap ICTessarynCtrl::DataGridSetValue(const QString& id, const QString& column, const QString& value)
{
    const BridgeCall call;
    std::optional<DataGrid> grid = gridOf(m_document);
    if (!grid)
        return noFile();
    const bool ok = grid->setValue(id, column, value);
    // Only an edit the grid accepted calls recordsChanged, so a refused value leaves the preview
    // and pages as they were.
    if (ok)
        recordsChanged();
    return outcome(ok, *grid);
}

QVariantMap ICTessarynCtrl::DataGridAddRows(int count)
{
    const BridgeCall call;
    std::optional<DataGrid> grid = gridOf(m_document);
    if (!grid)
        return noFile();
    // The file is checked before the count, so an unsaved label reports no data even for a count
    // of 0; otherwise counts outside 1..100000 fail before the grid is touched.
    if (count < 1 || count > kMaxAddedRows)
        return failure(Translate(QStringLiteral("行数超出范围")));
    const std::optional<QStringList> ids = grid->addRows(count);
    if (ids)
        recordsChanged();
    // The new rows' ids reach the page only on success; on failure outcome discards the values map
    // and returns the grid's error.
    return outcome(ids.has_value(), *grid, {{QStringLiteral("ids"), ids.value_or(QStringList())}});
}

QVariantMap ICTessarynCtrl::DataGridDeleteRows(const QStringList& ids)
{
    const BridgeCall call;
    std::optional<DataGrid> grid = gridOf(m_document);
    if (!grid)
        return noFile();
    const bool ok = grid->deleteRows(ids);
    if (ok)
        recordsChanged();
    return outcome(ok, *grid);
}

QVariantMap ICTessarynCtrl::DataGridSetSelected(const QStringList& ids, bool selected)
{
    const BridgeCall call;
    std::optional<DataGrid> grid = gridOf(m_document);
    if (!grid)
        return noFile();
    // Selection changes also count as record changes, so a successful one reloads an open preview
    // through recordsChanged.
    const bool ok = grid->setSelected(ids, selected);
    if (ok)
        recordsChanged();
    return outcome(ok, *grid);
}

QVariantMap ICTessarynCtrl::DataGridSelectAll(bool selected)
{
    const BridgeCall call;
    std::optional<DataGrid> grid = gridOf(m_document);
    if (!grid)
        return noFile();
    const bool ok = grid->selectAll(selected);
    if (ok)
        recordsChanged();
    return outcome(ok, *grid);
}

QVariantMap ICTessarynCtrl::DataGridSetColumnLabel(const QString& name, const QString& label)
{
    const BridgeCall call;
    std::optional<DataGrid> grid = gridOf(m_document);
    if (!grid)
        return noFile();
    // A relabel, a column move or an added column does not call recordsChanged, so these members
    // neither reload the preview nor publish.
    return outcome(grid->setColumnLabel(name, label), *grid);
}

QVariantMap ICTessarynCtrl::DataGridMoveColumn(const QString& name, int position)
{
    const BridgeCall call;
    std::optional<DataGrid> grid = gridOf(m_document);
    if (!grid)
        return noFile();
    return outcome(grid->moveColumn(name, position), *grid);
}

QVariantMap ICTessarynCtrl::DataGridAddColumn(const QString& name)
{
    const BridgeCall call;
    std::optional<DataGrid> grid = gridOf(m_document);
    if (!grid)
        return noFile();
    // The name is trimmed first, so "  qty " reaches the grid as "qty".
    return outcome(grid->addColumn(name.trimmed()), *grid);
}

QVariantMap ICTessarynCtrl::DataGridSetOrder(const QString& column, bool descending)
{
    const BridgeCall call;
    std::optional<DataGrid> grid = gridOf(m_document);
    if (!grid)
        return noFile();
    // A new sort order reloads the preview on success, keeping the current preview index clamped
    // to the new record count.
    const bool ok = grid->setOrder(column, descending);
    if (ok)
        recordsChanged();
    return outcome(ok, *grid);
}

QVariantMap ICTessarynCtrl::DataGridFillSequence(const QString& column, const QVariantMap& sequence)
{
    const BridgeCall call;
    std::optional<DataGrid> grid = gridOf(m_document);
    if (!grid)
        return noFile();
    DataGrid::Sequence s;
    // Missing keys take defaults: kind 0, empty prefix and suffix, first "1", step 1, count 0 and
    // startRow 0; a negative startRow becomes 0.
    s.kind = sequence.value(QStringLiteral("kind"), 0).toInt();
    s.prefix = sequence.value(QStringLiteral("prefix")).toString();
    s.first = sequence.value(QStringLiteral("first"), QStringLiteral("1")).toString();
    s.suffix = sequence.value(QStringLiteral("suffix")).toString();
    s.step = sequence.value(QStringLiteral("step"), 1).toInt();
    s.count = sequence.value(QStringLiteral("count"), 0).toInt();
    s.startRow = std::max(0, sequence.value(QStringLiteral("startRow"), 0).toInt());
    // Since count defaults to 0, a sequence map without "count" always fails this range check;
    // {count: 5} alone fills five values starting from "1" with step 1 from row 0.
    if (s.count < 1 || s.count > kMaxAddedRows)
        return failure(Translate(QStringLiteral("数量超出范围")));
    const std::optional<QStringList> values = grid->fillSequence(column, s);
    if (values)
        recordsChanged();
    return outcome(values.has_value(), *grid, {{QStringLiteral("values"), values.value_or(QStringList())}});
}

// A column of the data becomes a field on the label through the one binding
// routine, sized for the column's values; the new field is selected alone.
void ICTessarynCtrl::selectBound(CDrawObj* added)
{
    // A null result means the binding added nothing, and then the selection and pages are left
    // untouched.
    if (!added)
        return;
    // Clearing first makes the new field the only selected object before publish tells the pages.
    m_designer.clearSelection();
    m_designer.select(added);
    publish();
}

void ICTessarynCtrl::AddDBBindToLabel(const QString& column)
{
    const BridgeCall call;
    // A blank or whitespace-only column name adds no field.
    if (!column.trimmed().isEmpty())
        selectBound(BoundText::AddBoundText(m_document, column));
}

void ICTessarynCtrl::DataPanelRow(const QVariant& row)
{
    const BridgeCall call;
    const QVariantMap values = row.toMap();
    // An empty row or a hidden data pane clears the panel values, but only when a row was shown
    // before, so repeated empty calls do not repaint.
    if (values.isEmpty() || !m_host.paneVisible(ControlHost::Pane::Data)) {
        if (m_panelRowShown) {
            m_panelRowShown = false;
            m_document.setDataPanelValues(std::nullopt);
            m_designer.repaint();
        }
        return;
    }
    QHash<QString, QString> texts;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        texts.insert(it.key(), it.value().isNull() ? QString() : it.value().toString());
    m_document.setDataPanelValues(texts);
    m_panelRowShown = true;
    m_designer.repaint();
    // The pane hears which of its columns the label's bound fields draw.
    QStringList drawn;
    // Collects each column, once, that a data-type object draws and the row contains; two fields
    // bound to "name" produce a single callback for "name".
    for (const CDrawObj* object : m_document.objectList()) {
        const QString& column = object->fields().dbcol;
        if (object->fields().textType == kTextData && texts.contains(column) && !drawn.contains(column))
            drawn << column;
    }
    for (const QString& column : std::as_const(drawn))
        callPage(QStringLiteral("data"), QStringLiteral("callback_currentValueOfSomeCol"), {column});
}

void ICTessarynCtrl::AddDBBarcodeToLabel(const QString& column)
{
    const BridgeCall call;
    // Same rule as the text binding: a blank column name adds no barcode.
    if (!column.trimmed().isEmpty())
        selectBound(BoundText::AddBoundBarcode(m_document, column));
}

// ---- record stepping -----------------------------------------------------------

// The table changed under the pages: a preview shows the new records at once.
void ICTessarynCtrl::recordsChanged()
{
    // The remembered record count is forgotten before anything else, whether or not the designer
    // is in preview.
    m_recordCount.forget();
    // The records are reloaded only outside design mode; publish runs in either mode.
    if (!m_designer.designMode()) {
        const int shown = m_designer.previewIndex();
        LoadDataRecords(m_document, false);
        // The shown record is kept where possible: index 7 with a table shrunk to 5 records
        // becomes 4, and an empty table gives 0.
        m_designer.setPreviewIndex(std::clamp(shown, 0, std::max(0, DataCount() - 1)));
        m_designer.repaint();
        UiHost::current().statusText(PreviewRecordText());
    }
    publish();
}

int ICTessarynCtrl::stepPreview(int index)
{
    // Any step leaves design mode first and previews all records, so stepping from design mode
    // starts the preview.
    if (m_designer.designMode())
        setDesignMode(false);
    previewAllRecords();
    const int count = DataCount();
    if (count > 0) {
        // The target is bounded to the loaded records and repaints only when it moves; with no
        // records the index is left as it was, and the status text and publish happen either way.
        const int target = std::clamp(index, 0, count - 1);
        if (target != m_designer.previewIndex()) {
            m_designer.setPreviewIndex(target);
            m_designer.repaint();
        }
    }
    UiHost::current().statusText(PreviewRecordText());
    publish();
    // Returns the index actually shown, which may differ from the one asked for after clamping.
    return m_designer.previewIndex();
}

int ICTessarynCtrl::PreviewRecord(int index)
{
    const BridgeCall call;
    return stepPreview(index);
}

int ICTessarynCtrl::PreviewFirstRecord()
{
    const BridgeCall call;
    return stepPreview(0);
}

int ICTessarynCtrl::PreviewPreviousRecord()
{
    const BridgeCall call;
    // From the first record this asks for -1, which stepPreview clamps back to 0.
    return stepPreview(m_designer.previewIndex() - 1);
}

int ICTessarynCtrl::PreviewNextRecord()
{
    const BridgeCall call;
    // From the last record this asks one past the end, which stepPreview clamps back to the last.
    return stepPreview(m_designer.previewIndex() + 1);
}

int ICTessarynCtrl::PreviewLastRecord()
{
    const BridgeCall call;
    // Past the end: the records may only load when the preview starts.
    return stepPreview(std::numeric_limits<int>::max());
}

QString ICTessarynCtrl::PreviewRecordText()
{
    if (m_designer.designMode())
        return {};
    const int count = DataCount();
    if (count == 0)
        return Translate(QStringLiteral("没有数据"));
    // The index is shown one-based against the count, so index 0 of 12 records reads as record 1
    // of 12.
    return Translate(QStringLiteral("记录 %1 / %2")).arg(m_designer.previewIndex() + 1).arg(count);
}

} // namespace tessaryn
