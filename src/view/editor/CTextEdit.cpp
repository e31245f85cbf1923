/*
 * An in-place editor widget, laid over the view, for static text and barcode objects. begin()
 * saves the object's fields, and those of its mirror partner, and places the field over the
 * object. Each change of the text is written to the object straight away: the box and the partner
 * are refitted and the label is told it changed, but no history entry is made. commit() ends with
 * one history entry, or deletes an emptied object; cancel() puts back the saved fields and the
 * modified flag. close() sets m_closing while it hides the field, so focus and text events raised
 * by hiding do not commit again.
 */
#include "view/editor/CTextEdit.h"

#include "document/CTessarynDoc.h"
#include "objects/CDrawObj.h"
#include "objects/DrawColours.h"
#include "objects/KindCode.h"
#include "objects/TextRenderer.h"
#include "platform/UiHost.h"
#include "view/CTessarynView.h"
#include "view/editing/ClipboardCommands.h"
#include "objects/TextTypeCode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <algorithm>

namespace tessaryn {

namespace {

// Counts newlines plus one, so an empty text is one line and "a\nb" is two.
int lineCount(const QString& text)
{
    return int(text.count(QLatin1Char('\n'))) + 1;
}

// Keeps the top-left corner and takes the size the content asks for (a
// word-wrapped text keeps its box).
void refitBox(CDrawObj& object, const CTessarynView& view)
{
    object.autoSize(&view);
}

} // namespace

CTextEdit::CTextEdit(CTessarynView& view)
    : QPlainTextEdit(&view)
    , m_view(view)
{
    // No wrapping, no scroll bars and a zero margin keep the typed text where the object draws it;
    // the field stays hidden until begin().
    setObjectName(QStringLiteral("textEditor"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);
    document()->setDocumentMargin(0);
    hide();
    connect(this, &QPlainTextEdit::textChanged, this, &CTextEdit::onTextChanged);
}

// A null, locked or non-static-text object is refused; barcodes are editable whatever their text
// type.
bool CTextEdit::canEdit(const CDrawObj* object)
{
    if (!object || object->fields().locked)
        return false;
    const DrawObjectFields& f = object->fields();
    return (f.shape == kKindText && f.textType == kTextStatic) || f.shape == kKindBarcode;
}

// An edit still open is committed first, even when the new object then proves not editable and
// false is returned.
bool CTextEdit::begin(CDrawObj* object)
{
    if (editing())
        commit();
    if (!canEdit(object))
        return false;
    // A change still waiting for its history step gets it now, so the
    // typing that follows is a step of its own.
    CTessarynDoc& doc = m_view.document();
    if (doc.history().pending())
        doc.TakeSnapshot(doc.history().pendingSummary());
    m_object = object;
    // The saved fields and modified flag are what cancel() restores.
    m_original = object->fields();
    m_wasModified = doc.IsModified();
    m_changed = false;
    const CDrawObj* partner = object->findMirrorTarget();
    // The partner is remembered by guid, and cancel() finds it again by scanning the object list.
    m_partnerGuid = partner ? partner->fields().guid : QString();
    if (partner)
        m_partnerOriginal = partner->fields();

    const LabelSettings& label = doc.labelSettings();
    QPalette colours = palette();
    colours.setColor(QPalette::Base, DrawColours::labelColour(label.bkcolor, Qt::white));
    colours.setColor(QPalette::Text, DrawColours::labelColour(label.color, Qt::black));
    setPalette(colours);

    {
        // Blocking signals keeps the initial text from reaching onTextChanged and counting as a
        // change; the text is cut to kMaxLength.
        const QSignalBlocker quiet(this);
        setPlainText(object->fields().value.left(kMaxLength));
    }
    m_lines = lineCount(toPlainText());
    // A turned object is edited upright, at the size its text asks for.
    if (object->fields().degree != 0 && object->fields().degree != 180)
        refitBox(*object, m_view);
    place();
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    moveCursor(QTextCursor::End);
    place();
    return true;
}

// An upright object uses its corners shifted one pixel left. A turned object swaps width and
// height from its top-left corner: a position 100 wide and 40 high gives a field 40 wide and 100
// high before conversion to device units.
void CTextEdit::place()
{
    if (!m_object)
        return;
    const DrawObjectFields& f = m_object->fields();
    QRect r;
    const LogicalRect pos = f.position.normalized();
    const bool upright = f.degree == 0 || f.degree == 180;
    if (upright) {
        r = QRect(m_view.toDevice(pos.topLeft()), m_view.toDevice(pos.bottomRight())).normalized();
        r.translate(-1, 0);
    } else {
        const QPoint topLeft = m_view.toDevice(pos.topLeft());
        const QPoint size = m_view.toDevice(pos.topLeft() + QPoint(pos.height(), pos.width())) - topLeft;
        r = QRect(topLeft, QSize(std::abs(size.x()), std::abs(size.y())));
    }
    const QFont font = TextRenderer::zoomedObjectFont(f, m_view.zoom());
    setFont(font);
    // Never smaller than the text itself, with room for the caret at the
    // end of the longest line: nothing typed may scroll out of sight.
    const QFontMetrics metrics(font);
    int widest = 0;
    const QStringList lines = toPlainText().split(QLatin1Char('\n'));
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The width is the largest of the box plus 4, the widest line plus 6, and 8; a 50-pixel box
    // with a 60-pixel line gives 66.
    r.setWidth(std::max({r.width() + 4, widest + 6, 8}));
    r.setHeight(std::max({r.height(), int(lines.size()) * metrics.lineSpacing() + 2, 8}));
    setGeometry(r);
    // The field is as big as the text: a line typed before the font shrank
    // must not stay scrolled out of sight.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void CTextEdit::onTextChanged()
{
    // Changes made while closing, or with no object, are ignored.
    if (!m_object || m_closing)
        return;
    const QString text = toPlainText();
    m_changed = true;
    m_object->setValue(text);
    const int lines = lineCount(text);
    // The font is refitted only when the line count changes, and only for text objects; a turned
    // object measures its box with the sides swapped.
    if (lines != m_lines && m_object->shape() == kKindText) {
        // As many lines as now fill the object's height.
        const LogicalRect r = m_object->position().normalized();
        const bool upright = m_object->fields().degree == 0 || m_object->fields().degree == 180;
        const QSize area = upright ? QSize(r.width(), r.height()) : QSize(r.height(), r.width());
        const DrawObjectFields& f = m_object->fields();
        const QSize font = TextRenderer::suggestFontSize(area.width(), area.height(), f.fontname, f.fontbold,
                                                         f.fontitalic, f.fontunderline, text);
        // A zero suggestion keeps the old size; larger sizes are capped at 32767 to fit a short.
        if (font.height() > 0 && font.height() != f.fontsize)
            m_object->fields().fontsize = short(std::min(font.height(), 32767));
    }
    m_lines = lines;
    refitBox(*m_object, m_view);
    // The mirror copy follows as the text is typed.
    if (CDrawObj* partner = m_object->findMirrorTarget()) {
        partner->setValue(text);
        partner->fields().fontsize = m_object->fields().fontsize;
        refitBox(*partner, m_view);
        partner->invalidate();
    }
    m_object->invalidate();
    // The label learns of the change at once, but the history entry waits for commit().
    m_view.document().RecalcAutoWidth(true);
    place();
    m_view.document().labelChanged(LabelChange::Text);
    keepCaretVisible();
    m_view.update();
}

void CTextEdit::keepCaretVisible()
{
    // The caret's place in the view is the field's x plus the caret's x. With the view 800 wide
    // and the caret at 850, the view scrolls by 60; a caret left of the ruler strip scrolls back
    // with the same 10-pixel margin.
    const int caretX = std::max(0, cursorRect().x());
    const int clientWidth = m_view.width();
    const int rulerPixels = m_view.geometry().logicalToClient({m_view.geometry().rulerThickness(), 0}).x()
                            + ViewGeometry::kRulerStripPixels;
    const int at = x() + caretX;
    if (at > clientWidth)
        m_view.scrollHorizontally(at - clientWidth + 10);
    else if (at < rulerPixels)
        m_view.scrollHorizontally(-(rulerPixels - at + 10));
    // Placed again so the field follows any scroll just made.
    place();
}

void CTextEdit::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels and Ctrl+Enter commits; a plain Enter reaches QPlainTextEdit and starts a new
    // line.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    if (ctrl && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        commit();
        return;
    }
    // Typing stops at the same limit as pasting.
    const bool inserts = !event->text().isEmpty() && event->text().at(0).isPrint() && !ctrl;
    if (inserts && !textCursor().hasSelection() && toPlainText().size() >= kMaxLength) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CTextEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A menu or a message box opened over the editor keeps it open.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    // Going on in the canvas ends an emptied text there. Going on to a pane
    // (the properties, to type the content there) keeps it for that pane.
    if (editing() && !m_closing) {
        const QWidget* next = QApplication::focusWidget();
        // keepEmpty holds when focus moved to some other widget, neither the view nor this editor.
        commit(next && next != &m_view && next != this);
    }
}

bool CTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

void CTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    QString text = source->text();
    // CRLF is replaced before lone CR; the other order would turn each CRLF into two newlines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The selected text will be replaced, so only the rest counts. A paste that would pass
    // kMaxLength is refused whole with a message, never shortened.
    const int kept = int(toPlainText().size()) - int(textCursor().selectedText().size());
    if (qsizetype(kept) + text.size() > kMaxLength) {
        showMessage(QStringLiteral("粘贴的文字太长，一个对象最多%1个字符").arg(kMaxLength));
        return;
    }
    textCursor().insertText(text);
}

void CTextEdit::close()
{
    // m_closing stops the focus-out raised by hide() from calling commit(); clearing m_object
    // makes editing() false.
    m_closing = true;
    m_object = nullptr;
    hide();
    m_closing = false;
}

// Ends the edit without committing or restoring: the object keeps the text typed so far.
void CTextEdit::abandon()
{
    if (editing())
        close();
}

void CTextEdit::commit(bool keepEmpty)
{
    if (!editing() || m_closing)
        return;
    // The object, the text and the change flag are read before close() clears the editing state.
    CDrawObj* object = m_object;
    const QString text = toPlainText();
    const bool changed = m_changed;
    close();
    CTessarynDoc& doc = m_view.document();
    if (text.isEmpty() && keepEmpty) {
        m_view.selectOnly(object);
        return;
    }
    // The delete command refuses locked objects, so the emptied object then stays, selected.
    if (text.isEmpty()) {
        // An empty text goes, unless the object is locked.
        m_view.selectOnly(object);
        m_view.runCommand(EditCommands::kDelete);
        m_view.setFocus();
        return;
    }
    object->setValue(text);
    object->autoSize(&m_view);
    CDrawObj* partner = object->findMirrorTarget();
    // A partner is created only when none exists, the label asks for automatic mirrors, and the
    // object is not itself a mirror of another.
    if (!partner && doc.labelSettings().autoMirror && object->fields().guid_mirror_from.isEmpty()) {
        ClipboardCommands::mirrorObject(m_view.commands().context(), object);
        partner = object->findMirrorTarget();
    }
    if (partner) {
        partner->setValue(text);
        partner->autoSize(&m_view);
    }
    // A history entry is made when the text changed or a partner exists, the case where the
    // partner was just made or updated.
    if (changed || partner)
        doc.recordChange(QStringLiteral("文字内容改变"));
    m_view.update();
    m_view.setFocus();
}

void CTextEdit::cancel()
{
    if (!editing())
        return;
    CDrawObj* object = m_object;
    close();
    CTessarynDoc& doc = m_view.document();
    // An unchanged edit needs nothing restored; otherwise the object and its partner get their
    // saved fields and their QR caches are dropped.
    if (m_changed) {
        object->fields() = m_original;
        object->discardQrCache();
        object->invalidate();
        for (CDrawObj* other : doc.objectList())
            if (!m_partnerGuid.isEmpty() && other->fields().guid == m_partnerGuid) {
                other->fields() = m_partnerOriginal;
                other->discardQrCache();
                other->invalidate();
            }
        doc.RecalcAutoWidth(true);
        // The document's modified flag goes back to its value from before begin().
        doc.SetModified(m_wasModified);
        doc.labelChanged(LabelChange::Text);
    }
    m_view.update();
    m_view.setFocus();
}

} // namespace tessaryn
