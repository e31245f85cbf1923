/*
 * A UiHost for tests that installs itself as the current host when built and removes itself when
 * destroyed, so it must exist before the code it answers for runs. It appends messages and status
 * texts under a mutex. Questions get the fixed answer. Dialogs and input boxes take the next
 * scripted reply, first in, first out. File pickers return empty, and folderName returns the
 * folder field.
 */
#pragma once

#include "platform/UiHost.h"

#include <QStringList>
#include <deque>
#include <mutex>

namespace tessaryn::test {

// Records messages, questions and status texts (from any thread) and answers
// dialogs and input boxes from a script.
class ScriptedUiHost final : public UiHost {
public:
    ScriptedUiHost() { UiHost::install(this); }
    ~ScriptedUiHost() override { UiHost::install(nullptr); }

    QStringList messages;
    QStringList questions;
    QStringList dialogs; // page names asked for
    std::deque<QString> dialogAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    Answer answer = Answer::No;

    QStringList statusTexts() const
    {
        std::lock_guard lock(m_mutex);
        return m_status;
    }

    void messageBox(const QString& text, const QString&, Icon) override
    {
        std::lock_guard lock(m_mutex);
        messages << text;
    }
    Answer question(const QString& text, const QString&, Buttons) override
    {
        questions << text;
        return answer;
    }
    QString htmlDialog(const QString& page, const QString&, const QString&, int, int) override
    {
        dialogs << page;
        // The page name is recorded even once the script has run out. From then on each dialog
        // returns an empty string.
        if (dialogAnswers.empty())
            return {};
        QString next = dialogAnswers.front();
        dialogAnswers.pop_front();
        return next;
    }
    std::optional<QString> inputBox(const QString&, const QString&) override
    {
        // An exhausted script and a queued std::nullopt give the same result.
        if (inputAnswers.empty())
            return std::nullopt;
        const std::optional<QString> next = std::move(inputAnswers.front());
        inputAnswers.pop_front();
        return next;
    }
    QString openFileName(const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
    // The test sets folder before the code asks. The two file pickers always answer with an empty
    // name.
    QString folderName(const QString&) override { return folder; }
    void statusText(const QString& text) override
    {
        std::lock_guard lock(m_mutex);
        m_status << text;
    }
    void callPageFunction(const QString&, const QString&, const QStringList&) override {}

    QString folder;

private:
    mutable std::mutex m_mutex;
    QStringList m_status;
};

} // namespace tessaryn::test
