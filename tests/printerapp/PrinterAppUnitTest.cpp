// The printer application's pure parts: its media names, what a cassette
// answer means for the printer's IPP state, the status keywords it maps
// and where it keeps its state.

#include "printerapp/CassetteReport.h"
#include "printerapp/JobStatus.h"
#include "printerapp/LabelMedia.h"
#include "printerapp/PrinterAppSystem.h"

#include <gtest/gtest.h>

using namespace tessaryn;

TEST(PrinterAppMedia, SizeNamesRunAlongTheTapeAcrossTheCassette)
{
    EXPECT_EQ(LabelMedia::sizeName(40, 12), QStringLiteral("custom_40x12mm_40x12mm"));
    const QStringList sizes = LabelMedia::supportedSizes();
    EXPECT_TRUE(sizes.contains(QStringLiteral("custom_40x12mm_40x12mm")));
    EXPECT_TRUE(sizes.contains(QStringLiteral("custom_100x24mm_100x24mm")));
    EXPECT_TRUE(sizes.contains(QStringLiteral("custom_min_5x6mm")));
    EXPECT_TRUE(sizes.contains(QStringLiteral("custom_max_10000x24mm")));

    const struct {
        int line;
        const char* name;
        int length;
    } rows[] = {
        {__LINE__, "custom_40x12mm_40x12mm", 40},
        {__LINE__, "custom_75x6mm_75x6mm", 75},
        {__LINE__, "custom_40x13mm_40x13mm", 0}, // no such cassette
        {__LINE__, "custom_4x12mm_4x12mm", 0},   // shorter than a label can be
        {__LINE__, "custom_20000x12mm_20000x12mm", 0},
        {__LINE__, "na_letter_8.5x11in", 0},
        {__LINE__, "", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(LabelMedia::lengthOf(QString::fromLatin1(row.name)), row.length);
    }
}

TEST(PrinterAppMedia, JobOptionsFollowFinishingsMediaTypeAndMirror)
{
    const struct {
        int line;
        bool trim;
        const char* type;
        const char* mirror;
        bool autoCut, heatShrink, mirrored;
    } rows[] = {
        {__LINE__, false, "labels-continuous", "false", false, false, false},
        {__LINE__, true, "labels-continuous", "false", true, false, false},
        {__LINE__, false, "heat-shrink-tube", "false", false, true, false},
        {__LINE__, false, "labels-continuous", "true", false, false, true},
        {__LINE__, true, "heat-shrink-tube", "true", true, true, true},
        {__LINE__, false, "", "yes", false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const QueueOptions options =
            LabelMedia::jobOptions(row.trim, QString::fromLatin1(row.type), QString::fromLatin1(row.mirror));
        EXPECT_EQ(options.autoCut, row.autoCut);
        EXPECT_EQ(options.heatShrink, row.heatShrink);
        EXPECT_EQ(options.mirror, row.mirrored);
    }
}

TEST(PrinterAppCassette, AnswersBecomeReasonsReadyMediaAndSupply)
{
    const struct {
        int line;
        CassetteInfo info;
        bool connected;
        bool offline, empty, needed;
        int width;
        int level;
        const char* supply;
    } rows[] = {
        {__LINE__, {240000, 12}, true, false, false, false, 12, -3, "12 mm tape, 30.0 m left"},
        {__LINE__, {0, 24}, true, false, true, true, 24, 0, "24 mm tape, 0.0 m left"},
        {__LINE__, {-5, 6}, true, false, true, true, 6, 0, "6 mm tape, 0.0 m left"},
        {__LINE__, {0, -2}, true, false, true, true, 0, -1, ""},  // no cassette
        {__LINE__, {0, -1}, true, false, false, true, 0, -1, ""}, // one it does not accept
        {__LINE__, {0, 0}, true, true, false, false, 0, -1, ""},  // no answer about it
        {__LINE__, {240000, 12}, false, true, false, false, 0, -1, ""},
        {__LINE__, {100, 99}, true, false, false, true, 0, -1, ""}, // a width no cassette has
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const CassetteReport report = CassetteReport::from(row.info, row.connected, 8);
        EXPECT_EQ(report.offline, row.offline);
        EXPECT_EQ(report.mediaEmpty, row.empty);
        EXPECT_EQ(report.mediaNeeded, row.needed);
        EXPECT_EQ(report.widthMm, row.width);
        EXPECT_EQ(report.supplyLevel, row.level);
        EXPECT_EQ(report.supplyDescription, QString::fromUtf8(row.supply));
    }
}

TEST(PrinterAppStatus, JobCodeKeywordsBecomePrinterReasons)
{
    const struct {
        int line;
        const char* keyword;
        pappl_preason_t reason;
    } rows[] = {
        {__LINE__, "media-needed-error", PAPPL_PREASON_MEDIA_NEEDED},
        {__LINE__, "media-empty-error", PAPPL_PREASON_MEDIA_EMPTY},
        {__LINE__, "media-low-report", PAPPL_PREASON_MEDIA_LOW},
        {__LINE__, "connecting-to-device", PAPPL_PREASON_OFFLINE},
        {__LINE__, "media-jam-error", PAPPL_PREASON_MEDIA_JAM},
        {__LINE__, "cups-insecure-filter-warning", PAPPL_PREASON_NONE},
        {__LINE__, "", PAPPL_PREASON_NONE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(JobStatus::reasonFor(QString::fromLatin1(row.keyword)), row.reason);
    }
}

TEST(PrinterAppSystemFolders, StateFolderFollowsServiceThenXdgThenHome)
{
    const struct {
        int line;
        const char* service;
        const char* xdg;
        const char* home;
        const char* folder;
    } rows[] = {
        {__LINE__, "/var/lib/tessaryn-printer-app", "/x", "/home/a", "/var/lib/tessaryn-printer-app"},
        {__LINE__, "/var/lib/a:/var/lib/b", "", "", "/var/lib/a"},
        {__LINE__, "", "/home/a/state", "/home/a", "/home/a/state/tessaryn-printer-app"},
        {__LINE__, "", "/home/a/state/", "/home/a", "/home/a/state/tessaryn-printer-app"},
        {__LINE__, "", "relative/state", "/home/a", "/home/a/.local/state/tessaryn-printer-app"},
        {__LINE__, "relative", "", "/home/a", "/home/a/.local/state/tessaryn-printer-app"},
        {__LINE__, "", "", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(PrinterAppSystem::stateFolder(QString::fromLatin1(row.service), QString::fromLatin1(row.xdg),
                                                QString::fromLatin1(row.home)),
                  QString::fromLatin1(row.folder));
    }
}
