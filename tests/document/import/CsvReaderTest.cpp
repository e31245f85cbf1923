#include "document/import/CsvReader.h"
#include "document/import/TextFileDecoder.h"

#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tessaryn;

namespace {

using Rows = std::vector<QStringList>;

std::optional<Rows> read(const QByteArray& bytes, const QString& name = QStringLiteral("data.csv"),
                         QString* error = nullptr)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    const std::optional<ImportedTable> table = CsvReader::readFile(path, error);
    if (!table)
        return std::nullopt;
    return table->rows;
}

QStringList row(std::initializer_list<const char*> cells)
{
    QStringList list;
    for (const char* cell : cells)
        list << QString::fromUtf8(cell);
    return list;
}

TEST(CsvReaderTest, DialectsQuotingAndLineEnds)
{
    struct Case {
        int line;
        QByteArray bytes;
        const char* name;
        Rows expected;
    };
    const Case cases[] = {
        {__LINE__, "a,b\n1,2\n", "x.csv", {row({"a", "b"}), row({"1", "2"})}},
        {__LINE__, "a;b;c\r\n1;2,5;3\r\n", "x.csv", {row({"a", "b", "c"}), row({"1", "2,5", "3"})}},
        {__LINE__, "a\tb\n1\t2\n", "x.txt", {row({"a", "b"}), row({"1", "2"})}},
        {__LINE__, "a|b\n1|2", "x.csv", {row({"a", "b"}), row({"1", "2"})}},
        // A quoted field keeps delimiters, doubled quotes and line breaks.
        {__LINE__, "id,note\n1,\"x, \"\"y\"\"\nz\"\n2,plain\n", "x.csv",
         {row({"id", "note"}), row({"1", "x, \"y\"\nz"}), row({"2", "plain"})}},
        // Single quotes are taken when they enclose fields and double quotes never do.
        {__LINE__, "'a,b',c\n'd',e\n", "x.csv", {row({"a,b", "c"}), row({"d", "e"})}},
        // Blank lines are no records; an empty last field stays.
        {__LINE__, "a,b\n\n1,\n\r\n", "x.csv", {row({"a", "b"}), row({"1", ""})}},
        // One column: no delimiter fits, every line is one value.
        {__LINE__, "W001\nW002\n", "x.csv", {row({"W001"}), row({"W002"})}},
        // A .tsv prefers tabs where commas would split as evenly.
        {__LINE__, "a,b\tc\n1,2\t3\n", "x.tsv", {row({"a,b", "c"}), row({"1,2", "3"})}},
        // Encodings: UTF-8 with a mark, UTF-16 with its mark, GB18030.
        {__LINE__, "\xEF\xBB\xBF\xE7\xBA\xBF,b\n", "x.csv", {row({"线", "b"})}},
        {__LINE__, QByteArray("\xFF\xFE" "a\0,\0b\0", 8), "x.csv", {row({"a", "b"})}},
        {__LINE__, "\xCF\xDF\xBA\xC5,b\n", "x.csv", {row({"线号", "b"})}},
    };
    for (const Case& c : cases) {
        QString error;
        const std::optional<Rows> rows = read(c.bytes, QString::fromLatin1(c.name), &error);
        ASSERT_TRUE(rows) << "line " << c.line << ": " << error.toStdString();
        EXPECT_EQ(*rows, c.expected) << "line " << c.line;
    }
}

TEST(CsvReaderTest, Gb18030FileFromDisk)
{
    QString error;
    const std::optional<ImportedTable> table =
        CsvReader::readFile(QStringLiteral(TESSARYN_TEST_DATA "/import/gb18030.csv"), &error);
    ASSERT_TRUE(table) << error.toStdString();
    ASSERT_EQ(table->rows.size(), 3u);
    EXPECT_EQ(table->rows[0], row({"线号", "名称", "长度"}));
    EXPECT_EQ(table->rows[2], row({"W002", "信号线", "2"}));
}

TEST(CsvReaderTest, BadInputIsRefusedWithAMessage)
{
    struct Case {
        int line;
        QByteArray bytes;
        const char* message; // part of the message
    };
    QByteArray wide;
    for (int i = 0; i < 10000; ++i)
        wide += i ? ",c" : "c";
    const QByteArray hugeCell = "a,b\n" + QByteArray(10 * 1024 * 1024, 'x') + ",1\n";
    // Twelve million one-letter cells: a small file, a lot of memory.
    QByteArray tiny;
    for (int i = 0; i < 1200000; ++i)
        tiny += "a,b,c,d,e,f,g,h,i,j\n";
    const Case cases[] = {
        {__LINE__, "a,b\n1,\"open\n2,3\n", "第 2 行的引号没有结束"},
        {__LINE__, QByteArray("PK\x03\x04\x14\0\0\0", 8), "文件不是文本文件"},
        {__LINE__, wide + "\n", "数据列数超过上限"},
        {__LINE__, hugeCell, "单元格内容超过上限"},
        {__LINE__, tiny, "数据太多，超过 10000000 个单元格"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(read(c.bytes, QStringLiteral("x.csv"), &error)) << "line " << c.line;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << "line " << c.line << ": " << error.toStdString();
    }
}

// A field longer than any cell is refused while the file is read, before it
// is decoded and split (a file of one huge cell took several times its size
// in memory before it was refused). Fields within the bound, however many,
// are read.
TEST(CsvReaderTest, AFieldPastTheBoundIsRefusedWhileTheFileIsRead)
{
    QTemporaryDir dir;
    const auto file = [&dir](const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    };
    const QByteArray run(5 * 1024 * 1024, 'x');
    QByteArray utf16("\xFF\xFE");
    for (int i = 0; i < 3 * 1024 * 1024; ++i)
        utf16 += QByteArray("\x2D\x4E", 2); // 中
    struct Case {
        int line;
        QString path;
    };
    const Case cases[] = {
        {__LINE__, file(QStringLiteral("plain.csv"), run)},
        {__LINE__, file(QStringLiteral("quoted.csv"), "name,note\nW1,\"" + run + "\"\n")},
        {__LINE__, file(QStringLiteral("wide.csv"), "a,b\n1," + QByteArray(5 * 1024 * 1024, '\xE4') + "\n")},
        {__LINE__, file(QStringLiteral("unicode.txt"), utf16)},
    };
    const QString message = QStringLiteral("单元格内容超过上限 1048576 个字符");
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(TextFileDecoder::readFile(c.path, &error)) << "line " << c.line;
        EXPECT_EQ(error, message) << "line " << c.line;
        error.clear();
        EXPECT_FALSE(CsvReader::readFile(c.path, &error)) << "line " << c.line;
        EXPECT_EQ(error, message) << "line " << c.line;
    }

    // As much text in short fields, and a cell as long as a cell may be.
    QByteArray many;
    for (int i = 0; i < 500 * 1024; ++i)
        many += "wire,x\n";
    QString error;
    std::optional<ImportedTable> table = CsvReader::readFile(file(QStringLiteral("many.csv"), many), &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->rows.size(), size_t(500 * 1024));
    table = CsvReader::readFile(file(QStringLiteral("longest.csv"), "a\n" + QByteArray(1024 * 1024, 'y')), &error);
    ASSERT_TRUE(table) << error.toStdString();
    ASSERT_EQ(table->rows.size(), size_t(2));
    EXPECT_EQ(table->rows[1].first().size(), 1024 * 1024);
}

} // namespace
