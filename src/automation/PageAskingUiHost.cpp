/*
 * Each ask overload sends its typed question to PageQuestions::ask with this host, which builds
 * the page request for that question, shows it through this host's htmlDialog and reads the
 * returned text as that question's answer. The overload is picked by the question's type at
 * compile time, so each question reaches only its own request and read pair. drawShapeChanged is
 * the one member that asks nothing: it only passes a notice to the toolbar page.
 */
#include "automation/PageAskingUiHost.h"

#include "automation/PageQuestions.h"

namespace tessaryn {

PrintSettingsAnswer PageAskingUiHost::ask(const PrintSettingsQuestion& question)
{
    return PageQuestions::ask(*this, question);
}

// The export-settings question returns the same answer type as the print settings question, and
// its page's text is read the same way.
PrintSettingsAnswer PageAskingUiHost::ask(const LabelGroupExportQuestion& question)
{
    return PageQuestions::ask(*this, question);
}

MoreCopiesAnswer PageAskingUiHost::ask(const MoreCopiesQuestion& question)
{
    return PageQuestions::ask(*this, question);
}

PrinterSettingsAnswer PageAskingUiHost::ask(const PrinterSettingsQuestion& question)
{
    return PageQuestions::ask(*this, question);
}

SystemPrinterAnswer PageAskingUiHost::ask(const SystemPrinterQuestion& question)
{
    return PageQuestions::ask(*this, question);
}

PrintPreviewAnswer PageAskingUiHost::ask(const PrintPreviewQuestion& question)
{
    return PageQuestions::ask(*this, question);
}

DateAnswer PageAskingUiHost::ask(const DateQuestion& question)
{
    return PageQuestions::ask(*this, question);
}

BoxAnswer PageAskingUiHost::ask(const BoxQuestion& question)
{
    return PageQuestions::ask(*this, question);
}

SymbolAnswer PageAskingUiHost::ask(const SymbolQuestion& question)
{
    return PageQuestions::ask(*this, question);
}

TemplateAnswer PageAskingUiHost::ask(const TemplateQuestion& question)
{
    return PageQuestions::ask(*this, question);
}

DataSourceAnswer PageAskingUiHost::ask(const DataSourceQuestion& question)
{
    return PageQuestions::ask(*this, question);
}

PropertyDialogAnswer PageAskingUiHost::ask(const PropertyDialogQuestion& question)
{
    return PageQuestions::ask(*this, question);
}

NewTableAnswer PageAskingUiHost::ask(const NewTableQuestion& question)
{
    return PageQuestions::ask(*this, question);
}

BackgroundAnswer PageAskingUiHost::ask(const BackgroundQuestion& question)
{
    return PageQuestions::ask(*this, question);
}

CellBackgroundAnswer PageAskingUiHost::ask(const CellBackgroundQuestion& question)
{
    return PageQuestions::ask(*this, question);
}

// No dialog is shown here; PageQuestions calls a function on the toolbar page through this host's
// callPageFunction.
void PageAskingUiHost::drawShapeChanged()
{
    PageQuestions::drawShapeChanged(*this);
}

} // namespace tessaryn
