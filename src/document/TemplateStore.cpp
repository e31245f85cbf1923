#include "document/TemplateStore.h"

#include "document/CTessarynDoc.h"
#include "document/LabelDatabase.h"
#include "document/LabelFile.h"
#include "document/LabelFileName.h"
#include "document/TemplateFolders.h"
#include "objects/PictureNames.h"
#include "objects/CDrawObj.h"
#include "objects/KindCode.h"
#include "objects/JsonRules.h"
#include "objects/ObjectRecord.h"
#include "platform/FileHelpers.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/SqliteConnection.h"
#include "platform/SqliteStatement.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <json/reader.h>
#include <memory>
#include <optional>
#include <vector>

namespace tessaryn {

namespace {

const char* const kResourceTable = "label_resource";

// A stored resource, read without touching the file: templates may lie in a
// folder the user cannot write.
std::optional<QByteArray> readResource(const QString& file, const QString& name)
{
    const SqliteConnection db(file, SqliteConnection::Mode::ReadOnly);
    if (!db.isOpen())
        return std::nullopt;
    SqliteStatement query(db.handle(), "select name,  data from label_resource  where name=?;");
    query.bind(1, name);
    if (!query.step())
        return std::nullopt;
    return query.columnBlob(1);
}

QString pictureSuffix(const DrawObjectFields& fields)
{
    return pictureResourceName(QString(), fields.value);
}

// The template's objects, built before anything changes: one record that
// cannot be read refuses them all. Text without copied objects gives none.
std::optional<std::vector<std::unique_ptr<CDrawObj>>> templateObjects(const QString& text)
{
    std::vector<std::unique_ptr<CDrawObj>> objects;
    for (const char* marker : {"define", "alignment", "shape", "penStyle"}) {
        if (!text.contains(QLatin1String(marker)))
            return objects;
    }
    const std::optional<Json::Value> parsed = JsonRules::parse(text.toStdString());
    if (!parsed || !parsed->isObject())
        return objects;
    const Json::Value& root = *parsed;
    const Json::Value& define = root["define"];
    if (define.isNull())
        return objects;
    if (!define.isArray())
        return std::nullopt;
    for (const Json::Value& record : define) {
        std::unique_ptr<CDrawObj> object = ObjectRecord::read(record);
        if (!object)
            return std::nullopt;
        objects.push_back(std::move(object));
    }
    return objects;
}

// Copies a pasted image's picture from the template under its new name: a
// working copy in the label cache (what drawing and the next save read) and
// the resource in the label's own file.
void copyPicture(const QString& templateFile, const QString& oldName, const QString& newName,
                 const QString& labelFile)
{
    const std::optional<QByteArray> bytes = readResource(templateFile, oldName);
    if (!bytes)
        return;
    const QString working = pictureWorkingCopyPath(newName);
    if (!WriteFileAtomically(working, *bytes))
        return;
    LabelDatabase db;
    if (db.Open(labelFile))
        db.PutResource(QString::fromLatin1(kResourceTable), newName, working);
}

} // namespace

bool TemplateStore::SaveAsTemplate(CTessarynDoc& document)
{
    const std::optional<QString> answer =
        UiHost::current().inputBox(Translate(QStringLiteral("输入")), Translate(QStringLiteral("请输入模板名称：")));
    if (!answer)
        return false;
    QString name = answer->trimmed();
    if (name.isEmpty())
        return false;
    // The name is a file name inside the templates folder, never a path.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String(".")
        || name == QLatin1String("..")) {
        showMessage(QStringLiteral("模板名称不能包含路径"));
        return false;
    }
    name = LabelFileName::withExtension(name);
    const QString folder = TemplateFolders::ownTemplatesFolder(document.settings().printerType);
    MakeFolders(folder);
    if (!document.SaveLabelAs(folder + name))
        return false;
    showMessage(QStringLiteral("保存成功。"), QStringLiteral("提示信息"), UiHost::Icon::Information);
    return true;
}

bool TemplateStore::InsertTemplate(CTessarynDoc& document, const QString& chosen)
{
    QString path = chosen;
    if (path.isEmpty()) {
        const TemplateAnswer answer = UiHost::current().ask(TemplateQuestion{});
        if (!answer.answered || answer.path.isEmpty())
            return false;
        path = answer.path;
    }
    const QString printerType = document.settings().printerType;
    const QString file = TemplateFolders::resolve(path, printerType);
    const std::optional<QString> text = QFileInfo(file).isFile() ? LabelFile::readDefinition(file) : std::nullopt;
    if (!text) {
        showMessage(QStringLiteral("不是合法的模板文件"));
        return false;
    }
    std::optional<std::vector<std::unique_ptr<CDrawObj>>> objects = templateObjects(*text);
    if (!objects) {
        showMessage(QStringLiteral("不是合法的模板文件"));
        return false;
    }
    // Settings first: a definition that is not a label refuses here, with
    // its message, before a single object has been added.
    if (!document.ParseDefinition(*text, true, false))
        return false;
    document.settings().printerType = printerType;

    bool hasImages = false;
    for (const auto& object : *objects)
        hasImages = hasImages || object->shape() == kKindImage;
    // Pictures go into the label's file, so an unsaved label gets one first.
    if (hasImages && document.PathName().isEmpty())
        document.TempSave();
    for (auto& owned : *objects) {
        CDrawObj* object = owned.release();
        DrawObjectFields& f = object->fields();
        const QString oldName = f.guid + pictureSuffix(f);
        f.guid = NewGuidText();
        document.AddObject(object);
        if (f.shape == kKindImage)
            copyPicture(file, oldName, f.guid + pictureSuffix(f), document.PathName());
    }
    document.LabelSettingsReplaced();
    document.recordChange(QStringLiteral("粘贴"));
    return true;
}

QString TemplateStore::ExtractImage(const QString& file, const QString& printerType)
{
    const QFileInfo source(TemplateFolders::resolve(file, printerType));
    if (!source.isFile())
        return {};
    // One picture per template file: named by the file's path as well, so
    // templates of the same name in two categories keep their own, and
    // written again only when the template changed since.
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(source.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    const QString folder = WritableDataFolder() + QStringLiteral("cache/");
    const QString target = folder + source.completeBaseName() + QLatin1Char('-') + key + QStringLiteral(".bmp");
    const QFileInfo cached(target);
    if (cached.isFile() && cached.size() > 0 && cached.lastModified() >= source.lastModified())
        return target;
    const std::optional<QByteArray> bytes = readResource(source.absoluteFilePath(), QStringLiteral("label_image"));
    if (!bytes || bytes->isEmpty()) {
        QFile::remove(target);
        return {};
    }
    MakeFolders(folder);
    return WriteFileAtomically(target, *bytes) ? target : QString();
}

} // namespace tessaryn
