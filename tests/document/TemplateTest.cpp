/*
 * Tests where label templates live and how they are saved, inserted and previewed. TemplateFolders
 * maps a printer type and interface language to template folders and expands the {template_root}
 * placeholder. TemplateStore saves a document as a template under a name given through the
 * scripted host, inserts a template file into an open document, and extracts a template's picture
 * into a cache. Each test works inside a TempRoot, whose argument selects the interface language.
 * ScriptedUiHost supplies input answers and records the messages shown.
 */
#include "document/DocumentObserver.h"
#include "document/LabelFile.h"
#include "document/TemplateFolders.h"
#include "document/TemplateStore.h"
#include "platform/Folders.h"
#include "platform/Translator.h"
#include "support/TempRoot.h"
#include "LabelFixture.h"
#include "support/ScriptedUiHost.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

TEST(TemplateFoldersTest, RootsByPrinterTypeAndLanguage)
{
    struct Case {
        int line;
        const char* language;
        const char* printerType;
        const char* root;
        const char* own;
    };
    // RM6420 uses the plain template folder and PL8350 gets its own suffix. English adds _en to
    // the shipped root only, while the own-templates folder ignores the language. The lower-case
    // pl8350 row shows the printer type is matched regardless of case.
    const Case cases[] = {
        {__LINE__, "Chinese", "RM6420", "template/", "template/我的模板/"},
        {__LINE__, "English", "RM6420", "template_en/", "template/我的模板/"},
        {__LINE__, "Chinese", "PL8350", "template_pl8350/", "template_pl8350/我的模板/"},
        {__LINE__, "English", "PL8350", "template_pl8350_en/", "template_pl8350/我的模板/"},
        {__LINE__, "English", "pl8350", "template_pl8350_en/", "template_pl8350/我的模板/"},
    };
    for (const Case& c : cases) {
        // Each row builds its own TempRoot with that row's language.
        TempRoot root(QString::fromLatin1(c.language));
        const QString type = QString::fromLatin1(c.printerType);
        EXPECT_EQ(TemplateFolders::templateRoot(type), InstallationRoot() + QString::fromLatin1(c.root))
            << "line " << c.line;
        EXPECT_EQ(TemplateFolders::ownTemplatesFolder(type), InstallationRoot() + QString::fromUtf8(c.own))
            << "line " << c.line;
    }
    // For resolve, a backslash, a slash or no separator after the placeholder all give the same
    // path with forward slashes. A path without the placeholder comes back unchanged.
    TempRoot root;
    EXPECT_EQ(TemplateFolders::resolve(QStringLiteral("{template_root}\\cables\\a.kql"), QStringLiteral("RM6420")),
              InstallationRoot() + QStringLiteral("template/cables/a.kql"));
    EXPECT_EQ(TemplateFolders::resolve(QStringLiteral("{template_root}/cables/a.kql"), QStringLiteral("RM6420")),
              InstallationRoot() + QStringLiteral("template/cables/a.kql"));
    EXPECT_EQ(TemplateFolders::resolve(QStringLiteral("{template_root}cables/a.kql"), QStringLiteral("RM6420")),
              InstallationRoot() + QStringLiteral("template/cables/a.kql"));
    EXPECT_EQ(TemplateFolders::resolve(QStringLiteral("/x/y.kql"), QStringLiteral("RM6420")), QStringLiteral("/x/y.kql"));
}

// Own templates saved in the English interface go where the Chinese one
// finds them, and the other way round.
TEST(TemplateFoldersTest, OwnTemplatesKeepOneFolderWithTheShippedEnglishRows)
{
    TempRoot root(QStringLiteral("English"));
    // The shipped English table is copied into the temporary installation, and the translation
    // cache is cleared so Translate reads it. The second ClearTranslations drops the English
    // entries again for later tests.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARYN_SOURCE_DIR "/html/language/english.tsv"),
                            InstallationRoot() + QStringLiteral("html/language/english.tsv")));
    ClearTranslations();
    ASSERT_EQ(Translate(QStringLiteral("我的模板")), QStringLiteral("My templates"));
    // Although the folder name has an English translation, the folder is expected under
    // WritableDataFolder() with the untranslated name, so both interfaces share it.
    EXPECT_EQ(TemplateFolders::ownTemplatesFolder(QStringLiteral("RM6420")),
              WritableDataFolder() + QStringLiteral("template/我的模板/"));
    ClearTranslations();
}

class TemplateTest : public ::testing::Test {
protected:
    // Dialogs are switched off for every test's document before the test body runs.
    void SetUp() override { doc.setDialogsEnabled(false); }

    // A template with a text, a picture and its own label settings.
    QString makeTemplate()
    {
        CTessarynDoc source;
        source.setDialogsEnabled(false);
        // The template's printer type and width differ from the target document's, so the insert
        // test can show the width being taken and the printer type kept.
        source.settings().printerType = QStringLiteral("PL8350");
        source.settings().width = 48000;
        addText(source, 0, QStringLiteral("from template"));
        const QString picture = root.path(QStringLiteral("logo.png"));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::black);
        EXPECT_TRUE(image.save(picture));
        // The picture object points at a real 4 by 4 PNG in the temporary root, so the saved
        // template has a picture to copy.
        auto* image0 = new CDrawRect({0, 0, 800, 800}, kKindImage);
        image0->fields().value = picture;
        source.AddObject(image0);
        const QString folder = InstallationRoot() + QStringLiteral("template/cables/");
        MakeFolders(folder);
        EXPECT_TRUE(source.SaveLabelAs(folder + QStringLiteral("a.kql")));
        // The guid is kept so the insert test can check that the inserted picture got a new one.
        m_templateImageGuid = image0->fields().guid;
        return folder + QStringLiteral("a.kql");
    }

    // root is declared first, so it is built before, and destroyed after, host and doc.
    TempRoot root;
    ScriptedUiHost host;
    CTessarynDoc doc;
    QString m_templateImageGuid;
};

TEST_F(TemplateTest, SaveAsTemplateAsksForAName)
{
    addText(doc, 0, QStringLiteral("hello"));
    // There are four scripted answers, one per call below: a cancel, an empty name, a name with a
    // path part, then a valid name.
    host.answerInputs({std::nullopt, QStringLiteral(""), QStringLiteral("../escape"), QStringLiteral("Pipe label")});
    EXPECT_FALSE(TemplateStore::SaveAsTemplate(doc)); // cancelled
    EXPECT_FALSE(TemplateStore::SaveAsTemplate(doc)); // empty
    EXPECT_FALSE(TemplateStore::SaveAsTemplate(doc)); // a path, not a name
    // The path-like name must not have written a file outside the template folder.
    EXPECT_FALSE(QFile::exists(InstallationRoot() + QStringLiteral("template/escape.kql")));
    ASSERT_TRUE(TemplateStore::SaveAsTemplate(doc));
    const QString expected = InstallationRoot() + QStringLiteral("template/我的模板/Pipe label.kql");
    EXPECT_TRUE(QFile::exists(expected));
    // After saving, the document takes the template's path as its own.
    EXPECT_EQ(doc.PathName(), expected);
    EXPECT_EQ(host.messages().last(), QStringLiteral("保存成功。"));
}

TEST_F(TemplateTest, InsertTemplateCopiesObjectsPicturesAndSettings)
{
    const QString templ = makeTemplate();
    addText(doc, 0, QStringLiteral("mine"));
    doc.settings().printerType = QStringLiteral("RM6420");
    const QString label = root.path(QStringLiteral("label.kql"));
    ASSERT_TRUE(doc.SaveLabelAs(label));

    // The panes hear that the label's settings changed, so the label tab
    // shows the template's size.
    struct SizeWatch : DocumentObserver {
        int told = 0;
        void labelSizeChanged() override { ++told; }
    } watch;
    doc.addObserver(&watch);
    // The template is named through the placeholder with backslashes and resolved for the
    // document's RM6420 printer type.
    ASSERT_TRUE(TemplateStore::InsertTemplate(doc, QStringLiteral("{template_root}\\cables\\a.kql")));
    doc.removeObserver(&watch);
    EXPECT_EQ(watch.told, 1);
    // The document's own text stays first, and the template's text and picture follow in that
    // order.
    ASSERT_EQ(doc.objectList().size(), 3u);
    EXPECT_EQ(doc.objectList()[1]->fields().value, QStringLiteral("from template"));
    const CDrawObj* image = doc.objectList()[2];
    // The inserted picture gets a fresh guid. Its file is stored as that guid plus .png, both in
    // the label file and in the temporary label cache.
    EXPECT_NE(image->fields().guid, m_templateImageGuid);
    EXPECT_EQ(doc.settings().width, 48000);
    // The width comes from the template, but the printer type stays the document's own.
    EXPECT_EQ(doc.settings().printerType, QStringLiteral("RM6420"));
    EXPECT_TRUE(doc.IsModified());
    // The insert is left as a pending undo step with this summary.
    EXPECT_EQ(doc.pendingSnapshotSummary(), QStringLiteral("粘贴"));
    const QString newName = image->fields().guid + QStringLiteral(".png");
    EXPECT_TRUE(LabelFile::resourceNames(label).contains(newName));
    EXPECT_FALSE(QImage(TempLabelCache() + newName).isNull());
}

TEST_F(TemplateTest, FilesThatAreNotLabelsChangeNothing)
{
    addText(doc, 0, QStringLiteral("mine"));
    const QString plain = root.path(QStringLiteral("plain.kql"));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("just text");
    file.close();
    const QString foreign = root.path(QStringLiteral("foreign.kql"));
    {
        LabelDatabase db;
        ASSERT_TRUE(db.Open(foreign));
        ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE label_define(define text)")));
        ASSERT_TRUE(db.Execute(QStringLiteral("insert into label_define values ('{\"a\":1}')")));
    }
    struct Case {
        int line;
        QString path;
        const char* message;
    };
    // A missing file and a plain text file give one message. A database whose label_define holds
    // unrelated JSON gives another. No case may change the objects or the width.
    const Case cases[] = {
        {__LINE__, root.path(QStringLiteral("missing.kql")), "不是合法的模板文件"},
        {__LINE__, plain, "不是合法的模板文件"},
        {__LINE__, foreign, "不是标签文件"},
    };
    const int width = doc.settings().width;
    for (const Case& c : cases) {
        EXPECT_FALSE(TemplateStore::InsertTemplate(doc, c.path)) << "line " << c.line;
        EXPECT_EQ(host.messages().last(), QString::fromUtf8(c.message)) << "line " << c.line;
        EXPECT_EQ(doc.objectList().size(), 1u) << "line " << c.line;
        EXPECT_EQ(doc.settings().width, width) << "line " << c.line;
    }
    // A failed insert must not create the missing file.
    EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("missing.kql"))));
    // The page's chooser cancelled.
    EXPECT_FALSE(TemplateStore::InsertTemplate(doc));
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The chooser asks for every template's picture each time it opens: the
// template is only read, its picture is written once and used again until
// the template changes, and two templates of one name keep their own.
TEST_F(TemplateTest, ExtractImageReadsTheTemplateAndKeepsOnePicturePerFile)
{
    const QString templ = makeTemplate();
    const QByteArray stored = bytesOf(templ);
    const QString rm = QStringLiteral("RM6420");
    // The cached picture lies under the cache folder, and its name starts with the template's base
    // name and a dash. The template's bytes must be unchanged afterwards.
    const QString image = TemplateStore::ExtractImage(QStringLiteral("{template_root}/cables/a.kql"), rm);
    EXPECT_TRUE(image.startsWith(WritableDataFolder() + QStringLiteral("cache/a-"))) << image.toStdString();
    EXPECT_FALSE(QImage(image).isNull());
    EXPECT_EQ(bytesOf(templ), stored);

    // A picture newer than its template is handed out as it is.
    {
        // Overwriting the cached file with marker bytes shows whether a later call extracts again
        // or reuses it.
        QFile marked(image);
        ASSERT_TRUE(marked.open(QIODevice::WriteOnly));
        marked.write("kept");
    }
    // The absolute path and the placeholder path map to the same cache entry.
    EXPECT_EQ(TemplateStore::ExtractImage(templ, rm), image);
    EXPECT_EQ(bytesOf(image), QByteArray("kept"));
    // A template changed since is taken out again.
    {
        QFile touched(templ);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        // Moving the template's modification time a minute ahead makes it newer than the cached
        // picture. The marker is then replaced by a real image at the same path.
        ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(TemplateStore::ExtractImage(templ, rm), image);
    EXPECT_FALSE(QImage(image).isNull());

    const QString twin = InstallationRoot() + QStringLiteral("template/other/a.kql");
    MakeFolders(InstallationRoot() + QStringLiteral("template/other/"));
    ASSERT_TRUE(QFile::copy(templ, twin));
    // A copy with the same base name in another folder must get its own cache file.
    const QString twinImage = TemplateStore::ExtractImage(twin, rm);
    EXPECT_FALSE(twinImage.isEmpty());
    EXPECT_NE(twinImage, image);

    // A missing template gives an empty string, and no file is created for it.
    EXPECT_EQ(TemplateStore::ExtractImage(root.path(QStringLiteral("none.kql")), rm), QString());
    EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("none.kql"))));
}

} // namespace
