/*
 * Checks that QueueOptions::read turns a job's option string and a queue's PPD into the autoCut,
 * mirror and heatShrink flags, with job choices winning over the PPD's defaults. Copies of the
 * shipped PPD, each with one default line replaced, serve as edited queues. A table of rows pairs
 * a PPD path and an option string with the flags expected.
 */
#include "cups/QueueOptions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace tessaryn;

TEST(QueueOptions, JobChoicesOverTheQueueDefaults)
{
    QTemporaryDir dir;
    QFile shipped(QStringLiteral(TESSARYN_CUPS_PPD));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray original = shipped.readAll();
    // The shipped PPD with one default changed, as lpadmin -o leaves it.
    const auto queuePpd = [&](const char* name, const char* from, const char* to) {
        QByteArray text = original;
        text.replace(from, to);
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile out(path);
        // An empty path means the copy could not be written, which the assertion below catches
        // before any row runs.
        return out.open(QIODevice::WriteOnly) && out.write(text) == text.size() ? path : QString();
    };
    // After "-o TessarynAutoCut=True".
    const QString edited = queuePpd("queue.ppd", "*DefaultTessarynAutoCut: False", "*DefaultTessarynAutoCut: True");
    // A queue whose default media is heat-shrink tube.
    const QString tube = queuePpd("tube.ppd", "*DefaultMediaType: Tape", "*DefaultMediaType: HeatShrinkTube");
    ASSERT_FALSE(edited.isEmpty() || tube.isEmpty());

    // line holds __LINE__, so a failing expectation names the row it came from.
    struct Row {
        int line;
        QString ppd;
        const char* options;
        bool autoCut, mirror, heatShrink;
    };
    // Rows with an empty or nonexistent PPD path expect the options alone to decide. On the edited
    // PPD, whose AutoCut default is True, "TessarynAutoCut=False" turns autoCut off.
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
        // Each flag is checked separately, so one row can report several mismatches.
        EXPECT_EQ(read.autoCut, row.autoCut) << "line " << row.line;
        EXPECT_EQ(read.mirror, row.mirror) << "line " << row.line;
        EXPECT_EQ(read.heatShrink, row.heatShrink) << "line " << row.line;
    }
}
