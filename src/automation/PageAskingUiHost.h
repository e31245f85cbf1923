#pragma once

#include "platform/UiHost.h"

namespace tessaryn {

// A host that asks every typed question with its page (PageQuestions),
// shown through its own htmlDialog, and passes notices on to the pages
// through its own callPageFunction. The window's host is one; so is a
// test's that shows real pages.
class PageAskingUiHost : public UiHost {
public:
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
};

} // namespace tessaryn
