/*
 * Declares ForwardingUiHost, a UiHost that holds a reference to another host and overrides each
 * method declared here so that it forwards there. A derived host replaces only the answers it
 * changes and reaches the wrapped host through inner(). The wrapper owns nothing, so the inner
 * host must outlive it.
 */
#pragma once

#include "platform/UiHost.h"

namespace tessaryn {

// A host that hands everything on to another one; a host that changes a
// few answers (the command line's --yes, a call without a person) derives
// from it and overrides only those.
class ForwardingUiHost : public UiHost {
public:
    // explicit stops a plain UiHost& from turning into a forwarding host by implicit conversion.
    // The reference is bound once here and cannot be pointed at another host later.
    explicit ForwardingUiHost(UiHost& inner) : m_inner(inner) {}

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

    // The question overloads are matched by argument type, so a derived class that overrides one
    // of them should bring the others into scope with a using-declaration, or they are hidden when
    // called through the derived type.
    PrintSettingsAnswer ask(const PrintSettingsQuestion& question) override;
    PrintSettingsAnswer ask(const LabelGroupExportQuestion& question) override;
    MoreCopiesAnswer ask(const MoreCopiesQuestion& question) override;
    PrinterSettingsAnswer ask(const PrinterSettingsQuestion& question) override;
    SystemPrinterAnswer ask(const SystemPrinterQuestion& question) override;
    PrintPreviewAnswer ask(const PrintPreviewQuestion& question) override;
    DateAnswer ask(const DateQuestion& question) override;
    BoxAnswer ask(const BoxQuestion& question) override;
    SymbolAnswer ask(const SymbolQuestion& question) override;
    TemplateAnswer ask(const TemplateQuestion& question) override;
    DataSourceAnswer ask(const DataSourceQuestion& question) override;
    PropertyDialogAnswer ask(const PropertyDialogQuestion& question) override;
    NewTableAnswer ask(const NewTableQuestion& question) override;
    BackgroundAnswer ask(const BackgroundQuestion& question) override;
    CellBackgroundAnswer ask(const CellBackgroundQuestion& question) override;
    void drawShapeChanged() override;

protected:
    // Protected, so a derived host can call the wrapped host from its own overrides, for example
    // to pass on a call it decided not to change.
    UiHost& inner() const { return m_inner; }

private:
    // A reference member leaves the class without copy assignment, and it is not owned, so it is
    // never deleted here.
    UiHost& m_inner;
};

} // namespace tessaryn
