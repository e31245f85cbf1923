#pragma once

#include "platform/UiHost.h"

#include <atomic>
#include <mutex>

namespace tessaryn {

// The command line's face: messages go to stderr in the user's language,
// questions are answered Yes only when the user said so up front (--yes),
// dialogs are cancelled. It remembers whether a failure (a warning or error
// message) was shown, so such a run never ends with exit status 0.
class CliUiHost final : public UiHost {
public:
    explicit CliUiHost(bool answerYes = false) : m_answerYes(answerYes) {}

    void messageBox(const QString& text, const QString& caption, Icon icon) override;
    Answer question(const QString& text, const QString& caption, Buttons buttons) override;
    QString htmlDialog(const QString&, const QString&, const QString&, int, int) override { return {}; }
    std::optional<QString> inputBox(const QString& title, const QString& prompt) override;
    QString openFileName(const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
    QString folderName(const QString&) override { return {}; }
    void statusText(const QString& text) override;
    void callPageFunction(const QString&, const QString&, const QStringList&) override {}

    bool failureShown() const { return m_failureShown; }

private:
    bool m_answerYes;
    std::atomic<bool> m_failureShown{false};
    std::mutex m_statusMutex;
    QString m_lastStatus;
};

} // namespace tessaryn
