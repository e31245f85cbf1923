// Label files come from anyone. Each case here is a small damaged or hostile
// file built in the test; opening, reading its data or saving it must end in
// the program's own message, never a crash, a hang or a file of the user's
// leaking into the label.
#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "document/LabelDatabase.h"
#include "document/LabelFile.h"
#include "objects/CDrawRect.h"
#include "objects/CDrawTable.h"
#include "objects/JsonRules.h"
#include "objects/KindCode.h"
#include "objects/StyledJson.h"
#include "platform/Folders.h"
#include "platform/SqliteGuard.h"
#include "support/RawLabelFile.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace tessaryn;

namespace {

void sql(const QString& file, const char* statement)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    char* message = nullptr;
    sqlite3_exec(db, statement, nullptr, nullptr, &message);
    EXPECT_EQ(message, nullptr) << message;
    sqlite3_free(message);
    sqlite3_close(db);
}

// A saved label with one text object and its definition as JSON.
Json::Value goodDefinition()
{
    CTessarynDoc doc;
    auto* text = new CDrawRect({800, 400, 12000, 3200}, kKindText);
    text->fields().value = QStringLiteral("cable 1");
    doc.AddObject(text);
    return doc.definition(-1);
}

QString saveLabel(const test::TempRoot& root, const QString& name, const QString& value = QStringLiteral("A"))
{
    CTessarynDoc doc;
    auto* text = new CDrawRect({800, 400, 12000, 3200}, kKindText);
    text->fields().value = value;
    doc.AddObject(text);
    const QString path = root.path(name);
    EXPECT_TRUE(doc.SaveLabelAs(path));
    return path;
}

// Restores the statement time limit when a test has shortened it.
struct ShortTimeLimit {
    ShortTimeLimit() { SqliteGuard::setTimeLimit(std::chrono::milliseconds(200)); }
    ~ShortTimeLimit() { SqliteGuard::setTimeLimit(m_previous); }
    std::chrono::milliseconds m_previous = SqliteGuard::timeLimit();
};

} // namespace

TEST(DamagedLabel, SettingsOutOfRangeAreRefusedAsTheFilesError)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    const QString notValid = QStringLiteral("不是合法的文件");
    struct Row {
        int line;
        std::function<void(Json::Value&)> damage;
        QString message; // empty: the file opens
    };
    const Row rows[] = {
        {__LINE__, [](Json::Value&) {}, {}},
        {__LINE__, [](Json::Value& d) { d["dpi"] = 200000000; }, notValid},
        {__LINE__, [](Json::Value& d) { d["dpi"] = 0; }, notValid},
        {__LINE__, [](Json::Value& d) { d["dpi"] = -8; }, notValid},
        {__LINE__, [](Json::Value& d) { d["width"] = 2147483647; }, notValid},
        {__LINE__, [](Json::Value& d) { d["width"] = "99999999999"; }, notValid},
        {__LINE__, [](Json::Value& d) { d["height"] = -112; }, notValid},
        {__LINE__, [](Json::Value& d) { d["height"] = 21474837; }, notValid},
        {__LINE__, [](Json::Value& d) { d["left_margin"] = 2147483647; }, notValid},
        {__LINE__, [](Json::Value& d) { d["bottom_margin"] = -1; }, notValid},
        // Each side fits, the bitmap of both together would not.
        {__LINE__, [](Json::Value& d) { d["width"] = 32000; d["height"] = 32000; }, notValid},
        {__LINE__, [](Json::Value& d) { d["width"] = 32000; d["height"] = 3000; d["dpi"] = 64; }, {}},
        // Object coordinates are scaled the same way.
        {__LINE__, [](Json::Value& d) { d["define"][0]["position_right"] = 2147483647; }, notValid},
        {__LINE__, [](Json::Value& d) { d["define"][0]["position_left"] = -10000001; }, notValid},
        {__LINE__, [](Json::Value& d) { d["define"][0]["penWidth"] = "99999999999"; }, notValid},
        {__LINE__, [](Json::Value& d) { d["define"][0]["position_right"] = 10000000; }, {}},
        {__LINE__, [](Json::Value& d) { d["define"][0]["value"] = std::string(70000, 'x'); },
         QStringLiteral("标签中有过长的值（超过%1个字符），无法打开").arg(65536)},
    };
    for (const Row& row : rows) {
        Json::Value definition = goodDefinition();
        row.damage(definition);
        const QString file = root.path(QStringLiteral("damaged%1.kql").arg(row.line));
        test::writeRawDefinition(file, styledJson(definition).toUtf8());
        ui.clear();
        CTessarynDoc doc;
        const LabelSettings before = doc.labelSettings();
        const bool opened = doc.OpenLabel(file);
        if (row.message.isEmpty()) {
            EXPECT_TRUE(opened) << "line " << row.line;
            EXPECT_TRUE(ui.messages().isEmpty()) << "line " << row.line;
            continue;
        }
        EXPECT_FALSE(opened) << "line " << row.line;
        EXPECT_EQ(ui.messages(), QStringList{row.message}) << "line " << row.line;
        EXPECT_TRUE(doc.objectList().empty()) << "line " << row.line;
        EXPECT_EQ(doc.labelSettings().width, before.width) << "line " << row.line;
        EXPECT_EQ(doc.labelSettings().dpi, before.dpi) << "line " << row.line;
    }
}

TEST(DamagedLabel, NestingBeyondTheReadersLimitIsNotJson)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    for (const int depth : {JsonRules::kMaxDepth + 1, 100000}) {
        const std::string deep = std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
        EXPECT_FALSE(JsonRules::parse(deep)) << depth;
        QString definition = styledJson(goodDefinition());
        definition.insert(1, QStringLiteral("\"nested\": %1,").arg(QString::fromStdString(deep)));
        const QString file = root.path(QStringLiteral("deep%1.kql").arg(depth));
        test::writeRawDefinition(file, definition.toUtf8());
        ui.clear();
        CTessarynDoc doc;
        EXPECT_FALSE(doc.OpenLabel(file));
        EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("不是合法的文件")});
    }
    EXPECT_TRUE(JsonRules::parse("[[[1]]]"));
}

TEST(DamagedLabel, LabelTablesMustBePlainTablesAndStatementsRunOutOfTime)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    const ShortTimeLimit limit;

    // A view that never ends in place of the definition table.
    const QString view = saveLabel(root, QStringLiteral("view.kql"));
    sql(view, "alter table label_define rename to kept; create view label_define as with recursive "
              "n(x) as (select 1 union all select x + 1 from n) select define from kept, n");
    CTessarynDoc doc;
    EXPECT_FALSE(doc.OpenLabel(view));
    EXPECT_EQ(ui.messages(), QStringList{SqliteGuard::notPlainMessage()});
    LabelDatabase db;
    EXPECT_FALSE(db.Open(view));
    EXPECT_EQ(db.lastError(), SqliteGuard::notPlainMessage());

    // A stored ordering that never ends stops at the time limit.
    const QString ordering = saveLabel(root, QStringLiteral("ordering.kql"));
    sql(ordering, "insert into mirovel_data (mirovel_id, A) values ('1', 'a');"
                  "insert into mirovel_config values ('dataOrderBy', '(with recursive n(x) as (select 1 union all "
                  "select x + 1 from n) select max(x) from n)')");
    CTessarynDoc bound;
    ASSERT_TRUE(bound.OpenLabel(ordering));
    QString error;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(loadDataRecords(bound, ordering, &error));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_EQ(error, SqliteGuard::timeoutMessage());
    EXPECT_TRUE(dataLoadRefused(error));
    EXPECT_EQ(DataCount(bound), 0);

    // An ordering that is merely wrong is not a refusal: the label prints
    // without data as before.
    sql(ordering, "update mirovel_config set value='no_such_column' where key='dataOrderBy'");
    EXPECT_FALSE(loadDataRecords(bound, ordering, &error));
    EXPECT_FALSE(dataLoadRefused(error));
}

TEST(DamagedLabel, OverlongDataValuesAreRefused)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    const QString file = saveLabel(root, QStringLiteral("long.kql"));
    sql(file, "insert into mirovel_data (mirovel_id, A) values ('1', 'short');"
              "insert into mirovel_data (mirovel_id, A) values ('2', printf('%.*c', 65537, 'x'))");
    CTessarynDoc doc;
    ASSERT_TRUE(doc.OpenLabel(file));
    QString error;
    EXPECT_FALSE(loadDataRecords(doc, file, &error));
    EXPECT_TRUE(dataLoadRefused(error)) << error.toStdString();
    EXPECT_EQ(DataCount(doc), 0);
    sql(file, "update mirovel_data set A = printf('%.*c', 65536, 'x') where mirovel_id = '2'");
    EXPECT_TRUE(loadDataRecords(doc, file, &error));
    EXPECT_EQ(DataCount(doc), 2);
}

TEST(DamagedLabel, ALeftoverJournalIsRolledBackWhenTheLabelOpens)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    const QString file = saveLabel(root, QStringLiteral("journal.kql"), QStringLiteral("saved"));

    // Stop a save half way: the database file already holds new pages and
    // the journal beside it the old ones. A copy of both at that moment is
    // what a killed save leaves behind.
    const QString copy = root.path(QStringLiteral("interrupted.kql"));
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        sqlite3_exec(db, "pragma cache_size=1; begin; update label_define set define = 'half written';"
                         "create table filler(x); insert into filler select randomblob(4000) from "
                         "(with recursive n(x) as (select 1 union all select x + 1 from n limit 200) select x from n);",
                     nullptr, nullptr, nullptr);
        ASSERT_TRUE(QFile::exists(file + QStringLiteral("-journal")));
        ASSERT_TRUE(QFile::copy(file, copy));
        ASSERT_TRUE(QFile::copy(file + QStringLiteral("-journal"), copy + QStringLiteral("-journal")));
        sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    CTessarynDoc doc;
    ASSERT_TRUE(doc.OpenLabel(copy)) << ui.messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(doc.objectList().size(), 1u);
    EXPECT_EQ(doc.objectList()[0]->fields().value, QStringLiteral("saved"));
    EXPECT_FALSE(QFile::exists(copy + QStringLiteral("-journal")));
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST(DamagedLabel, SavingStoresOnlyFilesThatArePictures)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    const QString secret = root.path(QStringLiteral("id_rsa"));
    QFile key(secret);
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write("-----BEGIN OPENSSH PRIVATE KEY-----\n");
    key.close();
    const QString picture = root.path(QStringLiteral("logo.png"));
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::black);
    ASSERT_TRUE(logo.save(picture, "PNG"));
    // A picture is judged by its contents, not by its name.
    const QString disguised = root.path(QStringLiteral("key.png"));
    ASSERT_TRUE(QFile::copy(secret, disguised));

    CTessarynDoc doc;
    for (const QString& value : {secret, picture, disguised}) {
        auto* image = new CDrawRect({0, 0, 800, 800}, kKindImage);
        image->fields().value = value;
        image->fields().guid = QStringLiteral("G%1").arg(doc.objectList().size());
        doc.AddObject(image);
    }
    const QString file = root.path(QStringLiteral("pictures.kql"));
    ASSERT_TRUE(doc.SaveLabelAs(file));
    QStringList stored = LabelFile::resourceNames(file);
    stored.sort();
    EXPECT_EQ(stored, (QStringList{QStringLiteral("G1.png"), QStringLiteral("label_image")}));
    // Choosing a file that is not a picture stores nothing either.
    EXPECT_FALSE(doc.storeResource(QStringLiteral("G9"), secret));
    EXPECT_TRUE(doc.storeResource(QStringLiteral("G8.png"), picture));
}

TEST(DamagedLabel, WorkingCopiesArePrivateAndTheLabelsPictureWins)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    const QString folder = TempLabelCache();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(PrivateTempFolder()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());

    // A label holding a black picture.
    const QString black = root.path(QStringLiteral("black.png"));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::black);
    ASSERT_TRUE(picture.save(black, "PNG"));
    CTessarynDoc doc;
    auto* image = new CDrawRect({0, 0, 400, 400}, kKindImage);
    image->fields().value = QStringLiteral("/nowhere/black.png");
    image->fields().guid = QStringLiteral("PLANTED");
    doc.AddObject(image);
    const QString file = root.path(QStringLiteral("picture.kql"));
    ASSERT_TRUE(doc.SaveLabelAs(file));
    ASSERT_TRUE(doc.storeResource(QStringLiteral("PLANTED.png"), black));

    // A white picture under the working copy's name does not replace it.
    QImage planted(4, 4, QImage::Format_RGB32);
    planted.fill(Qt::white);
    ASSERT_TRUE(planted.save(folder + QStringLiteral("PLANTED.png"), "PNG"));
    CTessarynDoc reader;
    ASSERT_TRUE(reader.OpenLabel(file));
    const auto* opened = dynamic_cast<const CDrawRect*>(reader.objectList().at(0));
    ASSERT_NE(opened, nullptr);
    const QImage drawn = opened->objectPicture();
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.pixel(1, 1) & 0xffffff, 0u);
}

TEST(DamagedLabel, StoredTablesAreReadWholeWithinABound)
{
    test::TempRoot root;
    test::ScriptedUiHost ui;
    const auto withTable = [](int rows, int columns) {
        Json::Value definition = goodDefinition();
        Json::Value table(Json::objectValue);
        table["rows"] = Json::Value(Json::arrayValue);
        table["columns"] = Json::Value(Json::arrayValue);
        for (int r = 0; r < rows; ++r) {
            Json::Value row(Json::objectValue);
            row["height"] = 2 + r % 3;
            table["rows"].append(row);
        }
        for (int c = 0; c < columns; ++c) {
            Json::Value column(Json::objectValue);
            column["width"] = 10;
            table["columns"].append(column);
        }
        Json::Value record(Json::objectValue);
        record["shape"] = kKindTable;
        record["table"] = table;
        definition["define"].append(record);
        return definition;
    };
    // Many rows read as they are stored (this took minutes when each row
    // was inserted on its own).
    const QString many = root.path(QStringLiteral("rows.kql"));
    test::writeRawDefinition(many, styledJson(withTable(40000, 2)).toUtf8());
    CTessarynDoc doc;
    ASSERT_TRUE(doc.OpenLabel(many));
    const auto* table = dynamic_cast<const CDrawTable*>(doc.objectList().back());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 40000);
    EXPECT_EQ(table->columnCount(), 2);
    // Each row keeps its own stored height (2, 3, 4, 2, ...).
    EXPECT_EQ(table->rowHeight(39999), table->rowHeight(0));
    EXPECT_NE(table->rowHeight(1), table->rowHeight(0));
    EXPECT_NE(table->rowHeight(2), table->rowHeight(1));

    // More cells than any label shows are refused before they are made.
    const QString huge = root.path(QStringLiteral("cells.kql"));
    test::writeRawDefinition(huge, styledJson(withTable(2000, 1000)).toUtf8());
    CTessarynDoc other;
    EXPECT_FALSE(other.OpenLabel(huge));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("不是合法的文件")});
}
