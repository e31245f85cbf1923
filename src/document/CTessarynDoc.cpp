#include "document/CTessarynDoc.h"

#include "document/BoundText.h"
#include "document/CompactJson.h"
#include "document/DocumentObserver.h"
#include "document/LabelFile.h"
#include "document/LabelFileCommands.h"
#include "document/LabelRenderer.h"
#include "objects/CDrawObj.h"
#include "objects/CDrawRect.h"
#include "objects/ColourMode.h"
#include "objects/JsonRules.h"
#include "objects/KindCode.h"
#include "objects/LabelSettingsRecord.h"
#include "objects/ObjectRecord.h"
#include "objects/PictureNames.h"
#include "objects/StyledJson.h"
#include "objects/ValueLimits.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/SqliteStatement.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutexLocker>
#include <json/reader.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tessaryn {

namespace {

const QString kResourceTable = QStringLiteral("label_resource");
// An auto-width label never gets shorter than 30 mm.
constexpr int kMinAutoLengthPerDpi = 3000;

// A save that did not happen: a warning, with the reason below.
void saveFailed(const QString& reason)
{
    UiHost::current().messageBox(Translate(QStringLiteral("保存失败：")) + QLatin1Char('\n') + reason,
                                 Translate(QStringLiteral("提示")), UiHost::Icon::Warning);
}

// Whether two paths name one file (either may not exist yet).
bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(NormalizeSeparators(a)), second(NormalizeSeparators(b));
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

std::optional<Json::Value> parseJson(const QString& text)
{
    return JsonRules::parse(text.toStdString());
}

// A black-and-white label prints one bit per dot, and its preview is stored
// the same way: a 1-bit picture, an eighth of the bytes of 8 bits and a
// twenty-fourth of 24, in every label and every file of a label group.
// Previews in colour keep their colours.
QImage previewAtItsDepth(const QImage& image)
{
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    // One pass: any colour keeps the picture as it is; otherwise grey edges
    // of smoothed text fall to the side the printer puts them.
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(rgb.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            if (std::max({r, g, b}) - std::min({r, g, b}) > 2)
                return image;
            line[x] = qGray(r, g, b) < 129 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
    }
    return rgb.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

} // namespace

CTessarynDoc::CTessarynDoc()
{
    m_label.colormode = ColourMode::blackOnWhite(); // stored by key; pages translate it
}

CTessarynDoc::~CTessarynDoc()
{
    for (CDrawObj* object : m_objects)
        delete object;
}

template <typename F> void CTessarynDoc::forEachObserver(F&& f) const
{
    for (DocumentObserver* observer : m_observers)
        f(*observer);
}

void CTessarynDoc::addObserver(DocumentObserver* observer)
{
    m_observers.push_back(observer);
}

void CTessarynDoc::removeObserver(DocumentObserver* observer)
{
    std::erase(m_observers, observer);
}

void CTessarynDoc::updateObject(CDrawObj* object)
{
    forEachObserver([&](DocumentObserver& o) { o.updateObject(object); });
}

void CTessarynDoc::requestSnapshot(const QString& summary)
{
    m_pendingSummary = summary;
    m_history.requestSnapshot(summary);
}

void CTessarynDoc::recordChange(const QString& undoSummary, std::optional<LabelChange> notice)
{
    requestSnapshot(undoSummary);
    SetModified(true);
    if (notice)
        labelChanged(*notice);
}

// ---- undo history ------------------------------------------------------------

void CTessarynDoc::TakeSnapshot(const QString& summary)
{
    if (!m_history.enabled())
        return;
    // Snapshots are read only by undo: compact JSON, no layout for people.
    m_history.takeSnapshot(QByteArray::fromStdString(compactJson(definition(-1))), summary);
}

void CTessarynDoc::TimerTick()
{
    if (m_history.tick())
        TakeSnapshot(m_history.pendingSummary());
}

bool CTessarynDoc::CanUndo() const
{
    return m_history.canUndo() || (m_history.pending() && m_history.enabled() && m_history.index() >= 0);
}

bool CTessarynDoc::CanRedo() const
{
    return m_history.canRedo() && !m_history.pending();
}

bool CTessarynDoc::Undo()
{
    if (m_history.pending())
        TakeSnapshot(m_history.pendingSummary());
    const std::optional<QByteArray> definition = m_history.undo();
    if (!definition)
        return false;
    loadSnapshot(*definition);
    return true;
}

bool CTessarynDoc::Redo()
{
    // A change made after an undo has not been recorded yet: redoing now
    // would throw it away.
    if (m_history.pending())
        return false;
    const std::optional<QByteArray> definition = m_history.redo();
    if (!definition)
        return false;
    loadSnapshot(*definition);
    return true;
}

bool CTessarynDoc::RevertToCurrent()
{
    const std::optional<QByteArray> definition = m_history.current();
    if (!definition)
        return false;
    loadSnapshot(*definition);
    return true;
}

void CTessarynDoc::loadSnapshot(const QByteArray& definition)
{
    // A damaged snapshot leaves an empty label with the document's message.
    ClearObjects();
    ParseDefinition(QString::fromUtf8(definition), true, true);
    SetModified(true);
    RefreshViews(true);
}

QString CTessarynDoc::recordValue(int record, const QString& column) const
{
    return const_cast<LabelDatabase&>(m_records).Value(record, column);
}

QStringList CTessarynDoc::columnSizingValues(const QString& column) const
{
    return BoundText::longestValues(*this, column);
}

void CTessarynDoc::labelChanged(LabelChange change)
{
    forEachObserver([&](DocumentObserver& o) { o.labelChanged(change); });
}

std::optional<QString> CTessarynDoc::panelColumnValue(const QString& column) const
{
    QMutexLocker locker(&m_panelLock);
    if (!m_panelValues)
        return std::nullopt;
    const auto found = m_panelValues->constFind(column);
    if (found == m_panelValues->constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> CTessarynDoc::firstRecordValue(const QString& column) const
{
    // The records in hand, else the first row of the file's data (read once
    // per change of the file).
    if (m_records.RowCount() > 0)
        return m_records.columnNames().contains(column, Qt::CaseInsensitive) ? std::optional(recordValue(0, column))
                                                                             : std::nullopt;
    return BoundText::firstValue(*this, column);
}

void CTessarynDoc::setDataPanelValues(std::optional<QHash<QString, QString>> values)
{
    QMutexLocker locker(&m_panelLock);
    m_panelValues = std::move(values);
}

bool CTessarynDoc::extractResource(const QString& name, const QString& targetPath)
{
    // Opening through the wrapper creates a missing file: a label that has
    // been moved or deleted since it was opened must not be recreated empty.
    if (m_path.isEmpty() || name.isEmpty() || !QFileInfo(NormalizeSeparators(m_path)).isFile())
        return false;
    LabelDatabase db;
    if (!db.Open(m_path))
        return false;
    {
        // GetResource writes an empty file for a missing name; a picture the
        // label does not hold must leave no empty working copy behind.
        SqliteStatement query(db.handle(), "select count(*) from label_resource where name=?",
                              db.encoding());
        query.bind(1, name);
        if (!query.step() || query.columnText(0).toInt() == 0)
            return false;
    }
    return db.GetResource(kResourceTable, name, targetPath);
}

bool CTessarynDoc::refreshWorkingCopy(const QString& name, const QString& targetPath)
{
    const QString key = m_path + QLatin1Char('\n') + name;
    {
        QMutexLocker locker(&m_copyLock);
        if (m_freshCopies.contains(key))
            return false;
    }
    const bool written = extractResource(name, targetPath);
    QMutexLocker locker(&m_copyLock);
    m_freshCopies.insert(key);
    return written;
}

bool CTessarynDoc::storeResource(const QString& name, const QString& file)
{
    if (m_path.isEmpty() || name.isEmpty() || !QFileInfo(NormalizeSeparators(m_path)).isFile())
        return false;
    // Only pictures go into a label: a value naming any other file (a
    // damaged or hostile label) must not carry that file along.
    if (!LabelFile::isPictureFile(file))
        return false;
    LabelDatabase db;
    return db.Open(m_path) && db.PutResource(kResourceTable, name, file);
}

// ---- objects ---------------------------------------------------------------

void CTessarynDoc::AddObject(CDrawObj* object)
{
    m_objects.push_back(object);
    ++m_objectListGeneration;
    object->setDocument(this);
    SetModified(true);
}

void CTessarynDoc::RemoveObject(CDrawObj* object)
{
    const auto found = std::find(m_objects.begin(), m_objects.end(), object);
    if (found == m_objects.end())
        return;
    m_objects.erase(found);
    ++m_objectListGeneration;
    SetModified(true);
    forEachObserver([&](DocumentObserver& o) { o.dropFromSelection(object); });
}

bool CTessarynDoc::MoveObject(CDrawObj* object, CDrawObj* anchor, bool after)
{
    if (!object || object == anchor || std::find(m_objects.begin(), m_objects.end(), anchor) == m_objects.end())
        return false;
    const auto found = std::find(m_objects.begin(), m_objects.end(), object);
    if (found == m_objects.end())
        return false;
    m_objects.erase(found);
    auto at = std::find(m_objects.begin(), m_objects.end(), anchor);
    m_objects.insert(after ? at + 1 : at, object);
    return true;
}

CDrawObj* CTessarynDoc::ObjectAt(QPoint point) const
{
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        if ((*it)->hitTest(point, nullptr, false))
            return *it;
    }
    return nullptr;
}

void CTessarynDoc::ClearObjects()
{
    forEachObserver([](DocumentObserver& o) { o.clearSelection(); });
    for (CDrawObj* object : m_objects)
        delete object;
    m_objects.clear();
    ++m_objectListGeneration;
}

void CTessarynDoc::RefreshViews(bool rulerToo)
{
    forEachObserver([&](DocumentObserver& o) { o.refreshView(rulerToo); });
}

void CTessarynDoc::SetModified(bool modified)
{
    m_modified = modified;
}

QString CTessarynDoc::titleText() const
{
    const QString shown = LabelFileCommands::userPath(m_path);
    if (shown.isEmpty())
        return ExecutableName() + Translate(QStringLiteral("新建标签"));
    const QString normal = NormalizeSeparators(shown);
    return ExecutableName() + QStringLiteral("-") + normal.mid(normal.lastIndexOf(QLatin1Char('/')) + 1);
}

void CTessarynDoc::setPath(const QString& path)
{
    m_path = path;
    const QString title = titleText();
    forEachObserver([&](DocumentObserver& o) { o.titleChanged(title); });
}

// ---- auto width ------------------------------------------------------------

void CTessarynDoc::RecalcAutoWidth(bool quiet)
{
    if (!m_label.autoWidth)
        return;
    const LogicalRect label{0, 0, m_label.width, m_label.height};
    int largestRight = 0;
    int largestBottom = 0;
    for (const CDrawObj* object : m_objects) {
        LogicalRect r = object->position().normalized();
        if (r.width() == 0)
            r.right = r.left + 1;
        if (r.height() == 0)
            r.bottom = r.top + 1;
        if (!r.overlaps(label))
            continue;
        largestRight = std::max(largestRight, object->position().right);
        largestBottom = std::max(largestBottom, object->position().bottom);
    }
    const int minimum = m_label.dpi * kMinAutoLengthPerDpi;
    // An object far beyond the label end stretches the label only as far as
    // a label may reach.
    const auto grown = [&](int content, int marginA, int marginB) {
        const qint64 length = std::max<qint64>(qint64(content) + marginA + marginB, minimum);
        return int(std::min<qint64>(length, qint64(LabelSettings::kMaxSideDots) * 100));
    };
    bool heightChanged = false;
    if (m_label.direction == 0) {
        if (largestRight != m_label.printableWidth())
            m_label.width = grown(largestRight, m_label.leftMargin, m_label.rightMargin);
    } else if (largestBottom != m_label.printableHeight()) {
        const int height = grown(largestBottom, m_label.topMargin, m_label.bottomMargin);
        heightChanged = height != m_label.height;
        m_label.height = height;
    }
    if (!quiet) {
        RefreshViews(heightChanged);
        SetModified(true);
    }
}

// ---- settings from the pages -----------------------------------------------

void CTessarynDoc::setClipToLabel(bool on)
{
    // Only this window shows it; no label file holds it, so it is no
    // change to undo or save.
    m_clipToLabel = on;
    RefreshViews(false);
}

// ---- definition ------------------------------------------------------------

Json::Value CTessarynDoc::definition(int recordIndex) const
{
    Json::Value root(Json::objectValue);
    Json::Value define(Json::arrayValue);
    for (const CDrawObj* object : m_objects)
        define.append(object->toJson(recordIndex));
    root["define"] = std::move(define);
    LabelSettingsRecord::write(m_label, root);
    root["dataSourceDefine"] = m_dataSourceDefine;
    return root;
}

QString CTessarynDoc::definitionText(int recordIndex) const
{
    return styledJson(definition(recordIndex));
}

bool CTessarynDoc::ParseDefinition(const QString& text, bool readSettings, bool readObjects)
{
    if (!LabelSettingsRecord::namesRequiredKeys(text)) {
        showMessage(QStringLiteral("不是标签文件"));
        return false;
    }
    const std::optional<Json::Value> parsed = parseJson(text);
    if (!parsed || !parsed->isObject()) {
        showMessage(QStringLiteral("不是合法的文件"));
        return false;
    }
    const Json::Value& root = *parsed;

    // Everything is read aside first: a record of the wrong shape refuses
    // the whole definition and leaves the document as it was.
    JsonRules rules;
    LabelSettings label = m_label;
    if (readSettings && !LabelSettingsRecord::read(root, label, rules)) {
        showMessage(QStringLiteral("不是合法的文件"));
        return false;
    }
    std::vector<std::unique_ptr<CDrawObj>> objects;
    if (readObjects) {
        const Json::Value& define = root["define"];
        if (!define.isNull() && !define.isArray()) {
            showMessage(QStringLiteral("不是合法的文件"));
            return false;
        }
        for (const Json::Value& record : define) {
            std::unique_ptr<CDrawObj> object = ObjectRecord::read(record);
            if (!object) {
                showMessage(QStringLiteral("不是合法的文件"));
                return false;
            }
            if (object->fields().value.size() > kMaxValueChars) {
                showMessage(QStringLiteral("标签中有过长的值（超过%1个字符），无法打开").arg(kMaxValueChars));
                return false;
            }
            objects.push_back(std::move(object));
        }
    }
    if (rules.failed()) {
        showMessage(QStringLiteral("不是合法的文件"));
        return false;
    }

    if (readSettings) {
        m_label = label;
        m_dataSourceDefine = root["dataSourceDefine"];
    }
    for (auto& object : objects)
        AddObject(object.release());
    RefreshViews(true);
    return true;
}

std::unique_ptr<CTessarynDoc> CTessarynDoc::jobCopy() const
{
    auto copy = std::make_unique<CTessarynDoc>();
    copy->m_history.setEnabled(false); // a copy is read, never edited
    if (!copy->ParseDefinition(definitionText(-1), true, true))
        return nullptr;
    copy->m_dialogsEnabled = m_dialogsEnabled;
    copy->m_label = m_label;
    copy->m_dataSourceDefine = m_dataSourceDefine;
    copy->m_path = m_path;
    copy->m_clipToLabel = m_clipToLabel;
    copy->m_storedPicturesOnly = m_storedPicturesOnly;
    copy->m_records.copyResultFrom(m_records);
    {
        QMutexLocker locker(&m_panelLock);
        copy->m_panelValues = m_panelValues;
    }
    return copy;
}

// ---- files -----------------------------------------------------------------

bool CTessarynDoc::LoadLabel(const QString& source, bool fromFile)
{
    ClearObjects();
    QString text;
    if (fromFile) {
        QString error;
        const std::optional<QString> stored = LabelFile::readDefinition(source, &error);
        if (!stored && !error.isEmpty()) {
            showMessage(error);
            return false;
        }
        text = stored ? *stored : m_snapshots.value(source);
    } else {
        text = m_snapshots.value(source);
    }
    return ParseDefinition(text, true, true);
}

bool CTessarynDoc::SaveLabel(const QString& target, bool toFile, int recordIndex)
{
    if (!toFile)
        m_snapshots.insert(target, definitionText(recordIndex));
    else if (!saveToFile(target, recordIndex))
        return false;
    forEachObserver([](DocumentObserver& o) { o.labelSaved(); });
    return true;
}

bool CTessarynDoc::saveToFile(const QString& target, int recordIndex)
{
    QString error;
    if (!LabelFile::save(target, saveRequest(recordIndex), &error)) {
        saveFailed(error);
        return false;
    }
    return true;
}

LabelFile::SaveRequest CTessarynDoc::saveRequest(int recordIndex)
{
    LabelFile::SaveRequest request;
    request.definition = definitionText(recordIndex);
    request.clearData = recordIndex >= 0;
    for (const CDrawObj* object : m_objects) {
        const DrawObjectFields& f = object->fields();
        if (f.shape != kKindImage)
            continue;
        const QString name = pictureResourceName(f.guid, f.value);
        // The chosen picture, or the working copy taken out of the label
        // file when the chosen picture has gone.
        QString file = NormalizeSeparators(f.value);
        const auto* picture = dynamic_cast<const CDrawRect*>(object);
        if (!QFileInfo::exists(file) && picture) {
            file = picture->workingCopyPath();
            // Saving under a new name must not lose a picture that only
            // the current label file still holds.
            refreshWorkingCopy(name, file);
            if (!QFileInfo::exists(file))
                extractResource(name, file);
        }
        request.pictures.push_back({name, file});
    }
    // PNG rather than an uncompressed bitmap: every label file carries
    // this preview, and a label group carries one per record. Made in
    // memory: a label group is written on its own thread while the window
    // may save too, and neither may store the other's picture.
    LabelRenderer::Options options;
    options.recordIndex = std::max(recordIndex, 0);
    QBuffer preview(&request.preview);
    preview.open(QIODevice::WriteOnly);
    if (!previewAtItsDepth(LabelRenderer::render(*this, options)).save(&preview, "PNG"))
        request.preview.clear();
    return request;
}

bool CTessarynDoc::SaveLabelAs(const QString& path)
{
    const QString target = LabelFileCommands::withExtension(path);
    if (LabelFileCommands::refusedTarget(path) || LabelFileCommands::refusedTarget(target))
        return false;
    if (!sameFile(target, m_path)) {
        if (!saveWholeLabel(target))
            return false;
    } else if (!SaveLabel(target, true, -1)) {
        return false;
    }
    setPath(target);
    // A working copy is no save of the user's: a changed label stays
    // changed until the user saves it where they choose.
    if (!LabelFileCommands::isWorkingCopy(target))
        SetModified(false);
    return true;
}

bool CTessarynDoc::saveWholeLabel(const QString& target)
{
    // The label's file holds more than the definition: its data records,
    // their column names, the grid's settings and its pictures. The new file
    // starts as a copy of the current one, is written beside the target and
    // then renamed over it, so the target is never left half-written and a
    // label file it replaces keeps none of its own records.
    const QString normal = NormalizeSeparators(target);
    const QFileInfo info(normal);
    // A file in the way that is not a label (notes, another program's
    // database) is never replaced by one.
    if (info.exists() && !LabelFile::readDefinition(normal)) {
        saveFailed(Translate(QStringLiteral("不是标签文件")));
        return false;
    }
    const QString building =
        info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".") + NewGuidText();
    const QString source = NormalizeSeparators(m_path);
    QString error;
    bool written = true;
    if (!source.isEmpty() && QFileInfo(source).isFile() && !LabelFile::copy(source, building, &error)) {
        saveFailed(error);
        written = false;
    }
    written = written && SaveLabel(building, true, -1); // says why itself
    if (written && ::rename(QFile::encodeName(building).constData(), QFile::encodeName(normal).constData()) != 0) {
        saveFailed(QString::fromLocal8Bit(std::strerror(errno)));
        written = false;
    }
    if (!written) {
        QFile::remove(building);
        QFile::remove(building + QStringLiteral("-journal"));
    }
    return written;
}

QString CTessarynDoc::TempSave()
{
    return LabelFileCommands::saveWorkingCopy(*this);
}

bool CTessarynDoc::OpenLabel(const QString& path)
{
    forEachObserver([](DocumentObserver& o) { o.labelOpening(); });
    setDataPanelValues(std::nullopt);
    // The records shown belong to the label before; the new label's are
    // read from its file when they are needed.
    m_records.ClearResult();
    const bool loaded = LoadLabel(path, true);
    // A file that is not a label is never adopted as the label's path, so a
    // later save cannot write into someone else's file.
    setPath(loaded ? path : QString());
    m_snapshots.clear();
    ResetHistory();
    requestSnapshot(QStringLiteral("初始状态"));
    RefreshViews(true);
    forEachObserver([](DocumentObserver& o) { o.labelSizeChanged(); });
    SetModified(false);
    forEachObserver([](DocumentObserver& o) { o.labelReplaced(); });
    return loaded;
}

void CTessarynDoc::LabelSettingsReplaced()
{
    RefreshViews(true);
    forEachObserver([](DocumentObserver& o) { o.labelSizeChanged(); });
}

void CTessarynDoc::NewLabel()
{
    LabelSettings label = m_label;
    LabelSettingsRecord::resetForNewLabel(label);
    NewLabel(label);
}

void CTessarynDoc::NewLabel(const LabelSettings& label)
{
    setPath(QString());
    SetModified(false);
    if (!m_objects.empty())
        ClearObjects();
    m_label = label;
    m_dataSourceDefine = Json::Value();
    // A new label has no records: none of the label before may show in its
    // preview, its data pane or its print job.
    m_records.ClearResult();
    setDataPanelValues(std::nullopt);

    RefreshViews(true);
    forEachObserver([](DocumentObserver& o) { o.labelSizeChanged(); });
    m_snapshots.clear();
    ResetHistory();
    requestSnapshot(QStringLiteral("初始状态"));
    forEachObserver([](DocumentObserver& o) { o.labelCreated(); });
    SetModified(false);
    forEachObserver([](DocumentObserver& o) { o.labelReplaced(); });
}

} // namespace tessaryn
