#pragma once

#include "document/DocumentObserver.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <vector>

class QWebEngineProfile;
class QWidget;

namespace tessaryn {

class CActionView;
class CTessarynDoc;
class ICTessarynCtrl;

// The panes and dialogs made of pages: creates them around the control
// object, calls page functions by pane name and forwards the document's page
// callbacks to every pane.
class HtmlHost : public QObject, public DocumentObserver {
    Q_OBJECT
public:
    HtmlHost(ICTessarynCtrl& control, CTessarynDoc& document, QObject* parent = nullptr);
    ~HtmlHost() override;

    // A pane named `name` ("toolbar", "property", "data", ...) showing `page`.
    // `whenShown`: the page loads the first time the pane is shown.
    CActionView* createPane(const QString& name, const QString& page, QWidget* parent, bool whenShown = false);
    CActionView* pane(const QString& name) const;

    // Calls a function of one pane's page, or of every pane when `pane` is
    // empty; nothing happens where the pane or the function is missing.
    void callPageFunction(const QString& pane, const QString& function, const QStringList& args);
    // Shows a page of the html folder as a modal dialog; "" when cancelled
    // or when the page is not installed.
    QString showDialog(const QString& page, const QString& query, const QString& title, int width, int height,
                       QWidget* parent);

    // DocumentObserver: every pane hears the change through its page
    // function ("callback_SelectionChanged", ...).
    void labelChanged(LabelChange change) override;
    static QString pageCallbackFor(LabelChange change);

    // One profile for every page: kept off the record (nothing written to
    // disk) and given Qt's channel script before any page script runs.
    static QWebEngineProfile* profile();

private:
    struct Pane {
        QString name;
        QPointer<CActionView> view;
    };

    ICTessarynCtrl& m_control;
    CTessarynDoc& m_document;
    std::vector<Pane> m_panes;
};

} // namespace tessaryn
