/*
 * Exercises saving and opening label files through CTessarynDoc, using real SQLite files in a
 * temporary folder. Files are inspected or altered behind the document's back with raw sqlite3
 * calls (sql) or LabelDatabase queries (column), which lets tests plant triggers, data rows and
 * stale resources. The cases cover round trips, the appended extension, refusal of foreign files,
 * failed saves that keep the old definition, pictures stored once and pruned, per-record saves
 * without data, and older GBK definitions. They also cover pictures that must render from the
 * label file alone.
 */
#include "document/CTessarynDoc.h"
#include "document/LabelDatabase.h"
#include "document/LabelFile.h"
#include "document/LabelRenderer.h"
#include "objects/BitmapCache.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "support/ScriptedUiHost.h"
#include "support/RawLabelFile.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tessaryn;

namespace {

// Runs one statement straight through sqlite3, ignoring every result and error, so a test can
// change a label file in ways the document itself would never write.
void sql(const QString& file, const char* statement)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db, statement, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Collects the values of the first result column of query as strings, one per row, in the order
// the query returns them.
QStringList column(const QString& file, const QString& query)
{
    LabelDatabase db;
    db.Open(file);
    db.Execute(query);
    QStringList values;
    for (int r = 0; r < db.RowCount(); ++r)
        values << db.Value(r, db.columnNames().value(0));
    return values;
}

CDrawRect* addText(CTessarynDoc& doc, const QString& value)
{
    // The text object sits at a fixed rectangle; only its value matters to the tests that use it.
    auto* text = new CDrawRect({800, 400, 12000, 3200}, kKindText);
    text->fields().value = value;
    doc.AddObject(text);
    return text;
}

} // namespace

TEST(LabelFile, SaveAndOpenRoundTrip)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    CTessarynDoc doc;
    addText(doc, QStringLiteral("Cable 'A' 电缆"));
    doc.settings().hotThrink = true;
    // No extension is given here, so the saved path gains .kql, as the next check shows.
    ASSERT_TRUE(doc.SaveLabelAs(root.path(QStringLiteral("first"))));
    EXPECT_EQ(doc.PathName(), root.path(QStringLiteral("first.kql")));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.titleText().endsWith(QStringLiteral("-first.kql")));

    CTessarynDoc other;
    ASSERT_TRUE(other.OpenLabel(root.path(QStringLiteral("first.kql"))));
    ASSERT_EQ(other.objectList().size(), 1u);
    EXPECT_EQ(other.objectList()[0]->fields().value, QStringLiteral("Cable 'A' 电缆"));
    EXPECT_TRUE(other.labelSettings().hotThrink);
    EXPECT_TRUE(ui.messages().isEmpty());

    // The preview and the data table come with every save.
    const QString file = root.path(QStringLiteral("first.kql"));
    // A fresh label holding one text object stores exactly one resource, the preview image.
    EXPECT_EQ(column(file, QStringLiteral("select name from label_resource")),
              QStringList{QStringLiteral("label_image")});
    LabelDatabase db;
    db.Open(file);
    // The grid description is a JSON array. Its first column is the selection checkbox, followed
    // by the data columns starting at A.
    EXPECT_TRUE(db.GetConfig(QStringLiteral("metadata")).startsWith(QStringLiteral(
        R"([{"name":"mirovel_selected","label":"选择","datatype":"boolean","editable":true},{"name":"A")")));
}

TEST(LabelFile, ExtensionIsAppendedCaseSensitively)
{
    test::TempRoot root;
    CTessarynDoc doc;
    // The extension check is case-sensitive. Because .KQL is not recognised, .kql is appended to
    // give test.KQL.kql, while plain.kql is kept as it is.
    ASSERT_TRUE(doc.SaveLabelAs(root.path(QStringLiteral("test.KQL"))));
    EXPECT_TRUE(QFile::exists(root.path(QStringLiteral("test.KQL.kql"))));
    ASSERT_TRUE(doc.SaveLabelAs(root.path(QStringLiteral("plain.kql"))));
    EXPECT_TRUE(QFile::exists(root.path(QStringLiteral("plain.kql"))));
}

TEST(LabelFile, ForeignFilesAreRefusedAndLeftAlone)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    const QString text = root.path(QStringLiteral("notes.kql"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just some notes\n");
    f.close();
    const QString empty = root.path(QStringLiteral("empty.kql"));
    QFile(empty).open(QIODevice::WriteOnly);
    const QString otherDb = root.path(QStringLiteral("other.kql"));
    sql(otherDb, "create table things(x)");

    // Plain text, an empty file, an SQLite database without label tables and a missing path all
    // fail the same way, with one identical message.
    for (const QString& path : {text, empty, otherDb, root.path(QStringLiteral("missing.kql"))}) {
        ui.clear();
        CTessarynDoc doc;
        addText(doc, QStringLiteral("x"));
        EXPECT_FALSE(doc.OpenLabel(path)) << path.toStdString();
        EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("不是标签文件")}) << path.toStdString();
        // A failed OpenLabel leaves the document empty and unnamed: the label loaded before is
        // discarded, not kept.
        EXPECT_TRUE(doc.objectList().empty());
        EXPECT_TRUE(doc.PathName().isEmpty());
    }
    // Trying to open the missing path must not create a file there.
    EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("missing.kql"))));
    QFile check(text);
    check.open(QIODevice::ReadOnly);
    EXPECT_EQ(check.readAll(), QByteArray("just some notes\n"));

    // Saving over a file that is not a database fails and keeps its bytes.
    CTessarynDoc doc;
    // Saving over a file that is not a database fails with a message and leaves the file's bytes
    // untouched.
    EXPECT_FALSE(doc.SaveLabelAs(text));
    EXPECT_FALSE(ui.messages().isEmpty());
    check.seek(0);
    EXPECT_EQ(check.readAll(), QByteArray("just some notes\n"));
}

TEST(LabelFile, AFailedSaveKeepsThePreviousDefinition)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    const QString file = root.path(QStringLiteral("keep.kql"));
    CTessarynDoc doc;
    addText(doc, QStringLiteral("first"));
    ASSERT_TRUE(doc.SaveLabelAs(file));
    // Any write to the definition table now fails half way.
    sql(file, "create trigger stop before insert on label_define begin select raise(abort, 'disk full'); end");
    doc.objectList()[0]->fields().value = QStringLiteral("second");
    EXPECT_FALSE(doc.SaveLabel(file, true, -1));
    EXPECT_TRUE(ui.messages().join(QString()).contains(QStringLiteral("disk full")));

    CTessarynDoc reader;
    // The reader still finds the first value, so the failed save left the earlier definition in
    // place instead of a half-written one.
    ASSERT_TRUE(reader.OpenLabel(file));
    EXPECT_EQ(reader.objectList()[0]->fields().value, QStringLiteral("first"));

    EXPECT_FALSE(doc.SaveLabelAs(root.path(QStringLiteral("no/such/folder/x.kql"))));
    // A Save As into a folder that does not exist fails, and the document keeps its previous file
    // name.
    EXPECT_EQ(doc.PathName(), file);
}

TEST(LabelFile, PicturesAreStoredOnceAndUnusedOnesPruned)
{
    test::TempRoot root;
    const QString picture = root.path(QStringLiteral("logo.png"));
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    const QString file = root.path(QStringLiteral("pics.kql"));
    CTessarynDoc doc;
    auto* image = new CDrawRect({0, 0, 800, 800}, kKindImage);
    image->fields().value = picture;
    doc.AddObject(image);
    ASSERT_TRUE(doc.SaveLabelAs(file));
    // A picture is stored under the image object's guid plus the picture's extension.
    const QString name = image->fields().guid + QStringLiteral(".png");
    LabelDatabase db;
    db.Open(file);
    // This resource is added directly and no object refers to it, so the next save must remove it.
    db.PutResource(QStringLiteral("label_resource"), QStringLiteral("stale.png"), picture);
    db.Close();

    QFile::remove(picture); // the stored copy is enough from now on
    ASSERT_TRUE(doc.SaveLabel(file, true, -1));
    QStringList names = column(file, QStringLiteral("select name from label_resource order by name"));
    // After the save only the picture in use and the preview remain, sorted by name; the stale
    // entry is gone.
    EXPECT_EQ(names, (QStringList{name, QStringLiteral("label_image")}));
    // No stored picture is empty, even though its source file was deleted before saving: the copy
    // already in the file is kept.
    EXPECT_FALSE(column(file, QStringLiteral("select length(data) from label_resource")).contains("0"));
}

TEST(LabelFile, PerRecordCopiesCarryNoData)
{
    test::TempRoot root;
    const QString file = root.path(QStringLiteral("data.kql"));
    CTessarynDoc doc;
    ASSERT_TRUE(doc.SaveLabelAs(file));
    sql(file, "insert into mirovel_data (mirovel_id, A) values ('1', 'x')");
    LabelDatabase db;
    db.Open(file);
    db.PutConfig(QStringLiteral("dataOrderBy"), QStringLiteral(" A 'asc'"));
    db.Close();
    // Saving with 0 as the last argument empties mirovel_data but keeps config entries such as
    // dataOrderBy exactly as written.
    ASSERT_TRUE(doc.SaveLabel(file, true, 0));
    EXPECT_TRUE(column(file, QStringLiteral("select A from mirovel_data")).isEmpty());
    db.Open(file);
    EXPECT_EQ(db.GetConfig(QStringLiteral("dataOrderBy")), QStringLiteral(" A 'asc'"));
}

TEST(LabelFile, OlderGbkLabelsOpen)
{
    test::TempRoot root;
    const QString file = root.path(QStringLiteral("gbk.kql"));
    // {"printerType":"RM6420","dpi":8,"direction":0,"autoWidth":-1,
    //  "define":[{"shape":2,"value":"电缆","fontname":"黑体"}]} in GBK bytes.
    const QByteArray gbk = QByteArray(R"({"printerType":"RM6420","dpi":8,"direction":0,"autoWidth":-1,)")
                           + R"("define":[{"shape":2,"value":")" + QByteArray("\xB5\xE7\xC0\xC2") + R"(",)"
                           + R"("fontname":")" + QByteArray("\xBA\xDA\xCC\xE5") + R"("}]})";
    // writeRawDefinition stores the bytes as given and bypasses the save path, so opening has to
    // read definition text that is not UTF-8.
    test::writeRawDefinition(file, gbk);

    CTessarynDoc doc;
    ASSERT_TRUE(doc.OpenLabel(file));
    ASSERT_EQ(doc.objectList().size(), 1u);
    EXPECT_EQ(doc.objectList()[0]->fields().value, QStringLiteral("电缆"));
    EXPECT_EQ(doc.objectList()[0]->fields().fontname, QStringLiteral("黑体"));
}

namespace {

// Forgets everything this machine knows of a picture besides the label file:
// the chosen file, the working copy and the decoded bitmaps.
void forgetPicture(const CDrawRect& image, const QString& chosen)
{
    // Both the chosen file and the working copy are deleted and their cache entries dropped, so a
    // later draw can only use the resource inside the label file.
    QFile::remove(chosen);
    QFile::remove(image.workingCopyPath());
    BitmapCache::removeEntries(chosen);
    BitmapCache::removeEntries(image.workingCopyPath());
}

// True when every dot of the 16 x 16 dot image at (2, 2) dots is black: the
// picture, not the placeholder text.
bool pictureDrawn(const CTessarynDoc& doc)
{
    LabelRenderer::Options options;
    const QImage image = LabelRenderer::render(doc, options);
    // Dividing the margins by 100 gives dots. For example, with leftMargin 300 the checked square
    // starts at x = 300 / 100 + 2 = 5.
    const QPoint origin(doc.labelSettings().leftMargin / 100 + 2, doc.labelSettings().topMargin / 100 + 2);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (image.pixel(origin + QPoint(x, y)) != qRgb(0, 0, 0))
                return false;
    return true;
}

QString blackPicture(const test::TempRoot& root, const QString& name)
{
    QImage image(16, 16, QImage::Format_RGB32);
    // QImage::save picks the format from the file suffix, so .png and .bmp names give different
    // file types.
    image.fill(Qt::black);
    const QString path = root.path(name);
    image.save(path);
    return path;
}

} // namespace

TEST(LabelFile, PicturesTravelWithTheLabel)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    QDir(root.path(QString())).mkpath(QStringLiteral("here"));
    QDir(root.path(QString())).mkpath(QStringLiteral("elsewhere"));
    // Chosen before the first save (stored by the save) and after it (stored
    // at once into the saved file).
    for (const bool savedFirst : {false, true}) {
        SCOPED_TRACE(savedFirst ? "chosen in a saved label" : "chosen in a new label");
        const QString chosen = blackPicture(root, QStringLiteral("here/logo.png"));
        const QString file = root.path(QStringLiteral("here/label.kql"));
        QFile::remove(file);
        CTessarynDoc doc;
        if (savedFirst) {
            ASSERT_TRUE(doc.SaveLabelAs(file));
        }
        auto* image = new CDrawRect({200, 200, 400, 400}, kKindImage);
        doc.AddObject(image);
        const QString guid = image->fields().guid;
        // Choosing a picture gives the object a new guid, and the resource name changes with it.
        image->setValue(chosen);
        EXPECT_NE(image->fields().guid, guid);
        // A 16-dot picture spans 1600 units. The rectangle therefore keeps its left edge and
        // becomes 1600 wide and 1600 tall, here starting from y 0.
        EXPECT_EQ(image->position(), (LogicalRect{200, 0, 1800, 1600})); // laid out at the picture's size
        // The picture is moved back to 200 so it covers the dots that pictureDrawn checks, 2 dots
        // past the margins.
        image->fields().position = {200, 200, 1800, 1800};
        // In a label that is already saved, the picture is written into the file at once; in a new
        // label it waits for the save.
        EXPECT_EQ(LabelFile::resourceNames(file).contains(image->resourceName()), savedFirst);
        ASSERT_TRUE(doc.SaveLabelAs(file));
        EXPECT_TRUE(LabelFile::resourceNames(file).contains(image->resourceName()));

        forgetPicture(*image, chosen);
        const QString moved = root.path(QStringLiteral("elsewhere/moved.kql"));
        QFile::remove(moved);
        // The copy sits in another folder and every local copy of the picture is gone, yet it must
        // still draw the picture, which proves the picture is read from the file.
        ASSERT_TRUE(QFile::copy(file, moved));
        CTessarynDoc other;
        ASSERT_TRUE(other.OpenLabel(moved));
        ASSERT_EQ(other.objectList().size(), 1u);
        EXPECT_TRUE(pictureDrawn(other));

        // Saved under yet another name, the picture still goes along even
        // though only the label file holds it.
        forgetPicture(*static_cast<CDrawRect*>(other.objectList().front()), chosen);
        const QString third = root.path(QStringLiteral("elsewhere/third.kql"));
        QFile::remove(third);
        ASSERT_TRUE(other.SaveLabelAs(third));
        // This check uses the original object's resource name, so the name must survive the save,
        // the reopen and the second save unchanged.
        EXPECT_TRUE(LabelFile::resourceNames(third).contains(image->resourceName()));
    }
}

TEST(LabelFile, ChoosingAnotherPictureDropsTheOldCopy)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    const QString first = blackPicture(root, QStringLiteral("first.png"));
    const QString second = blackPicture(root, QStringLiteral("second.bmp"));
    const QString file = root.path(QStringLiteral("label.kql"));
    CTessarynDoc doc;
    ASSERT_TRUE(doc.SaveLabelAs(file));
    auto* image = new CDrawRect({200, 200, 1800, 1800}, kKindImage);
    doc.AddObject(image);
    image->setValue(first);
    image->fields().position = {200, 200, 1800, 1800};
    QFile::remove(first);
    EXPECT_TRUE(pictureDrawn(doc)); // drawn from a working copy of the resource
    const QString oldCopy = image->workingCopyPath();
    EXPECT_TRUE(QFile::exists(oldCopy));

    const QString guid = image->fields().guid;
    image->setValue(image->fields().value); // the same picture again changes nothing
    EXPECT_EQ(image->fields().guid, guid);
    image->setValue(second);
    // Choosing a different picture deletes the old working copy, names the resource after the new
    // .bmp file, and stores it in the saved label straight away.
    EXPECT_FALSE(QFile::exists(oldCopy));
    EXPECT_TRUE(image->resourceName().endsWith(QStringLiteral(".bmp")));
    EXPECT_TRUE(LabelFile::resourceNames(file).contains(image->resourceName()));
}
