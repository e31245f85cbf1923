/*
 * Exposes the running designer's document, control object and print host to scripts as D-Bus
 * methods, signals and properties. Most calls go to ICTessarynCtrl, LabelFileCommands or
 * ControlHost. Those that may ask the user run inside guarded, which turns a question or a false
 * result into a D-Bus error reply, while failed and absolute send the Failed error directly. The
 * constructor subscribes to the document's observer calls, the control's selection signal and the
 * host's print job events and re-emits them as D-Bus signals; the destructor unsubscribes from the
 * document. Nothing is reachable until registerOn has exported the object and claimed the service
 * name.
 */
#include "scripting/DesignerService.h"

#include "automation/ControlHost.h"
#include "automation/ICTessarynCtrl.h"
#include "automation/IDrawObject_.h"
#include "automation/ISelections.h"
#include "automation/NewLabelFlow.h"
#include "automation/ObjectFieldPuts.h"
#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "document/LabelFileCommands.h"
#include "document/LabelRenderer.h"
#include "document/NewObject.h"
#include "document/PrintJobSettings.h"
#include "objects/CDrawObj.h"
#include "objects/JsonRules.h"
#include "objects/KindCode.h"
#include "objects/LabelSettingsRecord.h"
#include "platform/Translator.h"
#include "preflight/PreflightCheck.h"
#include "preflight/PreflightReportFormat.h"
#include "print/PrintJobState.h"
#include "print/PrintProgressInfo.h"
#include "scripting/NoPersonUiHost.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <json/writer.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QMetaProperty>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdio>

namespace tessaryn {

namespace {

// Error names sent back with sendErrorReply. NeedsUser comes only from guarded, Failed from
// failed, and NoSuchObject when an identifier or index matches no object.
const QString kNeedsUser = QStringLiteral("org.tessaryn.Designer.Error.NeedsUser");
const QString kFailed = QStringLiteral("org.tessaryn.Designer.Error.Failed");
const QString kNoSuchObject = QStringLiteral("org.tessaryn.Designer.Error.NoSuchObject");

// A QObject's readable properties as D-Bus values (what the pages see of it).
QVariantMap propertiesOf(const QObject* object)
{
    QVariantMap map;
    const QMetaObject* meta = object->metaObject();
    // Starting at propertyOffset skips QObject's own properties, such as objectName, so only the
    // subclass's properties are reported.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        QVariant value = property.read(object);
        // Invalid or null values become empty strings, so every entry can still be marshalled onto
        // the bus.
        if (!value.isValid() || value.isNull())
            value = QString();
        const int type = value.typeId();
        // Only these five types pass through unchanged; any other type is sent as its toString
        // form, which can be an empty string.
        if (type != QMetaType::Bool && type != QMetaType::Int && type != QMetaType::Double
            && type != QMetaType::QString && type != QMetaType::LongLong)
            value = value.toString();
        map.insert(QString::fromLatin1(property.name()), value);
    }
    return map;
}

// A value as a script sent it: a variant inside an a{sv} unwrapped.
QVariant plain(const QVariant& value)
{
    // A value sent inside an a{sv} arrives wrapped as a QDBusVariant. It is unwrapped so that
    // property writes and number conversions see the inner value; any other value is returned as
    // it came.
    return value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
}

} // namespace

DesignerService::DesignerService(CTessarynDoc& document, ICTessarynCtrl& control, ControlHost& host, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_control(control)
    , m_host(host)
{
    // Lets the document call labelSizeChanged and labelSaved. The destructor removes the
    // registration so the document keeps no pointer to a destroyed service.
    m_document.addObserver(this);
    connect(&m_control, &ICTessarynCtrl::SelectionChanged, this, [this] { emit SelectionChanged(Selection()); });
    // Every job is heard, from a script, a page or the window's menu, each
    // to its end: the job tells its start, each label and its end.
    const PrintJobEvents& jobs = m_host.printState().events;
    // started carries only the job's label total, so progress is announced as 0 of that total.
    connect(&jobs, &PrintJobEvents::started, this, [this](int labels) { emit PrintProgressChanged(0, labels); });
    connect(&jobs, &PrintJobEvents::printed, this, &DesignerService::PrintProgressChanged);
    connect(&jobs, &PrintJobEvents::ended, this, &DesignerService::PrintFinished);
}

DesignerService::~DesignerService()
{
    m_document.removeObserver(this);
}

bool DesignerService::registerOnSessionBus()
{
    return registerOn(QDBusConnection::sessionBus());
}

bool DesignerService::registerOn(QDBusConnection bus)
{
    if (!bus.isConnected()) {
        std::fprintf(stderr, "tessaryn: no D-Bus session bus; the designer is not scriptable over D-Bus\n");
        return false;
    }
    // Every public slot becomes a D-Bus method, and every signal and Q_PROPERTY is exported too.
    if (!bus.registerObject(QString::fromLatin1(kPath), this,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                                | QDBusConnection::ExportAllProperties)) {
        std::fprintf(stderr, "tessaryn: cannot export the designer on D-Bus\n");
        return false;
    }
    if (!bus.registerService(QString::fromLatin1(kService))) {
        std::fprintf(stderr, "tessaryn: the D-Bus name %s is taken\n", kService);
        // The object is unregistered again when the name is taken, so a failed registration leaves
        // the connection as it found it.
        bus.unregisterObject(QString::fromLatin1(kPath));
        return false;
    }
    return true;
}

// The NoPersonUiHost lives exactly as long as the call, so only questions raised during the call
// are caught. A question asked over D-Bus sends NeedsUser even when the call then succeeded. A
// bool result that is false sends Failed with what the host recorded. Results of other types (int,
// QVariantMap, PreflightReport) send no error here, so their callers check them. Once an error
// reply is sent, QDBusContext ignores the slot's return value.
template <typename Call>
auto DesignerService::guarded(Call call) -> decltype(call())
{
    // With AskUser the call asks the window's user; a call that fails all
    // the same still answers an error with what it told the user.
    NoPersonUiHost noPerson(m_askUser);
    auto result = call();
    if (noPerson.asked() && calledFromDBus())
        sendErrorReply(kNeedsUser, noPerson.said().isEmpty() ? QStringLiteral("the call needs a person's answer")
                                                             : noPerson.said());
    else if constexpr (std::is_same_v<decltype(result), bool>) {
        if (!result)
            failed(noPerson.said());
    }
    return result;
}

// An empty or relative path is refused, because it would resolve against the designer's working
// folder and not the caller's.
bool DesignerService::absolute(const QString& path)
{
    if (!path.isEmpty() && QDir::isAbsolutePath(path))
        return true;
    return failed(QStringLiteral("an absolute path is needed (the designer's folder is not the caller's): %1").arg(path));
}

// Always returns false, so callers can write "return failed(...)" or "ok || failed(...)". Outside
// a D-Bus call it only returns false.
bool DesignerService::failed(const QString& message)
{
    if (calledFromDBus())
        sendErrorReply(kFailed, message.isEmpty() ? QStringLiteral("the call failed") : message);
    return false;
}

int DesignerService::count() const
{
    return m_control.Count();
}

int DesignerService::dataCount() const
{
    return m_control.DataCount();
}

int DesignerService::currentPreviewDataIndex() const
{
    return m_control.CurrentPreviewDataIndex();
}

void DesignerService::setCurrentPreviewDataIndex(int index)
{
    // As the stepper does: to the preview, within the records there are.
    m_control.PreviewRecord(index);
}

bool DesignerService::designMode() const
{
    return m_control.DesignMode();
}

void DesignerService::setDesignMode(bool design)
{
    m_control.setDesignMode(design);
}

QString DesignerService::fileName() const
{
    return m_control.CurrentFileName();
}

bool DesignerService::Open(const QString& path)
{
    if (!absolute(path))
        return false;
    return guarded([&] {
        LabelFileCommands files(m_document);
        // The discard question comes first; if it is declined, open is never called. publish runs
        // whatever the outcome, so the pages show the document as it is.
        const bool opened = files.confirmDiscard() && files.open(path);
        m_control.publish();
        return opened;
    });
}

bool DesignerService::Save()
{
    return guarded([&] {
        const bool saved = LabelFileCommands(m_document).save();
        m_control.publish();
        return saved;
    });
}

bool DesignerService::SaveAs(const QString& path)
{
    if (!absolute(path))
        return false;
    return guarded([&] {
        const bool saved = LabelFileCommands(m_document).saveAs(path);
        m_control.publish();
        return saved;
    });
}

void DesignerService::NewOrOpen()
{
    guarded([&] {
        m_control.NewOrOpen();
        return 0;
    });
}

bool DesignerService::Print(const QString& settings)
{
    // The settings are held to the command line's rules before anything
    // starts: a misspelt key is named, never left at its default.
    if (!settings.isEmpty()) {
        // The check runs before guarded, so a malformed settings string gets Failed at once and no
        // job or page starts. Empty settings skip the check.
        if (const PrintJobSettings::Refusal refusal = PrintJobSettings::strictCheck(settings))
            return failed(Translate(refusal.message(QStringLiteral("打印设置需要一个 JSON 对象："))));
    }
    return guarded([&] { return m_host.printLabel(settings); });
}

QStringList DesignerService::Items() const
{
    QStringList ids;
    const std::vector<CDrawObj*>& objects = m_document.objectList();
    // objectList is walked from its end, so the object at the list's back comes first; this keeps
    // Items()[i] and Item("i") on the same object.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        ids << (*it)->fields().guid;
    return ids;
}

QVariantMap DesignerService::Item(const QString& idOrIndex)
{
    bool isIndex = false;
    // Text that parses as an int is taken as an index, so "3" asks for index 3. Any other text is
    // taken as an identifier.
    const int index = idOrIndex.toInt(&isIndex);
    QObject* item = m_control.Item(isIndex ? QVariant(index) : QVariant(idOrIndex));
    if (!item) {
        if (calledFromDBus())
            sendErrorReply(kNoSuchObject, idOrIndex);
        return {};
    }
    QVariantMap fields = propertiesOf(item);
    const QString id = fields.value(QStringLiteral("guid")).toString();
    // The control's item is matched back to the document's CDrawObj by guid to add Kind,
    // ShapeName, StoredValue and Value. If no object matches, only the item's properties are
    // returned.
    const auto found = std::find_if(m_document.objectList().begin(), m_document.objectList().end(),
                                    [&](const CDrawObj* o) { return o->fields().guid == id; });
    if (found != m_document.objectList().end()) {
        const CDrawObj& object = **found;
        fields.insert(QStringLiteral("Kind"), kindKey(object.fields().shape));
        fields.insert(QStringLiteral("ShapeName"), Translate(kindName(object.fields().shape)));
        fields.insert(QStringLiteral("StoredValue"), object.fields().value);
        fields.insert(QStringLiteral("Value"), shownValue(object));
    }
    return fields;
}

QString DesignerService::shownValue(const CDrawObj& object)
{
    // A label with records shows the current record's values; the records
    // are read when the view has not read them all (designing, or after a
    // print of the selected ones).
    if (allRecordsInMemory() <= 0)
        return object.resolvedValue(0, true);
    return object.resolvedValue(m_control.CurrentPreviewDataIndex(), false);
}

int DesignerService::allRecordsInMemory()
{
    // The control's count is compared with the records in memory, and all of them are loaded on
    // any difference. For example, 50 in the control but 10 in memory triggers a reload. The
    // control's count is returned either way.
    const int records = m_control.DataCount();
    if (records > 0 && DataCount(m_document) != records)
        LoadDataRecords(m_document, false);
    return records;
}

bool DesignerService::SetItemField(const QString& id, const QString& field, const QDBusVariant& value)
{
    // Found by identifier only, unlike Item, which also takes an index.
    auto* item = qobject_cast<IDrawObject_*>(m_control.Item(QVariant(id)));
    if (!item) {
        if (calledFromDBus())
            sendErrorReply(kNoSuchObject, id);
        return false;
    }
    const QMetaObject* meta = item->metaObject();
    const int at = meta->indexOfProperty(field.toLatin1().constData());
    // An index below propertyOffset also covers -1 (no such property) and QObject's own
    // properties.
    if (at < meta->propertyOffset() || !meta->property(at).isWritable())
        return failed(QStringLiteral("no field %1 to set").arg(field));
    // A value the field cannot hold is refused with the reason, not
    // stored into a label that would then not open again.
    for (const CDrawObj* object : m_document.objectList()) {
        QString why;
        // The value is checked against the document object with this guid before anything is
        // written, so a refused value leaves the object unchanged.
        if (object->fields().guid == id && !ObjectFieldPuts::acceptable(*object, field, value.variant(), &why))
            return failed(why);
    }
    // The write runs inside guarded, so a setter that asks the user gives NeedsUser and a false
    // write gives Failed.
    return guarded([&] { return meta->property(at).write(item, value.variant()); });
}

QStringList DesignerService::Selection() const
{
    QStringList ids;
    auto* selection = qobject_cast<ISelections*>(m_control.Selection());
    // A missing selection object gives an empty list, and entries that are not IDrawObject_ are
    // skipped.
    for (int i = 0; selection && i < selection->Count(); ++i) {
        if (auto* item = qobject_cast<IDrawObject_*>(selection->Item(i)))
            ids << item->guid();
    }
    return ids;
}

void DesignerService::Select(const QStringList& ids)
{
    auto* selection = qobject_cast<ISelections*>(m_control.Selection());
    if (!selection)
        return;
    // The selection is replaced, not extended. Identifiers that match no object are skipped
    // without an error.
    selection->UnSelectAll();
    for (const QString& id : ids) {
        if (auto* item = qobject_cast<IDrawObject_*>(m_control.Item(QVariant(id))))
            item->setSelected(true);
    }
}

QString DesignerService::Config(const QString& key)
{
    return m_control.Config(key);
}

bool DesignerService::PutConfig(const QString& key, const QString& value)
{
    // The settings file is read whole at every start: a script may not
    // grow it without bound.
    if (key.isEmpty() || key.size() > kMaxConfigKey)
        return failed(QStringLiteral("a setting's name has 1 to %1 characters").arg(kMaxConfigKey));
    if (value.size() > kMaxConfigValue)
        return failed(QStringLiteral("a setting's value has at most %1 characters").arg(kMaxConfigValue));
    // The printer's port takes effect at once, checked as the printer
    // settings page checks it, rather than at the next start.
    if (key == QLatin1String("serialPort")) {
        const QVariantMap chosen = m_control.ChooseSerialPort(value);
        // An ok answer returns true; otherwise failed sends the control's own error and returns
        // false.
        return chosen.value(QStringLiteral("ok")).toBool() || failed(chosen.value(QStringLiteral("error")).toString());
    }
    return m_control.putConfig(key, value) || failed(QStringLiteral("cannot store %1").arg(key));
}

bool DesignerService::PausePrint(bool pause)
{
    PrintJobState& state = m_host.printState();
    // The state is the host's shared one, so this pauses a job started from a page or the menu as
    // well.
    if (!state.isPrinting)
        return failed(QStringLiteral("no job is printing"));
    // As the progress page's button: a paused sender waits before its next
    // label; going on checks the cassette first.
    PrintProgressInfo(state).setPaused(pause);
    return true;
}

bool DesignerService::CancelPrint()
{
    PrintJobState& state = m_host.printState();
    if (!state.isPrinting)
        return failed(QStringLiteral("no job is printing"));
    PrintProgressInfo(state).cancel();
    return true;
}

QVariantMap DesignerService::PrintProgress() const
{
    const QObject* progress = m_control.PrintProgress();
    return progress ? propertiesOf(progress) : QVariantMap();
}

bool DesignerService::New(double widthMm, double heightMm, const QString& printerType)
{
    LabelSettings label = m_document.labelSettings();
    // The current settings are copied and reset, so the new label keeps the current dpi that dots
    // uses.
    LabelSettingsRecord::resetForNewLabel(label);
    // The new-label page's own answer, so a script's label obeys the
    // page's limits: the label's settings with the sides in dots at its
    // resolution.
    const auto dots = [&](double mm) { return std::isfinite(mm) && mm > 0 ? qint64(std::llround(mm * label.dpi)) : -1; };
    Json::Value answer;
    LabelSettingsRecord::write(label, answer);
    answer["width"] = Json::Int64(dots(widthMm));
    answer["height"] = Json::Int64(dots(heightMm));
    if (!printerType.trimmed().isEmpty())
        answer["printerType"] = printerType.trimmed().toStdString();
    Json::StreamWriterBuilder writer;
    writer["emitUTF8"] = true;
    const std::optional<NewLabelFlow::Request> request =
        NewLabelFlow::readAnswer(QString::fromStdString(Json::writeString(writer, answer)), label);
    if (!request || dots(widthMm) <= 0 || dots(heightMm) <= 0)
        return failed(QStringLiteral("no label can be %1 x %2 mm (each side from 1 dot up to %3 mm)")
                          .arg(widthMm)
                          .arg(heightMm)
                          .arg(NewLabelFlow::kMaxSideMm));
    return guarded([&] {
        // The discard question runs inside guarded, so a changed label gives NeedsUser unless
        // AskUser is set.
        if (!LabelFileCommands(m_document).confirmDiscard())
            return false;
        m_document.NewLabel(request->label);
        m_control.publish();
        return true;
    });
}

QString DesignerService::AddObject(const QString& kind, const QVariantMap& fields)
{
    const short shape = kindFromKey(kind);
    // kindFromKey answers 0 for an unknown key, and NewObject::add is then not called.
    CDrawObj* object = shape ? NewObject::add(m_document, shape) : nullptr;
    if (!object) {
        failed(QStringLiteral("no kind %1 to add (text, barcode, line, rectangle, roundRectangle, ellipse, picture, "
                              "box, symbol, table)")
                   .arg(kind));
        return {};
    }
    const QString id = object->fields().guid;
    // Every field or none: a refused field takes the new object away again.
    const auto refuse = [&](const QString& why) {
        m_document.RemoveObject(object);
        delete object;
        m_control.publish();
        failed(why);
        return QString();
    };
    auto* item = qobject_cast<IDrawObject_*>(m_control.Item(QVariant(id)));
    if (!item)
        return refuse(QStringLiteral("the new object cannot be reached"));
    const QMetaObject* meta = item->metaObject();
    const auto put = [&](const QString& field, const QVariant& given) -> std::optional<QString> {
        const int at = meta->indexOfProperty(field.toLatin1().constData());
        if (at < meta->propertyOffset() || !meta->property(at).isWritable())
            return QStringLiteral("no field %1 to set").arg(field);
        const QVariant value = plain(given);
        // The host records what a setter tells the user, and that text becomes the refusal's
        // reason.
        NoPersonUiHost noPerson;
        if (!meta->property(at).write(item, value))
            return noPerson.said().isEmpty() ? QStringLiteral("field %1 cannot take %2").arg(field, value.toString())
                                             : noPerson.said();
        return std::nullopt;
    };
    // The new object takes its natural size first: fields put on an empty
    // box would be fitted into nothing (a symbol's modules shrunk to one dot).
    if (shape == kKindText || shape == kKindBarcode)
        object->autoSize(nullptr);
    // Left and Top alone place the object, keeping the size it has: they
    // come last, once the content has sized it.
    const QString left = QStringLiteral("Left"), top = QStringLiteral("Top");
    // If Right or Bottom is given, all edges are put as ordinary fields. Otherwise Left and Top
    // are held back and applied together by moveTo below.
    const bool sized = fields.contains(QStringLiteral("Right")) || fields.contains(QStringLiteral("Bottom"));
    // QVariantMap iterates in key order, so fields are put alphabetically, whatever order the
    // script sent them in.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!sized && (it.key() == left || it.key() == top))
            continue;
        if (const std::optional<QString> why = put(it.key(), it.value()))
            return refuse(*why);
    }
    // Sized again after the content fields, so the box fits the new text or data before it is
    // placed.
    if (!sized && (shape == kKindText || shape == kKindBarcode))
        object->autoSize(nullptr);
    if (!sized && (fields.contains(left) || fields.contains(top))) {
        // Moved as a whole (dots from the printable corner), so nothing is
        // fitted to a box that is half moved.
        const auto dots = [&](const QString& edge, int current) -> std::optional<int> {
            if (!fields.contains(edge))
                return current;
            const QVariant value = plain(fields.value(edge));
            bool number = false;
            const double to = value.toDouble(&number);
            if (!number || !std::isfinite(to) || std::abs(to) > JsonRules::kMaxDots)
                return std::nullopt;
            return int(std::lround(to)) * 100;
        };
        // Normalized so width and height are not negative; the move keeps the object's size.
        const LogicalRect at = object->fields().position.normalized();
        const std::optional<int> x = dots(left, at.left);
        const std::optional<int> y = dots(top, at.top);
        if (!x || !y)
            return refuse(QStringLiteral("Left and Top take a number of dots"));
        object->moveTo({*x, *y, *x + at.width(), *y + at.height()}, nullptr);
    }
    // Recorded with the object's kind, then the views are refreshed and the state published, as
    // RemoveObject does.
    m_document.recordChange(QStringLiteral("新建") + object->kindName());
    m_document.RefreshViews(false);
    m_control.publish();
    return id;
}

bool DesignerService::RemoveObject(const QString& id)
{
    const auto found = std::find_if(m_document.objectList().begin(), m_document.objectList().end(),
                                    [&](const CDrawObj* o) { return o->fields().guid == id; });
    if (found == m_document.objectList().end()) {
        if (calledFromDBus())
            sendErrorReply(kNoSuchObject, id);
        return false;
    }
    CDrawObj* object = *found;
    // The summary is built before the delete, because kindName needs the live object.
    const QString summary = QStringLiteral("删除") + object->kindName();
    // The object is taken out of the document before it is deleted, so the list never holds a
    // freed pointer.
    m_document.RemoveObject(object);
    delete object;
    m_document.recordChange(summary);
    m_document.RefreshViews(false);
    m_control.publish();
    return true;
}

QVariantMap DesignerService::Import(const QString& path, const QVariantMap& options)
{
    if (!absolute(path))
        return {};
    QVariantMap define;
    for (auto it = options.begin(); it != options.end(); ++it)
        define.insert(it.key(), plain(it.value()));
    // type and file are inserted after the caller's options, so options cannot override them.
    define.insert(QStringLiteral("type"), QStringLiteral("file"));
    define.insert(QStringLiteral("file"), path);
    QVariantMap answer = guarded([&] { return m_control.ImportDataSource(define); });
    if (!answer.value(QStringLiteral("ok")).toBool()) {
        failed(answer.value(QStringLiteral("error")).toString());
        return {};
    }
    // The ok and error keys are dropped, leaving the import's own results.
    answer.remove(QStringLiteral("ok"));
    answer.remove(QStringLiteral("error"));
    return answer;
}

QString DesignerService::Check(const QString& settings)
{
    QString used = settings;
    if (used.isEmpty()) {
        // Empty settings use the label's own defaults from PrintDefaults(false); given settings
        // must pass the same strict check as Print.
        used = m_control.PrintDefaults(false);
    } else if (const PrintJobSettings::Refusal refusal = PrintJobSettings::strictCheck(settings)) {
        failed(Translate(refusal.message(QStringLiteral("打印设置需要一个 JSON 对象："))));
        return {};
    }
    const PreflightReport report = guarded([&] { return PreflightCheck::run(m_document, used); });
    if (!report.checked) {
        failed(report.error);
        return {};
    }
    Json::StreamWriterBuilder builder;
    // An empty indentation makes the report a single line of JSON.
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return QString::fromStdString(Json::writeString(builder, PreflightReportFormat::toJsonFromZero(report)));
}

bool DesignerService::Render(const QString& path, int record)
{
    if (!absolute(path))
        return false;
    if (QFileInfo(path).isDir())
        return failed(QStringLiteral("%1 is a folder").arg(path));
    const int records = allRecordsInMemory();
    // With no records only record 0 is allowed, and it is rendered in design mode. Example: 3
    // records allow 0 to 2, and record 3 is refused.
    if (record < 0 || record >= std::max(1, records))
        return failed(QStringLiteral("no record %1: the label has %2 (counting from 0)").arg(record).arg(records));
    LabelRenderer::Options options;
    options.recordIndex = record;
    options.designMode = records == 0;
    const QImage image = LabelRenderer::render(m_document, options);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves any existing file untouched.
    QSaveFile file(path);
    if (image.isNull() || !file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return failed(QStringLiteral("cannot write %1").arg(path));
    return true;
}

QString DesignerService::Journal(int limit)
{
    // A limit of 0 or less asks for the newest 20 jobs.
    const QVariantMap jobs = m_control.PrintJournalJobs(limit > 0 ? limit : 20);
    if (!jobs.value(QStringLiteral("ok")).toBool()) {
        failed(jobs.value(QStringLiteral("error")).toString());
        return {};
    }
    // Only the jobs list of the control's answer is kept and sent as compact JSON.
    const QJsonObject answer{{QStringLiteral("jobs"), QJsonArray::fromVariantList(jobs.value(QStringLiteral("jobs")).toList())}};
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

bool DesignerService::Resume(qlonglong job)
{
    return guarded([&] { return m_host.resumeJob(job); });
}

bool DesignerService::Quit()
{
    // Refused before the discard question, so a running job never meets a question about quitting.
    if (m_host.printState().isPrinting)
        return failed(QStringLiteral("a job is printing"));
    return guarded([&] {
        if (!LabelFileCommands(m_document).confirmDiscard())
            return false;
        // Queued with a zero timer, so this call's D-Bus reply goes out before the event loop
        // stops.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        return true;
    });
}

void DesignerService::labelSizeChanged()
{
    // Sent when a label was opened or made new, and when its settings were
    // replaced; a script hears of the first two.
    const QString path = m_control.CurrentFileName();
    // A changed path, or an unmodified document, counts as opened. A settings replacement on the
    // same path while the label has unsaved changes stays silent.
    if (path != m_lastPath || !m_document.IsModified()) {
        m_lastPath = path;
        emit LabelOpened(path);
    }
}

void DesignerService::labelSaved()
{
    // Sent after every save, with the file name the control reports at that moment.
    emit LabelSaved(m_control.CurrentFileName());
}

} // namespace tessaryn
