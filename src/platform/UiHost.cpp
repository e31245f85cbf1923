#include "platform/UiHost.h"

#include "platform/Translator.h"

#include <atomic>
#include <cstdio>

namespace tessaryn {

namespace {

class QuietUiHost final : public UiHost {
public:
    void messageBox(const QString& text, const QString& caption, Icon) override
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        (void)caption;
    }
    Answer question(const QString& text, const QString&, Buttons) override
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        return Answer::No;
    }
    QString htmlDialog(const QString&, const QString&, const QString&, int, int) override { return {}; }
    std::optional<QString> inputBox(const QString&, const QString&) override { return std::nullopt; }
    QString openFileName(const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
    QString folderName(const QString&) override { return {}; }
    void statusText(const QString&) override {}
    void callPageFunction(const QString&, const QString&, const QStringList&) override {}
};

QuietUiHost g_quietHost;
std::atomic<UiHost*> g_host{nullptr};

} // namespace

UiHost& UiHost::current()
{
    UiHost* host = g_host.load();
    return host ? *host : g_quietHost;
}

void UiHost::install(UiHost* host)
{
    g_host.store(host);
}

void showMessage(const QString& chineseText, const QString& caption, UiHost::Icon icon)
{
    const QString title = caption.isEmpty() ? Translate(QStringLiteral("提示")) : Translate(caption);
    UiHost::current().messageBox(Translate(chineseText), title, icon);
}

} // namespace tessaryn
