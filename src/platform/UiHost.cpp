/*
 * Gives UiHost its default bodies and the host lookup. The defaults print messages and questions
 * to stderr, answer questions No, and return empty or not-answered values. current() picks the
 * calling thread's host first, then the process-wide one, then a built-in quiet host, so callers
 * always get a host; the process-wide pointer is atomic since any thread may read it, while the
 * per-thread one is thread_local.
 */
#include "platform/UiHost.h"

#include "platform/Translator.h"

#include <atomic>
#include <cstdio>

namespace tessaryn {

namespace {

// Overrides nothing, so every call falls to the default bodies here; used when no host is
// installed.
class QuietUiHost final : public UiHost {};

QuietUiHost g_quietHost;
std::atomic<UiHost*> g_host{nullptr};
thread_local UiHost* t_host = nullptr;

} // namespace

void UiHost::messageBox(const QString& text, const QString&, Icon)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

UiHost::Answer UiHost::question(const QString& text, const QString&, Buttons)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    // Answers No without waiting for input, so a run without a host never blocks on a question.
    return Answer::No;
}

QString UiHost::htmlDialog(const QString&, const QString&, const QString&, int, int)
{
    return {};
}

// Each default returns a value-initialised answer whose answered flag is false, meaning not
// answered.
PrintSettingsAnswer UiHost::ask(const PrintSettingsQuestion&) { return {}; }
PrintSettingsAnswer UiHost::ask(const LabelGroupExportQuestion&) { return {}; }
MoreCopiesAnswer UiHost::ask(const MoreCopiesQuestion&) { return {}; }
PrinterSettingsAnswer UiHost::ask(const PrinterSettingsQuestion&) { return {}; }
SystemPrinterAnswer UiHost::ask(const SystemPrinterQuestion&) { return {}; }
PrintPreviewAnswer UiHost::ask(const PrintPreviewQuestion&) { return {}; }
DateAnswer UiHost::ask(const DateQuestion&) { return {}; }
BoxAnswer UiHost::ask(const BoxQuestion&) { return {}; }
SymbolAnswer UiHost::ask(const SymbolQuestion&) { return {}; }
TemplateAnswer UiHost::ask(const TemplateQuestion&) { return {}; }
DataSourceAnswer UiHost::ask(const DataSourceQuestion&) { return {}; }
PropertyDialogAnswer UiHost::ask(const PropertyDialogQuestion&) { return {}; }
NewTableAnswer UiHost::ask(const NewTableQuestion&) { return {}; }
BackgroundAnswer UiHost::ask(const BackgroundQuestion&) { return {}; }
CellBackgroundAnswer UiHost::ask(const CellBackgroundQuestion&) { return {}; }

void UiHost::drawShapeChanged() {}

std::optional<QString> UiHost::inputBox(const QString&, const QString&)
{
    return std::nullopt;
}

QString UiHost::openFileName(const QString&, const QString&)
{
    return {};
}

QString UiHost::saveFileName(const QString&, const QString&)
{
    return {};
}

QString UiHost::folderName(const QString&)
{
    return {};
}

void UiHost::statusText(const QString&) {}

void UiHost::callPageFunction(const QString&, const QString&, const QStringList&) {}

UiHost& UiHost::current()
{
    if (t_host)
        return *t_host;
    UiHost* host = g_host.load();
    return host ? *host : g_quietHost;
}

void UiHost::install(UiHost* host)
{
    g_host.store(host);
}

UiHost* UiHost::installed()
{
    return g_host.load();
}

void UiHost::installForThisThread(UiHost* host)
{
    t_host = host;
}

UiHost* UiHost::installedForThisThread()
{
    return t_host;
}

void showMessage(const QString& chineseText, const QString& caption, UiHost::Icon icon)
{
    // Both caption and text are translated; an empty caption falls back to the translated default
    // title.
    const QString title = caption.isEmpty() ? Translate(QStringLiteral("提示")) : Translate(caption);
    UiHost::current().messageBox(Translate(chineseText), title, icon);
}

} // namespace tessaryn
