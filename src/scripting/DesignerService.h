#pragma once

#include "document/DocumentObserver.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace tessaryn {

class CDrawObj;
class ControlHost;
class CTessarynDoc;
class ICTessarynCtrl;

// The running designer as a D-Bus service: org.tessaryn.Designer on the
// session bus, object /org/tessaryn/Designer, interface
// org.tessaryn.Designer. Each call goes through the control object the
// pages use, so a call from a script and the same call from a page end in
// the same state. Objects are named by their identifier.
//
// A call that would ask the user (a question, a page, a file chooser)
// answers the error org.tessaryn.Designer.Error.NeedsUser instead, unless
// the caller set AskUser; a call that failed answers
// org.tessaryn.Designer.Error.Failed with the program's message.
class DesignerService : public QObject, protected QDBusContext, public DocumentObserver {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tessaryn.Designer")
    Q_PROPERTY(bool AskUser READ askUser WRITE setAskUser)
    Q_PROPERTY(int Count READ count)
    Q_PROPERTY(int DataCount READ dataCount)
    Q_PROPERTY(int CurrentPreviewDataIndex READ currentPreviewDataIndex WRITE setCurrentPreviewDataIndex)
    Q_PROPERTY(bool DesignMode READ designMode WRITE setDesignMode)
    Q_PROPERTY(QString FileName READ fileName)

public:
    static constexpr const char* kService = "org.tessaryn.Designer";
    static constexpr const char* kPath = "/org/tessaryn/Designer";

    DesignerService(CTessarynDoc& document, ICTessarynCtrl& control, ControlHost& host, QObject* parent = nullptr);
    ~DesignerService() override;

    // Puts the service on the session bus; false (after saying why on
    // stderr) when there is no session bus or the name is taken.
    bool registerOnSessionBus();
    bool registerOn(QDBusConnection bus);

    bool askUser() const { return m_askUser; }
    void setAskUser(bool ask) { m_askUser = ask; }
    int count() const;
    int dataCount() const;
    int currentPreviewDataIndex() const;
    void setCurrentPreviewDataIndex(int index);
    bool designMode() const;
    void setDesignMode(bool design);
    QString fileName() const;

public slots:
    // Paths are the caller's: absolute, since the designer's own folder is
    // not the script's.
    bool Open(const QString& path);
    bool Save();
    bool SaveAs(const QString& path);
    void NewOrOpen();
    // Starts a serial or system print job with the settings JSON the print
    // page writes; empty settings open the print settings page.
    bool Print(const QString& settings);
    // The identifiers of the label's objects in the pages' order: the
    // topmost first, so Item("0") is Items()[0].
    QStringList Items() const;
    // An object's fields by its identifier or its index (as text), as the
    // pages see them, and: "Kind", the kind in every language's same words
    // (text, barcode, …); "ShapeName", the kind in the interface's language;
    // "Value", what the object shows for the current record (a bound field
    // its record's value); "StoredValue", the text the label stores.
    QVariantMap Item(const QString& idOrIndex);
    bool SetItemField(const QString& id, const QString& field, const QDBusVariant& value);
    QStringList Selection() const;
    void Select(const QStringList& ids);
    QString Config(const QString& key);
    bool PutConfig(const QString& key, const QString& value);
    QVariantMap PrintProgress() const;

    // A whole label job from a script, without a question: a new label of
    // this size on this printer type (a changed label asks first, as Open
    // does); an object of a kind (Item's "Kind" names) with the fields
    // given, all put or none, answering its identifier; an object removed;
    // a data file imported into the label's records as the window imports
    // it (options: "sheet", "header" "auto"|true|false, "replace"), answering
    // {rows, columns, addedColumns, header}.
    bool New(double widthMm, double heightMm, const QString& printerType);
    QString AddObject(const QString& kind, const QVariantMap& fields);
    bool RemoveObject(const QString& id);
    QVariantMap Import(const QString& path, const QVariantMap& options);
    // The check of the job these settings print (empty: the label's own
    // choice), as tessaryn-cli check --json writes it.
    QString Check(const QString& settings);
    // The label as it prints record `record` (from 0), as a PNG file,
    // written whole or not at all.
    bool Render(const QString& path, int record);
    // The print journal's newest jobs as JSON ({jobs: [...]}), and a job of
    // it printed on from where it stopped.
    QString Journal(int limit);
    bool Resume(qlonglong job);
    // Pauses the running job before its next label, or lets it go on; and
    // cancels it (the label under way is finished and fed out). Each
    // answers an error when no job is printing, whoever started it.
    bool PausePrint(bool pause);
    bool CancelPrint();
    // Ends the designer (a changed label asks first; refused while a job
    // prints).
    bool Quit();

signals:
    void SelectionChanged(const QStringList& ids);
    void LabelOpened(const QString& path);
    void LabelSaved(const QString& path);
    // Labels printed so far of the job's labels (copies included).
    void PrintProgressChanged(int printed, int labels);
    // The job ended; `completed` when every label printed.
    void PrintFinished(bool completed);

private:
    static constexpr int kMaxConfigKey = 256;
    static constexpr int kMaxConfigValue = 65536;

    // Runs `call` without a person unless AskUser is set; sends the error
    // reply when it asked or failed. Returns what `call` returned.
    template <typename Call>
    auto guarded(Call call) -> decltype(call());
    bool failed(const QString& message);
    // What an object shows for the current record.
    QString shownValue(const CDrawObj& object);
    // Reads every record of the label into memory when the view has not
    // (designing, or after a print of the selected ones); answers how many
    // the label has.
    int allRecordsInMemory();
    // False (with the error sent) unless `path` is absolute.
    bool absolute(const QString& path);

    void labelSizeChanged() override;
    void labelSaved() override;

    CTessarynDoc& m_document;
    ICTessarynCtrl& m_control;
    ControlHost& m_host;
    bool m_askUser = false;
    QString m_lastPath;
};

} // namespace tessaryn
