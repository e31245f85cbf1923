#include "app/GroupProgressBox.h"

#include "platform/Translator.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tessaryn {

GroupProgressBox::GroupProgressBox(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("groupProgress"));
    setModal(false);
    // Shown beside the window while the user keeps looking at the label.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(this);
    m_text->setMinimumWidth(280);
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
}

void GroupProgressBox::showProgress(const QString& text, int done, int total)
{
    setWindowTitle(Translate(QStringLiteral("生成标签组")));
    m_text->setText(text);
    m_bar->setRange(0, std::max(total, 1));
    m_bar->setValue(std::clamp(done, 0, std::max(total, 1)));
    if (!isVisible()) {
        adjustSize();
        if (QWidget* window = parentWidget()) {
            // Centred over the window rather than wherever the desktop puts it.
            const QRect frame = window->frameGeometry();
            move(frame.center() - rect().center());
        }
        show();
    }
}

QString GroupProgressBox::text() const
{
    return m_text->text();
}

} // namespace tessaryn
