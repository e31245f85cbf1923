#pragma once

#include <QString>
#include <QVariant>
#include <span>

namespace tessaryn {

class CTessarynDoc;

// One row per label setting a page can put: how to read and store it, and
// what a put does afterwards. Every put goes through put(), so the rules
// (compare first, refresh, automatic length, the recorded change) live in
// this table rather than in a body per member.
struct LabelSettingPut {
    enum class Kind { Short, Bool, Text };
    enum class Refresh { None, Views, ViewsAndRuler };

    const char* member;
    Kind kind;
    QVariant (*get)(const CTessarynDoc&);
    void (*set)(CTessarynDoc&, const QVariant&); // takes the converted value
    bool compareFirst;
    bool ignoreNull;      // a null text leaves the setting alone
    Refresh refresh;
    bool recalcAutoWidth;
    // The undo step a put records (and so marks the label changed);
    // nullptr for a setting of the view that no label file holds.
    const char* summary;
};

class LabelSettingPuts {
public:
    static std::span<const LabelSettingPut> rows();
    static const LabelSettingPut* find(const QString& member);

    static QVariant get(const CTessarynDoc& document, const QString& member);
    // Converts the page's value to the member's type and applies the row;
    // true when the setting was stored. A value of the wrong type, or one
    // that leaves the label beyond what a label file may hold (and opening
    // takes), is refused: nothing changes, and the reason is shown (and
    // given in `why`).
    static bool put(CTessarynDoc& document, const QString& member, const QVariant& value, QString* why = nullptr);
};

} // namespace tessaryn
