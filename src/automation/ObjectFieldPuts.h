#pragma once

#include <QString>
#include <QVariant>
#include <span>

namespace tessaryn {

class CDrawObj;
class ObjectView;

// One row per field of a drawing object a page can read and put: the stored
// record's key, the member's type, and what a put does (compare first, fit
// the object to its content, let the object react, history entry). The
// object wrapper of the pages runs every put through put().
struct ObjectFieldPut {
    // Short: a 16-bit field; Int: a 32-bit one; Dots: a length or position
    // in whole dots (kept in hundredths); Float: a single-precision number.
    enum class Kind { Text, Short, Int, Dots, Bool, Float };

    const char* member;
    const char* key;          // the field in the stored record
    Kind kind;
    QVariant (*get)(const CDrawObj&);
    void (*set)(CDrawObj&, const QVariant&, const ObjectView*); // takes the converted value
    bool compareFirst;
    bool autoSize;            // refit the object to its content
    bool afterChange;         // the object's own reaction to a property change
    bool rebuildSerial;       // a serial text shows prefix + first number + suffix again
    const char* summary;      // the undo step every put records
    bool mirrored = false;    // content: the object's mirror copy follows
};

class ObjectFieldPuts {
public:
    static std::span<const ObjectFieldPut> rows();
    static const ObjectFieldPut* find(const QString& member);

    static QVariant get(const CDrawObj& object, const QString& member);
    // Converts the page's value, applies the row and tells the document;
    // true when the field was stored. A value the field cannot hold, or
    // that would make the saved label one that does not open again, is
    // refused: nothing changes, and the reason is shown (and given in `why`).
    static bool put(CDrawObj& object, const QString& member, const QVariant& value, const ObjectView* view,
                    QString* why = nullptr);
    // Whether put() would take the value, without putting it; the reason
    // in `why` when not. True for a member that is not in the table.
    static bool acceptable(const CDrawObj& object, const QString& member, const QVariant& value, QString* why);
    // The value a member reads when its object is gone.
    static QVariant emptyValue(const QString& member);

    // Prefix, suffix, first number and shown value of a serial text in one
    // step, with one history entry; the mirror copy follows. Texts too long
    // for a label file are refused with a message.
    static void setSequence(CDrawObj& object, const QString& prefix, const QString& suffix,
                            const QString& first, const QString& text, const ObjectView* view);
};

} // namespace tessaryn
