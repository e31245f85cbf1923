#include "document/CTessarynDoc.h"
#include "platform/Folders.h"
#include "print/DocumentPrintSource.h"
#include "print/PrintJobState.h"
#include "print/RenderWorker.h"
#include "print/system/SystemPageChoice.h"
#include "print/system/SystemPrinterOutput.h"
#include "print/system/SystemQueue.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

using namespace tessaryn;

namespace {

// Dark dots of the image, as "x,y" texts.
QStringList darkDots(const QImage& image)
{
    QStringList dots;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                dots << QStringLiteral("%1,%2").arg(x).arg(y);
    return dots;
}

} // namespace

// A label whose background is a 4 x 4 tile with one black pixel prints that
// pattern, tiled from one dot outside the margins, on the serial printer and
// on a system printer page alike.
TEST(LabelBackground, PatternReachesTheSerialRasterAndThePrinterPage)
{
    QTemporaryDir root;
    OverrideInstallationRoot(root.path());
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("background")));
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(Qt::white);
    tile.setPixel(0, 0, qRgb(0, 0, 0));
    ASSERT_TRUE(tile.save(root.filePath(QStringLiteral("background/tile.bmp")), "BMP"));

    CTessarynDoc doc;
    LabelSettings& label = doc.settings();
    label.width = 8000; // 80 x 40 dots, 8-dot margins
    label.height = 4000;
    label.leftMargin = label.rightMargin = label.topMargin = label.bottomMargin = 800;
    label.direction = 0;
    label.autoWidth = false;
    label.printCutLine = false;
    label.background = QStringLiteral("tile.bmp");

    // Dots from (7, 7) every 4 dots while a whole dot fits before (73, 33).
    QStringList expected;
    for (int y = 7; y + 1 <= 33; y += 4)
        for (int x = 7; x + 1 <= 73; x += 4)
            expected << QStringLiteral("%1,%2").arg(x).arg(y);

    DocumentPrintSource source(doc);
    RenderWorker worker(source, PrintCache(root.filePath(QStringLiteral("cache"))));
    RenderWorker::Job job;
    job.designMode = true;
    const QImage serial = worker.drawForPrint(0, job, source.labelSettings());
    ASSERT_FALSE(serial.isNull());
    EXPECT_EQ(darkDots(serial), expected);

    PrintJobState state;
    SystemPrinterOutput output(source, state);
    output.setPrintCache(PrintCache(root.filePath(QStringLiteral("cache"))));
    // A printer of the label's own 8 dots/mm, its page turned a quarter
    // clockwise: label (x, y) lands on (height - 1 - y, x).
    SystemQueue queue;
    queue.dpiX = queue.dpiY = 8 * 25.4;
    const QImage page = output.pageImage(0, true, false, queue, SystemPageChoice{QString(), 5, 10, true, false});
    const QImage upright = page.transformed(QTransform().rotate(-90));
    EXPECT_EQ(darkDots(upright), expected);

    // Without a background the label prints blank.
    label.background.clear();
    EXPECT_TRUE(darkDots(worker.drawForPrint(0, job, source.labelSettings())).isEmpty());
    OverrideInstallationRoot(QString());
}
