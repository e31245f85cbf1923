#pragma once

#include "automation/DesignerCommands.h"
#include "automation/ICTessarynCtrlCommands.h"
#include "automation/ICTessarynCtrlLabelMembers.h"
#include "automation/PrintChoices.h"
#include "document/DocumentObserver.h"
#include "document/StoredRecordCount.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QWebChannel;

namespace tessaryn {

class CDrawObj;
class CHtmlDialog;
class CTessarynDoc;
class ControlHost;
class ICPrintProgressInfo;
class IDrawObject_;
class IFileNames;
class ISelections;
class MirovelDB;
class PanelHost;

// The control object every page reaches as `tessaryn.ctl` (and
// `window.external`): label settings, view settings, editing commands, file
// and dialog helpers, data and printing entry points, and the other page
// objects. It holds no label data: every member works on the document, the
// designer commands and the host it was given. Properties notify `changed`
// after every change so the pages' cached copies stay current; methods
// answer through their return value (a Promise in the page).
class ICTessarynCtrl : public QObject, public DocumentObserver {
    Q_OBJECT
    Q_PROPERTY(int DrawShape READ DrawShape WRITE setDrawShape NOTIFY changed)
    Q_PROPERTY(QObject* Selection READ Selection CONSTANT)
    Q_PROPERTY(int Count READ Count NOTIFY changed)
    Q_PROPERTY(int ZoomScale READ ZoomScale WRITE setZoomScale NOTIFY changed)
#define LABEL_PROPERTY(name) Q_PROPERTY(QVariant name READ get_##name WRITE set_##name NOTIFY changed)
    TESSARYN_LABEL_MEMBERS(LABEL_PROPERTY)
#undef LABEL_PROPERTY
    Q_PROPERTY(QObject* PrintProgress READ PrintProgress CONSTANT)
    Q_PROPERTY(QString RootPath READ RootPath CONSTANT)
    // The folder the user's own templates for the label's printer type go to.
    Q_PROPERTY(QString OwnTemplatePath READ OwnTemplatePath NOTIFY changed)
    // The shipped templates for the label's printer and the interface's
    // language, ending with "/": the rule is the program's, pages ask it.
    Q_PROPERTY(QString TemplateRoot READ TemplateRoot NOTIFY changed)
    Q_PROPERTY(QString DataSourceDefine READ DataSourceDefine WRITE setDataSourceDefine NOTIFY changed)
    Q_PROPERTY(QString CurrentFileName READ CurrentFileName NOTIFY changed)
    Q_PROPERTY(bool DataPanelVisible READ DataPanelVisible WRITE setDataPanelVisible NOTIFY changed)
    Q_PROPERTY(bool DesignMode READ DesignMode WRITE setDesignMode NOTIFY changed)
    Q_PROPERTY(int CurrentPreviewDataIndex READ CurrentPreviewDataIndex WRITE setCurrentPreviewDataIndex NOTIFY changed)
    Q_PROPERTY(int DataCount READ DataCount NOTIFY changed)
    Q_PROPERTY(int TextType READ TextType WRITE setTextType NOTIFY changed)
    Q_PROPERTY(QString AppName READ AppName CONSTANT)
    Q_PROPERTY(bool NeedSaveHistory READ NeedSaveHistory WRITE setNeedSaveHistory NOTIFY changed)
    Q_PROPERTY(bool PropertyPanelVisible READ PropertyPanelVisible WRITE setPropertyPanelVisible NOTIFY changed)
    Q_PROPERTY(bool ExpaneDataPanel READ ExpaneDataPanel WRITE setExpaneDataPanel NOTIFY changed)
    Q_PROPERTY(QString LabelGroupDir READ LabelGroupDir WRITE setLabelGroupDir NOTIFY changed)
    Q_PROPERTY(bool ExpandGroupPanel READ ExpandGroupPanel WRITE setExpandGroupPanel NOTIFY changed)
    Q_PROPERTY(bool GroupPanelVisible READ GroupPanelVisible WRITE setGroupPanelVisible NOTIFY changed)
    // Read from the ODBC files when a page opens, not on every change.
    Q_PROPERTY(QString odbc_dsn READ odbc_dsn NOTIFY dataSourcesChanged)
    Q_PROPERTY(QString language READ language NOTIFY changed)

public:
    ICTessarynCtrl(CTessarynDoc& document, DesignerCommands& designer, ControlHost& host,
                   QObject* parent = nullptr);
    ~ICTessarynCtrl() override;

    CTessarynDoc& document() const { return m_document; }
    DesignerCommands& designer() const { return m_designer; }
    ControlHost& host() const { return m_host; }

    // Every page's channel: after a change the pages get the new property
    // values before the answer to the call that made it.
    void addChannel(QWebChannel* channel);
    // The HTML dialog open now (none or one), for CurrentDialogOnOK/OnCancel.
    void setCurrentDialog(CHtmlDialog* dialog);
    CHtmlDialog* currentDialog() const;

    CDrawObj* findObject(const QString& guid) const;
    // The pages' object for this identifier: one per object, so a page that
    // asks again gets the object it already has.
    IDrawObject_* wrapperFor(const QString& guid);
    // Tells pages and wrappers that something changed.
    void publish();
    // Sends the pages' pending property values now.
    void flushChannels();
    // The designer calls these when its selection or tool changes.
    void fireSelectionChanged();
    void fireDrawShapeChanged();

    // ---- properties
    int DrawShape() const;
    void setDrawShape(int shape);
    QObject* Selection() const;
    int Count() const;
    int ZoomScale() const;
    void setZoomScale(int zoom);
#define LABEL_MEMBER(name) \
    QVariant get_##name() const; \
    void set_##name(const QVariant& value);
    TESSARYN_LABEL_MEMBERS(LABEL_MEMBER)
#undef LABEL_MEMBER
    QObject* PrintProgress() const;
    QString RootPath() const;
    QString OwnTemplatePath() const;
    QString TemplateRoot() const;
    QString DataSourceDefine() const;
    void setDataSourceDefine(const QString& text);
    QString CurrentFileName() const;
    bool DataPanelVisible() const;
    bool DesignMode() const;
    void setDesignMode(bool on);
    int CurrentPreviewDataIndex() const;
    void setCurrentPreviewDataIndex(int index);
    int DataCount() const;
    int TextType() const;
    void setTextType(int type);
    QString AppName() const;
    bool NeedSaveHistory() const;
    void setNeedSaveHistory(bool on);
    bool PropertyPanelVisible() const;
    void setPropertyPanelVisible(bool visible);
    bool ExpaneDataPanel() const;
    void setExpaneDataPanel(bool expanded);
    QString LabelGroupDir() const;
    void setLabelGroupDir(const QString& folder);
    bool ExpandGroupPanel() const;
    void setExpandGroupPanel(bool expanded);
    bool GroupPanelVisible() const;
    QString odbc_dsn() const;
    QString language() const;

    // ---- methods
#define CONTROL_COMMAND(name, call) Q_INVOKABLE void name();
    TESSARYN_CONTROL_COMMANDS(CONTROL_COMMAND)
#undef CONTROL_COMMAND
    Q_INVOKABLE void test();
    // By position from the top (0 = topmost) or by identifier; null when
    // neither names an object.
    Q_INVOKABLE QObject* Item(const QVariant& index);
    Q_INVOKABLE void Print();
    Q_INVOKABLE void ChangeLabelSize();
    Q_INVOKABLE bool Save();
    Q_INVOKABLE bool Open();
    Q_INVOKABLE void repaint();
    Q_INVOKABLE int PaperBoxHeight(bool force);
    Q_INVOKABLE QString Config(const QString& key);
    Q_INVOKABLE bool putConfig(const QString& key, const QVariant& value);
    Q_INVOKABLE void showPrintProgress();
    Q_INVOKABLE bool ContinuePrint();
    Q_INVOKABLE void alert(const QVariant& info);
    Q_INVOKABLE bool SaveAs();
    Q_INVOKABLE bool SaveAsTemplate();
    Q_INVOKABLE bool MoveToBefore(const QString& guid, const QString& toGuid);
    Q_INVOKABLE bool MoveToAfter(const QString& guid, const QString& toGuid);
    Q_INVOKABLE QObject* FileNames(const QString& path);
    // Kept for older pages, and does nothing: imported records are stored
    // by the import itself (ImportData, the data pages through DBTool), so
    // there is nothing left for a page to hand over.
    Q_INVOKABLE void SaveImportedData(const QString& data);
    // The file helpers report whether they did what was asked.
    Q_INVOKABLE bool CopyFileTo(const QString& sourceFile, const QString& toFile);
    Q_INVOKABLE bool DeleteFile(const QString& fileName);
    Q_INVOKABLE bool WriteStringToFile(const QString& fileName, const QVariant& text, bool append);
    Q_INVOKABLE QString ReadStringFromFile(const QString& fileName);
    Q_INVOKABLE bool MKDirs(const QString& dir);
    Q_INVOKABLE QString GetOpenFileName(const QString& filter);
    Q_INVOKABLE bool confirm(const QVariant& info);
    // Component classes of another platform: no object, and a message.
    Q_INVOKABLE QObject* ADOX_Catalog();
    Q_INVOKABLE QObject* CreateObject(const QString& progId);
    Q_INVOKABLE QObject* DBTool();
    Q_INVOKABLE QString createSequenceData(int sequenceType, const QString& prefix, const QString& firstSequence,
                                           const QString& suffix, int step, int count);
    Q_INVOKABLE void ImportData();
    Q_INVOKABLE QString AllFontNames(bool forceRefresh);
    // Kept for older pages, and returns at once: every pane shares this
    // thread, so waiting here would freeze them all. A page that must wait
    // awaits a timer of its own (setTimeout).
    Q_INVOKABLE void Sleep(int mm);
    Q_INVOKABLE void AddDBBindToLabel(const QString& column);
    Q_INVOKABLE void HistorySave(const QString& summary);
    Q_INVOKABLE QString ExtractImage(const QString& fileName);
    Q_INVOKABLE void CurrentDialogOnOK();
    Q_INVOKABLE void CurrentDialogOnCancel();
    // Closes the current dialog with OK and this result (how a page whose
    // getConfig answers later hands its result over).
    Q_INVOKABLE void CurrentDialogResult(const QVariant& result);
    Q_INVOKABLE void PrintPreview();
    // The address of picture `index` of the last print preview, or "" when
    // there is none; the preview page shows them.
    Q_INVOKABLE QString PrintPreviewImage(int index);
    // For the print settings page, before the job starts: what the job with
    // these settings will use (JSON of JobEstimate) and the check of its
    // labels with thumbnails; "" while a job runs or when the settings
    // cannot be used ("error" then says why in the check).
    // The settings text the print settings page starts from (preview: the
    // print preview's page): how the printer handled the last job, and what
    // to print as the label in hand has it or as the person chose for it.
    Q_INVOKABLE QString PrintDefaults(bool preview);
    // Keeps the page's answer for the next job; false when it is not print
    // settings.
    Q_INVOKABLE bool RememberPrintSettings(const QString& settings, bool preview);
    Q_INVOKABLE QString PrintEstimate(const QString& settings);
    Q_INVOKABLE QString PrintCheck(const QString& settings);
    // The printer commands for the toolbar: feed the tape out, cut it, and
    // print every label file of the label-group folder.
    Q_INVOKABLE bool FeedPaper();
    Q_INVOKABLE bool CutPaper();
    Q_INVOKABLE void PrintLabelGroup();
    Q_INVOKABLE void PageSetup();
    Q_INVOKABLE void ShowInfoPane(const QString& info);
    Q_INVOKABLE void CreatePreviewImage(const QString& color, const QString& bkColor);
    // The label's colour or background pattern ("Color", "BKColor",
    // "BackGround") chosen in its dialog, opened once the call has returned.
    // Pages choose through this: the choosers below answer only once their
    // dialog has closed, which no page's call can wait for.
    Q_INVOKABLE void ChooseLabelSetting(const QString& member);
    // The installed decoration boxes for the box chooser: [{name, pieces}]
    // (BoxCatalog).
    Q_INVOKABLE QVariantList BoxNames();
    // The colour chosen in the colour page ("" when cancelled), starting
    // from `color`; the background pattern chosen in its page.
    QString SelectColor(const QString& color);
    QString SelectBackgroundImage();
    Q_INVOKABLE bool ForceSaveCurrentAndOpen(const QString& file);
    Q_INVOKABLE void printMore(const QString& config);
    // Writes one label file per record or serial value of the current label
    // into a folder beside it, then shows that folder in the group pane.
    Q_INVOKABLE void GenerateLabelGroup();
    // The font chooser lists fonts used recently first.
    Q_INVOKABLE void MarkFontUsed(const QString& name);
    Q_INVOKABLE QString AllPrinterNames(bool refresh);
    Q_INVOKABLE QString getLanguageString(const QString& session, const QString& text);
    // Many texts at once: a JSON array of texts in, the array of their
    // translations out (a page translates itself in one call).
    Q_INVOKABLE QString getLanguageStrings(const QString& session, const QString& textsJson);
    Q_INVOKABLE QString GetOpenDirName();
    Q_INVOKABLE void reCalcAllObjectSizeWithCurrentData();
    Q_INVOKABLE void insertTemplate();
    // History, for pages that offer undo and redo.
    Q_INVOKABLE bool Undo();
    Q_INVOKABLE bool Redo();

    // ---- rules the pages go by, answered by the program (PageRules): a
    // page asks rather than keeping its own copy.
    // JSON: the printer types, the dialogs' limits and the print pages'
    // setting keys.
    Q_INVOKABLE QString Rules();
    // A stored date ("YYYY-MM-DD") or, with `time`, a stored time
    // ("hh:mm:ss") written in `format` ("" for the stored form) exactly as
    // a date or time text draws it; null when the value is no date (time).
    Q_INVOKABLE QVariant FormatDate(const QString& value, const QString& format, bool time);

    // ---- the printer settings page (printerSettings.htm)
    // {ports: the serial ports found, most likely first; chosen: the port
    // kept in config.ini ("" finds the printer by scanning); current: the
    // port the printer was last reached on}.
    Q_INVOKABLE QVariantMap SerialPorts();
    // Makes the port the label printer's from the next exchange on and
    // keeps it for the next start: {ok, error, port}.
    Q_INVOKABLE QVariantMap ChooseSerialPort(const QString& path);
    // Asks each port what printer answers, without changing the choice:
    // {ok, error, ports: [{path, state ("answered", "silent", "closed",
    // "busy", "invalid"), model, error}], found: the first port that
    // answered}. No paths: the ports found.
    Q_INVOKABLE QVariantMap FindSerialPrinter(const QStringList& paths);

    // ---- the print journal page (journal.htm); what to print from it the
    // page hands back as its dialog's answer, so the job starts once the
    // page has closed.
    // The newest jobs: {ok, error, jobs: [{id, program, programText, label, records,
    // copies, labels, sent, confirmed, ending ("finished", "cancelled",
    // "tape-out", "printer-lost", "fault", "unfinished"), endingText,
    // reason, started, ended (local "yyyy-MM-dd HH:mm:ss"), resumes,
    // resumable}]}.
    Q_INVOKABLE QVariantMap PrintJournalJobs(int limit);
    // One job's label copies in the order sent: {ok, error, labels:
    // [{record, copy (from 1), state ("sent", "confirmed", "failed"),
    // stateText, values, reply, sent}]}.
    Q_INVOKABLE QVariantMap PrintJournalLabels(double id);

    // ---- data pages (the source dialog and the data pane)
    // A data file chosen by the user; empty when cancelled.
    Q_INVOKABLE QString ChooseDataFile();
    // The kind of source a data file's name says it is, as the source page
    // names its choices ("text", "excel", "ods", "label", "sqlite"); "" when
    // the name says none.
    Q_INVOKABLE QString DataFileKind(const QString& path);
    // The sheets of a workbook or the tables of an SQLite database.
    Q_INVOKABLE QStringList DataSheetNames(const QString& path);
    // The machine's ODBC data sources, read now.
    Q_INVOKABLE QStringList DataSourceNames();
    // The first `rows` rows of a source described as for ImportDataSource:
    // {ok, error, names, rows, header (detected or as asked), total, columns}.
    Q_INVOKABLE QVariantMap PreviewDataSource(const QVariant& define, int rows);
    // Imports the source into the label's records, all or nothing:
    // {ok, error, rows, columns, header}.
    Q_INVOKABLE QVariantMap ImportDataSource(const QVariant& define);
    // The record grid. Every call answers {ok, error, ...}.
    Q_INVOKABLE QVariantMap DataGridPage(int offset, int limit, const QString& search);
    Q_INVOKABLE QVariantMap DataGridColumns();
    Q_INVOKABLE QVariantMap DataGridSetValue(const QString& id, const QString& column, const QString& value);
    Q_INVOKABLE QVariantMap DataGridAddRows(int count);
    Q_INVOKABLE QVariantMap DataGridDeleteRows(const QStringList& ids);
    Q_INVOKABLE QVariantMap DataGridSetSelected(const QStringList& ids, bool selected);
    Q_INVOKABLE QVariantMap DataGridSelectAll(bool selected);
    Q_INVOKABLE QVariantMap DataGridSetColumnLabel(const QString& name, const QString& label);
    Q_INVOKABLE QVariantMap DataGridMoveColumn(const QString& name, int position);
    Q_INVOKABLE QVariantMap DataGridAddColumn(const QString& name);
    Q_INVOKABLE QVariantMap DataGridSetOrder(const QString& column, bool descending);
    // Serial numbers into a column: sequence holds kind, prefix, first,
    // suffix, step, count and startRow as the serial-number object counts.
    Q_INVOKABLE QVariantMap DataGridFillSequence(const QString& column, const QVariantMap& sequence);
    // The data pane's current row (column -> value), sent whenever the pane
    // shows a row or its current row changes: bound fields draw these values
    // while designing, and the pane hears which columns they are through
    // callback_currentValueOfSomeCol(column). null: no row (fields show
    // "@column"); so does hiding the pane.
    Q_INVOKABLE void DataPanelRow(const QVariant& row);
    // A new Code 128 barcode bound to the column, selected.
    Q_INVOKABLE void AddDBBarcodeToLabel(const QString& column);
    // Record stepping in preview (switching to preview first); each answers
    // the record now shown (0-based) and updates the status bar.
    Q_INVOKABLE int PreviewFirstRecord();
    Q_INVOKABLE int PreviewPreviousRecord();
    Q_INVOKABLE int PreviewNextRecord();
    Q_INVOKABLE int PreviewLastRecord();
    // Shows record `index` (0-based, kept within the records there are) in
    // preview, switching to preview first, as the stepper does; answers the
    // record now shown.
    Q_INVOKABLE int PreviewRecord(int index);
    // "记录 3 / 120" in the user's language; empty in design mode.
    Q_INVOKABLE QString PreviewRecordText();

    // DocumentObserver: changes made elsewhere reach the pages too.
    void refreshView(bool rulerToo) override;
    void updateObject(CDrawObj* object) override;
    void titleChanged(const QString& title) override;
    // A new, opened or resized label: the panes show its settings again.
    void labelSizeChanged() override;
    // Opening another label hides the data pane (it shows the old
    // label's records); a new label hides the group pane; a save reloads
    // the saved entry of the group pane while it is shown.
    void labelOpening() override;
    void labelCreated() override;
    void labelSaved() override;
    // Another label is in hand: its records, the preview, the record
    // stepper, the status line and every pane show that label only.
    void labelReplaced() override;

    void setDataPanelVisible(bool visible);
    void setGroupPanelVisible(bool visible);
    // A new group of identical labels shows in the group pane.
    void openGroupFolder(const QString& folder);

signals:
    void changed();
    void SelectionChanged();
    void DrawShapeChanged();
    // The ODBC data sources changed (the application watches odbc.ini).
    void dataSourcesChanged();

private:
    void putLabel(const char* member, const QVariant& value);
    // Runs a data command that opens its pane, when the host has panes.
    void onPanels(bool (*command)(CTessarynDoc& document, PanelHost& panels));
    bool moveNextTo(const QString& guid, const QString& toGuid, bool after);
    void callPage(const QString& pane, const QString& function, const QStringList& args = {});
    // A message box with an information icon, in the user's language.
    static void information(const QString& chineseText);
    int stepPreview(int index);
    // In preview, every record of the label is in memory (a print may have
    // read only the selected ones).
    void previewAllRecords();
    void recordsChanged();
    void selectBound(CDrawObj* added);

    CTessarynDoc& m_document;
    DesignerCommands& m_designer;
    ControlHost& m_host;
    ISelections* m_selection = nullptr;
    ICPrintProgressInfo* m_progress = nullptr;
    QList<QPointer<QWebChannel>> m_channels;
    QHash<QString, QPointer<IDrawObject_>> m_wrappers;
    QPointer<CHtmlDialog> m_dialog;
    bool m_publishing = false;
    bool m_panelRowShown = false; // the document draws the data pane's row
    PrintChoices m_printChoices;
    mutable StoredRecordCount m_recordCount;
};

} // namespace tessaryn
