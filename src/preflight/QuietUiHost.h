#pragma once

#include "platform/UiHost.h"

#include <QStringList>

namespace tessaryn {

// The host the check runs under: nothing is shown and nothing is asked.
// Messages the print path would show are kept so the check can report them;
// questions are answered No and dialogs and input boxes are cancelled (typed
// questions keep the seam's "not answered"), so a text asked at print time
// stays as the label has it.
class QuietUiHost final : public UiHost {
public:
    QStringList messages;

    void messageBox(const QString& text, const QString&, Icon) override { messages << text; }
    Answer question(const QString& text, const QString&, Buttons) override
    {
        messages << text;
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

// Installs a host for the life of the object, for every thread and over a
// host of the calling thread's own (a script's call runs under one), and
// puts both back as they were: never a host that has gone meanwhile.
class ScopedUiHost {
public:
    explicit ScopedUiHost(UiHost* host)
        : m_previous(UiHost::installed())
        , m_previousOnThisThread(UiHost::installedForThisThread())
    {
        UiHost::install(host);
        UiHost::installForThisThread(host);
    }
    ~ScopedUiHost()
    {
        UiHost::installForThisThread(m_previousOnThisThread);
        UiHost::install(m_previous);
    }
    ScopedUiHost(const ScopedUiHost&) = delete;
    ScopedUiHost& operator=(const ScopedUiHost&) = delete;

private:
    UiHost* m_previous;
    UiHost* m_previousOnThisThread;
};

} // namespace tessaryn
