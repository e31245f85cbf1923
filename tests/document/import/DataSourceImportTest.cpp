#include "document/DataRecords.h"
#include "document/import/DataSourceImport.h"
#include "ImportFixture.h"
#include "ZipFixture.h"

#include <QFileInfo>

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

using DataSourceImportTest = ImportFixture;

Json::Value fileSource(const QString& path)
{
    Json::Value define(Json::objectValue);
    define["type"] = "file";
    define["file"] = path.toStdString();
    define["header"] = true;
    define["replace"] = true;
    return define;
}

TEST_F(DataSourceImportTest, UnsavedLabelGetsAFileAndKeepsTheSource)
{
    const QString csv = writeFile(QStringLiteral("wires.csv"), "Wire\nW1\nW2\n");
    CTessarynDoc unsaved;
    unsaved.setDialogsEnabled(false);
    ImportSummary summary;
    QString error;
    ASSERT_TRUE(DataSourceImport::run(unsaved, fileSource(csv), &summary, &error)) << error.toStdString();
    EXPECT_EQ(summary.rows, 2);
    const QString path = unsaved.PathName();
    EXPECT_TRUE(QFileInfo(path).absolutePath().endsWith(QStringLiteral("cache/tempsave"))) << path.toStdString();
    EXPECT_EQ(unsaved.dataSourceDefine(), fileSource(csv));
    EXPECT_EQ(unsaved.settings().datafile, QFileInfo(path).completeBaseName() + QStringLiteral(".json"));
    EXPECT_TRUE(unsaved.IsModified());
    ASSERT_TRUE(LoadDataRecords(unsaved, false));
    EXPECT_EQ(RecordValue(unsaved, 1, QStringLiteral("Wire")), QStringLiteral("W2"));
}

TEST_F(DataSourceImportTest, FailuresChangeNothing)
{
    const Json::Value before = doc.dataSourceDefine();
    Json::Value unknown(Json::objectValue);
    unknown["type"] = "ftp";
    const QString unbalanced = writeFile(QStringLiteral("bad.csv"), "a\n\"b\n");
    const QString repeated = root.path(QStringLiteral("repeated.ods"));
    writeRepeatedCellOds(repeated, 1024 * 1024, 512, 19000);
    struct Case {
        int line;
        Json::Value define;
        const char* message;
    };
    const Case cases[] = {
        {__LINE__, Json::Value("text"), "数据源定义格式错误"},
        {__LINE__, unknown, "数据源定义格式错误"},
        {__LINE__, fileSource(unbalanced), "第 2 行的引号没有结束"},
        {__LINE__, fileSource(repeated), "数据总量超过上限 256 MB"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(DataSourceImport::run(doc, c.define, nullptr, &error)) << "line " << c.line;
        EXPECT_EQ(error, QString::fromUtf8(c.message)) << "line " << c.line;
        EXPECT_EQ(doc.dataSourceDefine(), before) << "line " << c.line;
        EXPECT_TRUE(doc.settings().datafile.isEmpty()) << "line " << c.line;
        EXPECT_EQ(query(QStringLiteral("select count(*) from mirovel_data")), QStringList{QStringLiteral("0")})
            << "line " << c.line;
    }
}

TEST_F(DataSourceImportTest, SheetAndTableNamesForTheSourcePage)
{
    EXPECT_EQ(DataSourceImport::sheetNames(QStringLiteral(TESSARYN_TEST_DATA "/import/sheets.ods")),
              (QStringList{QStringLiteral("Wires"), QStringLiteral("Second"), QStringLiteral("Empty")}));
    // A label's records are one table: nothing to choose.
    EXPECT_TRUE(DataSourceImport::sheetNames(label).isEmpty());
    const QString database = root.path(QStringLiteral("parts.db"));
    {
        LabelDatabase db;
        ASSERT_TRUE(db.Open(database));
        ASSERT_TRUE(db.Execute(QStringLiteral("create table parts (x text)")));
    }
    EXPECT_TRUE(DataSourceImport::sheetNames(database).contains(QStringLiteral("parts")));
}

} // namespace
