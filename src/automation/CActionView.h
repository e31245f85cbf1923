#pragma once

#include <QStringList>
#include <QVariant>
#include <QWebEngineView>
#include <functional>

class QWebChannel;

namespace tessaryn {

class BridgePage;
class ICTessarynCtrl;

// A pane or dialog page of the html folder with the control object as its
// `tessaryn.ctl`. The program calls the page's functions by name, in order;
// a missing page or function does nothing. Keys the program keeps for
// itself (function keys, Help, Escape, Ctrl+N/P/D, Alt+Left/Right) and the
// right mouse button never reach the page.
class CActionView : public QWebEngineView {
    Q_OBJECT
public:
    explicit CActionView(ICTessarynCtrl* control, QWidget* parent = nullptr);
    ~CActionView() override;

    // "toolbar.htm", "../html/toolbar.htm" or "color.htm?color=ff0000":
    // a page of the html folder, with its query.
    void loadPage(const QString& relativePath);
    // Loads the page the first time the view is shown: a pane hidden at
    // start costs its page's memory and start-up time only once it is used.
    void loadPageWhenShown(const QString& relativePath);
    static QUrl pageUrl(const QString& relativePath);

    // Calls window[name](args...) when the page defines it.
    void callFunction(const QString& name, const QVariantList& args = {});
    // The same, handing the function's result (null when missing) to done.
    void callFunctionForValue(const QString& name, std::function<void(const QVariant&)> done);

    QWebChannel* channel() const { return m_channel; }
    BridgePage* bridgePage() const { return m_page; }

    // True for the key and mouse events a page never sees.
    static bool swallows(const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void watchFocusProxy();

    QString m_pendingPage;
    QWebChannel* m_channel = nullptr;
    BridgePage* m_page = nullptr;
};

} // namespace tessaryn
