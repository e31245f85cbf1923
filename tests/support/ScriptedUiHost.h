#pragma once

#include "platform/UiHost.h"

#include <QStringList>
#include <any>
#include <atomic>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <typeindex>

namespace tessaryn::test {

// The UI host of the tests. While it lives it is the installed host: it
// records everything the code shows or asks (from any thread) and answers
// from a script the test sets up beforehand.
//
// Records, each in the order it happened:
//   messages()     every text shown to a person: message boxes and questions
//   questions()    the questions alone
//   dialogs()      pages shown as dialogs, "page" or "page?query"
//   inputBoxes()   "title|prompt" of every input box
//   choosers()     "open:title", "save:title" or "folder:title"
//   statusTexts()  status line and progress texts
//   pageCalls()    pane functions called, "pane:function(arg,arg)"
//   asked()        typed questions, by what they ask ("print settings")
//   notices()      typed notices ("drawShapeChanged")
// Answers: questions with `answer`; dialogs, input boxes and file choosers
// from their queues (an empty queue answers as if cancelled), or through a
// handler that plays the page (answerDialogsWith, showPagesIn). Typed
// questions from a queue per question (answerQuestions<Q>), a handler
// (answerQuestionsWith<Q>), or else the pages of a host that asks with
// pages (askThroughPages); otherwise "not answered".
class ScriptedUiHost final : public UiHost {
public:
    using DialogHandler = std::function<QString(const QString& page, const QString& query, const QString& title,
                                                int width, int height)>;
    using PageCallHandler = std::function<void(const QString& pane, const QString& function, const QStringList& args)>;

    ScriptedUiHost() { UiHost::install(this); }
    ~ScriptedUiHost() override { UiHost::install(nullptr); }
    ScriptedUiHost(const ScriptedUiHost&) = delete;
    ScriptedUiHost& operator=(const ScriptedUiHost&) = delete;

    std::atomic<Answer> answer{Answer::No};

    // --- the script: each answer* call replaces what is left of its queue
    void answerDialogs(std::initializer_list<QString> answers) { queue(m_dialogAnswers, answers); }
    void answerInputs(std::initializer_list<std::optional<QString>> answers) { queue(m_inputAnswers, answers); }
    // One queue for open, save and folder choosers, in the order they come.
    void answerFiles(std::initializer_list<QString> paths) { queue(m_fileAnswers, paths); }
    // The handler answers every dialog in place of the queue (nullptr ends it).
    void answerDialogsWith(DialogHandler handler)
    {
        std::lock_guard lock(m_mutex);
        m_dialogHandler = std::move(handler);
    }
    // Shows dialogs and runs pane functions for real through a page host
    // (anything with showDialog and callPageFunction, such as HtmlHost),
    // after recording them.
    template <class Pages>
    void showPagesIn(Pages& pages)
    {
        answerDialogsWith([&pages](const QString& page, const QString& query, const QString& title, int width,
                                   int height) { return pages.showDialog(page, query, title, width, height, nullptr); });
        std::lock_guard lock(m_mutex);
        m_pageCallHandler = [&pages](const QString& pane, const QString& function, const QStringList& args) {
            pages.callPageFunction(pane, function, args);
        };
    }
    void stopShowingPages()
    {
        std::lock_guard lock(m_mutex);
        m_dialogHandler = nullptr;
        m_pageCallHandler = nullptr;
    }
    // Called on the showing thread with each message or question once it is
    // recorded, as a person may do something else while it shows (nullptr
    // ends it).
    void whileShowing(std::function<void(const QString& text)> handler)
    {
        std::lock_guard lock(m_mutex);
        m_shownHandler = std::move(handler);
    }
    // Typed answers for one kind of question, in the order asked.
    template <class Question>
    void answerQuestions(std::initializer_list<typename Question::AnswerType> answers)
    {
        std::lock_guard lock(m_mutex);
        std::deque<std::any>& to = m_typedAnswers[typeid(Question)];
        to.assign(answers.begin(), answers.end());
    }
    // The handler answers every question of its kind (nullptr ends it); it
    // runs outside the host's lock, as a person's answer may change things.
    template <class Question>
    void answerQuestionsWith(std::function<typename Question::AnswerType(const Question&)> handler)
    {
        std::lock_guard lock(m_mutex);
        if (handler)
            m_typedHandlers[typeid(Question)] = std::move(handler);
        else
            m_typedHandlers.erase(typeid(Question));
    }
    // Questions without a scripted answer, and notices, go on to `pages` (a
    // host that asks with pages shown through this one); nullptr ends it.
    void askThroughPages(UiHost* pages)
    {
        std::lock_guard lock(m_mutex);
        m_questionPages = pages;
    }
    // The last question of a kind that was asked.
    template <class Question>
    std::optional<Question> lastQuestion() const
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_lastQuestions.find(typeid(Question));
        if (it == m_lastQuestions.end())
            return std::nullopt;
        return std::any_cast<Question>(it->second);
    }
    // Queued answers nobody asked for yet.
    int answersLeft() const
    {
        std::lock_guard lock(m_mutex);
        size_t typed = 0;
        for (const auto& [type, answers] : m_typedAnswers)
            typed += answers.size();
        return int(m_dialogAnswers.size() + m_inputAnswers.size() + m_fileAnswers.size() + typed);
    }

    // --- what was shown
    QStringList messages() const { return read(m_messages); }
    // Caption and icon of each message, "caption|warning".
    QStringList messageKinds() const { return read(m_messageKinds); }
    QStringList questions() const { return read(m_questions); }
    QStringList dialogs() const { return read(m_dialogs); }
    QStringList inputBoxes() const { return read(m_inputBoxes); }
    QStringList choosers() const { return read(m_choosers); }
    QStringList statusTexts() const { return read(m_statusTexts); }
    QStringList pageCalls() const { return read(m_pageCalls); }
    QStringList asked() const { return read(m_asked); }
    QStringList notices() const { return read(m_notices); }
    // Forgets what was shown; the script stays.
    void clear()
    {
        std::lock_guard lock(m_mutex);
        for (QStringList* list : {&m_messages, &m_messageKinds, &m_questions, &m_dialogs, &m_inputBoxes, &m_choosers, &m_statusTexts,
                                  &m_pageCalls, &m_asked, &m_notices})
            list->clear();
        m_lastQuestions.clear();
    }

    // --- UiHost
    void messageBox(const QString& text, const QString& caption, Icon icon) override
    {
        record(m_messages, text);
        record(m_messageKinds, caption + QLatin1Char('|')
                                   + (icon == Icon::Information ? QStringLiteral("information")
                                      : icon == Icon::Warning   ? QStringLiteral("warning")
                                      : icon == Icon::Error     ? QStringLiteral("error")
                                                                : QStringLiteral("question")));
        shown(text);
    }
    Answer question(const QString& text, const QString&, Buttons) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_messages << text;
            m_questions << text;
        }
        shown(text);
        return answer.load();
    }
    QString htmlDialog(const QString& page, const QString& query, const QString& title, int width,
                       int height) override
    {
        DialogHandler handler;
        {
            std::lock_guard lock(m_mutex);
            m_dialogs << (query.isEmpty() ? page
                                          : page + (query.startsWith(QLatin1Char('?')) ? QString() : QStringLiteral("?"))
                                                + query);
            if (!m_dialogHandler)
                return next(m_dialogAnswers).value_or(QString());
            handler = m_dialogHandler;
        }
        // Outside the lock: a real page runs an event loop and may call back.
        return handler(page, query, title, width, height);
    }
    std::optional<QString> inputBox(const QString& title, const QString& prompt) override
    {
        std::lock_guard lock(m_mutex);
        m_inputBoxes << title + QLatin1Char('|') + prompt;
        // An empty queue answers as if cancelled.
        if (m_inputAnswers.empty())
            return std::nullopt;
        const bool given = m_inputAnswers.front().has_value();
        const QString text = m_inputAnswers.front().value_or(QString());
        m_inputAnswers.pop_front();
        if (!given)
            return std::nullopt;
        return text;
    }
    QString openFileName(const QString& title, const QString&) override { return chooser("open:", title); }
    QString saveFileName(const QString& title, const QString&) override { return chooser("save:", title); }
    QString folderName(const QString& title) override { return chooser("folder:", title); }
    void statusText(const QString& text) override { record(m_statusTexts, text); }
    void callPageFunction(const QString& pane, const QString& function, const QStringList& args) override
    {
        PageCallHandler handler;
        {
            std::lock_guard lock(m_mutex);
            m_pageCalls << pane + QLatin1Char(':') + function + QLatin1Char('(') + args.join(QLatin1Char(','))
                               + QLatin1Char(')');
            handler = m_pageCallHandler;
        }
        if (handler)
            handler(pane, function, args);
    }

    PrintSettingsAnswer ask(const PrintSettingsQuestion& question) override { return typed(question); }
    PrintSettingsAnswer ask(const LabelGroupExportQuestion& question) override { return typed(question); }
    MoreCopiesAnswer ask(const MoreCopiesQuestion& question) override { return typed(question); }
    PrinterSettingsAnswer ask(const PrinterSettingsQuestion& question) override { return typed(question); }
    SystemPrinterAnswer ask(const SystemPrinterQuestion& question) override { return typed(question); }
    PrintPreviewAnswer ask(const PrintPreviewQuestion& question) override { return typed(question); }
    DateAnswer ask(const DateQuestion& question) override { return typed(question); }
    BoxAnswer ask(const BoxQuestion& question) override { return typed(question); }
    SymbolAnswer ask(const SymbolQuestion& question) override { return typed(question); }
    TemplateAnswer ask(const TemplateQuestion& question) override { return typed(question); }
    DataSourceAnswer ask(const DataSourceQuestion& question) override { return typed(question); }
    PropertyDialogAnswer ask(const PropertyDialogQuestion& question) override { return typed(question); }
    NewTableAnswer ask(const NewTableQuestion& question) override { return typed(question); }
    BackgroundAnswer ask(const BackgroundQuestion& question) override { return typed(question); }
    CellBackgroundAnswer ask(const CellBackgroundQuestion& question) override { return typed(question); }
    void drawShapeChanged() override
    {
        UiHost* pages = nullptr;
        {
            std::lock_guard lock(m_mutex);
            m_notices << QStringLiteral("drawShapeChanged");
            pages = m_questionPages;
        }
        if (pages)
            pages->drawShapeChanged();
    }

private:
    template <class Question>
    typename Question::AnswerType typed(const Question& question)
    {
        using Reply = typename Question::AnswerType;
        std::function<Reply(const Question&)> handler;
        UiHost* pages = nullptr;
        {
            std::lock_guard lock(m_mutex);
            m_asked << QLatin1String(Question::kWhat);
            m_lastQuestions[typeid(Question)] = question;
            std::deque<std::any>& queued = m_typedAnswers[typeid(Question)];
            if (!queued.empty()) {
                const Reply reply = std::any_cast<Reply>(queued.front());
                queued.pop_front();
                return reply;
            }
            if (const auto it = m_typedHandlers.find(typeid(Question)); it != m_typedHandlers.end())
                handler = std::any_cast<std::function<Reply(const Question&)>>(it->second);
            pages = m_questionPages;
        }
        // Outside the lock: a real page runs an event loop and may call back.
        if (handler)
            return handler(question);
        if (pages)
            return pages->ask(question);
        return {};
    }
    template <class T, class List>
    void queue(std::deque<T>& to, const List& answers)
    {
        std::lock_guard lock(m_mutex);
        to.assign(answers.begin(), answers.end());
    }
    // Takes the next queued answer; the caller holds the lock.
    template <class T>
    static std::optional<T> next(std::deque<T>& from)
    {
        if (from.empty())
            return std::nullopt;
        T first = std::move(from.front());
        from.pop_front();
        return first;
    }
    void record(QStringList& list, const QString& text)
    {
        std::lock_guard lock(m_mutex);
        list << text;
    }
    QStringList read(const QStringList& list) const
    {
        std::lock_guard lock(m_mutex);
        return list;
    }
    void shown(const QString& text)
    {
        std::function<void(const QString&)> handler;
        {
            std::lock_guard lock(m_mutex);
            handler = m_shownHandler;
        }
        // Outside the lock: the handler may show something itself.
        if (handler)
            handler(text);
    }
    QString chooser(const char* kind, const QString& title)
    {
        std::lock_guard lock(m_mutex);
        m_choosers << QLatin1String(kind) + title;
        return next(m_fileAnswers).value_or(QString());
    }

    mutable std::mutex m_mutex;
    QStringList m_messages, m_messageKinds, m_questions, m_dialogs, m_inputBoxes, m_choosers, m_statusTexts, m_pageCalls,
        m_asked, m_notices;
    std::map<std::type_index, std::deque<std::any>> m_typedAnswers;
    std::map<std::type_index, std::any> m_typedHandlers;
    std::map<std::type_index, std::any> m_lastQuestions;
    UiHost* m_questionPages = nullptr;
    std::deque<QString> m_dialogAnswers, m_fileAnswers;
    std::deque<std::optional<QString>> m_inputAnswers;
    DialogHandler m_dialogHandler;
    PageCallHandler m_pageCallHandler;
    std::function<void(const QString&)> m_shownHandler;
};

} // namespace tessaryn::test
