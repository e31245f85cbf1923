/*
 * Implements every UiHost call of ForwardingUiHost by passing its arguments unchanged to the
 * wrapped host and returning that host's answer. Nothing is stored, checked or altered on the way.
 * A derived host that overrides one method therefore sees every other call behave exactly as the
 * inner host does. The dialogs, prompts, page calls and typed questions all take this same
 * one-line path.
 */
#include "platform/ForwardingUiHost.h"

namespace tessaryn {

void ForwardingUiHost::messageBox(const QString& text, const QString& caption, Icon icon)
{
    // The inner host alone decides whether and how the message is shown.
    m_inner.messageBox(text, caption, icon);
}

UiHost::Answer ForwardingUiHost::question(const QString& text, const QString& caption, Buttons buttons)
{
    return m_inner.question(text, caption, buttons);
}

// The page name, query, title and size reach the inner host as given; whatever text it returns,
// empty included, comes back unchanged.
QString ForwardingUiHost::htmlDialog(const QString& page, const QString& query, const QString& title, int width,
                                     int height)
{
    return m_inner.htmlDialog(page, query, title, width, height);
}

// An empty optional from the inner host is returned as it came, so callers see the same cancelled
// or empty case they would see without the wrapper.
std::optional<QString> ForwardingUiHost::inputBox(const QString& title, const QString& prompt)
{
    return m_inner.inputBox(title, prompt);
}

// File and folder choosers hand back the inner host's path text unchanged, including an empty one.
QString ForwardingUiHost::openFileName(const QString& title, const QString& filter)
{
    return m_inner.openFileName(title, filter);
}

QString ForwardingUiHost::saveFileName(const QString& title, const QString& filter)
{
    return m_inner.saveFileName(title, filter);
}

QString ForwardingUiHost::folderName(const QString& title)
{
    return m_inner.folderName(title);
}

void ForwardingUiHost::statusText(const QString& text)
{
    m_inner.statusText(text);
}

// The pane, function name and argument list are passed on without being looked at.
void ForwardingUiHost::callPageFunction(const QString& pane, const QString& function, const QStringList& args)
{
    m_inner.callPageFunction(pane, function, args);
}

// Each ask overload is chosen by the static type of the question, so it reaches the inner host's
// ask for that same type.
PrintSettingsAnswer ForwardingUiHost::ask(const PrintSettingsQuestion& question)
{
    return m_inner.ask(question);
}

// An export question is answered with the same PrintSettingsAnswer type, but it is forwarded to
// the inner overload that takes LabelGroupExportQuestion, not to the print-settings one.
PrintSettingsAnswer ForwardingUiHost::ask(const LabelGroupExportQuestion& question)
{
    return m_inner.ask(question);
}

MoreCopiesAnswer ForwardingUiHost::ask(const MoreCopiesQuestion& question)
{
    return m_inner.ask(question);
}

PrinterSettingsAnswer ForwardingUiHost::ask(const PrinterSettingsQuestion& question)
{
    return m_inner.ask(question);
}

SystemPrinterAnswer ForwardingUiHost::ask(const SystemPrinterQuestion& question)
{
    return m_inner.ask(question);
}

PrintPreviewAnswer ForwardingUiHost::ask(const PrintPreviewQuestion& question)
{
    return m_inner.ask(question);
}

DateAnswer ForwardingUiHost::ask(const DateQuestion& question)
{
    return m_inner.ask(question);
}

BoxAnswer ForwardingUiHost::ask(const BoxQuestion& question)
{
    return m_inner.ask(question);
}

SymbolAnswer ForwardingUiHost::ask(const SymbolQuestion& question)
{
    return m_inner.ask(question);
}

TemplateAnswer ForwardingUiHost::ask(const TemplateQuestion& question)
{
    return m_inner.ask(question);
}

DataSourceAnswer ForwardingUiHost::ask(const DataSourceQuestion& question)
{
    return m_inner.ask(question);
}

PropertyDialogAnswer ForwardingUiHost::ask(const PropertyDialogQuestion& question)
{
    return m_inner.ask(question);
}

NewTableAnswer ForwardingUiHost::ask(const NewTableQuestion& question)
{
    return m_inner.ask(question);
}

BackgroundAnswer ForwardingUiHost::ask(const BackgroundQuestion& question)
{
    return m_inner.ask(question);
}

CellBackgroundAnswer ForwardingUiHost::ask(const CellBackgroundQuestion& question)
{
    return m_inner.ask(question);
}

void ForwardingUiHost::drawShapeChanged()
{
    // A notification with no answer; only the inner host reacts to it.
    m_inner.drawShapeChanged();
}

} // namespace tessaryn
