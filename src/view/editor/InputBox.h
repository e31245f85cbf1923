#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tessaryn {

// Asks for one line of text: the value of a text asked for at print time,
// the name of a new template. Return (or OK) confirms, Escape (or Cancel)
// backs out; Tab goes from the field to OK to Cancel and round again.
class InputBox final : public QDialog {
    Q_OBJECT
public:
    explicit InputBox(QWidget* owner = nullptr);

    // Runs the prompt modally; true when the user confirmed, the entered
    // text then being the result. A cancelled prompt keeps the last result.
    bool ask(const QString& title, const QString& prompt);
    const QString& result() const { return m_result; }

    QLineEdit* field() const { return m_field; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_prompt = nullptr;
    QLineEdit* m_field = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QString m_result;
};

} // namespace tessaryn
