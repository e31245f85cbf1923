/*
 * Tests editProperties with a ScriptedUiHost that supplies queued answers and records each
 * question asked. For a date text and a decorative box, the first answer is a default one that
 * leaves the object unchanged, and the second carries true plus a new value that is applied. A
 * locked object asks no question at all.
 */
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "objects/TextTypeCode.h"
#include "support/ScriptedUiHost.h"

#include <gtest/gtest.h>

using namespace tessaryn;

// Editing an object asks for what its kind needs; the answer changes the
// object, a cancelled question leaves it as it was, and a locked object
// asks nothing.
TEST(EditProperties, TheAnswerChangesTheObjectAndACancelLeavesIt)
{
    test::ScriptedUiHost ui;
    CDrawRect date({0, 0, 4000, 1000}, kKindText);
    date.fields().textType = kTextDate;
    date.fields().value = QStringLiteral("YYYY-MM-DD");
    // Answers are used in order: the default DateAnswer leaves the format as it was, the second
    // replaces it.
    ui.answerQuestions<DateQuestion>({DateAnswer{}, DateAnswer{true, QStringLiteral("YYYY年MM月DD日")}});
    date.editProperties();
    EXPECT_EQ(date.fields().value, QStringLiteral("YYYY-MM-DD"));
    date.editProperties();
    EXPECT_EQ(date.fields().value, QStringLiteral("YYYY年MM月DD日"));

    CDrawRect box({0, 0, 4000, 4000}, kKindBox);
    const QString before = box.fields().box;
    ui.answerQuestions<BoxQuestion>({BoxAnswer{}, BoxAnswer{true, QStringLiteral("frame 3.png")}});
    box.editProperties();
    EXPECT_EQ(box.fields().box, before);
    box.editProperties();
    EXPECT_EQ(box.fields().box, QStringLiteral("frame 3.png"));
    // Every call asked its question, even the ones whose answer changed nothing.
    EXPECT_EQ(ui.asked(), (QStringList{QStringLiteral("a date"), QStringLiteral("a date"),
                                       QStringLiteral("a decorative box"), QStringLiteral("a decorative box")}));

    // The record of asked questions is reset so the locked case starts empty.
    ui.clear();
    box.fields().locked = true;
    ui.answerQuestions<BoxQuestion>({BoxAnswer{true, QStringLiteral("other.png")}});
    // The queued answer is never used, and the box keeps its earlier value.
    box.editProperties();
    EXPECT_TRUE(ui.asked().isEmpty());
    EXPECT_EQ(box.fields().box, QStringLiteral("frame 3.png"));
}
