#include "document/LabelGroupGenerator.h"

#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "document/LabelFileName.h"
#include "document/LabelGroupNames.h"
#include "document/LabelGroupStaging.h"
#include "document/PrintJobSettings.h"
#include "platform/FileHelpers.h"
#include "platform/SqliteConnection.h"
#include "platform/SyncedFileWriter.h"
#include "platform/Folders.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"

#include "document/LabelDatabase.h"
#include "document/LabelFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace tessaryn {

namespace {

const char* const kConfirmText =
    "如果当前标签中含有序列号，那么每个序号将生成一张标签。如果当前标签绑定到数据中，那么每个数据都将生成一张标签。\n\n"
    "生成的标签将保存在一个新的目录中，该目录与当前标签处于同一个目录下，且名称相同。（比如“/home/a/test.kql” "
    "生成的一组标签将存放在“/home/a/test/”  目录下。）\n\n确信要生成一组标签吗?";
const char* const kNothingToGenerate =
    "本功能的目的是将标签中的每个流水号或每个数据都生成单独的一张标签，所以仅当当前标签中含有序列或有数据绑定时，"
    "才能生成一组标签";

// The job settings a generation reads: the same text and rules as printing.
std::optional<PrintJobSettings> parseSettings(const QString& text)
{
    QString error;
    const std::optional<PrintJobSettings> settings =
        PrintJobSettings::parse(text, &error, QStringLiteral("生成设置格式错误，无法生成标签组"));
    if (!settings)
        showMessage(error);
    return settings;
}

// The group is written into a new folder beside the group folder, and an
// existing group folder must take new files too, so a read-only place is
// reported once, here, and nothing is written.
bool canCreateIn(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.tessaryn-XXXXXX"));
    return probe.open();
}

bool folderIsWritable(const QString& folder)
{
    const QFileInfo info(folder);
    const QString parent = info.absolutePath();
    if (!MakeFolders(parent) || !canCreateIn(parent))
        return false;
    if (info.exists() || info.isSymLink())
        return info.isDir() && canCreateIn(folder);
    return true;
}

// A label file, or a file SQLite keeps beside one while writing it.
bool isLabelFileName(const QString& name)
{
    for (const char* beside : {"", "-journal", "-wal", "-shm"}) {
        if (name.endsWith(LabelFileName::extension() + QLatin1String(beside), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Files being written carry this ending until they are complete; a file
// left by an interrupted generation is removed by the next one.
const QString kPartEnding = QStringLiteral(".part");

void removeLeftoverParts(const QString& folder, const QString& sourceName)
{
    QDir dir(folder);
    const QString part = QLatin1Char('.') + sourceName + QStringLiteral("-*-??????") + kPartEnding;
    const QStringList filters{part, part + QStringLiteral("-journal")};
    for (const QString& name : dir.entryList(filters, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(dir.filePath(name));
}

// Every file of a group starts as the source without its data rows: the
// file of one record has no use for the others, and copying them into
// every file would make a generation grow with the square of the records.
// Made in memory from the file as SQLite reads it; empty when it cannot be
// made, and each file is then written whole from nothing.
QByteArray startingImage(const QString& source)
{
    const SqliteConnection file(source, SqliteConnection::Mode::ReadOnly);
    LabelDatabase db;
    if (!file.isOpen() || !db.OpenImage(file.image()))
        return {};
    // Freed pages are cleared, so no file holds the other records (older
    // label files may have no data table: nothing to delete then).
    db.Execute(QStringLiteral("PRAGMA secure_delete = ON"));
    db.Execute(QStringLiteral("delete from mirovel_data"));
    db.Execute(QStringLiteral("VACUUM"));
    return db.image();
}

} // namespace

void LabelGroupProgress::labelWritten(int, int, const QString& text)
{
    UiHost::current().statusText(text);
}

void LabelGroupProgress::finished(const QString&, bool, const QString&)
{
    // A failed save has shown its own message already.
    UiHost::current().statusText(QString());
}

LabelGroupGenerator::LabelGroupGenerator(CTessarynDoc& document)
    : m_document(document)
{
}

LabelGroupGenerator::~LabelGroupGenerator()
{
    wait();
}

QString LabelGroupGenerator::defaultSettingsText()
{
    return QStringLiteral("{\"copycount\":1,\"HFlip\":false,\"PrintDesignMode\":true,\"onlySelectedData\":false}");
}

bool LabelGroupGenerator::GenerateLabelGroup(LabelGroupProgress* progress)
{
    if (m_running) // one generation at a time: both would write the same files
        return false;
    if (m_document.PathName().isEmpty()) {
        showMessage(QStringLiteral("请先保存当前新建的标签"));
        return false;
    }
    const UiHost::Answer answer = UiHost::current().question(
        Translate(QString::fromUtf8(kConfirmText)), Translate(QStringLiteral("提示")), UiHost::Buttons::YesNo);
    if (answer != UiHost::Answer::Yes)
        return false;
    // The copies start from the file, so it must hold what is on screen.
    if (!m_document.SaveLabelAs(m_document.PathName()))
        return false;
    const std::optional<LabelGroupJob> job = prepare();
    return job && start(*job, progress);
}

std::optional<LabelGroupJob> LabelGroupGenerator::prepare(const QString& settingsText)
{
    const bool bound = hasDataBoundObject(m_document);
    if (!bound && !hasSerialObject(m_document)) {
        showMessage(QString::fromUtf8(kNothingToGenerate));
        return std::nullopt;
    }
    if (m_document.PathName().isEmpty()) {
        showMessage(QStringLiteral("请先保存当前新建的标签"));
        return std::nullopt;
    }
    QString text = settingsText;
    if (text.isEmpty() && bound) {
        const PrintSettingsAnswer answer = UiHost::current().ask(LabelGroupExportQuestion{});
        if (!answer.answered || answer.settings.isEmpty())
            return std::nullopt;
        text = answer.settings;
    }
    if (text.isEmpty())
        text = defaultSettingsText();
    const std::optional<PrintJobSettings> settings = parseSettings(text);
    if (!settings)
        return std::nullopt;

    LabelGroupJob job;
    job.source = m_document.PathName();
    job.designMode = settings->printDesignMode;
    if (job.designMode) {
        // A serial-only design becomes one label per serial value.
        const int serials = largestSerialCount(m_document);
        if (serials > 1) {
            job.designMode = false;
            MakeEmptyRows(m_document, serials);
        }
    } else {
        QString error;
        if (!LoadDataRecords(m_document, settings->onlySelectedData, &error)) {
            // Generating from records that could not be read would write
            // files of empty values under the right names.
            UiHost::current().messageBox(Translate(QStringLiteral("读取数据失败：")) + QLatin1Char('\n') + error,
                                         Translate(QStringLiteral("提示信息")), UiHost::Icon::Warning);
            return std::nullopt;
        }
        if (DataCount(m_document) == 0)
            showMessage(QStringLiteral("没有数据"), QStringLiteral("提示信息"), UiHost::Icon::Information);
    }
    job.count = job.designMode ? 1 : std::max(1, DataCount(m_document));

    job.folder = LabelGroupNames::folderFor(job.source);
    if (!folderIsWritable(job.folder)) {
        UiHost::current().messageBox(Translate(QStringLiteral("无法在此目录中生成标签组：")) + QLatin1Char('\n')
                                         + job.folder,
                                     Translate(QStringLiteral("提示信息")), UiHost::Icon::Warning);
        return std::nullopt;
    }
    job.progressText = Translate(QStringLiteral("正在生成"));
    return job;
}

bool LabelGroupGenerator::generate(const LabelGroupJob& job, LabelGroupProgress* progress)
{
    LabelGroupProgress quiet;
    LabelGroupProgress& report = progress ? *progress : quiet;
    // Parts in the group folder itself were left by generations that wrote
    // there directly; they would otherwise be kept as the user's files.
    removeLeftoverParts(job.folder, SplitPath(NormalizeSeparators(job.source)).name);
    LabelGroupStaging staging(job.folder);
    if (!staging.begin()) {
        report.finished(job.folder, false, Translate(QStringLiteral("无法写入文件 ")) + job.folder);
        return false;
    }
    {
        // The starting copy brings the configuration along.
        const QByteArray start = startingImage(job.source);
        // Each record's label and preview are drawn here while the writer's
        // thread makes the file before it in memory, writes and syncs it.
        // The staging folder is put in place only once every file is on the
        // disk, so the files need no names of their own while being written.
        SyncedFileWriter writer;
        for (int i = 0; i < job.count; ++i) {
            const QString file = LabelGroupNames::fileName(job.source, i + 1, job.count);
            const QString staged = staging.path() + QLatin1Char('/') + QFileInfo(file).fileName();
            m_document.RecalcAutoWidth(true);
            const auto make = [start, request = m_document.GroupFileRequest(i)](QString* error) {
                return LabelFile::saveImage(start, request, error).value_or(QByteArray());
            };
            if (!writer.add(staged, make))
                break;
            report.labelWritten(i + 1, job.count,
                                job.progressText + QString::number(i + 1) + QStringLiteral("/  ")
                                    + QString::number(job.count));
        }
        if (!writer.finish()) {
            const QString failed = QFileInfo(writer.failedFile()).fileName();
            report.finished(job.folder, false,
                            Translate(QStringLiteral("无法写入文件 ")) + failed + QLatin1Char('\n') + writer.failure());
            return false;
        }
    }
    const bool replace = job.replaceGroup;
    if (!staging.commit([replace](const QString& name) { return !(replace && isLabelFileName(name)); })) {
        report.finished(job.folder, false, Translate(QStringLiteral("无法写入文件 ")) + job.folder);
        return false;
    }
    report.finished(job.folder, true, QString());
    return true;
}

bool LabelGroupGenerator::start(const LabelGroupJob& job, LabelGroupProgress* progress)
{
    if (m_running)
        return false;
    wait();
    m_running = true;
    m_worker = std::thread([this, job, progress] {
        generate(job, progress);
        m_running = false;
    });
    return true;
}

void LabelGroupGenerator::wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

} // namespace tessaryn
