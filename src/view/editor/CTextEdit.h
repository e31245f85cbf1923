#pragma once

#include "objects/DrawObjectFields.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace tessaryn {

class CDrawObj;
class CTessarynView;

// Types the text of a text or barcode object directly on the canvas: an
// edit field laid over the object in the label's colours and the object's
// font at the view's zoom. While the user types, the object (and its mirror
// copy) takes the text, refits its font and box, and the editor follows it.
// Leaving the field (a click elsewhere, Ctrl+Enter) keeps the text and
// records one history step; Escape puts everything back as it was.
class CTextEdit final : public QPlainTextEdit {
    Q_OBJECT
public:
    // Longest text the editor takes; a paste that would go past it is
    // refused with a message, so a stray clipboard cannot swamp the label.
    static constexpr int kMaxLength = 16384;

    explicit CTextEdit(CTessarynView& view);

    // Whether the object is one the editor opens: an unlocked static text
    // or an unlocked barcode.
    static bool canEdit(const CDrawObj* object);
    // Opens the editor over the object; false when it cannot be edited.
    bool begin(CDrawObj* object);
    bool editing() const { return m_object != nullptr; }
    CDrawObj* object() const { return m_object; }
    // Keeps the text: an empty one deletes the object, otherwise the mirror
    // copy follows and the history records the change.
    // An emptied text is deleted, unless `keepEmpty` (focus went on to a
    // pane, which may fill it in).
    void commit(bool keepEmpty = false);
    // Puts the object and its mirror copy back as they were when editing began.
    void cancel();
    // The object is about to go (undo, open, delete): close without touching it.
    void abandon();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void onTextChanged();
    void place();
    void keepCaretVisible();
    void close();

    CTessarynView& m_view;
    CDrawObj* m_object = nullptr;
    // How the object and its mirror copy stood when editing began.
    DrawObjectFields m_original;
    QString m_partnerGuid;
    DrawObjectFields m_partnerOriginal;
    bool m_wasModified = false;
    bool m_changed = false;
    bool m_closing = false;
    int m_lines = 1;
};

} // namespace tessaryn
