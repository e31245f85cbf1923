#pragma once

#include "platform/questions/DesignQuestions.h"
#include "platform/questions/PrintQuestions.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tessaryn {

// Everything the core shows to a person goes through this seam. The GUI
// answers with real dialogs, the command line prints and answers from its
// flags, tests script the answers and record what was shown.
class UiHost {
public:
    enum class Icon { Information, Warning, Error, Question };
    enum class Answer { Yes, No, Cancel };
    enum class Buttons { YesNo, YesNoCancel };

    virtual ~UiHost() = default;

    // Every member has a quiet body (messages and questions go to stderr,
    // questions answer No, dialogs and pickers return nothing), so a host
    // overrides only what it shows.
    virtual void messageBox(const QString& text, const QString& caption, Icon icon);
    virtual Answer question(const QString& text, const QString& caption, Buttons buttons);
    // Shows a page of the html folder as a dialog; returns the text the page
    // hands back (empty when cancelled).
    virtual QString htmlDialog(const QString& page, const QString& query, const QString& title,
                               int width, int height);
    virtual std::optional<QString> inputBox(const QString& title, const QString& prompt);
    virtual QString openFileName(const QString& title, const QString& filter);
    virtual QString saveFileName(const QString& title, const QString& filter);
    virtual QString folderName(const QString& title);
    virtual void statusText(const QString& text);
    // Calls a named function of a pane's page; does nothing when the pane or
    // the function is missing.
    virtual void callPageFunction(const QString& pane, const QString& function,
                                  const QStringList& args);

    // Typed questions (platform/questions/): the core asks for what it
    // needs and gets it read; how a host asks (a page, a flag, a script) is
    // its own affair. The quiet bodies answer "not answered". A host that
    // overrides some of them writes `using UiHost::ask;` for the rest.
    virtual PrintSettingsAnswer ask(const PrintSettingsQuestion& question);
    virtual PrintSettingsAnswer ask(const LabelGroupExportQuestion& question);
    virtual MoreCopiesAnswer ask(const MoreCopiesQuestion& question);
    virtual PrinterSettingsAnswer ask(const PrinterSettingsQuestion& question);
    virtual SystemPrinterAnswer ask(const SystemPrinterQuestion& question);
    virtual PrintPreviewAnswer ask(const PrintPreviewQuestion& question);
    virtual DateAnswer ask(const DateQuestion& question);
    virtual BoxAnswer ask(const BoxQuestion& question);
    virtual SymbolAnswer ask(const SymbolQuestion& question);
    virtual TemplateAnswer ask(const TemplateQuestion& question);
    virtual DataSourceAnswer ask(const DataSourceQuestion& question);
    virtual PropertyDialogAnswer ask(const PropertyDialogQuestion& question);
    virtual NewTableAnswer ask(const NewTableQuestion& question);
    virtual BackgroundAnswer ask(const BackgroundQuestion& question);
    virtual CellBackgroundAnswer ask(const CellBackgroundQuestion& question);

    // Notices: something the person may want to see changed; quiet by
    // default.
    // The designer's drawing tool changed (a tool finished or was chosen).
    virtual void drawShapeChanged();

    // The host the core talks to. Never null: without an installed host a
    // quiet one is used that writes messages to stderr and answers No.
    static UiHost& current();
    // Installs a host (not owned); nullptr restores the quiet one.
    static void install(UiHost* host);
    // The host installed for every thread (null: the quiet one).
    static UiHost* installed();
    // Installs a host for the calling thread only, over the one above (not
    // owned; nullptr takes it away again). Threads started meanwhile, such
    // as a print job's, never see it, so they cannot outlive it.
    static void installForThisThread(UiHost* host);
    static UiHost* installedForThisThread();
};

// Message box with a translated text, the way the program reports failures.
void showMessage(const QString& chineseText, const QString& caption = QString(),
                 UiHost::Icon icon = UiHost::Icon::Warning);

} // namespace tessaryn
