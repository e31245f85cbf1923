#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "document/LabelDatabase.h"
#include "document/LabelFile.h"
#include "objects/CDrawObj.h"
#include "support/OlderLabelFile.h"
#include "support/RawLabelFile.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

using namespace tessaryn;
using namespace tessaryn::test;

namespace {

QByteArray rawDefinition(const QString& file)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "select define from label_define", -1, &stmt, nullptr);
    QByteArray bytes;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        bytes = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return bytes;
}

QString firstObjectValue(const QString& file)
{
    CTessarynDoc doc;
    if (!doc.OpenLabel(file) || doc.objectList().empty())
        return QStringLiteral("<no object>");
    return doc.objectList().front()->fields().value;
}

} // namespace

TEST(OlderLabelFile, ChineseColumnsBindInTheStoredOrdering)
{
    TempRoot root;
    const QString file = root.path(QStringLiteral("older.kql"));
    ASSERT_TRUE(writeOlderDataLabel(file));

    CTessarynDoc doc;
    ASSERT_TRUE(doc.OpenLabel(file));
    ASSERT_EQ(doc.objectList().size(), 1u);
    EXPECT_EQ(doc.objectList()[0]->fields().dbcol, QStringLiteral("线号"));

    // The ordering " 线号 desc" reaches SQLite as the file's own bytes, so
    // no record is lost; the short values read as GBK although their bytes
    // are valid UTF-8 too.
    QString error;
    ASSERT_TRUE(LoadDataRecords(doc, false, &error)) << error.toStdString();
    ASSERT_EQ(DataCount(doc), 2);
    EXPECT_EQ(RecordValue(doc, 0, QStringLiteral("线号")), QStringLiteral("钱"));
    EXPECT_EQ(RecordValue(doc, 1, QStringLiteral("线号")), QStringLiteral("陆路"));
    EXPECT_EQ(doc.objectList()[0]->resolvedValue(1, false), QStringLiteral("P-陆路"));

    // The wrapper writes configuration the same way: a GBK ordering read
    // back and a value found by its GBK key.
    LabelDatabase db;
    ASSERT_TRUE(db.Open(file));
    EXPECT_EQ(db.encoding(), StoredEncoding::Gbk);
    EXPECT_EQ(db.GetConfig(QStringLiteral("dataOrderBy")), QStringLiteral(" 线号 desc"));
    ASSERT_TRUE(db.PutConfig(QStringLiteral("dataOrderBy"), QStringLiteral(" 线号 asc")));
    db.Close();
    ASSERT_TRUE(LoadDataRecords(doc, false, &error)) << error.toStdString();
    EXPECT_EQ(RecordValue(doc, 0, QStringLiteral("线号")), QStringLiteral("陆路"));
}

TEST(OlderLabelFile, EncodingIsDecidedForTheWholeFile)
{
    TempRoot root;
    struct Row {
        int line;
        QByteArray definitionValue; // the only non-ASCII text of the file
        QString expected;
    };
    const Row rows[] = {
        {__LINE__, kGbkMoney, QStringLiteral("钱")},
        {__LINE__, kGbkLandRoute, QStringLiteral("陆路")},
        {__LINE__, QByteArray("\xB5\xE7\xC0\xC2"), QStringLiteral("电缆")},
        // Our own UTF-8 with Chinese text.
        {__LINE__, QStringLiteral("电缆").toUtf8(), QStringLiteral("电缆")},
    };
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const QString file = root.path(QStringLiteral("value%1.kql").arg(n++));
        writeRawDefinition(file, QByteArray(R"({"printerType":"RM6420","dpi":8,"direction":0,"autoWidth":-1,)")
                                     + R"("define":[{"shape":2,"value":")" + r.definitionValue + R"("}]})");
        EXPECT_EQ(firstObjectValue(file), r.expected);
    }
}

TEST(OlderLabelFile, SavingKeepsEachFileInItsOwnEncoding)
{
    TempRoot root;
    // An older file stays GBK when we save it, so its definition, data and
    // column names keep one encoding.
    const QString older = root.path(QStringLiteral("older.kql"));
    ASSERT_TRUE(writeOlderDataLabel(older));
    {
        CTessarynDoc doc;
        ASSERT_TRUE(doc.OpenLabel(older));
        ASSERT_TRUE(doc.SaveLabelAs(older));
    }
    EXPECT_TRUE(rawDefinition(older).contains(kGbkColumn));
    {
        CTessarynDoc doc;
        ASSERT_TRUE(doc.OpenLabel(older));
        ASSERT_TRUE(LoadDataRecords(doc, false));
        EXPECT_EQ(doc.objectList()[0]->resolvedValue(0, false), QStringLiteral("P-钱"));
    }

    // A file we write is UTF-8 and says so: text whose only non-ASCII
    // characters are two-byte UTF-8 sequences ("°", "é") reads back as
    // written rather than as GBK.
    const QString ours = root.path(QStringLiteral("ours.kql"));
    {
        CTessarynDoc doc;
        writeRawDefinition(ours, QByteArray(R"({"printerType":"RM6420","dpi":8,"direction":0,"autoWidth":-1,)")
                                     + R"("define":[{"shape":2,"value":"x"}]})");
        ASSERT_TRUE(doc.OpenLabel(ours));
        doc.objectList()[0]->fields().value = QStringLiteral("25°C café");
        ASSERT_TRUE(doc.SaveLabelAs(ours));
    }
    EXPECT_TRUE(rawDefinition(ours).contains(QStringLiteral("25°C café").toUtf8()));
    EXPECT_EQ(firstObjectValue(ours), QStringLiteral("25°C café"));
}
