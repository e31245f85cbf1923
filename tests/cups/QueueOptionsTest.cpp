#include "cups/QueueOptions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace tessaryn;

TEST(QueueOptions, JobChoicesOverTheQueueDefaults)
{
    // The queue's PPD as lpadmin leaves it after "-o TessarynAutoCut=True".
    QTemporaryDir dir;
    QFile shipped(QStringLiteral(TESSARYN_CUPS_PPD));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray original = shipped.readAll();
    QByteArray text = original;
    text.replace("*DefaultTessarynAutoCut: False", "*DefaultTessarynAutoCut: True");
    const QString edited = dir.filePath(QStringLiteral("queue.ppd"));
    QFile out(edited);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    // A queue whose default media is heat-shrink tube.
    text = original;
    text.replace("*DefaultMediaType: Tape", "*DefaultMediaType: HeatShrinkTube");
    const QString tube = dir.filePath(QStringLiteral("tube.ppd"));
    QFile tubeOut(tube);
    ASSERT_TRUE(tubeOut.open(QIODevice::WriteOnly));
    tubeOut.write(text);
    tubeOut.close();

    struct Row {
        int line;
        QString ppd;
        const char* options;
        bool autoCut, mirror, heatShrink;
    };
    const Row rows[] = {
        {__LINE__, QStringLiteral(TESSARYN_CUPS_PPD), "", false, false, false},
        {__LINE__, edited, "", true, false, false},
        {__LINE__, edited, "TessarynAutoCut=False TessarynMirror=True", false, true, false},
        {__LINE__, QString(), "TessarynHeatShrink=yes copies=2", false, false, true},
        {__LINE__, QStringLiteral("/no/such.ppd"), "TessarynMirror=on", false, true, false},
        // The names other label drivers and IPP clients use.
        {__LINE__, QStringLiteral(TESSARYN_CUPS_PPD), "AutoCut=True MirrorPrint=True", true, true, false},
        {__LINE__, QStringLiteral(TESSARYN_CUPS_PPD), "CutMedia=EndOfPage", true, false, false},
        {__LINE__, QStringLiteral(TESSARYN_CUPS_PPD), "cupsCutMedia=1", true, false, false},
        {__LINE__, edited, "cupsCutMedia=None", false, false, false},
        {__LINE__, QStringLiteral(TESSARYN_CUPS_PPD), "MediaType=HeatShrinkTube", false, false, true},
        {__LINE__, QString(), "media-type=heat-shrink-tube", false, false, true},
        {__LINE__, tube, "", false, false, true},
        {__LINE__, tube, "MediaType=Tape", false, false, false},
    };
    for (const Row& row : rows) {
        const QueueOptions read = QueueOptions::read(QString::fromUtf8(row.options), row.ppd);
        EXPECT_EQ(read.autoCut, row.autoCut) << "line " << row.line;
        EXPECT_EQ(read.mirror, row.mirror) << "line " << row.line;
        EXPECT_EQ(read.heatShrink, row.heatShrink) << "line " << row.line;
    }
}
