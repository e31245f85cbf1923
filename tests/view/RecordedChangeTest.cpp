// Every editing command the view offers records what it changes: one undo
// step with a summary, a changed label (so closing asks to save), and undo
// brings the label back. The test walks the command table itself, so a
// command added to the menus is covered without touching this file; a
// command that changes nothing on any of the fixture's selections fails
// unless it is one of the few that never change the label.
#include "document/CTessarynDoc.h"
#include "objects/CDrawRect.h"
#include "objects/CDrawTable.h"
#include "objects/KindCode.h"
#include "platform/questions/DesignQuestions.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"
#include "view/FakeToolView.h"
#include "view/editing/ClipboardCommands.h"
#include "view/editing/EditCommands.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace tessaryn;
using Id = EditCommands::Id;

namespace {

// A text, a turned and flipped box and a 2 × 2 table, back to front.
struct Fixture {
    test::TempRoot root;
    test::ScriptedUiHost ui;
    CTessarynDoc doc;
    test::FakeToolView view{doc};
    EditCommands commands{doc, view.selection, &view, &view.tools};
    CDrawObj* text = nullptr;
    CDrawObj* box = nullptr;
    CDrawTable* table = nullptr;

    Fixture()
    {
        doc.setDialogsEnabled(false);
        doc.NewLabel();

        text = new CDrawRect({0, 0, 3000, 1000}, kKindText);
        text->fields().value = QStringLiteral("AB12");
        doc.AddObject(text);
        box = new CDrawRect({5000, 2000, 8000, 4000}, kKindRectangle);
        box->fields().degree = 90;
        box->fields().flip = 1;
        doc.AddObject(box);
        table = new CDrawTable({0, 5000, 6000, 8000}, 2, 2);
        doc.AddObject(table);

        commands.setScreenGrabber([] {
            QImage shot(8, 8, QImage::Format_RGB32);
            shot.fill(Qt::gray);
            return std::optional<QImage>(shot);
        });
        // The pages answer as a person would: change the object and say OK,
        // a 2 × 3 table, a background, a cell's shading, the template.
        ui.answerQuestionsWith<PropertyDialogQuestion>([this](const PropertyDialogQuestion&) {
            view.selection.head()->fields().value = QStringLiteral("CD34");
            return PropertyDialogAnswer{true};
        });
        ui.answerQuestionsWith<NewTableQuestion>([](const NewTableQuestion&) {
            NewTableAnswer answer;
            answer.answered = true;
            answer.rows = 2;
            answer.columns = 3;
            answer.lineWidth = 1;
            return answer;
        });
        ui.answerQuestionsWith<BackgroundQuestion>(
            [](const BackgroundQuestion&) { return BackgroundAnswer{true, QStringLiteral("bg_dots.png")}; });
        ui.answerQuestionsWith<CellBackgroundQuestion>(
            [](const CellBackgroundQuestion&) { return CellBackgroundAnswer{true, QStringLiteral("shade_grey.bmp")}; });
        ui.answerQuestionsWith<TemplateQuestion>(
            [this](const TemplateQuestion&) { return TemplateAnswer{true, stampTemplate()}; });

    }
    // The label as opened: one step to go back to, nothing unsaved.
    void opened()
    {
        doc.history().reset();
        doc.TakeSnapshot(QStringLiteral("初始状态"));
        doc.SetModified(false);
    }
    // A template with one object of its own, to insert.
    QString stampTemplate() const
    {
        CTessarynDoc stamp;
        stamp.setDialogsEnabled(false);
        stamp.NewLabel();
        stamp.AddObject(new CDrawRect({100, 100, 900, 900}, kKindEllipse));
        const QString path = root.path(QStringLiteral("stamp.kql"));
        return stamp.SaveLabelAs(path) ? path : QString();
    }
    void settle()
    {
        for (int i = 0; i < UndoHistory::kTicks; ++i)
            doc.TimerTick();
    }
};

// The selections a command is tried on.
struct Selecting {
    const char* name;
    std::function<void(Fixture&)> select;
};

const std::vector<Selecting> kSetups = {
    {"the text and the box", [](Fixture& f) { f.view.selection.add(f.text); f.view.selection.add(f.box); }},
    {"the text alone", [](Fixture& f) { f.view.selection.add(f.text); }},
    {"two cells of the table",
     [](Fixture& f) {
         f.view.selection.add(f.table);
         f.table->setCellRange({0, 0, 0, 1});
     }},
    {"two merged cells",
     [](Fixture& f) {
         f.view.selection.add(f.table);
         f.table->merge(0, 0, 0, 1);
         f.table->setCellRange({0, 0, 0, 1});
     }},
};

// Commands that never change the label: the history's own, copying and
// choosing.
const std::set<int> kLeaveLabelAlone = {Id::kUndo, Id::kRedo, Id::kCopy, Id::kSelectAll, Id::kAddAll};

} // namespace

TEST(RecordedChange, EveryCommandThatChangesTheLabelLeavesOneUndoStep)
{
    // The menus' table, taken from a view of its own: ids and texts only.
    std::vector<std::pair<int, QString>> commands;
    {
        Fixture f;
        for (const EditCommands::Command& command : f.commands.table())
            commands.emplace_back(command.id, command.text);
    }
    ASSERT_FALSE(commands.empty());
    for (const auto& [id, text] : commands) {
        SCOPED_TRACE(text.toStdString());
        bool changedOnce = false;
        for (const Selecting& setup : kSetups) {
            SCOPED_TRACE(setup.name);
            Fixture f;
            setup.select(f);
            f.opened();
            // Something to paste: what is selected.
            f.commands.setClipboard(ClipboardCommands::copyText(f.commands.context()));
            const QString before = f.doc.definitionText(-1);
            const int steps = f.doc.history().count();
            if (!f.commands.run(id) || f.doc.definitionText(-1) == before)
                continue;
            changedOnce = true;
            EXPECT_TRUE(f.doc.IsModified());
            f.settle();
            // (The property dialog keeps a restore point of its own
            // before its step: one undo still brings the label back.)
            ASSERT_GT(f.doc.history().count(), steps) << "the change left no undo step";
            EXPECT_FALSE(f.doc.history().summary(f.doc.history().index()).isEmpty());
            ASSERT_TRUE(f.commands.run(Id::kUndo));
            EXPECT_TRUE(f.doc.definitionText(-1) == before) << "undo did not bring the label back";
        }
        if (!kLeaveLabelAlone.contains(id)) {
            EXPECT_TRUE(changedOnce) << "the command changed nothing on any selection of the fixture";
        }
    }
}
