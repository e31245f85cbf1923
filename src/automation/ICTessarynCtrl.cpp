/*
 * Implements the control object that pages reach over QWebChannel: label settings, drawing
 * objects, editing commands, messages and dialogs, data, label groups and printing. Most
 * page-callable methods hold a BridgeCall for their duration. Changes end in publish(), which
 * emits changed and registers flushChannels with BridgeCall::markStale. The document's observer
 * callbacks and the designer's selection and tool listeners run through the same publish path, and
 * reach other panes' pages by name through UiHost. Commands whose work shows a page of its own are
 * handed to BridgeCall::afterReturn instead of running inside the call.
 */
#include "automation/ICTessarynCtrl.h"

#include "automation/BridgeCall.h"
#include "automation/CHtmlDialog.h"
#include "automation/ControlHost.h"
#include "automation/DesignerCommands.h"
#include "automation/ICPrintProgressInfo.h"
#include "automation/IDrawObject_.h"
#include "automation/ISelections.h"
#include "automation/LabelSettingPuts.h"
#include "automation/MirovelDB.h"
#include "automation/ScriptValue.h"
#include "document/CTessarynDoc.h"
#include "document/DataCommands.h"
#include "document/DataRecords.h"
#include "objects/CDrawObj.h"
#include "objects/JsonRules.h"
#include "objects/KindCode.h"
#include "objects/StyledJson.h"
#include "objects/text/SerialNumber.h"
#include "platform/FileHelpers.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "preflight/SettingsPageReport.h"
#include "print/PrintCache.h"

#include <QFileInfo>
#include <QUrl>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>
#include <json/reader.h>
#include <algorithm>
#include <memory>

namespace tessaryn {

namespace {

// Config returns at most this many characters of a stored value; a 120-character value comes back
// as its first 99.
constexpr int kConfigReadLimit = 99;

} // namespace

// Both the message and its title go through Translate here, so callers pass the untranslated text.
void ICTessarynCtrl::information(const QString& chineseText)
{
    UiHost::current().messageBox(Translate(chineseText), Translate(QStringLiteral("提示信息")),
                                 UiHost::Icon::Information);
}

ICTessarynCtrl::ICTessarynCtrl(CTessarynDoc& document, DesignerCommands& designer, ControlHost& host,
                               QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_designer(designer)
    , m_host(host)
{
    // Both helpers are children of this object and go with it; the progress object watches the
    // host's print state.
    m_selection = new ISelections(this);
    m_progress = new ICPrintProgressInfo(host.printState(), this);
    // These listeners capture this; the destructor clears them, so the designer cannot call into a
    // destroyed control.
    m_designer.setSelectionListener([this] { fireSelectionChanged(); });
    m_designer.setDrawShapeListener([this] { fireDrawShapeChanged(); });
    m_document.addObserver(this);
}

ICTessarynCtrl::~ICTessarynCtrl()
{
    // Empty functions replace the listeners before the members they capture go away.
    m_designer.setSelectionListener({});
    m_designer.setDrawShapeListener({});
    m_document.removeObserver(this);
}

void ICTessarynCtrl::addChannel(QWebChannel* channel)
{
    // Channels that were destroyed are left as null guarded pointers; they are dropped here before
    // the new one is added.
    m_channels.removeAll(nullptr);
    m_channels.append(channel);
}

void ICTessarynCtrl::setCurrentDialog(CHtmlDialog* dialog)
{
    m_dialog = dialog;
}

CHtmlDialog* ICTessarynCtrl::currentDialog() const
{
    return m_dialog;
}

void ICTessarynCtrl::publish()
{
    // Signal handlers, setDataPanelValues or repaint may call back into publish; the flag makes
    // such a nested call return at once.
    if (m_publishing)
        return;
    m_publishing = true;
    // The panel-row flag stays set only while the data pane is visible; once the pane is hidden,
    // the document's panel values are cleared and the view redrawn.
    if (m_panelRowShown && !m_host.paneVisible(ControlHost::Pane::Data)) {
        // The pane went away: bound fields name their columns again.
        m_panelRowShown = false;
        m_document.setDataPanelValues(std::nullopt);
        m_designer.repaint();
    }
    emit changed();
    // The guarded pointer lets the stale callback run after this control is gone; it then does
    // nothing.
    BridgeCall::markStale([control = QPointer<ICTessarynCtrl>(this)] {
        if (control)
            control->flushChannels();
    });
    m_publishing = false;
}

void ICTessarynCtrl::flushChannels()
{
    // The channel sends new property values on a timer; flushing them now
    // puts them ahead of the answer to the call that changed them, so a
    // page that awaited the call reads current values.
    for (const QPointer<QWebChannel>& channel : std::as_const(m_channels)) {
        // A channel deleted elsewhere shows up as null here and is skipped.
        if (channel) {
            channel->setBlockUpdates(true);
            channel->setBlockUpdates(false);
        }
    }
}

void ICTessarynCtrl::callPage(const QString& pane, const QString& function, const QStringList& args)
{
    UiHost::current().callPageFunction(pane, function, args);
}

void ICTessarynCtrl::fireSelectionChanged()
{
    emit SelectionChanged();
    // When the view already calls the panes itself, only the Qt signal is raised here, so the
    // property page does not hear the change twice.
    if (!m_designer.viewTellsPages())
        callPage(QStringLiteral("property"), QStringLiteral("callback_SelectionChanged"));
    publish();
}

void ICTessarynCtrl::fireDrawShapeChanged()
{
    emit DrawShapeChanged();
    if (!m_designer.viewTellsPages())
        callPage(QStringLiteral("toolbar"), QStringLiteral("callback_DrawShapeChanged"));
    publish();
}

CDrawObj* ICTessarynCtrl::findObject(const QString& guid) const
{
    // An empty guid never matches, even an object whose own guid is empty.
    if (guid.isEmpty())
        return nullptr;
    // Linear search in document order; the first object with that guid wins.
    for (CDrawObj* object : m_document.objectList()) {
        if (object->fields().guid == guid)
            return object;
    }
    return nullptr;
}

IDrawObject_* ICTessarynCtrl::wrapperFor(const QString& guid)
{
    // operator[] adds an empty entry for a new guid; a wrapper deleted elsewhere leaves its entry
    // null, so a fresh one is made. At most one live wrapper exists per guid.
    QPointer<IDrawObject_>& wrapper = m_wrappers[guid];
    if (!wrapper)
        wrapper = new IDrawObject_(this, guid);
    return wrapper;
}

// ---- DocumentObserver ----------------------------------------------------

void ICTessarynCtrl::refreshView(bool)
{
    publish();
}

void ICTessarynCtrl::updateObject(CDrawObj*)
{
    publish();
}

void ICTessarynCtrl::titleChanged(const QString&)
{
    publish();
    // The status line names the label's file.
    callPage(QStringLiteral("statusbar"), QStringLiteral("callback_FileNameChanged"));
}

void ICTessarynCtrl::setDataPanelVisible(bool visible)
{
    const BridgeCall call;
    // The pane is only touched when its visibility really changes; publish runs either way.
    if (visible != m_host.paneVisible(ControlHost::Pane::Data))
        m_host.setPaneVisible(ControlHost::Pane::Data, visible);
    publish();
}

void ICTessarynCtrl::setGroupPanelVisible(bool visible)
{
    const BridgeCall call;
    if (visible != m_host.paneVisible(ControlHost::Pane::Group))
        m_host.setPaneVisible(ControlHost::Pane::Group, visible);
    publish();
}

void ICTessarynCtrl::labelSizeChanged()
{
    publish();
    callPage(QString(), QStringLiteral("reloadLabelsizeSetting"));
}

void ICTessarynCtrl::labelOpening()
{
    // Opening a label starts with the data pane hidden, which also clears a shown panel row on the
    // next publish.
    setDataPanelVisible(false);
    // Another label: the property pane shows its settings first.
    callPage(QStringLiteral("property"), QStringLiteral("showTab"), {QStringLiteral("tab2")});
}

void ICTessarynCtrl::labelCreated()
{
    setGroupPanelVisible(false);
    callPage(QStringLiteral("property"), QStringLiteral("showTab"), {QStringLiteral("tab2")});
}

void ICTessarynCtrl::labelReplaced()
{
    // Remembered print choices, the cached record count and the shown panel row belong to the old
    // label and are dropped.
    m_printChoices.forgetLabel();
    m_recordCount.forget();
    m_panelRowShown = false;
    // A preview goes on with the new label's records, from the first.
    if (!m_designer.designMode()) {
        LoadDataRecords(m_document, false);
        m_designer.repaint();
    }
    m_designer.resetPreviewIndex();
    UiHost::current().statusText(PreviewRecordText());
    callPage(QString(), QStringLiteral("callback_LabelReplaced"));
    publish();
}

void ICTessarynCtrl::previewAllRecords()
{
    // Records are reloaded only in preview mode and only when the document's record count differs
    // from this object's DataCount().
    if (!m_designer.designMode() && tessaryn::DataCount(m_document) != DataCount())
        LoadDataRecords(m_document, false);
}

void ICTessarynCtrl::labelSaved()
{
    // The group pane's page is only called while that pane is shown.
    if (m_host.paneVisible(ControlHost::Pane::Group))
        callPage(QStringLiteral("group"), QStringLiteral("callback_reloadOne"));
}

void ICTessarynCtrl::openGroupFolder(const QString& folder)
{
    m_host.setLabelGroupDir(folder);
    m_host.setPaneVisible(ControlHost::Pane::Group, true);
    publish();
}

// ---- label settings --------------------------------------------------------

void ICTessarynCtrl::putLabel(const char* member, const QVariant& value)
{
    // Every label-setting write goes through here, so each one publishes.
    LabelSettingPuts::put(m_document, QString::fromLatin1(member), value);
    publish();
}

// Each member listed in TESSARYN_LABEL_MEMBERS gets a getter and a setter; the setter holds a
// BridgeCall and writes through putLabel.
#define LABEL_MEMBER(name) \
    QVariant ICTessarynCtrl::get_##name() const { return LabelSettingPuts::get(m_document, QStringLiteral(#name)); } \
    void ICTessarynCtrl::set_##name(const QVariant& value) { const BridgeCall call; putLabel(#name, value); }
TESSARYN_LABEL_MEMBERS(LABEL_MEMBER)
#undef LABEL_MEMBER

// ---- objects ---------------------------------------------------------------

QObject* ICTessarynCtrl::Item(const QVariant& index)
{
    const BridgeCall call;
    const std::vector<CDrawObj*>& objects = m_document.objectList();
    bool isNumber = false;
    int position = 0;
    // Whole numbers, numeric or as trimmed text, count from the end of the object list: with 3
    // objects, index 0 gives objects[2] and index 2 gives objects[0]. A fraction such as 1.5 is
    // not counted as a number.
    if (index.typeId() == QMetaType::Double || index.typeId() == QMetaType::Int
        || index.typeId() == QMetaType::LongLong) {
        const double d = index.toDouble();
        isNumber = d == double(int(d));
        position = int(d);
    } else if (index.typeId() == QMetaType::QString) {
        position = index.toString().trimmed().toInt(&isNumber);
    }
    CDrawObj* found = nullptr;
    if (isNumber && position >= 0 && position < int(objects.size()))
        found = objects[objects.size() - 1 - size_t(position)];
    // An index out of range, negative or not numeric is tried as a guid, using its text form.
    if (!found)
        found = findObject(ScriptValue::toText(index));
    return found ? wrapperFor(found->fields().guid) : nullptr;
}

bool ICTessarynCtrl::moveNextTo(const QString& guid, const QString& toGuid, bool after)
{
    CDrawObj* object = findObject(guid);
    CDrawObj* anchor = findObject(toGuid);
    // An unknown guid on either side, or a refused move, returns false with no history entry and
    // no repaint.
    if (!object || !anchor || !m_document.MoveObject(object, anchor, after))
        return false;
    m_document.recordChange(QStringLiteral("层次改变"));
    m_designer.repaint();
    publish();
    return true;
}

bool ICTessarynCtrl::MoveToBefore(const QString& guid, const QString& toGuid)
{
    const BridgeCall call;
    return moveNextTo(guid, toGuid, false);
}

bool ICTessarynCtrl::MoveToAfter(const QString& guid, const QString& toGuid)
{
    const BridgeCall call;
    return moveNextTo(guid, toGuid, true);
}

void ICTessarynCtrl::reCalcAllObjectSizeWithCurrentData()
{
    const BridgeCall call;
    // Record and mode are read once, so every object sizes itself against the same record.
    const int record = m_designer.previewIndex();
    const bool design = m_designer.designMode();
    for (CDrawObj* object : m_document.objectList()) {
        // Objects that cannot size themselves keep their size; the others are measured against the
        // designer's object view with their resolved text.
        if (!object->canAutoSize())
            continue;
        const QString text = object->resolvedValue(record, design);
        object->autoSize(m_designer.objectView(), &text);
    }
    // Views refresh once after all objects are sized, not per object.
    m_document.RefreshViews(false);
    publish();
}

// ---- editing commands ------------------------------------------------------

#define CONTROL_COMMAND(name, call) \
    void ICTessarynCtrl::name() \
    { \
        const BridgeCall bridge; \
        call; \
        publish(); \
    }
// Each entry of TESSARYN_CONTROL_COMMANDS becomes a method that runs its call inside a BridgeCall
// and then publishes, whatever the call returned.
TESSARYN_CONTROL_COMMANDS(CONTROL_COMMAND)
#undef CONTROL_COMMAND

void ICTessarynCtrl::onPanels(bool (*command)(CTessarynDoc& document, PanelHost& panels))
{
    // Without a panel host the command is not run at all.
    if (PanelHost* panels = m_host.panels())
        command(m_document, *panels);
}

void ICTessarynCtrl::insertTemplate()
{
    const BridgeCall call;
    // Per the comment, the template chooser is a page, so the insertion waits for
    // BridgeCall::afterReturn; publish follows it.
    BridgeCall::afterReturn(this, [this] { // the template chooser is a page
        m_designer.insertTemplate();
        publish();
    });
}

bool ICTessarynCtrl::Undo()
{
    const BridgeCall call;
    // Publishes even when there was nothing to undo, then hands back the designer's answer.
    const bool done = m_designer.undo();
    publish();
    return done;
}

bool ICTessarynCtrl::Redo()
{
    const BridgeCall call;
    const bool done = m_designer.redo();
    publish();
    return done;
}

void ICTessarynCtrl::HistorySave(const QString& summary)
{
    const BridgeCall call;
    // Only records a history entry; nothing is published.
    m_document.recordChange(summary);
}

// ---- settings and texts ----------------------------------------------------

QString ICTessarynCtrl::Config(const QString& key)
{
    const BridgeCall call;
    // An empty key returns "" without reading the configuration.
    if (key.isEmpty())
        return QString();
    return ReadConfig(key).left(kConfigReadLimit);
}

bool ICTessarynCtrl::putConfig(const QString& key, const QVariant& value)
{
    const BridgeCall call;
    if (key.isEmpty())
        return false;
    // The value is written in its text form; an empty key returns false without writing.
    return WriteConfig(key, ScriptValue::toText(value));
}

QString ICTessarynCtrl::DataSourceDefine() const
{
    // The getter returns the definition as styled JSON text.
    return styledJson(m_document.dataSourceDefine());
}

void ICTessarynCtrl::setDataSourceDefine(const QString& text)
{
    const BridgeCall call;
    // Text that is not JSON leaves the definition as it was.
    if (text.trimmed().isEmpty())
        return publish();
    // The definition is saved with the label: a different one is a change.
    const std::optional<Json::Value> value = JsonRules::parse(text.toStdString());
    // A definition equal to the current one is neither set nor recorded, so resending it adds no
    // history entry.
    if (value && *value != m_document.dataSourceDefine()) {
        m_document.setDataSourceDefine(*value);
        m_document.recordChange(QStringLiteral("数据源设置改变"));
    }
    publish();
}

QString ICTessarynCtrl::AppName() const
{
    return QStringLiteral("Tessaryn");
}

QString ICTessarynCtrl::language() const
{
    return CurrentLanguage();
}

QString ICTessarynCtrl::getLanguageString(const QString& session, const QString& text)
{
    const BridgeCall call;
    return LookupString(session, QString(), text, CurrentLanguage());
}

QString ICTessarynCtrl::getLanguageStrings(const QString& session, const QString& textsJson)
{
    const BridgeCall call;
    // Input that is not a JSON array yields "[]"; a non-string entry yields "" in its place, so
    // positions match, e.g. ["a", 5] gives [translation of "a", ""].
    const std::optional<Json::Value> texts = JsonRules::parse(textsJson.toStdString());
    QJsonArray out;
    const QString language = CurrentLanguage();
    if (texts && texts->isArray()) {
        for (const Json::Value& text : *texts) {
            out.append(text.isString() ? LookupString(session, QString(), QString::fromStdString(text.asString()), language)
                                       : QString());
        }
    }
    return QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact));
}

QString ICTessarynCtrl::odbc_dsn() const
{
    return m_host.odbcSourceNames();
}

QString ICTessarynCtrl::AllFontNames(bool forceRefresh)
{
    const BridgeCall call;
    return m_host.allFontNames(forceRefresh);
}

void ICTessarynCtrl::MarkFontUsed(const QString& name)
{
    const BridgeCall call;
    if (!name.trimmed().isEmpty())
        m_host.markFontUsed(name);
}

QString ICTessarynCtrl::AllPrinterNames(bool refresh)
{
    const BridgeCall call;
    return m_host.allPrinterNames(refresh);
}

QString ICTessarynCtrl::createSequenceData(int sequenceType, const QString& prefix, const QString& firstSequence,
                                           const QString& suffix, int step, int count)
{
    const BridgeCall call;
    // Type, step and count are narrowed to 16 bits; a count that ends up negative becomes 0, so -5
    // gives 0.
    return SerialNumber::createSequenceData(qint16(sequenceType), prefix, firstSequence, suffix, qint16(step),
                                            std::max(0, int(qint16(count))));
}

void ICTessarynCtrl::Sleep(int)
{
    const BridgeCall call;
}

// ---- messages and dialogs --------------------------------------------------

void ICTessarynCtrl::test()
{
    const BridgeCall call;
    information(QStringLiteral("test 测试 "));
}

void ICTessarynCtrl::alert(const QVariant& info)
{
    const BridgeCall call;
    information(ScriptValue::toText(info));
}

bool ICTessarynCtrl::confirm(const QVariant& info)
{
    const BridgeCall call;
    return UiHost::current().question(Translate(ScriptValue::toText(info)), Translate(QStringLiteral("提示")),
                                      UiHost::Buttons::YesNo)
           == UiHost::Answer::Yes;
}

QObject* ICTessarynCtrl::ADOX_Catalog()
{
    const BridgeCall call;
    // Goes through CreateObject, which only shows its message and returns null.
    return CreateObject(QStringLiteral("ADOX.Catalog"));
}

QObject* ICTessarynCtrl::CreateObject(const QString& progId)
{
    const BridgeCall call;
    // There is no component runtime here; pages reach data through DBTool.
    UiHost::current().messageBox(Translate(QStringLiteral("本程序不能创建组件对象，请改用 DBTool：")) + progId,
                                 Translate(QStringLiteral("提示信息")), UiHost::Icon::Information);
    return nullptr;
}

QObject* ICTessarynCtrl::DBTool()
{
    const BridgeCall call;
    auto* db = new MirovelDB();
    // A database change flushes the channels, so values changed by a database call reach the pages
    // ahead of the call's answer; the guarded pointer skips this once the control is gone.
    db->setChangeHook([control = QPointer<ICTessarynCtrl>(this)] {
        if (control)
            control->flushChannels();
    });
    return db;
}

QString ICTessarynCtrl::GetOpenFileName(const QString& filter)
{
    const BridgeCall call;
    return UiHost::current().openFileName(Translate(QStringLiteral("打开")), filter);
}

QString ICTessarynCtrl::GetOpenDirName()
{
    const BridgeCall call;
    return UiHost::current().folderName(Translate(QStringLiteral("选择文件夹")));
}

QString ICTessarynCtrl::SelectBackgroundImage()
{
    // The same question as the menu's: a script's own host answers it too.
    return UiHost::current().ask(BackgroundQuestion{}).background;
}

QString ICTessarynCtrl::SelectColor(const QString& color)
{
    // Every '#' is removed before the query is built: "#FF0000" becomes "?color=FF0000".
    QString bare = color;
    bare.remove(QLatin1Char('#'));
    return UiHost::current().htmlDialog(QStringLiteral("color.htm"), QStringLiteral("?color=") + bare,
                                        Translate(QStringLiteral("选择颜色")), 300, 260);
}

void ICTessarynCtrl::CurrentDialogOnOK()
{
    const BridgeCall call;
    // Without a current dialog these dialog calls do nothing.
    if (m_dialog)
        m_dialog->requestOk();
}

void ICTessarynCtrl::CurrentDialogOnCancel()
{
    const BridgeCall call;
    if (m_dialog)
        m_dialog->cancelDialog();
}

void ICTessarynCtrl::CurrentDialogResult(const QVariant& result)
{
    const BridgeCall call;
    if (m_dialog)
        m_dialog->finishOk(ScriptValue::toText(result));
}

// ---- data and label groups -------------------------------------------------

void ICTessarynCtrl::ImportData()
{
    const BridgeCall call;
    BridgeCall::afterReturn(this, [this] { // the source dialog is a page
        onPanels(DataCommands::ImportData);
        publish();
    });
}

void ICTessarynCtrl::GenerateLabelGroup()
{
    const BridgeCall call;
    BridgeCall::afterReturn(this, [this] { // a label with data asks how, in a page
        m_host.generateLabelGroup();
        publish();
    });
}

// ---- printing --------------------------------------------------------------

QObject* ICTessarynCtrl::PrintProgress() const
{
    return m_progress;
}

void ICTessarynCtrl::Print()
{
    const BridgeCall call;
    // Per the comment, printing goes through the settings page, so it waits for
    // BridgeCall::afterReturn; the poll afterwards updates the progress properties without waiting
    // for the next tick.
    BridgeCall::afterReturn(this, [this] { // the settings page
        m_host.printLabel();
        m_progress->poll();
    });
}

int ICTessarynCtrl::PaperBoxHeight(bool force)
{
    const BridgeCall call;
    // The host's height is narrowed to 16 bits before it is returned.
    return qint16(m_host.paperBoxHeight(force));
}

void ICTessarynCtrl::showPrintProgress()
{
    const BridgeCall call;
    m_host.showPrintProgress();
}

bool ICTessarynCtrl::ContinuePrint()
{
    const BridgeCall call;
    const bool ok = m_host.continuePrint();
    m_progress->poll();
    return ok;
}

void ICTessarynCtrl::PrintPreview()
{
    const BridgeCall call;
    BridgeCall::afterReturn(this, [this] { m_host.printPreview(); });
}

QString ICTessarynCtrl::PrintPreviewImage(int index)
{
    const BridgeCall call;
    // A negative index or a missing cached image gives ""; otherwise the cached image's file URL.
    if (index < 0)
        return QString();
    const QString path = PrintCache().pathFor(index);
    if (!QFileInfo(path).isFile())
        return QString();
    return QUrl::fromLocalFile(path).toString();
}

QString ICTessarynCtrl::PrintDefaults(bool preview)
{
    const BridgeCall call;
    // The starting settings take the control's current record count into account.
    return m_printChoices.startingSettings(preview, DataCount());
}

bool ICTessarynCtrl::RememberPrintSettings(const QString& settings, bool preview)
{
    const BridgeCall call;
    return m_printChoices.remember(settings, preview);
}

// Nothing while a job runs: the page then shows the job's own progress.
QString ICTessarynCtrl::PrintEstimate(const QString& settings)
{
    const BridgeCall call;
    return m_host.printState().isPrinting || settings.isEmpty() ? QString()
                                                                 : SettingsPageReport::estimate(m_document, settings);
}

QString ICTessarynCtrl::PrintCheck(const QString& settings)
{
    const BridgeCall call;
    // Same rule as the estimate: "" while a job runs or when no settings are given.
    return m_host.printState().isPrinting || settings.isEmpty() ? QString()
                                                                 : SettingsPageReport::check(m_document, settings);
}

bool ICTessarynCtrl::FeedPaper()
{
    const BridgeCall call;
    return m_host.feedPaper();
}

bool ICTessarynCtrl::CutPaper()
{
    const BridgeCall call;
    return m_host.cutPaper();
}

void ICTessarynCtrl::PrintLabelGroup()
{
    const BridgeCall call;
    BridgeCall::afterReturn(this, [this] {
        m_host.printLabelGroup();
        m_progress->poll();
    });
}

void ICTessarynCtrl::PageSetup()
{
    const BridgeCall call;
    BridgeCall::afterReturn(this, [this] { m_host.pageSetup(); });
}

void ICTessarynCtrl::CreatePreviewImage(const QString& color, const QString& bkColor)
{
    const BridgeCall call;
    // The label's colors are swapped in only while the image is made and then put back, so the
    // label and its history are unchanged afterwards.
    LabelSettings& label = m_document.settings();
    const QString oldColor = label.color;
    const QString oldBackground = label.bkcolor;
    label.color = color;
    label.bkcolor = bkColor;
    m_host.createPreviewImage();
    label.color = oldColor;
    label.bkcolor = oldBackground;
}

void ICTessarynCtrl::printMore(const QString& config)
{
    const BridgeCall call;
    m_host.printMore(config);
    // Polls at once so the progress page sees the extra job without waiting for the next tick.
    m_progress->poll();
}

} // namespace tessaryn
