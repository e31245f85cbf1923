/*
 * Installs itself as the UiHost when constructed and uninstalls itself when destroyed. Message
 * boxes and questions are recorded in messages. Every page call is recorded, and is also forwarded
 * when html is set. htmlDialog, by contrast, goes entirely to the HTML host when one is attached
 * and is recorded and answered from dialogAnswers only when none is. Both answer queues are popped
 * from the front and yield an empty string once they run out.
 */
#pragma once

#include "automation/HtmlHost.h"
#include "platform/UiHost.h"

#include <QStringList>
#include <deque>

namespace tessaryn::test {

// Records what the control object shows and asks, answers from a script,
// and hands page calls and dialogs to an HTML host when one is attached.
class BridgeTestHost final : public UiHost {
public:
    BridgeTestHost() { UiHost::install(this); }
    ~BridgeTestHost() override { UiHost::install(nullptr); }

    HtmlHost* html = nullptr;
    QStringList messages;
    QStringList pageCalls; // "pane:function(args)"
    QStringList dialogs;   // page + query, without an HTML host
    Answer answer = Answer::No;
    std::deque<QString> fileAnswers;
    std::deque<QString> dialogAnswers; // without an HTML host

    void messageBox(const QString& text, const QString&, Icon) override { messages << text; }
    // Every question is recorded with the messages and gets the one fixed answer, so a test sets
    // answer before the call that asks.
    Answer question(const QString& text, const QString&, Buttons) override
    {
        messages << text;
        return answer;
    }
    QString htmlDialog(const QString& page, const QString& query, const QString& title, int width,
                       int height) override
    {
        if (html)
            return html->showDialog(page, query, title, width, height, nullptr);
        dialogs << page + query;
        if (dialogAnswers.empty())
            return {};
        QString next = dialogAnswers.front();
        dialogAnswers.pop_front();
        return next;
    }
    std::optional<QString> inputBox(const QString&, const QString&) override { return std::nullopt; }
    // The open, save and folder choosers share one queue, so answers have to be queued in the
    // order the code asks for them.
    QString openFileName(const QString&, const QString&) override { return nextFile(); }
    QString saveFileName(const QString&, const QString&) override { return nextFile(); }
    QString folderName(const QString&) override { return nextFile(); }
    void statusText(const QString&) override {}
    void callPageFunction(const QString& pane, const QString& function, const QStringList& args) override
    {
        pageCalls << pane + QLatin1Char(':') + function + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
        if (html)
            html->callPageFunction(pane, function, args);
    }

private:
    QString nextFile()
    {
        if (fileAnswers.empty())
            return {};
        QString next = fileAnswers.front();
        fileAnswers.pop_front();
        return next;
    }
};

} // namespace tessaryn::test
