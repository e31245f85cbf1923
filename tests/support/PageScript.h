#pragma once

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

// Waits until `condition` (a script expression) is true in the page. A page
// still loading may drop a question, so each look waits a moment only and
// is asked again.
inline bool waitFor(QWebEnginePage* page, const QString& condition, int waitMs = kPageWaitMs)
{
    const QString code = QStringLiteral("!!(%1)").arg(condition);
    return QTest::qWaitFor(
        [&] {
            auto answer = std::make_shared<std::optional<bool>>();
            page->runJavaScript(code, [answer](const QVariant& v) { *answer = v.toBool(); });
            (void)QTest::qWaitFor([&] { return answer->has_value(); }, 1000);
            return answer->value_or(false);
        },
        waitMs);
}

} // namespace tessaryn::test
