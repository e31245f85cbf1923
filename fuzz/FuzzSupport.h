#pragma once

#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "print/DocumentPrintSource.h"
#include "print/JobSequence.h"
#include "print/RasterEncoder.h"
#include "print/RenderWorker.h"
#include "platform/Folders.h"
#include "platform/SqliteGuard.h"
#include "platform/UiHost.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>

namespace tessaryn::fuzz {

// Everything a target needs once per process: an application for fonts and
// painting on the offscreen platform, a private folder to work in, and a
// short statement time limit so a slow input is reported as slow, not hung.
inline QString setUp()
{
    static QString folder;
    if (!folder.isEmpty())
        return folder;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    static QTemporaryDir* dir = new QTemporaryDir;
    folder = dir->path() + QLatin1Char('/');
    OverrideInstallationRoot(folder);
    SqliteGuard::setTimeLimit(std::chrono::milliseconds(500));
    return folder;
}

// What printing does with a label that opened: every record drawn and
// encoded as raster commands, with and without auto cut, when the serial
// printer can take it at all.
inline void printEveryWay(CTessarynDoc& document)
{
    DocumentPrintSource source(document);
    const PrintLabelSettings label = source.labelSettings();
    if (!RenderWorker::fitsSerialPrinter(label, nullptr))
        return;
    RenderWorker worker(source);
    for (const bool autoCut : {false, true}) {
        RenderWorker::Job job;
        job.pageCount = std::min(std::max(DataCount(document), 1), 3);
        job.copyCount = 2;
        job.autoCut = autoCut;
        job.hflip = autoCut;
        for (int i = 0; i < job.pageCount; ++i) {
            const auto raster = worker.renderRaster(i, job, label);
            if (!raster)
                continue;
            for (const JobPass& pass : JobSequence::passesFor(i, job.pageCount, job.copyCount))
                (void)pass;
        }
    }
    (void)RasterEncoder::blankFeed(label.dotsPerMm());
}

} // namespace tessaryn::fuzz
