#pragma once

#include "automation/CActionView.h"
#include "automation/CHtmlDialog.h"
#include "support/PageScript.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <initializer_list>

namespace tessaryn::test {

// Copies pages (paths below html/, e.g. "js/bridge.js") from the source
// tree into a test's html folder.
inline void copyPages(const QString& htmlFolder, std::initializer_list<const char*> files)
{
    for (const char* file : files) {
        const QString to = htmlFolder + QLatin1Char('/') + QLatin1String(file);
        QDir().mkpath(QFileInfo(to).path());
        QFile::copy(QStringLiteral(TESSARYN_SOURCE_DIR "/html/") + QLatin1String(file), to);
    }
}

// Runs `call`; `act` works on the page of each dialog it shows (with the
// page's file name), once the page is filled in, until `done` holds and
// every dialog has closed. A dialog still open after twice `waitMs` is
// closed and fails the test.
inline void driveDialogs(const std::function<void()>& call, const std::function<bool()>& done,
                         const std::function<void(const QString&, QWebEnginePage*)>& act,
                         int waitMs = kPageWaitMs)
{
    QTimer tick;
    tick.setInterval(30);
    bool busy = false;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<CHtmlDialog*>(QApplication::activeModalWidget());
        if (busy || !dialog)
            return;
        busy = true;
        QWebEnginePage* page = dialog->view()->page();
        if (js(page, QStringLiteral("!!(document.body && document.body.dataset.ready === '1')")).toBool())
            act(dialog->view()->url().fileName(), page);
        busy = false;
    });
    tick.start();
    // A page that never closes (one that missed what should close it)
    // fails the test instead of hanging it.
    QTimer guard;
    guard.setInterval(2 * waitMs);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<CHtmlDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << dialog->view()->url().fileName().toStdString() << " is still open";
            dialog->reject();
        }
    });
    guard.start();
    call();
    EXPECT_TRUE(QTest::qWaitFor(done, waitMs));
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, waitMs));
}

// The window's menu action with this (shown) text; null when there is none.
inline QAction* menuAction(QWidget& window, const QString& text)
{
    for (QAction* a : window.findChildren<QAction*>())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace tessaryn::test
