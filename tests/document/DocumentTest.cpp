#include "document/CTessarynDoc.h"
#include "document/DocumentObserver.h"
#include "document/LabelRenderer.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace tessaryn;

TEST(Document, NewLabelStartsFromTheDefaults)
{
    test::TempRoot root;
    CTessarynDoc doc;
    // What the last label had: sizes and flags reset, the printer and the
    // colours stay.
    LabelSettings& before = doc.settings();
    before.width = 50000, before.dpi = 12, before.direction = 1, before.hotThrink = true, before.dither = 4;
    before.leftMargin = 0, before.contrast = 3, before.printerType = QStringLiteral("PL8350");
    doc.AddObject(new CDrawRect({0, 0, 100, 100}, kKindRectangle));
    doc.NewLabel();
    const LabelSettings& l = doc.labelSettings();
    EXPECT_EQ(l.width, 24000);
    EXPECT_EQ(l.height, 11200);
    EXPECT_EQ(l.dpi, 8);
    EXPECT_EQ(l.direction, 0);
    EXPECT_EQ(l.dither, -1);
    EXPECT_EQ((std::array{l.leftMargin, l.rightMargin, l.topMargin, l.bottomMargin}),
              (std::array{1600, 1600, 800, 800}));
    EXPECT_TRUE(l.autoWidth);
    EXPECT_FALSE(l.hotThrink);
    EXPECT_EQ(l.contrast, 3);
    EXPECT_EQ(l.printerType, QStringLiteral("PL8350"));
    EXPECT_EQ(l.bkcolor, QStringLiteral("#ffffff"));
    EXPECT_EQ(l.color, QStringLiteral("#000000"));
    EXPECT_TRUE(doc.objectList().empty());
    EXPECT_TRUE(doc.PathName().isEmpty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.pendingSnapshotSummary(), QStringLiteral("初始状态"));
}

TEST(Document, ObserversHearWhatHappenedToTheLabel)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    struct Events : DocumentObserver {
        QStringList heard;
        void labelOpening() override { heard << QStringLiteral("opening"); }
        void labelCreated() override { heard << QStringLiteral("created"); }
        void labelSaved() override { heard << QStringLiteral("saved"); }
    } events;
    CTessarynDoc doc;
    doc.addObserver(&events);
    doc.NewLabel();
    const QString path = root.path(QStringLiteral("events.kql"));
    ASSERT_TRUE(doc.SaveLabelAs(path));
    ASSERT_TRUE(doc.OpenLabel(path));
    // A failed save says nothing.
    EXPECT_FALSE(doc.SaveLabel(root.path(QStringLiteral("no/such/folder/x.kql")), true, -1));
    EXPECT_EQ(events.heard, (QStringList{QStringLiteral("created"), QStringLiteral("saved"), QStringLiteral("opening")}));
    doc.removeObserver(&events);
}

TEST(Document, AutoWidthNeverGoesBelowThirtyMillimetres)
{
    CTessarynDoc doc;
    auto* text = new CDrawRect({0, 0, 10000, 3000}, kKindText);
    doc.AddObject(text);
    doc.RecalcAutoWidth(true);
    EXPECT_EQ(doc.labelSettings().width, 24000);
    text->fields().position.right = 40000; // reaches past the label
    doc.RecalcAutoWidth(true);
    EXPECT_EQ(doc.labelSettings().width, 43200);
    // Objects wholly outside the label do not count.
    text->fields().position = {50000, 0, 60000, 100};
    doc.RecalcAutoWidth(true);
    EXPECT_EQ(doc.labelSettings().width, 24000);
}

TEST(Document, ObjectAtFindsTheTopMost)
{
    CTessarynDoc doc;
    auto* below = new CDrawRect({0, 0, 5000, 5000}, kKindRectangle);
    auto* above = new CDrawRect({1000, 1000, 3000, 3000}, kKindEllipse);
    doc.AddObject(below);
    doc.AddObject(above);
    EXPECT_EQ(doc.ObjectAt({2000, 2000}), above);
    EXPECT_EQ(doc.ObjectAt({4000, 4000}), below);
    EXPECT_EQ(doc.ObjectAt({6000, 6000}), nullptr);
    EXPECT_EQ(below->document(), &doc);
    EXPECT_TRUE(doc.IsModified());
}

TEST(Document, MirrorLinksAreFoundByGuid)
{
    CTessarynDoc doc;
    auto* source = new CDrawRect({0, 0, 100, 100}, kKindText);
    auto* copy = new CDrawRect({0, 100, 100, 200}, kKindText);
    doc.AddObject(source);
    doc.AddObject(copy);
    source->fields().guid_mirror_to = copy->fields().guid;
    copy->fields().guid_mirror_from = source->fields().guid;
    EXPECT_EQ(source->findMirrorTarget(), copy);
    EXPECT_EQ(copy->findMirrorSource(), source);
    EXPECT_EQ(copy->findMirrorTarget(), nullptr);
}

TEST(Document, DefinitionRefusals)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    CTessarynDoc doc;
    struct Case {
        int line;
        const char* text;
        const char* message;
    } const cases[] = {
        {__LINE__, "", "不是标签文件"},
        {__LINE__, R"({"printerType":"RM6420","dpi":8,"direction":0})", "不是标签文件"},
        {__LINE__, R"({"printerType":"RM6420","dpi":8,"direction":0,"autoWidth":-1)", "不是合法的文件"},
        {__LINE__, R"(["printerType","dpi","direction","autoWidth"])", "不是合法的文件"},
        {__LINE__, R"({"printerType":"RM6420","dpi":8,"direction":0,"autoWidth":-1,"define":[{"value":[1]}]})",
         "不是合法的文件"},
        {__LINE__, R"({"printerType":"RM6420","dpi":[8],"direction":0,"autoWidth":-1})", "不是合法的文件"},
        {__LINE__, R"({"printerType":"RM6420","dpi":8,"direction":0,"autoWidth":-1,"define":{"a":1}})",
         "不是合法的文件"},
    };
    for (const Case& c : cases) {
        ui.clear();
        doc.settings().width = 12345;
        EXPECT_FALSE(doc.ParseDefinition(QString::fromUtf8(c.text), true, true)) << "line " << c.line;
        EXPECT_EQ(ui.messages(), QStringList{QString::fromUtf8(c.message)}) << "line " << c.line;
        EXPECT_EQ(doc.labelSettings().width, 12345) << "line " << c.line;
        EXPECT_TRUE(doc.objectList().empty()) << "line " << c.line;
    }
}

TEST(Document, DefinitionDefaultsForEmptyTexts)
{
    test::TempRoot root;
    CTessarynDoc doc;
    ASSERT_TRUE(doc.ParseDefinition(QStringLiteral(R"({"printerType":"RM6420","dpi":8,"direction":0,
        "autoWidth":1,"width":240.5,"colormode":"","bkcolor":"","dataSourceDefine":{"type":"excel"}})"),
                                    true, true));
    EXPECT_EQ(doc.labelSettings().colormode, QStringLiteral("白底黑字"));
    EXPECT_EQ(doc.labelSettings().bkcolor, QStringLiteral("#ffffff"));
    EXPECT_EQ(doc.labelSettings().width, 24000);
    EXPECT_FALSE(doc.labelSettings().hotThrink);
    EXPECT_EQ(doc.definition(-1)["dataSourceDefine"]["type"].asString(), "excel");
    doc.settings().width = 24050;
    EXPECT_EQ(doc.definition(-1)["width"].asInt(), 240);
    EXPECT_EQ(doc.definition(-1)["autoWidth"].asInt(), -1);
}

TEST(Document, DataColumnsShowTheDataPanelRowWhileItIsShown)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    CTessarynDoc doc;
    auto* text = new CDrawRect({0, 0, 5000, 2000}, kKindText);
    text->fields().textType = 4;
    text->fields().dbcol = QStringLiteral("B");
    text->fields().prefix = QStringLiteral("<");
    text->fields().suffix = QStringLiteral(">");
    doc.AddObject(text);

    EXPECT_EQ(text->resolvedValue(0, true), QStringLiteral("<@B>"));
    doc.setDataPanelValues(QHash<QString, QString>{{QStringLiteral("B"), QStringLiteral("cable 7")}});
    EXPECT_EQ(text->resolvedValue(0, true), QStringLiteral("<cable 7>"));
    // A column the panel has no value for falls back to its name.
    text->fields().dbcol = QStringLiteral("C");
    EXPECT_EQ(text->resolvedValue(0, true), QStringLiteral("<@C>"));

    // Opening a label hides the panel, and with it its row.
    text->fields().dbcol = QStringLiteral("B");
    const QString file = root.path(QStringLiteral("panel.kql"));
    ASSERT_TRUE(doc.SaveLabelAs(file));
    ASSERT_TRUE(doc.OpenLabel(file));
    EXPECT_EQ(doc.panelColumnValue(QStringLiteral("B")), std::nullopt);
}

TEST(Document, PictureResourcesAreWrittenOutOfTheLabelFile)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    const QString picture = root.path(QStringLiteral("logo.png"));
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    ASSERT_TRUE(image.save(picture));
    CTessarynDoc doc;
    auto* object = new CDrawRect({0, 0, 600, 400}, kKindImage);
    object->fields().value = picture;
    doc.AddObject(object);
    const QString target = root.path(QStringLiteral("copies/out.png"));
    EXPECT_FALSE(doc.extractResource(object->resourceName(), target)); // never saved: no file to read

    const QString file = root.path(QStringLiteral("pictures.kql"));
    ASSERT_TRUE(doc.SaveLabelAs(file));
    ASSERT_TRUE(doc.extractResource(object->resourceName(), target));
    QFile source(picture), copy(target);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), source.readAll());

    // A name the label does not hold leaves no empty working copy behind.
    const QString missing = root.path(QStringLiteral("copies/none.png"));
    EXPECT_FALSE(doc.extractResource(QStringLiteral("no-such.png"), missing));
    EXPECT_FALSE(QFile::exists(missing));

    // A label file removed since it was opened is not recreated.
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_FALSE(doc.extractResource(object->resourceName(), missing));
    EXPECT_FALSE(QFile::exists(file));
}

TEST(Document, DesignRendersShowTheTapeColourAndPrintsWhitePaper)
{
    CTessarynDoc doc;
    doc.settings().bkcolor = QStringLiteral("#ffff00");
    const struct {
        int line;
        bool printing;
        bool labelBackground;
        QRgb corner;
    } cases[] = {
        {__LINE__, true, false, qRgb(255, 255, 255)},
        {__LINE__, false, false, qRgb(255, 255, 0)},
        {__LINE__, true, true, qRgb(255, 255, 0)},
    };
    for (const auto& c : cases) {
        LabelRenderer::Options options;
        options.printing = c.printing;
        options.designMode = !c.printing;
        options.labelBackground = c.labelBackground;
        EXPECT_EQ(LabelRenderer::render(doc, options).pixel(0, 0), c.corner) << "line " << c.line;
    }
    // A colour that is no colour leaves white paper.
    doc.settings().bkcolor = QStringLiteral("tape");
    LabelRenderer::Options design;
    design.printing = false;
    EXPECT_EQ(LabelRenderer::render(doc, design).pixel(0, 0), qRgb(255, 255, 255));
}
