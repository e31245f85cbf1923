#pragma once

#include "platform/UiHost.h"

#include <atomic>
#include <mutex>

namespace tessaryn {

// The command line's face: messages go to stderr in the user's language,
// questions are answered Yes only when the user said so up front (--yes),
// input boxes are cancelled with their prompt shown; dialogs, typed
// questions, file pickers and page calls keep the seam's quiet defaults
// (the command's flags say what a dialog would have asked). It remembers whether a
// failure (a warning or error message) was shown, so such a run never ends
// with exit status 0.
class CliUiHost final : public UiHost {
public:
    explicit CliUiHost(bool answerYes = false) : m_answerYes(answerYes) {}

    void messageBox(const QString& text, const QString& caption, Icon icon) override;
    Answer question(const QString& text, const QString& caption, Buttons buttons) override;
    std::optional<QString> inputBox(const QString& title, const QString& prompt) override;
    void statusText(const QString& text) override;

    bool failureShown() const { return m_failureShown; }

private:
    bool m_answerYes;
    std::atomic<bool> m_failureShown{false};
    std::mutex m_statusMutex;
    QString m_lastStatus;
};

} // namespace tessaryn
