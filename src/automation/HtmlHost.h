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
class PrintJobEvents;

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
    // Calls a function of every pane's page and of every page shown as a
    // dialog now.
    void callEveryPage(const QString& function, const QVariantList& args);
    // Shows a page of the html folder as a modal dialog; "" when cancelled
    // or when the page is not installed.
    QString showDialog(const QString& page, const QString& query, const QString& title, int width, int height,
                       QWidget* parent);

    // DocumentObserver: every pane hears the change through its page
    // function ("callback_SelectionChanged", ...).
    void labelChanged(LabelChange change) override;
    static QString pageCallbackFor(LabelChange change);

    // Tells every pane and every page shown as a dialog of the jobs these
    // events come from: callback_PrintStarted(labels),
    // callback_LabelPrinted(printed, labels) and
    // callback_PrintEnded(completed), in the order the job sent them. The
    // progress page follows the job through them.
    void followPrintJob(const PrintJobEvents& events);

    // One profile for every page: kept off the record (nothing written to
    // disk) and given Qt's channel script before any page script runs.
    static QWebEngineProfile* profile();
    // Marks the pages loaded from now on with the interface's language,
    // before anything in them is styled (see HtmlHost.cpp).
    static void markPagesLanguage();

private:
    struct Pane {
        QString name;
        QPointer<CActionView> view;
    };

    ICTessarynCtrl& m_control;
    CTessarynDoc& m_document;
    std::vector<Pane> m_panes;
    // The pages shown as dialogs, innermost last, while they show.
    std::vector<QPointer<CActionView>> m_dialogs;
};

} // namespace tessaryn
