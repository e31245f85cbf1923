/*
 * Stands in as the installed UI host from construction until destruction, when it installs
 * nullptr. Message boxes and questions both append their text to messages, so it holds both in the
 * order shown. Every question gets the current value of answer. Input boxes and choosers return
 * nothing, and status texts and pane calls are ignored.
 */
#pragma once

#include "platform/UiHost.h"

#include <QStringList>
#include <deque>

namespace tessaryn::test {

// Records every message and answers dialogs from a script.
class RecordingUiHost final : public UiHost {
public:
    RecordingUiHost() { UiHost::install(this); }
    ~RecordingUiHost() override { UiHost::install(nullptr); }

    QStringList messages;
    std::deque<QString> dialogAnswers;
    Answer answer = Answer::No;

    void messageBox(const QString& text, const QString&, Icon) override { messages << text; }
    Answer question(const QString& text, const QString&, Buttons) override
    {
        messages << text;
        return answer;
    }
    QString htmlDialog(const QString&, const QString&, const QString&, int, int) override
    {
        if (dialogAnswers.empty())
            return {};
        // Dialogs take queued answers front first; once the queue is empty, each gets an empty
        // string.
        QString next = dialogAnswers.front();
        dialogAnswers.pop_front();
        return next;
    }
    std::optional<QString> inputBox(const QString&, const QString&) override { return std::nullopt; }
    QString openFileName(const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
    QString folderName(const QString&) override { return {}; }
    void statusText(const QString&) override {}
    void callPageFunction(const QString&, const QString&, const QStringList&) override {}
};

} // namespace tessaryn::test
