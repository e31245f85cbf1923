// The queue's two filters run as the scheduler runs them: options and the
// job file on the command line, the label stream on stdout, status lines on
// stderr and the exit code for the scheduler.

#include "cups/LabelStreamReader.h"
#include "document/CTessarynDoc.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cups/raster.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace tessaryn;

namespace {

const QString kFilters = QStringLiteral(TESSARYN_CUPS_TREE "/lib/cups/filter/");

struct FilterRun {
    int code = -1;
    QByteArray stream; // stdout
    QString status;    // stderr
};

FilterRun runFilter(const QString& name, const QString& file)
{
    QProcess filter;
    // A job sent from a Chinese desktop: the scheduler gives its language.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("zh_CN.UTF-8"));
    filter.setProcessEnvironment(env);
    filter.start(kFilters + name, {"7", "user", "title", "1", "", file});
    FilterRun run;
    if (!filter.waitForFinished(60000)) {
        filter.kill();
        filter.waitForFinished(2000);
        return run;
    }
    run.code = filter.exitStatus() == QProcess::NormalExit ? filter.exitCode() : -1;
    run.stream = filter.readAllStandardOutput();
    run.status = QString::fromUtf8(filter.readAllStandardError());
    return run;
}

std::vector<LabelPage> labelsOf(QByteArray stream)
{
    std::vector<LabelPage> pages;
    if (stream.isEmpty())
        return pages;
    std::FILE* in = fmemopen(stream.data(), size_t(stream.size()), "rb");
    LabelStreamReader reader(in);
    if (reader.readHeader()) {
        while (std::optional<LabelPage> page = reader.next())
            pages.push_back(*page);
    }
    std::fclose(in);
    return pages;
}

// A raster page header with as many blank lines as `lines` (the header
// alone when 0), as a rasteriser would send it.
QString writeRasterPage(const QString& path, unsigned width, unsigned height, unsigned bits, unsigned dpi,
                        unsigned lines)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_WRITE_COMPRESSED);
    cups_page_header2_t header;
    std::memset(&header, 0, sizeof header);
    header.HWResolution[0] = header.HWResolution[1] = dpi;
    header.cupsWidth = width;
    header.cupsHeight = height;
    header.cupsColorSpace = bits == 24 ? CUPS_CSPACE_SRGB : CUPS_CSPACE_K;
    header.cupsBitsPerPixel = bits;
    header.cupsBitsPerColor = bits == 24 ? 8 : bits;
    header.cupsNumColors = bits == 24 ? 3 : 1;
    header.cupsColorOrder = CUPS_ORDER_CHUNKED;
    header.cupsBytesPerLine = (width * bits + 7) / 8;
    cupsRasterWriteHeader2(raster, &header);
    std::vector<unsigned char> line(header.cupsBytesPerLine, bits == 24 ? 0xff : 0);
    for (unsigned y = 0; y < lines; ++y)
        cupsRasterWritePixels(raster, line.data(), header.cupsBytesPerLine);
    cupsRasterClose(raster);
    ::close(fd);
    return path;
}

bool hasError(const QString& status)
{
    return status.startsWith(QLatin1String("ERROR: ")) || status.contains(QLatin1String("\nERROR: "));
}

double darkShare(const QImage& image, const QRect& area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return double(dark) / (area.width() * area.height());
}

// The first page of a PDF as the printer's dots (8 a millimetre).
QImage pdfPage(const QByteArray& pdf, const QString& folder)
{
    const QString in = folder + QStringLiteral("/page.pdf");
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {"-r", "203.2", "-f", "1", "-l", "1", "-singlefile", "-png", in,
                                              folder + QStringLiteral("/page")});
    if (!render.waitForFinished(30000) || render.exitCode() != 0)
        return {};
    return QImage(folder + QStringLiteral("/page.png"));
}

} // namespace

// Pages beyond what the printer can take are refused from their header,
// before memory is taken for them, with a message for the job.
TEST(CupsFilter, RasterPagesBeyondThePrinterAreRefusedFromTheirHeader)
{
    QTemporaryDir dir;
    const char* beyond = "ERROR: 标签在带宽方向上的尺寸超出了标签打印机能打印的宽度";
    const struct {
        int line;
        unsigned width, height, bits, dpi, lines;
        const char* error; // nullptr: the page becomes a label
    } rows[] = {
        {__LINE__, 80000, 80000, 1, 203, 0, beyond},  // 10 m square
        {__LINE__, 80000, 20000, 24, 203, 0, beyond}, // 10 m by 2.5 m, colour
        {__LINE__, 80001, 95, 1, 203, 0, "ERROR: 打印数据太大"},
        {__LINE__, 320, 95, 1, 0xffffffffu, 95, "ERROR: 打印数据已损坏"}, // no printer has that resolution
        {__LINE__, 320, 95, 1, 203, 95, nullptr},
        {__LINE__, 80000, 95, 24, 203, 95, nullptr}, // 10 m of 12 mm tape prints
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const QString page = writeRasterPage(dir.filePath(QStringLiteral("page.ras")), row.width, row.height,
                                             row.bits, row.dpi, row.lines);
        const FilterRun run = runFilter(QStringLiteral("rastertotessaryn"), page);
        EXPECT_EQ(run.code, row.error ? 1 : 0) << run.status.toStdString();
        EXPECT_EQ(hasError(run.status), row.error != nullptr) << run.status.toStdString();
        if (row.error) {
            EXPECT_TRUE(run.status.contains(QString::fromUtf8(row.error))) << run.status.toStdString();
        }
        EXPECT_FALSE(run.status.contains(QLatin1String("QImage"))) << run.status.toStdString();
        const std::vector<LabelPage> labels = labelsOf(run.stream);
        if (!row.error) {
            ASSERT_EQ(labels.size(), 1u);
            EXPECT_EQ(labels[0].image.size(), QSize(int(row.width), int(row.height) + 16));
        } else {
            EXPECT_TRUE(labels.empty());
        }
    }
}

// A label file sent to a print server draws the pictures it holds; a path
// it names on the server draws the placeholder, whatever lies there.
TEST(CupsFilter, LabelFilesDrawOnlyThePicturesTheyHold)
{
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("server-picture.png"));
    QImage black(200, 200, QImage::Format_RGB32);
    black.fill(Qt::black);
    ASSERT_TRUE(black.save(secret));

    const QString stored = dir.filePath(QStringLiteral("stored.kql"));
    {
        CTessarynDoc doc;
        doc.setDialogsEnabled(false);
        auto* picture = new CDrawRect({0, 0, 8000, 8000}, kKindImage);
        picture->fields().value = secret;
        doc.AddObject(picture);
        ASSERT_TRUE(doc.SaveLabelAs(stored));
    }
    const auto sql = [](const QString& file, const char* statement) {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(file).constData(), &db);
        const bool done = sqlite3_exec(db, statement, nullptr, nullptr, nullptr) == SQLITE_OK && sqlite3_changes(db) == 1;
        sqlite3_close(db);
        return done;
    };
    // One data record: the queue prints a label file's records.
    ASSERT_TRUE(sql(stored, "insert into mirovel_data (mirovel_id, mirovel_selected) values ('1', '1')"));
    // The same label without its stored picture: only the path is left.
    const QString pathOnly = dir.filePath(QStringLiteral("path-only.kql"));
    ASSERT_TRUE(QFile::copy(stored, pathOnly));
    ASSERT_TRUE(sql(pathOnly, "delete from label_resource where name <> 'label_image'"));

    const struct {
        int line;
        QString file;
        bool drawn;
    } rows[] = {
        {__LINE__, stored, true},
        {__LINE__, pathOnly, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const FilterRun run = runFilter(QStringLiteral("kqltotessaryn"), row.file);
        ASSERT_EQ(run.code, 0) << run.status.toStdString();
        const std::vector<LabelPage> labels = labelsOf(run.stream);
        ASSERT_EQ(labels.size(), 1u);
        // The picture's square, inside the label's 16 × 8 dot margins; on
        // the PDF for ordinary printers too.
        const FilterRun pdf = runFilter(QStringLiteral("kqltopdf"), row.file);
        ASSERT_EQ(pdf.code, 0) << pdf.status.toStdString();
        const QImage page = pdfPage(pdf.stream, dir.path());
        ASSERT_FALSE(page.isNull());
        for (const QImage& image : {labels[0].image, page}) {
            const double dark = darkShare(image, QRect(20, 12, 70, 70));
            if (row.drawn) {
                EXPECT_GT(dark, 0.9);
            } else {
                EXPECT_LT(dark, 0.5); // the placeholder text
                EXPECT_GT(dark, 0.0);
            }
        }
    }
}

// On a queue of an ordinary printer a label file becomes a PDF: a page for
// every label the label queue would print, each at the label's size.
TEST(CupsFilter, LabelFilesBecomeAPdfPageForEveryLabel)
{
    QTemporaryDir dir;
    const QString sample = QStringLiteral(TESSARYN_SOURCE_DIR "/samples/cable-marking.kql");
    const std::vector<LabelPage> labels = labelsOf(runFilter(QStringLiteral("kqltotessaryn"), sample).stream);
    ASSERT_GT(labels.size(), 1u);
    const FilterRun pdf = runFilter(QStringLiteral("kqltopdf"), sample);
    ASSERT_EQ(pdf.code, 0) << pdf.status.toStdString();
    ASSERT_TRUE(pdf.stream.startsWith("%PDF-"));
    EXPECT_EQ(pdf.stream.count("/Type /Page\n"), qsizetype(labels.size()));
    // 40 × 12 mm: 320 × 96 dots (PDF page sizes are whole points, a
    // fraction of a dot shorter).
    const QImage first = pdfPage(pdf.stream, dir.path());
    EXPECT_NEAR(first.width(), 320, 1);
    EXPECT_EQ(first.height(), 96);

    // A file that is no label says so to the job.
    const QString junk = dir.filePath(QStringLiteral("junk.kql"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a label");
    file.close();
    const FilterRun refused = runFilter(QStringLiteral("kqltopdf"), junk);
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(hasError(refused.status)) << refused.status.toStdString();
    EXPECT_TRUE(refused.stream.isEmpty());
}
