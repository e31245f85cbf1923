#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QWebEnginePage>
#include <memory>

namespace tessaryn::bench {

// When the page first showed content on screen: the engine's first
// contentful paint, whose time is that of the frame that carried it. Pages
// of ours stay hidden until their words are translated, so it is also the
// first frame in the right language. Milliseconds since the epoch; -1 when
// nothing was painted within limitMs.
inline double firstContentfulPaint(QWebEnginePage* page, int limitMs)
{
    const QString read = QStringLiteral(
        "(function(){var e=performance.getEntriesByName('first-contentful-paint')[0];"
        "return e?performance.timeOrigin+e.startTime:-1;})()");
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < limitMs) {
        auto answer = std::make_shared<double>(-2);
        page->runJavaScript(read, [answer](const QVariant& v) { *answer = v.isValid() ? v.toDouble() : -1; });
        QElapsedTimer look;
        look.start();
        while (*answer == -2 && look.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        if (*answer > 0)
            return *answer;
        const qint64 pause = clock.elapsed() + 10;
        while (clock.elapsed() < pause)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return -1;
}

inline double nowMs() { return double(QDateTime::currentMSecsSinceEpoch()); }

} // namespace tessaryn::bench
