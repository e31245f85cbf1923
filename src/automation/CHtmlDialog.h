#pragma once

#include <QDialog>
#include <QString>

namespace tessaryn {

class CActionView;
class ICTessarynCtrl;

// A page of the html folder shown as a modal dialog. OK asks the page's
// getConfig for the result (a Promise is awaited); Cancel gives "". The page
// closes it through the control object's CurrentDialogOnOK and
// CurrentDialogOnCancel, or its ButtonOK and ButtonCancel elements.
class CHtmlDialog : public QDialog {
    Q_OBJECT
public:
    CHtmlDialog(ICTessarynCtrl* control, const QString& pageAndQuery, const QString& title, int width,
                int height, QWidget* parent = nullptr);
    ~CHtmlDialog() override;

    // Runs the dialog; the result text, "" when cancelled.
    QString run();

    // OK: asks getConfig and closes with its value as text.
    void requestOk();
    // Closes with OK and this result.
    void finishOk(const QString& result);
    void cancelDialog();

    const QString& result() const { return m_result; }
    CActionView* view() const { return m_view; }

private:
    void growToContent();

    ICTessarynCtrl* m_control = nullptr;
    CActionView* m_view = nullptr;
    QString m_result;
    bool m_closing = false;
};

} // namespace tessaryn
