#pragma once

#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "print/DocumentPrintSource.h"
#include "print/JobSequence.h"
#include "print/RasterEncoder.h"
#include "print/RenderWorker.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/SqliteGuard.h"
#include "platform/UiHost.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>

// The targets run a thousand inputs a second or more: everything that costs
// time once (the application, fonts, folders, SQLite's set-up) is done once
// per process, and no input touches the disk.
namespace tessaryn::fuzz {

// Labels are drawn and encoded only up to this many dots (a 12 mm tape label
// some 65 mm long at 8 dots per mm). Every pixel loop runs the same code on a
// small label as on a long one, and a long label costs seconds under the
// sanitizers, so a target that met one would spend its run on a handful of
// inputs.
constexpr qint64 kMaxEncodedDots = 60'000;

// The raster block width of the auto-cut pass. Few labels within
// kMaxEncodedDots are longer than the printer's own block (1360 lines), so
// that pass uses a short one, as a user's "blockWidth" in config.ini may, and
// long labels' block splitting runs on small ones.
constexpr int kShortBlockWidth = 96;

namespace detail {

inline void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// SQLite's memdb VFS keeps a database in memory under its name and shares it
// among every connection opened on a name that starts with "/". Made the
// default VFS before anything opens a database, it gives every connection
// the program opens (label files, caches) an in-memory database.
inline void keepDatabasesInMemory()
{
    // No allocation statistics: they take a lock on every allocation, and
    // opening a label allocates thousands of times.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    if (sqlite3_initialize() != SQLITE_OK)
        std::abort();
    sqlite3_vfs* memory = sqlite3_vfs_find("memdb");
    if (!memory || sqlite3_vfs_register(memory, 1) != SQLITE_OK)
        std::abort();
}

} // namespace detail

// Everything a target needs once per process: databases in memory, an
// application for fonts and painting on the offscreen platform, a private
// folder to work in (removed when the run ends), the language chosen, Qt's
// warnings silenced (thousands of inputs a second would flood the log), and
// a short statement time limit so a slow input is reported as slow, not
// hung, and costs little.
inline QString setUp()
{
    static const QString folder = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        detail::keepDatabasesInMemory();
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        (void)app;
        qInstallMessageHandler(detail::quietMessages);
        static QTemporaryDir dir;
        const QString path = dir.path() + QLatin1Char('/');
        OverrideInstallationRoot(path);
        // Messages stay in the program's own words, looked up once, as the
        // programs do at start-up (otherwise every message reads the
        // settings file again).
        SetCachedLanguage(QStringLiteral("Chinese"));
        SqliteGuard::setTimeLimit(std::chrono::milliseconds(100));
        return path;
    }();
    return folder;
}

// A label file held in memory under a path in the work folder. The program
// opens it by that path as it opens any label (the memdb VFS of setUp()
// serves it); the document code also checks that a label path is a file
// before it opens it, so an empty file of that name is made once.
class MemoryLabelFile {
public:
    static MemoryLabelFile& instance()
    {
        static MemoryLabelFile file;
        return file;
    }

    const QString& path() const { return m_path; }

    // Makes the database's bytes exactly `data` (nothing: a new, empty file).
    void assign(const uint8_t* data, size_t size)
    {
        if (m_file->pMethods->xTruncate(m_file, 0) != SQLITE_OK)
            std::abort();
        if (size > 0 && m_file->pMethods->xWrite(m_file, data, int(size), 0) != SQLITE_OK)
            std::abort();
    }

private:
    MemoryLabelFile()
    {
        m_path = setUp() + QStringLiteral("label.kql");
        QFile stand(m_path);
        if (!stand.open(QIODevice::WriteOnly))
            std::abort();
        // Held open for the whole run: memdb drops a database when its last
        // user closes it.
        sqlite3_vfs* memory = sqlite3_vfs_find("memdb");
        m_file = static_cast<sqlite3_file*>(std::calloc(1, size_t(memory->szOsFile)));
        m_name = m_path.toUtf8();
        int flags = 0;
        if (memory->xOpen(memory, m_name.constData(), m_file,
                          SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &flags)
            != SQLITE_OK)
            std::abort();
    }

    QString m_path;
    QByteArray m_name; // memdb keeps the name it was opened with
    sqlite3_file* m_file = nullptr;
};

// A read-only stdio stream over the input, for readers that take a FILE*.
class MemoryStream {
public:
    MemoryStream(const uint8_t* data, size_t size) : m_data(data), m_size(size)
    {
        cookie_io_functions_t io{};
        io.read = [](void* cookie, char* buffer, size_t wanted) -> ssize_t {
            auto* self = static_cast<MemoryStream*>(cookie);
            const size_t count = std::min(wanted, self->m_size - self->m_at);
            std::memcpy(buffer, self->m_data + self->m_at, count);
            self->m_at += count;
            return ssize_t(count);
        };
        m_file = fopencookie(this, "r", io);
        if (!m_file)
            std::abort();
    }
    ~MemoryStream() { std::fclose(m_file); }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    std::FILE* file() const { return m_file; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    std::FILE* m_file = nullptr;
};

// A write-only stdio stream that keeps what is written up to a bound and
// counts the rest, for writers that take a FILE*.
class CappedOutput {
public:
    static constexpr qsizetype kKept = 16 * 1024 * 1024;

    CappedOutput()
    {
        cookie_io_functions_t io{};
        io.write = [](void* cookie, const char* buffer, size_t count) -> ssize_t {
            auto* self = static_cast<CappedOutput*>(cookie);
            const qsizetype room = kKept - self->m_bytes.size();
            if (qsizetype(count) > room)
                self->m_truncated = true;
            self->m_bytes.append(buffer, std::min(qsizetype(count), room));
            return ssize_t(count);
        };
        m_file = fopencookie(this, "w", io);
        if (!m_file)
            std::abort();
    }
    ~CappedOutput() { std::fclose(m_file); }
    CappedOutput(const CappedOutput&) = delete;
    CappedOutput& operator=(const CappedOutput&) = delete;

    std::FILE* file() const { return m_file; }
    bool truncated() { std::fflush(m_file); return m_truncated; }
    QByteArray bytes() { std::fflush(m_file); return m_bytes; }

private:
    std::FILE* m_file = nullptr;
    QByteArray m_bytes;
    bool m_truncated = false;
};

// CUPS programs write status lines to stderr for every label; while one is
// in scope they go nowhere. Sanitizer reports and libFuzzer's own output are
// written past the stdio stream, so they still show.
class QuietStatusLines {
public:
    QuietStatusLines() : m_saved(stderr)
    {
        static std::FILE* nowhere = std::fopen("/dev/null", "w");
        if (nowhere)
            stderr = nowhere;
    }
    ~QuietStatusLines() { stderr = m_saved; }
    QuietStatusLines(const QuietStatusLines&) = delete;
    QuietStatusLines& operator=(const QuietStatusLines&) = delete;

private:
    std::FILE* m_saved;
};

// What printing does with a label that opened: its first two records drawn
// as the printer gets them and, with `encode`, encoded as raster commands in
// the printer's blocks, the first also with auto cut, mirrored, in short
// blocks; only when the serial printer can take the label at all. Nothing
// goes to the print cache on disk.
inline void printEveryWay(CTessarynDoc& document, bool encode = true)
{
    DocumentPrintSource source(document);
    const PrintLabelSettings label = source.labelSettings();
    if (!RenderWorker::fitsSerialPrinter(label, nullptr))
        return;
    if (qint64(label.widthDots()) * (label.heightDots() + RenderWorker::crossTapePadding(label)) > kMaxEncodedDots)
        return;
    RenderWorker worker(source);
    RenderWorker::Job job;
    job.pageCount = std::min(std::max(DataCount(document), 1), 2);
    job.copyCount = 2;
    job.writeCache = false;
    for (int i = 0; i < job.pageCount; ++i) {
        const QImage bitmap = worker.drawForPrint(i, job, label);
        if (bitmap.isNull() || !encode)
            continue;
        RasterOptions options;
        options.direction = label.direction;
        options.hotThrink = label.hotThrink;
        options.dotsPerMm = label.dotsPerMm();
        options.blockWidth = job.blockWidth;
        (void)RasterEncoder::encode(bitmap, options);
        if (i == 0) {
            options.autoCut = true;
            options.hflip = true;
            options.blockWidth = kShortBlockWidth;
            (void)RasterEncoder::encode(bitmap, options);
        }
        for (const JobPass& pass : JobSequence::passesFor(i, job.pageCount, job.copyCount))
            (void)pass;
    }
    (void)RasterEncoder::blankFeed(label.dotsPerMm());
}

} // namespace tessaryn::fuzz
