#pragma once

#include "platform/UiHost.h"

namespace tessaryn {

// While a script's call runs that must not wait for a person: questions,
// pages, pickers and message boxes are not shown. Questions answer Cancel
// (No where there is no Cancel), pages and pickers answer nothing, and what
// would have been shown is kept, so the call can answer with it as its
// error. Status texts and page functions still reach the window.
class NoPersonUiHost : public UiHost {
public:
    // Installs itself over the current host for its lifetime, for the
    // calling thread only. With `personPresent` everything still reaches
    // the window (the script let the call ask); only what was shown is
    // kept, for the call's error.
    explicit NoPersonUiHost(bool personPresent = false);
    ~NoPersonUiHost() override;
    NoPersonUiHost(const NoPersonUiHost&) = delete;
    NoPersonUiHost& operator=(const NoPersonUiHost&) = delete;

    // True when the call wanted a person's answer or a choice.
    bool asked() const { return m_asked; }
    // What it would have shown or asked, the last one.
    const QString& said() const { return m_said; }

    void messageBox(const QString& text, const QString& caption, Icon icon) override;
    Answer question(const QString& text, const QString& caption, Buttons buttons) override;
    QString htmlDialog(const QString& page, const QString& query, const QString& title, int width,
                       int height) override;
    std::optional<QString> inputBox(const QString& title, const QString& prompt) override;
    QString openFileName(const QString& title, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& filter) override;
    QString folderName(const QString& title) override;
    void statusText(const QString& text) override;
    void callPageFunction(const QString& pane, const QString& function, const QStringList& args) override;

    PrintSettingsAnswer ask(const PrintSettingsQuestion& question) override { return typed(question); }
    PrintSettingsAnswer ask(const LabelGroupExportQuestion& question) override { return typed(question); }
    MoreCopiesAnswer ask(const MoreCopiesQuestion& question) override { return typed(question); }
    PrinterSettingsAnswer ask(const PrinterSettingsQuestion& question) override { return typed(question); }
    SystemPrinterAnswer ask(const SystemPrinterQuestion& question) override { return typed(question); }
    PrintPreviewAnswer ask(const PrintPreviewQuestion& question) override { return typed(question); }
    DateAnswer ask(const DateQuestion& question) override { return typed(question); }
    BoxAnswer ask(const BoxQuestion& question) override { return typed(question); }
    SymbolAnswer ask(const SymbolQuestion& question) override { return typed(question); }
    TemplateAnswer ask(const TemplateQuestion& question) override { return typed(question); }
    DataSourceAnswer ask(const DataSourceQuestion& question) override { return typed(question); }
    PropertyDialogAnswer ask(const PropertyDialogQuestion& question) override { return typed(question); }
    NewTableAnswer ask(const NewTableQuestion& question) override { return typed(question); }
    BackgroundAnswer ask(const BackgroundQuestion& question) override { return typed(question); }
    CellBackgroundAnswer ask(const CellBackgroundQuestion& question) override { return typed(question); }
    void drawShapeChanged() override { m_previous.drawShapeChanged(); }

private:
    void refuse(const QString& what);
    // A typed question goes to the window when a person is there; without
    // one it is refused, and the call's error names what it wanted.
    template <class Question>
    typename Question::AnswerType typed(const Question& question)
    {
        if (m_personPresent)
            return m_previous.ask(question);
        refuse(QStringLiteral("the call needs %1 chosen by a person").arg(QLatin1String(Question::kWhat)));
        return {};
    }

    UiHost& m_previous;
    UiHost* m_previousOnThisThread = nullptr;
    bool m_personPresent = false;
    bool m_asked = false;
    QString m_said;
};

} // namespace tessaryn
