// The rules the control object answers for pages are the ones the program
// itself goes by: a value at a page's limit is taken by the program's own
// check and one step past it refused, and a date the page previews reads as
// the label draws it.
#include "automation/ControlHost.h"
#include "automation/ICTessarynCtrl.h"
#include "automation/NewLabelFlow.h"
#include "automation/ViewDesignerCommands.h"
#include "document/CTessarynDoc.h"
#include "document/PrintJobSettings.h"
#include "document/TemplateFolders.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "platform/Folders.h"
#include "print/PrintLabelSettings.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace tessaryn;

namespace {

class PageRulesTest : public ::testing::Test {
protected:
    PageRulesTest() { doc.setDialogsEnabled(false); }

    QJsonObject rules(const char* group)
    {
        const QJsonDocument json = QJsonDocument::fromJson(ctl.Rules().toUtf8());
        return json.object().value(QLatin1String(group)).toObject();
    }

    test::TempRoot root;
    test::ScriptedUiHost ui;
    CTessarynDoc doc;
    ViewDesignerCommands designer{doc, nullptr};
    ControlHost host;
    ICTessarynCtrl ctl{doc, designer, host};
};

// The new-label page's answer for a label of these sides (dots) and copies.
QString newLabelAnswer(int dpi, qint64 width, qint64 height, qint64 copies)
{
    return QStringLiteral(R"({"printerType":"RM6420","dpi":%1,"direction":0,"width":%2,"height":%3,)"
                          R"("autoWidth":0,"copycount":%4,"newpath":"/tmp/group"})")
        .arg(dpi).arg(width).arg(height).arg(copies);
}

TEST_F(PageRulesTest, APageLimitIsWhereTheProgramsOwnCheckStops)
{
    const QJsonObject newLabel = rules("newLabel");
    const int side = newLabel.value(QLatin1String("maxSideMm")).toInt();
    const int copies = newLabel.value(QLatin1String("maxCopies")).toInt();
    const int sideDots = newLabel.value(QLatin1String("maxSideDots")).toInt();
    const qint64 areaDots = qint64(newLabel.value(QLatin1String("maxAreaDots")).toDouble());
    const int printCopies = rules("printCopies").value(QLatin1String("max")).toInt();
    ASSERT_GT(side, 0);
    ASSERT_GT(copies, 1);
    ASSERT_GT(printCopies, 1);

    const auto newLabelTaken = [](const QString& answer) {
        return NewLabelFlow::readAnswer(answer, LabelSettings()).has_value();
    };
    const auto printTaken = [](qint64 n) {
        return PrintJobSettings::parse(QStringLiteral(R"({"copycount":%1})").arg(n)).has_value();
    };
    struct Row {
        int line;
        bool taken;
        bool expected;
    };
    const Row rows[] = {
        // The longest side the new-label page lets through, either way round
        // and at the resolutions whose dots stay within a label's bitmap.
        {__LINE__, newLabelTaken(newLabelAnswer(8, qint64(side) * 8, 96, 1)), true},
        {__LINE__, newLabelTaken(newLabelAnswer(8, qint64(side) * 8 + 1, 96, 1)), false},
        {__LINE__, newLabelTaken(newLabelAnswer(8, 320, qint64(side) * 8 + 1, 1)), false},
        {__LINE__, newLabelTaken(newLabelAnswer(12, qint64(side) * 12, 96, 1)), true},
        {__LINE__, newLabelTaken(newLabelAnswer(12, qint64(side) * 12 + 1, 96, 1)), false},
        // Finer resolutions: what any label may be, in dots.
        {__LINE__, newLabelTaken(newLabelAnswer(24, sideDots, 96, 1)), true},
        {__LINE__, newLabelTaken(newLabelAnswer(24, qint64(sideDots) + 1, 96, 1)), false},
        {__LINE__, newLabelTaken(newLabelAnswer(8, 10000, areaDots / 10000, 1)), true},
        {__LINE__, newLabelTaken(newLabelAnswer(8, 10000, areaDots / 10000 + 1, 1)), false},
        {__LINE__, newLabelTaken(newLabelAnswer(8, 320, 96, copies)), true},
        {__LINE__, newLabelTaken(newLabelAnswer(8, 320, 96, qint64(copies) + 1)), false},
        // The copies the print and group settings pages let through.
        {__LINE__, printTaken(printCopies), true},
        {__LINE__, printTaken(qint64(printCopies) + 1), false},
        {__LINE__, printTaken(0), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(row.taken, row.expected);
    }
}

TEST_F(PageRulesTest, ThePrinterTypesAreTheOnesThePrinterCodeKnows)
{
    const QJsonObject printers = rules("printers");
    PrintLabelSettings serial;
    serial.printerType = printers.value(QLatin1String("serial")).toString();
    EXPECT_TRUE(serial.isSerialPrinter());
    EXPECT_FALSE(TemplateFolders::isTubePrinter(serial.printerType));
    const QString tube = printers.value(QLatin1String("tube")).toString();
    EXPECT_TRUE(TemplateFolders::isTubePrinter(tube));
    EXPECT_NE(TemplateFolders::templateRoot(tube), TemplateFolders::templateRoot(serial.printerType));
    // A new label starts on the first type the new-label page offers.
    const QJsonArray types = printers.value(QLatin1String("types")).toArray();
    ASSERT_EQ(types.size(), 2);
    EXPECT_EQ(types.at(0).toString(), LabelSettings().printerType);
    EXPECT_EQ(types.at(1).toString(), tube);
}

// What the date dialog previews is what a date or time text on the label
// draws, for formats of every kind; a value that is no date is null for
// the page, where the label draws its marker.
TEST_F(PageRulesTest, AFormattedDateIsWhatTheLabelDraws)
{
    struct Row {
        int line;
        int textType; // 1 date, 2 time
        const char* value;
        const char* format;
        const char* expected; // nullptr: not a date (time)
    };
    const Row rows[] = {
        {__LINE__, 1, "2024-03-05", "", "2024-03-05"},
        {__LINE__, 1, "2024-03-05", "YYYY年MM月DD日", "2024年03月05日"},
        {__LINE__, 1, "2024-12-31", "DD/MM/YY", "31/12/2024"},
        {__LINE__, 1, "2024-03-05", "生产日期：YYYY.M.D", "生产日期：2024.3.5"},
        {__LINE__, 1, "1899-06-01", "YYYY-MM-DD", "1900-06-01"},
        {__LINE__, 1, "2024-02-30", "YYYY-MM-DD", nullptr},
        {__LINE__, 1, "yesterday", "YYYY年MM月DD日", nullptr},
        {__LINE__, 2, "08:05:09", "", "08:05:09"},
        {__LINE__, 2, "08:05:09", "hh时mm分ss秒", "08时05分09秒"},
        {__LINE__, 2, "23:59:00", "hh:mm", "23:59"},
        {__LINE__, 2, "24:00:00", "hh:mm", "23:00"},
        {__LINE__, 2, "8 o'clock", "hh时mm分", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        CDrawRect text({0, 0, 20000, 4000}, kKindText);
        text.fields().textType = row.textType;
        text.fields().value = QString::fromUtf8(row.value);
        text.fields().format = QString::fromUtf8(row.format);
        const QString drawn = text.resolvedValue(0, true);
        const QVariant shown = ctl.FormatDate(text.fields().value, text.fields().format, row.textType == 2);
        if (!row.expected) {
            EXPECT_FALSE(shown.isValid()) << shown.toString().toStdString();
            EXPECT_TRUE(drawn == QStringLiteral("非法日期") || drawn == QStringLiteral("非法时间")) << drawn.toStdString();
            continue;
        }
        EXPECT_EQ(shown.toString(), drawn);
        EXPECT_EQ(drawn, QString::fromUtf8(row.expected));
    }
}


// The data source page chooses the kind of a browsed file by what the
// program answers, which is how the program reads a file of that name.
TEST_F(PageRulesTest, ADataFilesKindFollowsItsName)
{
    struct Row {
        int line;
        const char* path;
        const char* kind;
    };
    const Row rows[] = {
        {__LINE__, "/data/wires.csv", "text"},
        {__LINE__, "/data/wires.TAB", "text"},
        {__LINE__, "/data/wires.txt", "text"},
        {__LINE__, "/data/book.xlsx", "excel"},
        {__LINE__, "/data/book.ods", "ods"},
        {__LINE__, "/data/cable.kql", "label"},
        {__LINE__, "/data/parts.sqlite3", "sqlite"},
        {__LINE__, "C:\\data\\parts.db", "sqlite"},
        // Older workbooks are refused with their own message when read.
        {__LINE__, "/data/book.xls", ""},
        {__LINE__, "/data/notes.pdf", ""},
        {__LINE__, "/data/no-suffix", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(ctl.DataFileKind(QString::fromUtf8(row.path)), QLatin1String(row.kind));
    }
}


// The box chooser lists what the program finds in the box folder: the
// folders three deep, each with its pieces; anything else there is no box.
TEST_F(PageRulesTest, TheBoxesAreTheFoldersThreeDeepWithTheirPieces)
{
    const QString box = AssetFolder(QStringLiteral("box"));
    const auto touch = [&box](const QString& path) {
        QDir().mkpath(QFileInfo(box + path).path());
        QFile file(box + path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    touch(QStringLiteral("R6/32/001/T.bmp"));
    touch(QStringLiteral("B3/48/002/mid.bmp"));
    touch(QStringLiteral("B3/32/001/right.bmp"));
    touch(QStringLiteral("B3/32/001/left.bmp"));
    touch(QStringLiteral("B3/32/notes.txt"));
    touch(QStringLiteral("B3/readme.txt"));
    QDir().mkpath(box + QStringLiteral("B8/8X8")); // no box in it yet

    QStringList names;
    QVariantList pieces;
    for (const QVariant& entry : ctl.BoxNames()) {
        names << entry.toMap().value(QStringLiteral("name")).toString();
        pieces << entry.toMap().value(QStringLiteral("pieces"));
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("B3/32/001"), QStringLiteral("B3/48/002"), QStringLiteral("R6/32/001")}));
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces.at(0).toStringList(), (QStringList{QStringLiteral("left.bmp"), QStringLiteral("right.bmp")}));
}

} // namespace
