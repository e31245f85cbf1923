#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace tessaryn {

// The small box that shows how far a label-group generation has come: one
// line of text and a bar. It stays hidden until the first file is written
// and never takes the focus from the window.
class GroupProgressBox : public QDialog {
    Q_OBJECT
public:
    explicit GroupProgressBox(QWidget* parent = nullptr);

    // Shows the box with this line ("正在生成3/  12") and the bar at done
    // of total.
    void showProgress(const QString& text, int done, int total);
    QString text() const;

private:
    QLabel* m_text = nullptr;
    QProgressBar* m_bar = nullptr;
};

} // namespace tessaryn
