#include "document/BoundText.h"
#include "document/DataRecords.h"
#include "document/PreviewIndex.h"
#include "objects/TextRenderer.h"
#include "support/TempRoot.h"
#include "LabelFixture.h"
#include "support/ScriptedUiHost.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

class DataRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.setDialogsEnabled(false);
        path = root.path(QStringLiteral("data.kql"));
        ASSERT_TRUE(doc.SaveLabelAs(path));
        writeRows(path, {{QStringLiteral("r1"), QStringLiteral("0"), QStringLiteral("c"), QStringLiteral("zero")},
                         {QStringLiteral("r2"), std::nullopt, QStringLiteral("a"), QStringLiteral("null")},
                         {QStringLiteral("r3"), QStringLiteral("True"), QStringLiteral("d"), QStringLiteral("true")},
                         {QStringLiteral("r4"), QStringLiteral("1"), QStringLiteral("b"), QStringLiteral("one")}});
    }

    QStringList loaded(const QString& column)
    {
        QStringList values;
        for (int r = 0; r < DataCount(doc); ++r)
            values << RecordValue(doc, r, column);
        return values;
    }

    TempRoot root;
    ScriptedUiHost host;
    CTessarynDoc doc;
    QString path;
};

TEST_F(DataRecordsTest, SelectionAndDefaultOrdering)
{
    // Only "1" and "True" count as selected; by default they come first
    // (descending text order puts NULL last).
    ASSERT_TRUE(LoadDataRecords(doc, true));
    QStringList selected = loaded(QStringLiteral("B"));
    selected.sort();
    EXPECT_EQ(selected, (QStringList{QStringLiteral("one"), QStringLiteral("true")}));

    ASSERT_TRUE(LoadDataRecords(doc, false));
    EXPECT_EQ(loaded(QStringLiteral("B")), (QStringList{QStringLiteral("true"), QStringLiteral("one"),
                                                        QStringLiteral("zero"), QStringLiteral("null")}));
    // NULL reads as empty text.
    EXPECT_EQ(RecordValue(doc, 3, QStringLiteral("mirovel_selected")), QString());
}

TEST_F(DataRecordsTest, StoredOrderingIsUsed)
{
    {
        LabelDatabase db;
        ASSERT_TRUE(db.Open(path));
        db.PutConfig(QStringLiteral("dataOrderBy"), QStringLiteral(" A asc"));
    }
    ASSERT_TRUE(LoadDataRecords(doc, false));
    EXPECT_EQ(loaded(QStringLiteral("A")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
}

TEST_F(DataRecordsTest, BadOrderingLeavesNoRecordsAndSaysWhy)
{
    ASSERT_TRUE(LoadDataRecords(doc, false));
    {
        LabelDatabase db;
        ASSERT_TRUE(db.Open(path));
        db.PutConfig(QStringLiteral("dataOrderBy"), QStringLiteral(" A asc, ) nonsense"));
    }
    QString error;
    EXPECT_FALSE(LoadDataRecords(doc, false, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(DataCount(doc), 0);
}

// Records belong to a label's file: a label never saved shows none, not
// those of the label before it (a new label once previewed and printed the
// previous label's records).
TEST_F(DataRecordsTest, UnsavedLabelHasNoRecords)
{
    ASSERT_TRUE(LoadDataRecords(doc, false));
    CTessarynDoc unsaved;
    unsaved.records().MakeEmptyRows(2);
    EXPECT_FALSE(LoadDataRecords(unsaved, false));
    EXPECT_EQ(DataCount(unsaved), 0);

    // A label whose file has gone: no empty database appears in its place.
    const QString gone = root.path(QStringLiteral("gone.kql"));
    QString error;
    EXPECT_FALSE(loadDataRecords(doc, gone, &error));
    EXPECT_TRUE(error.endsWith(gone));
    EXPECT_FALSE(QFileInfo::exists(gone));
}

TEST_F(DataRecordsTest, ReshapedTablesAndMissingColumns)
{
    // A table the pages gave extra columns and took "B" from.
    {
        LabelDatabase db;
        ASSERT_TRUE(db.Open(path));
        ASSERT_TRUE(db.Execute(QStringLiteral("drop table mirovel_data")));
        ASSERT_TRUE(db.Execute(QStringLiteral("create table mirovel_data (mirovel_id varchar(40) not null, "
                                              "mirovel_selected varchar(10) null, A text, \"Part No\" text)")));
        ASSERT_TRUE(db.Execute(QStringLiteral("insert into mirovel_data values ('x', '1', 'a1', 'P-7')")));
    }
    ASSERT_TRUE(LoadDataRecords(doc, true));
    EXPECT_EQ(RecordValue(doc, 0, QStringLiteral("Part No")), QStringLiteral("P-7"));
    EXPECT_EQ(RecordValue(doc, 0, QStringLiteral("B")), QString());
    EXPECT_EQ(doc.records().lastError(), QStringLiteral("指定的列不存在 "));
    EXPECT_EQ(RecordValue(doc, 1, QStringLiteral("A")), QString());
    EXPECT_EQ(doc.records().lastError(), QStringLiteral("行号超界 "));

    // Without a selection column only the selected-only query fails.
    {
        LabelDatabase db;
        ASSERT_TRUE(db.Open(path));
        ASSERT_TRUE(db.Execute(QStringLiteral("drop table mirovel_data")));
        ASSERT_TRUE(db.Execute(QStringLiteral("create table mirovel_data (mirovel_id text, A text)")));
        ASSERT_TRUE(db.Execute(QStringLiteral("insert into mirovel_data values ('x', 'a1')")));
        db.PutConfig(QStringLiteral("dataOrderBy"), QStringLiteral("A"));
    }
    QString error;
    EXPECT_FALSE(LoadDataRecords(doc, true, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("mirovel_selected"))) << error.toStdString();
    EXPECT_TRUE(LoadDataRecords(doc, false));
    EXPECT_EQ(DataCount(doc), 1);
}

TEST_F(DataRecordsTest, BoundObjectsReadTheRecord)
{
    CDrawRect* text = addText(doc, 4, QString(), QStringLiteral("B"));
    ASSERT_TRUE(LoadDataRecords(doc, false));
    EXPECT_EQ(text->resolvedValue(0, false), QStringLiteral("true"));
    EXPECT_EQ(text->resolvedValue(2, false), QStringLiteral("zero"));
    EXPECT_EQ(text->resolvedValue(9, false), QString());
}

TEST_F(DataRecordsTest, SerialCountsAndEmptyRows)
{
    EXPECT_EQ(largestSerialCount(doc), 1);
    EXPECT_FALSE(hasSerialObject(doc));
    addSerial(doc, 12);
    addSerial(doc, 5);
    addText(doc, 0, QStringLiteral("static"))->fields().sequenceCount = 99; // not a serial: ignored
    EXPECT_EQ(largestSerialCount(doc), 12);
    EXPECT_TRUE(hasSerialObject(doc));
    EXPECT_FALSE(hasDataBoundObject(doc));
    MakeEmptyRows(doc, 12);
    EXPECT_EQ(DataCount(doc), 12);
}

TEST(PreviewIndexTest, OnlyLoadedRecordsBecomeCurrent)
{
    PreviewIndex index;
    EXPECT_FALSE(index.SetPreviewIndex(0, 4)); // already current
    EXPECT_FALSE(index.SetPreviewIndex(4, 4)); // == DataCount
    EXPECT_FALSE(index.SetPreviewIndex(-1, 4));
    EXPECT_EQ(index.current(), 0);
    EXPECT_TRUE(index.SetPreviewIndex(3, 4));
    EXPECT_EQ(index.current(), 3);
    index.reset();
    EXPECT_EQ(index.current(), 0);
}

TEST_F(DataRecordsTest, BoundTextIsSizedForTheLongestValue)
{
    writeRows(path, {{QStringLiteral("r1"), QStringLiteral("1"), QStringLiteral("AB"), QString()},
                     {QStringLiteral("r2"), QStringLiteral("1"), QStringLiteral("ABCDEFGH"), QString()},
                     {QStringLiteral("r3"), QStringLiteral("1"), QStringLiteral("ABC"), QString()}});
    ASSERT_TRUE(LoadDataRecords(doc, false));
    CDrawObj* object = BoundText::AddBoundText(doc, QStringLiteral("A"));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(doc.objectList().back(), object);
    EXPECT_EQ(object->fields().textType, 4);
    EXPECT_EQ(object->fields().dbcol, QStringLiteral("A"));
    EXPECT_TRUE(object->fields().value.isEmpty());

    const QSize longest = TextRenderer::suggestedSize(object->fields(), QStringLiteral("ABCDEFGH"), QSize(0, 0));
    const QSize shorter = TextRenderer::suggestedSize(object->fields(), QStringLiteral("ABC"), QSize(0, 0));
    EXPECT_EQ(object->position().width(), longest.width());
    EXPECT_GT(longest.width(), shorter.width());
    EXPECT_EQ(object->resolvedValue(0, false), RecordValue(doc, 0, QStringLiteral("A")));
}

TEST_F(DataRecordsTest, BoundTextColumnNameNeverRunsAsSql)
{
    const QString hostile = QStringLiteral("A) from mirovel_data; drop table mirovel_data; --");
    CDrawObj* object = BoundText::AddBoundText(doc, hostile);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->fields().dbcol, hostile);
    EXPECT_EQ(BoundText::longestValue(doc, hostile), QString());
    EXPECT_EQ(column0(path, QStringLiteral("select count(*) from mirovel_data")), QStringList{QStringLiteral("4")});
}

} // namespace
