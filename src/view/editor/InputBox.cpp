/*
 * Builds a fixed-size modal prompt for one line of text and runs it on demand. The constructor
 * places a label, a line edit and two buttons at fixed pixel positions; ask() clears the field,
 * centres the dialog and blocks in exec() until it is accepted or rejected. Only an accepted run
 * copies the field into the stored result, so a cancelled run keeps whatever an earlier run left
 * there.
 */
#include "view/editor/InputBox.h"

#include "platform/Translator.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace tessaryn {

InputBox::InputBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    // The fixed size matches the hand-placed geometry below: the field spans x 5 to 389 of the 400
    // pixels, and the buttons at x 300 to 390 sit beside the 290-wide prompt.
    setFixedSize(400, 125);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    setFont(font);

    m_prompt = new QLabel(this);
    m_prompt->setGeometry(5, 10, 290, 55);
    m_prompt->setWordWrap(true);
    m_prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_prompt->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    m_field = new QLineEdit(this);
    m_field->setGeometry(5, 75, 384, 24);

    m_ok = new QPushButton(Translate(QStringLiteral("确定")), this);
    m_ok->setGeometry(300, 10, 90, 25);
    // With auto-default off, no button becomes the default when it takes focus; Return is handled
    // in keyPressEvent instead.
    m_ok->setAutoDefault(false);
    m_cancel = new QPushButton(Translate(QStringLiteral("取消")), this);
    m_cancel->setGeometry(300, 40, 90, 25);
    m_cancel->setAutoDefault(false);

    setTabOrder(m_field, m_ok);
    setTabOrder(m_ok, m_cancel);
    // Closes the Tab ring back to the field.
    setTabOrder(m_cancel, m_field);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void InputBox::keyPressEvent(QKeyEvent* event)
{
    // Return confirms wherever the focus is, even on the Cancel button:
    // Escape and Cancel are the ways out.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool InputBox::ask(const QString& title, const QString& prompt)
{
    setWindowTitle(title);
    m_prompt->setText(prompt);
    m_field->clear();
    // Centred on the owner's screen (the desktop when there is no owner).
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect desk = screen->availableGeometry();
        // For example, an available area of 1920x1040 at the origin puts the dialog at x
        // (1920-400)/2 = 760 and y (1040-125)/2 = 457.
        move(desk.left() + (desk.width() - width()) / 2, desk.top() + (desk.height() - height()) / 2);
    }
    m_field->setFocus();
    if (exec() != QDialog::Accepted)
        return false;
    // Reached only after an accept; a reject returns early, before m_result is touched.
    m_result = m_field->text();
    return true;
}

} // namespace tessaryn
