/*
 * Converts drawing objects to and from their stored JSON records. write builds the base record,
 * and writePolygon and writeTable add their members to it. read picks the object class from the
 * shape member, fills the base fields through readBase, then reads the polygon or table part. One
 * JsonRules collects type errors across all these readers, so a bad member anywhere makes read
 * discard the whole object.
 */
#include "objects/ObjectRecord.h"

#include "objects/CDrawPoly.h"
#include "objects/CDrawRect.h"
#include "objects/CDrawTable.h"
#include "objects/JsonRules.h"
#include "objects/KindCode.h"
#include "objects/TextTypeCode.h"

namespace tessaryn {

namespace {

// Integer division truncates toward zero: 150 logical units are written as 1 dot, and -150 as -1.
Json::Value dots(int logical)
{
    return Json::Value(logical / 100);
}

Json::Value text(const QString& value)
{
    return Json::Value(value.toStdString());
}

// True only for a string that is empty; a missing (null) member is not empty text here.
bool isEmptyText(const Json::Value& value)
{
    return value.isString() && value.asString().empty();
}

// Reads a merge flag by the truthiness of any JSON type, recording no type error: 1, true, a
// non-empty string or a non-empty array read as set; null and 0 read as clear.
bool cellFlag(const Json::Value& value)
{
    switch (value.type()) {
    case Json::booleanValue: return value.asBool();
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue: return value.asDouble() != 0.0;
    case Json::stringValue: return !value.asString().empty();
    case Json::arrayValue:
    case Json::objectValue: return value.size() > 0;
    default: return false;
    }
}

// Reads the base members in the order the format defines; each member
// overwrites its field, a missing member reads as null.
void readBase(const Json::Value& r, DrawObjectFields& f, JsonRules& rules)
{
    f.background = rules.toText(r["background"]);
    f.guid = rules.toText(r["guid"]);
    f.guid_mirror_to = rules.toText(r["guid_mirror_to"]);
    f.guid_mirror_from = rules.toText(r["guid_mirror_from"]);
    f.position.left = rules.toHundredths(r["position_left"]);
    f.position.right = rules.toHundredths(r["position_right"]);
    f.position.top = rules.toHundredths(r["position_top"]);
    f.position.bottom = rules.toHundredths(r["position_bottom"]);
    f.degree = rules.toShort(r["degree"]);
    f.contrast = rules.toShort(r["contrast"]);
    f.ratio = float(rules.toReal(r["ratio"]));
    f.shape = rules.toShort(r["shape"]);
    f.roundness.setX(rules.toHundredths(r["roundness_x"]));
    f.roundness.setY(rules.toHundredths(r["roundness_y"]));
    f.value = rules.toText(r["value"]);
    f.fontname = rules.toText(r["fontname"]);
    f.fontsize = rules.toShort(r["fontsize"]);
    f.fontwidth = rules.toShort(r["fontwidth"]);
    f.fontbold = rules.toBool(r["fontbold"]);
    f.fontitalic = rules.toBool(r["fontitalic"]);
    f.fontunderline = rules.toBool(r["fontunderline"]);
    f.fontwordwrap = rules.toBool(r["fontwordwrap"]);
    f.visible = rules.toBool(r["visible"]);
    // Older records lack these two; a missing "printable" must still print.
    f.printable = rules.toText(r["printable"]).isEmpty() ? true : rules.toBool(r["printable"]);
    // When the member reads as empty text, locked is off without consulting toBool.
    f.locked = rules.toText(r["locked"]).isEmpty() ? false : rules.toBool(r["locked"]);
    f.alignment = rules.toShort(r["alignment"]);
    f.direction = rules.toShort(r["direction"]);
    f.barcodetype = rules.toText(r["barcodetype"]);
    f.box = rules.toText(r["box"]);
    f.penStyle = rules.toInt(r["penStyle"]);
    const int penWidth = rules.toHundredths(r["penWidth"]);
    // One stored width feeds both axes of penWidth; write stores only its x.
    f.penWidth = QPoint(penWidth, penWidth);
    f.penColor = rules.toColour(r["penColor"]);
    f.bkColor = rules.toColour(r["bkColor"]);
    // Unlike printable and locked, only an explicit empty string takes the default here; a missing
    // member goes to toBool.
    f.colorreverse = isEmptyText(r["colorreverse"]) ? false : rules.toBool(r["colorreverse"]);
    f.usedefaultdither = isEmptyText(r["usedefaultdither"]) ? true : rules.toBool(r["usedefaultdither"]);
    f.barCodeLineWidth = rules.toInt(r["barCodeLineWidth"]);
    f.barCodeTextVisible = rules.toBool(r["barCodeTextVisible"]);
    f.textType = rules.toShort(r["textType"]);
    f.prefix = rules.toText(r["prefix"]);
    f.suffix = rules.toText(r["suffix"]);
    f.format = rules.toText(r["format"]);
    f.sequenceType = rules.toShort(r["sequenceType"]);
    f.sequenceLength = rules.toShort(r["sequenceLength"]);
    f.firstSequence = rules.toText(r["firstSequence"]);
    f.sequenceStep = rules.toShort(r["sequenceStep"]);
    f.sequenceCount = rules.toShort(r["sequenceCount"]);
    f.dbcol = rules.toText(r["dbcol"]);
    f.dither = rules.toInt(r["dither"]);
    f.flip = rules.toInt(r["flip"]);
}

void readPolygon(const Json::Value& record, CDrawPoly& poly, JsonRules& rules)
{
    DrawObjectFields& f = poly.fields();
    // Whatever readBase read, a polygon is outlined, unfilled and of the polygon kind.
    f.penEnabled = true;
    f.fillEnabled = false;
    f.shape = kKindPolygon;
    std::vector<QPoint> points;
    const Json::Value& polyMember = record["poly"];
    // A missing or non-object poly, or points that are not an array, leave the polygon with no
    // points.
    const Json::Value& list = polyMember.isObject() ? polyMember["points"] : Json::Value::nullSingleton();
    if (list.isArray()) {
        for (const Json::Value& vertex : list) {
            // A null vertex is accepted and reads both coordinates from null.
            if (!vertex.isObject() && !vertex.isNull()) {
                // Converting an array to int records a type error in rules. Returning here leaves
                // the points unset, and read then rejects the object through rules.failed().
                rules.toInt(Json::Value(Json::arrayValue)); // records the type error
                return;
            }
            // Coordinates are read unscaled, as writePolygon wrote them.
            const int y = rules.toInt(vertex["y"]);
            const int x = rules.toInt(vertex["x"]);
            const QPoint p(x, y);
            // Only repeats of the previous point are dropped: (0,0),(0,0),(5,0) keeps two points,
            // while a repeat of an earlier, non-adjacent point is kept.
            if (points.empty() || points.back() != p)
                points.push_back(p);
        }
    }
    poly.setPointsFromRecord(std::move(points));
}

// 1000 rows by 1000 columns; read tests the product before any row is built.
constexpr qint64 kMaxTableCells = 1'000'000;

// jsoncpp's const operator[] expects an object or an array. Both helpers return the shared null
// for anything else, or for an index past the end, so chained lookups over a malformed table read
// as null.
const Json::Value& member(const Json::Value& parent, const char* key)
{
    return parent.isObject() ? parent[key] : Json::Value::nullSingleton();
}

const Json::Value& element(const Json::Value& parent, int index)
{
    return parent.isArray() && Json::ArrayIndex(index) < parent.size() ? parent[Json::ArrayIndex(index)]
                                                                       : Json::Value::nullSingleton();
}

void readTable(const Json::Value& record, CDrawTable& table, JsonRules& rules)
{
    const Json::Value& t = record["table"];
    const Json::Value& rows = member(t, "rows");
    const Json::Value& columns = member(t, "columns");
    const Json::Value& cells = member(t, "cells");
    // Table size comes only from the rows and columns arrays: cells beyond them are ignored and
    // missing cells read as null.
    const int rowCount = rows.isArray() ? int(rows.size()) : 0;
    const int columnCount = columns.isArray() ? int(columns.size()) : 0;

    // Columns are rebuilt from the record in order, one width per column entry.
    table.clearColumns();
    for (int c = 0; c < columnCount; ++c)
        table.appendColumnWidth(rules.toInt(member(element(columns, c), "width")));
    // All rows at once: inserting them one by one moves every merge each
    // time, and a table of many rows would read in quadratic time.
    if (table.rowCount() == 0)
        table.appendEmptyRows(rowCount);
    else
        for (int r = 0; r < rowCount; ++r)
            table.insertRow(r - 1, 1, false);
    for (int r = 0; r < rowCount; ++r)
        table.setRowHeight(r, rules.toInt(member(element(rows, r), "height")));
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columnCount; ++c) {
            const Json::Value& source = element(element(cells, r), c);
            // Relies on the table now holding at least rowCount rows and columnCount columns.
            TableCell* cell = table.cellAt(r, c);
            cell->background = rules.toText(member(source, "background"));
            cell->BeMerged = cellFlag(member(source, "BeMerged"));
            cell->MergedOther = cellFlag(member(source, "MergedOther"));
            // Spans are copied as stored, with no check against the table's size.
            cell->RowSpan = rules.toInt(member(source, "RowSpan"));
            cell->ColSpan = rules.toInt(member(source, "ColSpan"));
        }
    }
    table.fields().shape = kKindTable;
}

} // namespace

Json::Value ObjectRecord::write(const CDrawObj& object, int recordIndex)
{
    const DrawObjectFields& f = object.fields();
    Json::Value r(Json::objectValue);
    r["guid"] = text(f.guid);
    r["guid_mirror_to"] = text(f.guid_mirror_to);
    r["guid_mirror_from"] = text(f.guid_mirror_from);
    r["position_left"] = dots(f.position.left);
    r["position_right"] = dots(f.position.right);
    r["position_top"] = dots(f.position.top);
    r["position_bottom"] = dots(f.position.bottom);
    r["degree"] = f.degree;
    r["contrast"] = f.contrast;
    r["ratio"] = double(f.ratio);
    r["shape"] = f.shape;
    r["roundness_x"] = dots(f.roundness.x());
    r["roundness_y"] = dots(f.roundness.y());
    // With a record index, the value is resolved for that record rather than taken as stored.
    r["value"] = text(recordIndex >= 0 ? object.resolvedValue(recordIndex, false) : f.value);
    r["fontname"] = text(f.fontname);
    r["fontsize"] = f.fontsize;
    r["fontwidth"] = f.fontwidth;
    r["fontbold"] = JsonRules::flag(f.fontbold);
    r["fontitalic"] = JsonRules::flag(f.fontitalic);
    r["fontunderline"] = JsonRules::flag(f.fontunderline);
    r["fontwordwrap"] = JsonRules::flag(f.fontwordwrap);
    r["visible"] = JsonRules::flag(f.visible);
    r["printable"] = JsonRules::flag(f.printable);
    r["locked"] = JsonRules::flag(f.locked);
    r["alignment"] = f.alignment;
    r["direction"] = f.direction;
    r["barcodetype"] = text(f.barcodetype);
    r["box"] = text(f.box);
    r["background"] = text(f.background);
    r["colorreverse"] = JsonRules::flag(f.colorreverse);
    r["usedefaultdither"] = JsonRules::flag(f.usedefaultdither);
    r["penStyle"] = f.penStyle;
    r["penWidth"] = dots(f.penWidth.x());
    // Colours are written as signed 32-bit JSON integers.
    r["penColor"] = Json::Value(Json::Int(f.penColor));
    r["bkColor"] = Json::Value(Json::Int(f.bkColor));
    r["barCodeTextVisible"] = JsonRules::flag(f.barCodeTextVisible);
    r["barCodeLineWidth"] = f.barCodeLineWidth;
    // With a record index, the type is written as static text, so the resolved value stands as
    // fixed text; a negative index keeps the stored type.
    r["textType"] = recordIndex >= 0 ? short(kTextStatic) : f.textType;
    r["prefix"] = text(f.prefix);
    r["suffix"] = text(f.suffix);
    r["sequenceType"] = f.sequenceType;
    r["sequenceLength"] = f.sequenceLength;
    r["firstSequence"] = text(f.firstSequence);
    r["sequenceStep"] = f.sequenceStep;
    r["sequenceCount"] = f.sequenceCount;
    r["format"] = text(f.format);
    r["dbcol"] = text(f.dbcol);
    r["dither"] = f.dither;
    r["flip"] = f.flip;
    return r;
}

void ObjectRecord::writePolygon(Json::Value& record, const std::vector<QPoint>& points)
{
    Json::Value list(Json::arrayValue);
    for (const QPoint& p : points) {
        Json::Value vertex(Json::objectValue);
        vertex["x"] = p.x();
        vertex["y"] = p.y();
        list.append(vertex);
    }
    // Replaces only points inside poly, creating poly when absent and keeping any other poly
    // members.
    record["poly"]["points"] = list;
}

void ObjectRecord::writeTable(Json::Value& record, const std::vector<int>& columnWidths,
                              const std::vector<int>& rowHeights, const std::vector<std::vector<TableCell>>& cells)
{
    Json::Value table(Json::objectValue);
    Json::Value columns(Json::arrayValue);
    for (int width : columnWidths) {
        Json::Value column(Json::objectValue);
        column["width"] = width;
        columns.append(column);
    }
    Json::Value rows(Json::arrayValue);
    for (int height : rowHeights) {
        Json::Value row(Json::objectValue);
        row["height"] = height;
        rows.append(row);
    }
    Json::Value grid(Json::arrayValue);
    for (const auto& rowCells : cells) {
        Json::Value row(Json::arrayValue);
        for (const TableCell& cell : rowCells) {
            Json::Value c(Json::objectValue);
            c["background"] = text(cell.background);
            // Merge flags are written as 1 or 0, which cellFlag reads back as set or clear.
            c["BeMerged"] = cell.BeMerged ? 1 : 0;
            c["MergedOther"] = cell.MergedOther ? 1 : 0;
            c["RowSpan"] = cell.RowSpan;
            c["ColSpan"] = cell.ColSpan;
            row.append(c);
        }
        grid.append(row);
    }
    table["columns"] = columns;
    table["rows"] = rows;
    table["cells"] = grid;
    // Replaces any table member already in the record.
    record["table"] = table;
}

std::unique_ptr<CDrawObj> ObjectRecord::read(const Json::Value& record, QString* error)
{
    // Only an object can hold members; anything else is refused before a JsonRules exists.
    if (!record.isObject()) {
        if (error)
            *error = QStringLiteral("Type is not convertible to object");
        return nullptr;
    }
    JsonRules rules;
    // Shape decides the class: any value other than the polygon and table kinds builds a
    // CDrawRect.
    const int shape = rules.toShort(record["shape"]);
    std::unique_ptr<CDrawObj> object;
    if (shape == kKindPolygon)
        object = std::make_unique<CDrawPoly>();
    else if (shape == kKindTable)
        object = std::make_unique<CDrawTable>();
    else
        object = std::make_unique<CDrawRect>();

    // Base fields are read for every class first, so the polygon and table readers can override
    // them.
    readBase(record, object->fields(), rules);
    if (shape == kKindPolygon)
        readPolygon(record, static_cast<CDrawPoly&>(*object), rules);
    else if (shape == kKindTable) {
        // Every cell is held in memory: a stored table may not ask for more
        // than a label could ever show.
        const Json::Value& t = record["table"];
        const Json::Value& rows = member(t, "rows");
        const Json::Value& columns = member(t, "columns");
        // Multiplied in 64 bits: 70000 rows by 70000 columns is 4.9 billion, beyond 32 bits, and
        // is still refused.
        const qint64 cells = qint64(rows.isArray() ? rows.size() : 0) * (columns.isArray() ? columns.size() : 0);
        if (cells > kMaxTableCells) {
            if (error)
                *error = QStringLiteral("table too large");
            // Rejected before readTable builds any row, so an oversized table allocates none of
            // its cells.
            return nullptr;
        }
        readTable(record, static_cast<CDrawTable&>(*object), rules);
    }

    // Checked once, after all readers: an error recorded anywhere discards the object even though
    // its fields were filled.
    if (rules.failed()) {
        if (error)
            *error = rules.error();
        return nullptr;
    }
    return object;
}

} // namespace tessaryn
