#pragma once

#include "document/LabelDatabase.h"
#include "document/LabelFile.h"
#include "document/UndoHistory.h"
#include "objects/LabelSettings.h"
#include "objects/LogicalRect.h"
#include "objects/ObjectHost.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <json/value.h>
#include <memory>
#include <optional>
#include <vector>

namespace tessaryn {

class CDrawObj;
class DocumentObserver;

// The one label being edited: its settings, its objects (back to front, owned
// here), its data records and the state of the file it came from. "New" and
// "open" refill this document rather than make another.
class CTessarynDoc : public ObjectHost {
public:
    CTessarynDoc();
    ~CTessarynDoc() override;
    CTessarynDoc(const CTessarynDoc&) = delete;
    CTessarynDoc& operator=(const CTessarynDoc&) = delete;

    // ObjectHost
    const LabelSettings& labelSettings() const override { return m_label; }
    const std::vector<CDrawObj*>& objectList() const override { return m_objects; }
    // Changes whenever an object joins or leaves the list: a pointer taken
    // from the list stays valid while this is the same.
    quint64 objectListGeneration() const { return m_objectListGeneration; }
    void updateObject(CDrawObj* object) override;
    // Records one change of the label, the one way every editor, command,
    // page and script does it: the undo step named undoSummary (taken once
    // the burst of changes it belongs to settles), the label marked changed
    // so closing asks to save, and, where given, the notice the panes and
    // pages get.
    void recordChange(const QString& undoSummary, std::optional<LabelChange> notice = std::nullopt) override;
    // A gesture (a drag, typing) changed an object and records its step
    // when it ends; meanwhile the label already counts as changed.
    void markEdited() override { SetModified(true); }
    QString recordValue(int record, const QString& column) const override;
    QStringList columnSizingValues(const QString& column) const override;
    QString labelPath() const override { return m_path; }
    void labelChanged(LabelChange change) override;
    std::optional<QString> panelColumnValue(const QString& column) const override;
    std::optional<QString> firstRecordValue(const QString& column) const override;
    bool extractResource(const QString& name, const QString& targetPath) override;
    bool storeResource(const QString& name, const QString& file) override;
    bool refreshWorkingCopy(const QString& name, const QString& targetPath) override;

    // The data pane tells the document the values of its current row
    // (column -> value) whenever it is shown or its row changes, and
    // nullopt when it is hidden. Design-mode drawing shows these values in
    // place of "@column"; the print worker reads them too, hence the lock.
    void setDataPanelValues(std::optional<QHash<QString, QString>> values);

    LabelSettings& settings() { return m_label; }
    const Json::Value& dataSourceDefine() const { return m_dataSourceDefine; }
    void setDataSourceDefine(const Json::Value& value) { m_dataSourceDefine = value; }
    LabelDatabase& records() { return m_records; }

    void addObserver(DocumentObserver* observer);
    void removeObserver(DocumentObserver* observer);
    // Documents no person sees (the command line, the print filter) clear
    // this: commands that would ask through a dialog, such as the new-label
    // command, take their defaults instead.
    void setDialogsEnabled(bool enabled) { m_dialogsEnabled = enabled; }
    bool dialogsEnabled() const { return m_dialogsEnabled; }
    // Off by default; the print server's label filter turns it on (see
    // ObjectHost::storedPicturesOnly).
    void setStoredPicturesOnly(bool only) { m_storedPicturesOnly = only; }
    bool storedPicturesOnly() const override { return m_storedPicturesOnly; }

    // Labels
    // Starts an empty, unnamed label: the settings a new label starts with,
    // the others kept from the label before.
    void NewLabel();
    // Starts an empty, unnamed label with these settings.
    void NewLabel(const LabelSettings& label);
    bool OpenLabel(const QString& path);
    bool SaveLabelAs(const QString& path);
    bool SaveLabel(const QString& target, bool toFile, int recordIndex);
    // What one file of a label group holds: the record's label, its
    // pictures and preview. LabelFile::saveImage makes the file from it,
    // on any thread: the request no longer refers to the document.
    LabelFile::SaveRequest GroupFileRequest(int recordIndex) { return saveRequest(recordIndex); }
    bool LoadLabel(const QString& source, bool fromFile);
    // Saves an unnamed label under cache/tempsave/ and returns its path.
    QString TempSave();
    bool ParseDefinition(const QString& text, bool readSettings, bool readObjects);
    // A separate document holding this label as it is now: settings,
    // objects, file, loaded records and the data pane's values. A print job
    // works on such a copy, so a label opened or edited while it prints
    // changes nothing on the tape. Null when the label could not be copied.
    std::unique_ptr<CTessarynDoc> jobCopy() const;
    // The label definition as stored: settings plus one record per object.
    Json::Value definition(int recordIndex) const;
    QString definitionText(int recordIndex) const;

    // Objects
    void AddObject(CDrawObj* object) override;
    void RemoveObject(CDrawObj* object) override;
    CDrawObj* ObjectAt(QPoint point) const;
    // Moves an object to just before (or after) another one in the list;
    // false when either is not in the document or they are the same.
    bool MoveObject(CDrawObj* object, CDrawObj* anchor, bool after);
    void ClearObjects();

    void RefreshViews(bool rulerToo);
    // The label's settings were replaced as a whole (a template's): views
    // and panes show them again.
    void LabelSettingsReplaced();
    void RecalcAutoWidth(bool quiet);
    // Saving and loading set this; a change says so through recordChange.
    void SetModified(bool modified);
    bool IsModified() const { return m_modified; }
    const QString& PathName() const { return m_path; }
    QString titleText() const;

    bool clipToLabel() const { return m_clipToLabel; }
    void setClipToLabel(bool on);

    // The last undo summary recorded (the history itself keeps snapshots).
    const QString& pendingSnapshotSummary() const { return m_pendingSummary; }

    // Undo history. Every change asks for a snapshot through recordChange;
    // the view's 100 ms timer calls TimerTick.
    UndoHistory& history() { return m_history; }
    const UndoHistory& history() const { return m_history; }
    void ResetHistory() { m_history.reset(); }
    void TakeSnapshot(const QString& summary);
    void TimerTick();
    // A snapshot still waiting for its countdown is taken first, so undo
    // always steps back from what the user sees.
    bool CanUndo() const;
    bool CanRedo() const;
    bool Undo();
    bool Redo();
    bool RevertToCurrent();

private:
    void requestSnapshot(const QString& summary);
    void setPath(const QString& path);
    bool saveToFile(const QString& target, int recordIndex);
    // What a save writes: the definition for the record (-1 for the label
    // as designed), the pictures and the preview.
    LabelFile::SaveRequest saveRequest(int recordIndex);
    bool saveWholeLabel(const QString& target);
    void loadSnapshot(const QByteArray& definition);
    template <typename F> void forEachObserver(F&& f) const;

    LabelSettings m_label;
    Json::Value m_dataSourceDefine;
    std::vector<CDrawObj*> m_objects;
    quint64 m_objectListGeneration = 0;
    LabelDatabase m_records;
    std::vector<DocumentObserver*> m_observers;
    QHash<QString, QString> m_snapshots; // definitions saved aside by key
    UndoHistory m_history;
    QString m_pendingSummary;
    QString m_path;
    QMutex m_copyLock;
    QSet<QString> m_freshCopies; // label path + resource name; guarded by m_copyLock
    mutable QMutex m_panelLock;
    std::optional<QHash<QString, QString>> m_panelValues; // guarded by m_panelLock
    bool m_modified = false;
    bool m_clipToLabel = false;
    bool m_dialogsEnabled = true;
    bool m_storedPicturesOnly = false;
};

} // namespace tessaryn
