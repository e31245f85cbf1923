#include "document/LabelGroupGenerator.h"

#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "document/LabelGroupNames.h"
#include "document/LabelGroupStaging.h"
#include "document/PrintJobSettings.h"
#include "platform/FileHelpers.h"
#include "platform/Folders.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"

#include "document/LabelDatabase.h"

#include <QDir>
#include <QScopeGuard>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>

namespace tessaryn {

namespace {

const char* const kConfirmText =
    "如果当前标签中含有序列号，那么每个序号将生成一张标签。如果当前标签绑定到数据中，那么每个数据都将生成一张标签。\n\n"
    "生成的标签将保存在一个新的目录中，该目录与当前标签处于同一个目录下，且名称相同。（比如“c:\\a\\test.kql” "
    "生成的一组标签将存放在“c:\\a\\test\\”  目录下。）\n\n确信要生成一组标签吗?";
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
    for (const char* ending : {".kql", ".kql-journal", ".kql-wal", ".kql-shm"}) {
        if (name.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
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

// A new file beside `target` holding the bytes of `from`; its name when it
// could be made. Created afresh (never through an existing name or link).
QString partBeside(const QString& target, const QString& from)
{
    const QFileInfo info(target);
    QTemporaryFile part(info.absolutePath() + QStringLiteral("/.") + info.completeBaseName()
                        + QStringLiteral("-XXXXXX") + kPartEnding);
    part.setAutoRemove(false);
    if (!part.open())
        return {};
    QFile source(NormalizeSeparators(from));
    bool ok = from.isEmpty() || source.open(QIODevice::ReadOnly);
    while (ok && source.isOpen()) {
        const QByteArray block = source.read(1 << 16);
        if (block.isEmpty())
            break;
        ok = part.write(block) == block.size();
    }
    ok = ok && source.error() == QFile::NoError && part.flush();
    const QString name = part.fileName();
    part.close();
    if (!ok) {
        QFile::remove(name);
        return {};
    }
    return name;
}

// The permissions a new file gets from the user's file-creation mask (the
// parts are created private). Read once per generation, not once a file.
QFile::Permissions newFilePermissions()
{
    unsigned mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                mask = line.mid(6).trimmed().toUInt(nullptr, 8);
        }
    }
    QFile::Permissions permissions;
    const std::pair<unsigned, QFile::Permission> bits[] = {
        {0400, QFile::ReadOwner}, {0200, QFile::WriteOwner}, {0040, QFile::ReadGroup},
        {0020, QFile::WriteGroup}, {0004, QFile::ReadOther}, {0002, QFile::WriteOther}};
    for (const auto& [bit, permission] : bits) {
        if (!(mask & bit))
            permissions |= permission;
    }
    return permissions;
}

// Renames `part` over `target` in one step (a link named `target` is
// replaced itself). The part takes the permissions of the file it
// replaces, or those of a new file.
bool replaceWith(const QString& part, const QString& target, QFile::Permissions fresh)
{
    const bool replacing = QFileInfo(target).isFile() && !QFileInfo(target).isSymLink();
    QFile::setPermissions(part, replacing ? QFile::permissions(target) : fresh);
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(target).toStdString(), error);
    return !error;
}

void removePart(const QString& part)
{
    QFile::remove(part);
    QFile::remove(part + QStringLiteral("-journal"));
}

// Every file of a group starts as a copy of the source without its data
// rows: the file of one record has no use for the others, and copying
// them into every file would make a generation grow with the square of
// the records.
QString makeStartingCopy(const QString& source, const QString& folder)
{
    const QString part = partBeside(folder + QLatin1Char('/') + SplitPath(NormalizeSeparators(source)).name
                                        + QStringLiteral("-start.kql"),
                                    source);
    if (part.isEmpty())
        return {};
    LabelDatabase db;
    if (db.Open(part)) {
        db.Execute(QStringLiteral("delete from mirovel_data"));
        db.Execute(QStringLiteral("VACUUM"));
    }
    return part;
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
        text = UiHost::current().htmlDialog(QStringLiteral("exportset.htm"), QString(),
                                             Translate(QStringLiteral("生成设置")), 400, 300);
        if (text.isEmpty())
            return std::nullopt;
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
        const QFile::Permissions fresh = newFilePermissions();
        // The copy brings the configuration along; when it cannot be made
        // each save below still writes a whole label file.
        const QString start = makeStartingCopy(job.source, staging.path());
        const auto cleanUp = qScopeGuard([&] {
            if (!start.isEmpty())
                removePart(start);
        });
        for (int i = 0; i < job.count; ++i) {
            const QString file = LabelGroupNames::fileName(job.source, i + 1, job.count);
            const QString staged = staging.path() + QLatin1Char('/') + QFileInfo(file).fileName();
            QString part = start.isEmpty() ? QString() : partBeside(staged, start);
            if (part.isEmpty())
                part = partBeside(staged, QString());
            m_document.RecalcAutoWidth(true);
            if (part.isEmpty() || !m_document.SaveGroupPart(part, i) || !replaceWith(part, staged, fresh)) {
                if (!part.isEmpty())
                    removePart(part);
                report.finished(job.folder, false, Translate(QStringLiteral("无法写入文件 ")) + file);
                return false;
            }
            report.labelWritten(i + 1, job.count,
                                job.progressText + QString::number(i + 1) + QStringLiteral("/  ")
                                    + QString::number(job.count));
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
