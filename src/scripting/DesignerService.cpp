#include "scripting/DesignerService.h"

#include "automation/ControlHost.h"
#include "automation/ICTessarynCtrl.h"
#include "automation/IDrawObject_.h"
#include "automation/ISelections.h"
#include "automation/ObjectFieldPuts.h"
#include "document/CTessarynDoc.h"
#include "document/LabelFileCommands.h"
#include "objects/CDrawObj.h"
#include "print/PrintJobState.h"
#include "print/PrintProgressInfo.h"
#include "scripting/NoPersonUiHost.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QMetaProperty>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace tessaryn {

namespace {

const QString kNeedsUser = QStringLiteral("org.tessaryn.Designer.Error.NeedsUser");
const QString kFailed = QStringLiteral("org.tessaryn.Designer.Error.Failed");
const QString kNoSuchObject = QStringLiteral("org.tessaryn.Designer.Error.NoSuchObject");

// A QObject's readable properties as D-Bus values (what the pages see of it).
QVariantMap propertiesOf(const QObject* object)
{
    QVariantMap map;
    const QMetaObject* meta = object->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        QVariant value = property.read(object);
        if (!value.isValid() || value.isNull())
            value = QString();
        const int type = value.typeId();
        if (type != QMetaType::Bool && type != QMetaType::Int && type != QMetaType::Double
            && type != QMetaType::QString && type != QMetaType::LongLong)
            value = value.toString();
        map.insert(QString::fromLatin1(property.name()), value);
    }
    return map;
}

} // namespace

DesignerService::DesignerService(CTessarynDoc& document, ICTessarynCtrl& control, ControlHost& host, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_control(control)
    , m_host(host)
{
    m_document.addObserver(this);
    connect(&m_control, &ICTessarynCtrl::SelectionChanged, this, [this] { emit SelectionChanged(Selection()); });
    // Every job is heard, from a script, a page or the window's menu, each
    // to its end: the job tells its start, each label and its end.
    const PrintJobEvents& jobs = m_host.printState().events;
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
    if (!bus.registerObject(QString::fromLatin1(kPath), this,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                                | QDBusConnection::ExportAllProperties)) {
        std::fprintf(stderr, "tessaryn: cannot export the designer on D-Bus\n");
        return false;
    }
    if (!bus.registerService(QString::fromLatin1(kService))) {
        std::fprintf(stderr, "tessaryn: the D-Bus name %s is taken\n", kService);
        bus.unregisterObject(QString::fromLatin1(kPath));
        return false;
    }
    return true;
}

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
    m_control.setCurrentPreviewDataIndex(index);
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
    // The designer's working folder is not the script's: a relative path
    // would name some other file.
    if (QFileInfo(path).isRelative())
        return failed(QStringLiteral("the path must be absolute: %1").arg(path));
    return guarded([&] {
        LabelFileCommands files(m_document);
        const bool opened = !path.isEmpty() && files.confirmDiscard() && files.open(path);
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
    if (QFileInfo(path).isRelative())
        return failed(QStringLiteral("the path must be absolute: %1").arg(path));
    return guarded([&] {
        const bool saved = !path.isEmpty() && LabelFileCommands(m_document).saveAs(path);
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
    return guarded([&] { return m_host.printLabel(settings); });
}

QStringList DesignerService::Items() const
{
    QStringList ids;
    for (const CDrawObj* object : m_document.objectList())
        ids << object->fields().guid;
    return ids;
}

QVariantMap DesignerService::Item(const QString& idOrIndex)
{
    bool isIndex = false;
    const int index = idOrIndex.toInt(&isIndex);
    QObject* item = m_control.Item(isIndex ? QVariant(index) : QVariant(idOrIndex));
    if (!item) {
        if (calledFromDBus())
            sendErrorReply(kNoSuchObject, idOrIndex);
        return {};
    }
    return propertiesOf(item);
}

bool DesignerService::SetItemField(const QString& id, const QString& field, const QDBusVariant& value)
{
    auto* item = qobject_cast<IDrawObject_*>(m_control.Item(QVariant(id)));
    if (!item) {
        if (calledFromDBus())
            sendErrorReply(kNoSuchObject, id);
        return false;
    }
    const QMetaObject* meta = item->metaObject();
    const int at = meta->indexOfProperty(field.toLatin1().constData());
    if (at < meta->propertyOffset() || !meta->property(at).isWritable())
        return failed(QStringLiteral("no field %1 to set").arg(field));
    // A value the field cannot hold is refused with the reason, not
    // stored into a label that would then not open again.
    for (const CDrawObj* object : m_document.objectList()) {
        QString why;
        if (object->fields().guid == id && !ObjectFieldPuts::acceptable(*object, field, value.variant(), &why))
            return failed(why);
    }
    return guarded([&] { return meta->property(at).write(item, value.variant()); });
}

QStringList DesignerService::Selection() const
{
    QStringList ids;
    auto* selection = qobject_cast<ISelections*>(m_control.Selection());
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
        return chosen.value(QStringLiteral("ok")).toBool() || failed(chosen.value(QStringLiteral("error")).toString());
    }
    return m_control.putConfig(key, value) || failed(QStringLiteral("cannot store %1").arg(key));
}

bool DesignerService::PausePrint(bool pause)
{
    PrintJobState& state = m_host.printState();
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

bool DesignerService::Quit()
{
    if (m_host.printState().isPrinting)
        return failed(QStringLiteral("a job is printing"));
    return guarded([&] {
        if (!LabelFileCommands(m_document).confirmDiscard())
            return false;
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        return true;
    });
}

void DesignerService::labelSizeChanged()
{
    // Sent when a label was opened or made new, and when its settings were
    // replaced; a script hears of the first two.
    const QString path = m_control.CurrentFileName();
    if (path != m_lastPath || !m_document.IsModified()) {
        m_lastPath = path;
        emit LabelOpened(path);
    }
}

void DesignerService::labelSaved()
{
    emit LabelSaved(m_control.CurrentFileName());
}

} // namespace tessaryn
