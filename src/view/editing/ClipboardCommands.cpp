/*
 * Copies the selection as JSON text of object records and pastes such text back as new objects,
 * each with a fresh identifier and an offset. For pictures, the stored resource is copied inside
 * the saved label file. Paste builds every object before touching the document or the selection,
 * so text it cannot read changes nothing. Mirror copies reuse the same copy-and-paste path. They
 * then place the copy under the source, turn it by 180 degrees and link the two through their
 * mirror identifiers.
 */
#include "view/editing/ClipboardCommands.h"

#include "document/CTessarynDoc.h"
#include "document/LabelDatabase.h"
#include "objects/CDrawPoly.h"
#include "objects/CDrawRect.h"
#include "objects/JsonRules.h"
#include "objects/KindCode.h"
#include "objects/ObjectRecord.h"
#include "objects/PictureNames.h"
#include "objects/StyledJson.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/SqliteStatement.h"
#include "view/Selection.h"
#include "view/tools/ToolView.h"

#include <QFileInfo>
#include <json/reader.h>
#include <memory>

namespace tessaryn::ClipboardCommands {

namespace {

// The copied objects, all built before anything changes.
std::vector<std::unique_ptr<CDrawObj>> readObjects(const QString& text)
{
    // A cheap text check before parsing: text lacking any of these four words is not taken as
    // copied objects.
    for (const char* marker : {"define", "alignment", "shape", "penStyle"}) {
        if (!text.contains(QLatin1String(marker)))
            return {};
    }
    const std::optional<Json::Value> parsed = JsonRules::parse(text.toStdString());
    if (!parsed || !parsed->isObject())
        return {};
    const Json::Value& root = *parsed;
    const Json::Value& define = root["define"];
    if (!define.isArray())
        return {};
    std::vector<std::unique_ptr<CDrawObj>> objects;
    for (const Json::Value& record : define) {
        std::unique_ptr<CDrawObj> object = ObjectRecord::read(record);
        // One unreadable record rejects the whole text; the objects already built are freed
        // together with the vector.
        if (!object)
            return {};
        objects.push_back(std::move(object));
    }
    return objects;
}

void shift(CDrawObj& object, int d)
{
    object.fields().position = object.position().translated(d, d);
    // A polygon keeps its own point list besides its box, so both move by d.
    if (auto* poly = dynamic_cast<CDrawPoly*>(&object)) {
        std::vector<QPoint> points = poly->points();
        for (QPoint& p : points)
            p += QPoint(d, d);
        poly->setPointsFromRecord(std::move(points));
    }
}

// The copy of a picture needs its own resource in the label file. A label
// not saved yet reads its pictures from where they were chosen.
void copyPicture(CTessarynDoc& doc, const QString& oldName, const QString& newName)
{
    const QString path = doc.PathName();
    if (path.isEmpty() || !QFileInfo(NormalizeSeparators(path)).isFile())
        return;
    LabelDatabase db;
    if (!db.Open(path))
        return;
    // The new row copies the data stored under the old name within the same database. If no row
    // has the old name, nothing is inserted.
    SqliteStatement insert(db.handle(),
                           "insert into label_resource (name, data) select ?, data from label_resource where name=?");
    insert.bind(1, newName);
    insert.bind(2, oldName);
    insert.step();
}

} // namespace

QString copyText(const EditContext& ctx)
{
    if (ctx.selection.isEmpty())
        return {};
    Json::Value root(Json::objectValue);
    Json::Value define(Json::arrayValue);
    for (const CDrawObj* object : ctx.selection.objects())
        define.append(object->toJson(-1));
    root["define"] = define;
    return styledJson(root);
}

std::vector<CDrawObj*> paste(const EditContext& ctx, const QString& text, int offset)
{
    std::vector<std::unique_ptr<CDrawObj>> objects = readObjects(text);
    if (objects.empty())
        return {};
    std::vector<CDrawObj*> pasted;
    {
        // The blocker silences changed during clear and each add; the single emit after the block
        // announces the result.
        const QSignalBlocker quiet(&ctx.selection); // one notice for the whole paste
        for (CDrawObj* old : ctx.selection.objects())
            if (ctx.view)
                ctx.view->invalidateObject(old);
        ctx.selection.clear();
        for (auto& owned : objects) {
            // The pointer is released from its unique_ptr first, so that only the document holds
            // the object once AddObject has run.
            CDrawObj* object = owned.release();
            shift(*object, offset);
            DrawObjectFields& f = object->fields();
            // The resource name is taken under the old identifier before it is replaced, because
            // picture resource names are built from guid and value.
            const QString oldName = pictureResourceName(f.guid, f.value);
            f.guid = NewGuidText();
            ctx.document.AddObject(object);
            ctx.selection.add(object);
            if (f.shape == kKindImage)
                copyPicture(ctx.document, oldName, pictureResourceName(f.guid, f.value));
            pasted.push_back(object);
        }
    }
    emit ctx.selection.changed();
    if (ctx.view)
        ctx.view->invalidateAll();
    ctx.document.recordChange(QStringLiteral("粘贴"));
    return pasted;
}

bool canMirror(const EditContext& ctx)
{
    const CDrawObj* only = ctx.selection.single();
    return only && (only->shape() == kKindText || only->shape() == kKindBarcode);
}

namespace {

CDrawObj* mirrorSelected(const EditContext& ctx, QString& clipboard)
{
    CDrawObj* source = ctx.selection.single();
    if (!source)
        return nullptr;
    clipboard = copyText(ctx);
    // The paste offset is overwritten next: the copy lands right under the source, touching its
    // bottom edge. Example: source top 1000 and height 500 give copy top 1500.
    const std::vector<CDrawObj*> pasted = paste(ctx, clipboard, kPasteOffset);
    if (pasted.size() != 1)
        return nullptr;
    CDrawObj* copy = pasted.front();
    const LogicalRect s = source->position();
    copy->fields().position = s.translated(0, s.height());
    // The two identifiers link source and copy in both directions.
    source->fields().guid_mirror_to = copy->fields().guid;
    copy->fields().guid_mirror_from = source->fields().guid;
    copy->fields().degree = 180;
    copy->invalidate();
    return copy;
}

} // namespace

CDrawObj* mirrorCopy(const EditContext& ctx, QString& clipboard)
{
    return canMirror(ctx) ? mirrorSelected(ctx, clipboard) : nullptr;
}

CDrawObj* mirrorObject(const EditContext& ctx, CDrawObj* source)
{
    // The selection is forced to the source so single() finds it. It is set again afterwards
    // because paste leaves the copy selected.
    ctx.selection.setOnly(source);
    QString scratch; // the user's clipboard stays as it was
    CDrawObj* copy = mirrorSelected(ctx, scratch);
    ctx.selection.setOnly(source);
    return copy;
}

} // namespace tessaryn::ClipboardCommands
