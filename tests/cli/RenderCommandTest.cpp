/*
 * Tests the render command, which draws a label file to a PNG, and loadDataRecords, which fills a
 * document's data records from a label file. Each test works on a copy of the bundled
 * cable-marking sample in its own temporary folder, with font substitutions installed first.
 * Rendered images are checked by size and by decoding symbols at known dot positions. Argument
 * errors must give exit code 2, failures to read or write exit code 1, and neither may leave an
 * output file.
 */
#include "cli/RenderCommand.h"
#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "objects/FontSubstitutions.h"
#include "support/ReadSymbol.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessaryn;

namespace {

const QString kSample = QStringLiteral(TESSARYN_TEST_DATA "/../../samples/cable-marking.kql");

// Reads the one symbol inside `area` of a rendered label, with paper round it.
std::string decodeArea(const QImage& label, QRect area)
{
    // Adds a 20-pixel white border on every side, 40 pixels in each dimension, around the cut-out
    // area.
    QImage padded(area.width() + 40, area.height() + 40, QImage::Format_Grayscale8);
    padded.fill(255);
    QPainter p(&padded);
    p.drawImage(QPoint(20, 20), label.copy(area));
    p.end();
    // An unreadable symbol becomes a placeholder string, so the comparison fails showing a value
    // instead of an empty optional.
    return test::readSymbol(padded).value_or("<unreadable>");
}

class RenderCommand : public testing::Test {
protected:
    void SetUp() override
    {
        installFontSubstitutions();
        // The sample is copied so no test changes the bundled file; an ASSERT failing in SetUp
        // stops the test before its body runs.
        ASSERT_TRUE(QFile::copy(kSample, m_dir.filePath(QStringLiteral("label.kql"))));
    }
    QString label() const { return m_dir.filePath(QStringLiteral("label.kql")); }
    QString out(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(RenderCommand, DataRecordsComeSelectedFirst)
{
    CTessarynDoc document;
    document.setDialogsEnabled(false);
    ASSERT_TRUE(document.OpenLabel(label()));
    ASSERT_TRUE(loadDataRecords(document, label()));
    EXPECT_EQ(document.records().RowCount(), 4);
    EXPECT_EQ(document.recordValue(0, QStringLiteral("A")), QStringLiteral("PWR-L1-01"));
    EXPECT_EQ(document.recordValue(3, QStringLiteral("A")), QStringLiteral("CTRL-24V-04"));
    EXPECT_FALSE(document.records().isConnected()); // the file is not held open

    QString error;
    // A failed load reports why and does not keep the records of the earlier load: RowCount drops
    // from 4 to 0.
    EXPECT_FALSE(loadDataRecords(document, out(QStringLiteral("missing/none.kql")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(document.records().RowCount(), 0);
}

TEST_F(RenderCommand, EachRecordPrintsItsOwnSymbols)
{
    const struct {
        int record;
        const char* cable;
        const char* wire;
    } records[] = {{0, "PWR-L1-01", "W-001"}, {2, "NET-CAT6-03", "W-003"}, {3, "CTRL-24V-04", "W-004"}};
    for (const auto& r : records) {
        SCOPED_TRACE(r.record);
        const QString png = out(QStringLiteral("r%1.png").arg(r.record));
        ASSERT_EQ(runRenderCommand({label(), QStringLiteral("--out"), png, QStringLiteral("--record"),
                                    QString::number(r.record)}),
                  0);
        const QImage image(png);
        ASSERT_EQ(image.size(), QSize(320, 96)); // one pixel per dot
        // Positions in dots plus the 16-dot left and 8-dot top margins.
        EXPECT_EQ(decodeArea(image, QRect(16 + 240, 8 + 19, 42, 42)), r.cable);
        EXPECT_EQ(decodeArea(image, QRect(16 + 20, 8 + 32, 180, 48)), r.wire);
    }

    ASSERT_EQ(runRenderCommand({label(), QStringLiteral("--out"), out(QStringLiteral("z.png")), QStringLiteral("--zoom"),
                                QStringLiteral("200"), QStringLiteral("--design")}),
              0);
    // Zoom 200 doubles both sides: 320 × 96 becomes 640 × 192.
    EXPECT_EQ(QImage(out(QStringLiteral("z.png"))).size(), QSize(640, 192));
}

TEST_F(RenderCommand, BadArgumentsAndFailuresWriteNothing)
{
    const QString png = out(QStringLiteral("x.png"));
    // Exit code 2 for usage errors: no --out, a negative record, zoom 0 and an unknown option.
    EXPECT_EQ(runRenderCommand({label()}), 2);
    EXPECT_EQ(runRenderCommand({label(), QStringLiteral("--out"), png, QStringLiteral("--record"), QStringLiteral("-1")}),
              2);
    EXPECT_EQ(runRenderCommand({label(), QStringLiteral("--out"), png, QStringLiteral("--zoom"), QStringLiteral("0")}),
              2);
    EXPECT_EQ(runRenderCommand({label(), QStringLiteral("--out"), png, QStringLiteral("--bogus")}), 2);
    // Exit code 1 when the label cannot be read or the output folder does not exist.
    EXPECT_EQ(runRenderCommand({out(QStringLiteral("none.kql")), QStringLiteral("--out"), png}), 1);
    EXPECT_EQ(runRenderCommand({label(), QStringLiteral("--out"), out(QStringLiteral("no/such/dir.png"))}), 1);
    EXPECT_FALSE(QFile::exists(png));
}
