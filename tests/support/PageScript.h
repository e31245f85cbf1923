#pragma once

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

namespace tessaryn::test {

// How long a page gets to answer a question or to reach a state.
constexpr int kPageWaitMs = 30000;

// Runs `code` in the page and waits for its value; no answer fails the test.
inline QVariant js(QWebEnginePage* page, const QString& code, int waitMs = kPageWaitMs)
{
    auto state = std::make_shared<std::pair<bool, QVariant>>();
    page->runJavaScript(code, [state](const QVariant& v) { *state = {true, v}; });
    (void)QTest::qWaitFor([&] { return state->first; }, waitMs);
    EXPECT_TRUE(state->first) << "no answer to: " << code.toStdString();
    return state->second;
}

// Waits until `condition` (a script expression) is true in the page. One
// question is out at a time; one a page dropped while it navigated is asked
// again after a while. The wait is a plain loop: a wait nested inside
// another starves the engine's own work and pages then load many times
// slower.
inline bool waitFor(QWebEnginePage* page, const QString& condition, int waitMs = kPageWaitMs)
{
    const QString code = QStringLiteral("!!(%1)").arg(condition);
    const QDeadlineTimer deadline(waitMs);
    auto met = std::make_shared<bool>(false);
    while (!deadline.hasExpired()) {
        auto answered = std::make_shared<bool>(false);
        page->runJavaScript(code, [met, answered](const QVariant& v) {
            *answered = true;
            *met = *met || v.toBool();
        });
        const QDeadlineTimer look(5000);
        while (!*answered && !*met && !look.hasExpired() && !deadline.hasExpired())
            QTest::qWait(5);
        if (*met)
            return true;
    }
    return false;
}

// Clicks the element `selector` names once it is shown and enabled (a pane
// rebuilds its form after a change); false when it never is.
inline bool click(QWebEnginePage* page, const QString& selector, int waitMs = kPageWaitMs)
{
    const QString quoted = QString::fromUtf8(QJsonDocument(QJsonArray{selector}).toJson(QJsonDocument::Compact));
    return waitFor(page,
                   QStringLiteral("(e => !!e && !e.disabled && (e.click(), true))(document.querySelector(%1[0]))").arg(quoted),
                   waitMs);
}

} // namespace tessaryn::test
