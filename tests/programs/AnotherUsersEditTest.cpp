// A tier's factor and a note's text that another user changed through a recordset of their own
// between the window's read and its write: the window says so, the cell keeps what the user
// typed, the database keeps the other user's value, and the window goes on. And the program
// itself, which the window saves whole, changed by another user meanwhile, deleted by another
// user, and written by the user's own assignment dialog.
#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "ProgramsFixture.h"
#include "areas/programs/cfrmRebateNotesEdit.h"
#include "areas/programs/clsRebateNotes.h"
#include "areas/programs/fNotesEditor.h"
#include "areas/programs/fSystemTieredRebates.h"
#include "areas/programs/fTieredRebateProgram.h"
#include "data/clsDB.h"
#include "data/clsRebateProgram.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "support/Screenshot.h"
#include "ui/SaveCheckingOthers.h"

using namespace programstest;
using basic::Variant;

namespace {

class AnotherUsersEditTest : public ProgramsTest {};

TEST_F(AnotherUsersEditTest, TheWindowSaysSoAndTheTypedValueStays) {
    const int program = addProgram("B", "Gold", "S", {21}, {{1, 0.01, 100}});
    run("INSERT INTO RebateProgramNotes (RegionID, RebateProgramID, RegionTypeCode, Note1) VALUES (21, " +
        std::to_string(program) + ", 'B', 'Before')");
    const char* const refused = "Row cannot be located for updating. Some values may have been changed since it was last read.";

    struct Case {
        const char* what;
        long col;
        const char* typed;
        // The other user's change, through a recordset of their own.
        std::function<void()> otherUser;
        const char* stored;
        const char* query;
        // Opens the window, runs the check on its grid, then closes it.
        std::function<void(const std::function<void(forms::Form&, controls::Grid&)>&)> inWindow;
    };
    const std::vector<Case> cases{
        {"a tier's factor", fTieredRebateProgram::kFactor, "0.09",
         [&] {
             auto rs = gateway->GetRebateProgramTierRecordSet(program);
             rs->Fields(Variant("Factor")).setValue(Variant(0.04));
             rs->Update();
         },
         "0.04", "SELECT RebateFactor FROM RebateTieredAmt",
         [&](const auto& check) {
             auto& w = openEditor("B", 21);
             check(w, *w.grdTiers);
             // Closing writes the open edit, is refused again, and closes all the same.
             script().answerMsgBox(forms::vbOK);
             EXPECT_TRUE(w.Unload());
         }},
        {"a note's text", cfrmRebateNotesEdit::kNote, "Mine",
         [&] {
             clsRebateNotes other;
             other.setConnectString(cs);
             other.setRegionID(21);
             other.setRegionTypeCode("B");
             other.setRebateProgramID(program);
             auto rs = other.Details();
             rs->Fields(Variant("Note1")).setValue(Variant("Theirs"));
             rs->Update();
         },
         "Theirs", "SELECT Note1 FROM RebateProgramNotes",
         [&](const auto& check) {
             auto notes = std::make_shared<cfrmRebateNotesEdit>();
             notes->setConnectString(cs);
             notes->setRegionTypeCode("B");
             notes->setRebateProgramID(program);
             whenModal([&](QWidget* modal) {
                 auto* w = qobject_cast<fNotesEditor*>(modal);
                 ASSERT_NE(w, nullptr);
                 check(*w, *w->VSFlexGrid1);
                 // Closing with the edit still open: refused again, and the window stays with it.
                 script().answerMsgBox(forms::vbOK);
                 w->close();
                 EXPECT_TRUE(w->isLoaded());
                 EXPECT_EQ(w->VSFlexGrid1->EditText(), "Mine");
                 // Escape puts the stored text back; then it closes.
                 w->VSFlexGrid1->FinishEditing(true);
                 w->close();
             });
             notes->Form_OpenWith("B", 21, "Harbor Homes");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script().clear();
        c.inWindow([&](forms::Form& window, controls::Grid& grid) {
            c.otherUser();
            script().answerMsgBox(forms::vbOK);
            grid.Select(1, c.col);
            if (!grid.IsEditing()) grid.EditCell();
            grid.setEditText(c.typed);
            EXPECT_FALSE(grid.FinishEditing(false));
            EXPECT_EQ(script().last().prompt, refused);
            EXPECT_TRUE(grid.IsEditing());
            EXPECT_EQ(grid.EditText(), c.typed);
            EXPECT_TRUE(window.isLoaded());
            EXPECT_EQ(text(c.query), c.stored);
        });
        EXPECT_EQ(text(c.query), c.stored);
    }
}

// The program shown, which another user changed since the window read it, saved as the user
// leaves it: on a pick of another program and on closing. The user is asked first; Yes stores
// the user's version and goes on, No shows the program as stored with the user's choice kept,
// Cancel keeps the user's changes on screen; neither stores anything nor goes on. A program
// another user deleted is told, and the window goes on: the pick to the program picked, from the
// list as stored.
TEST_F(AnotherUsersEditTest, SavingAProgramAnotherUserChangedAsksFirst) {
    enum Trigger { kPick, kClose };
    struct Case {
        Trigger trigger;
        bool deleted;   // the other user deleted the program instead of changing its payout type
        int answer;
        bool stored;
        bool goesOn;
        const char* payoutShown;   // what the window shows of the other user's field
    };
    const Case cases[] = {
        {kPick, false, forms::vbYes, true, true, ""},        {kPick, false, forms::vbNo, false, false, "Q"},
        {kPick, false, forms::vbCancel, false, false, "M"},  {kClose, false, forms::vbYes, true, true, ""},
        {kClose, false, forms::vbNo, false, false, "Q"},     {kClose, false, forms::vbCancel, false, false, "M"},
        {kPick, true, forms::vbOK, false, true, ""},         {kClose, true, forms::vbOK, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trigger == kPick ? "pick" : "close") + (c.deleted ? " deleted " : " ") +
                     std::to_string(c.answer));
        run("DELETE FROM BuilderRebateBaseAmt");
        run("DELETE FROM RebatePrograms");
        script().clear();
        const int gold = addProgram("B", "Gold", "R", {21});
        const int silver = addProgram("B", "Silver", "S", {21});
        const std::string where = " WHERE RebateProgramID = " + std::to_string(gold);
        QPointer<fTieredRebateProgram> w = &openEditor("B", 21);
        ASSERT_EQ(w->SelectedProgramID(), gold);
        if (c.deleted) {
            run("DELETE FROM BuilderRebateBaseAmt" + where);
            run("DELETE FROM RebatePrograms" + where);
        } else {
            run("UPDATE RebatePrograms SET RebatePayoutType = 'Q'" + where);
        }
        w->cboCalcCode->setValue(Variant("N"));   // the user's change
        script().answerMsgBox(c.answer);
        if (c.trigger == kPick) w->cboProgramName->setListIndex(1);
        else EXPECT_EQ(w->Unload(forms::vbFormControlMenu), c.goesOn);

        ASSERT_EQ(script().asked().size(), 1u);
        const auto& asked = script().asked().front();
        EXPECT_EQ(asked.title, "Changed by Another User");
        // The program is named as the record names it.
        const std::string told = asked.prompt.substr(0, asked.prompt.find("\r\n"));
        EXPECT_EQ(told.rfind("Rebate program \"", 0), 0u) << told;
        const std::string cause = c.deleted ? "\" was deleted by another user since you opened it."
                                            : "\" was changed by another user since you opened it.";
        EXPECT_TRUE(told.ends_with(cause)) << told;
        if (!c.deleted) {
            EXPECT_EQ(asked.prompt, ui::ChangedByOtherQuestion(told));
            EXPECT_EQ(text("SELECT RebateProgramTieredCalcCode FROM RebatePrograms" + where), c.stored ? "N" : "R");
            EXPECT_EQ(text("SELECT RebatePayoutType FROM RebatePrograms" + where), c.stored ? "M" : "Q");
        }
        if (c.trigger == kPick) {
            ASSERT_TRUE(w);
            EXPECT_EQ(w->SelectedProgramID(), c.goesOn ? silver : gold);
            EXPECT_EQ(w->cboProgramName->Text(), c.goesOn ? "Silver" : "Gold");
            if (c.deleted) {
                EXPECT_EQ(entries(w->cboProgramName), std::vector<std::string>{"Silver"});
            }
        } else {
            EXPECT_EQ(w && w->isLoaded(), !c.goesOn);
        }
        if (!c.goesOn) {
            ASSERT_TRUE(w);
            EXPECT_EQ(w->Program()->ProgramID(), gold);
            EXPECT_EQ(w->cboCalcCode->Value().toString(), "N");
            EXPECT_EQ(w->cboPayoutType->Value().toString(), c.payoutShown);
        }
    }
}

// A rename in all-programs mode is written at once, with the program as the window read it: a
// program another user changed meanwhile asks first, and only Yes renames it.
TEST_F(AnotherUsersEditTest, ARenameOfAProgramAnotherUserChangedAsksFirst) {
    for (int answer : {forms::vbYes, forms::vbNo, forms::vbCancel}) {
        SCOPED_TRACE(answer);
        run("DELETE FROM BuilderRebateBaseAmt");
        run("DELETE FROM RebatePrograms");
        script().clear();
        const int gold = addProgram("B", "Gold", "R", {21});
        const std::string where = " FROM RebatePrograms WHERE RebateProgramID = " + std::to_string(gold);
        auto& w = openEditor("B", 0);
        ASSERT_EQ(w.SelectedProgramID(), gold);
        run("UPDATE RebatePrograms SET RebatePayoutType = 'Q' WHERE RebateProgramID = " + std::to_string(gold));
        script().answerInput("Gold Max").answerMsgBox(answer);
        w.mnuEditRenameProgram_Click();
        EXPECT_EQ(script().last().title, "Changed by Another User");
        EXPECT_EQ(script().last().prompt,
                  ui::ChangedByOtherQuestion("Rebate program \"Gold\" was changed by another user since you opened it."));
        const bool yes = answer == forms::vbYes;
        EXPECT_EQ(text("SELECT RebateProgramName" + where), yes ? "Gold Max" : "Gold");
        EXPECT_EQ(text("SELECT RebatePayoutType" + where), yes ? "M" : "Q");
        EXPECT_EQ(w.cboProgramName->Text(), yes ? "Gold Max" : "Gold");
        EXPECT_EQ(w.cboPayoutType->Value().toString(), answer == forms::vbNo ? "Q" : "M");
    }
}

// A program another user deleted, saved first by a command of the window, or found gone when the
// window reads it (again after the assignment dialog, or picked in the list): the user is told,
// the list shows the programs as stored (the first one left, or none, with nothing of the
// program that is gone left in the boxes), and nothing is written for that program, then or by
// a later command.
TEST_F(AnotherUsersEditTest, ACommandOnAProgramAnotherUserDeletedStops) {
    using Delete = std::function<void()>;
    struct Case {
        const char* command;
        bool lastOne;        // the program gone was the region's only one
        const char* name;    // the new name the command asks for first
        // The command; the other user's delete comes before it, or, `meanwhile`, while it runs.
        std::function<void(fTieredRebateProgram&, const Delete&)> command_;
        bool meanwhile = false;
    };
    const std::vector<Case> cases{
        {"insert tier", false, nullptr, [](fTieredRebateProgram& w, const Delete&) { w.cmdInsertTier_Click(); }},
        {"assign region", false, nullptr, [](fTieredRebateProgram& w, const Delete&) { w.cmdAssignRegion_Click(); }},
        {"rename", false, "Gold Max", [](fTieredRebateProgram& w, const Delete&) { w.mnuEditRenameProgram_Click(); }},
        {"insert tier, the last program", true, nullptr,
         [](fTieredRebateProgram& w, const Delete&) { w.cmdInsertTier_Click(); }},
        {"assign region, deleted while the dialog is open", false, nullptr,
         [this](fTieredRebateProgram& w, const Delete& deleteGold) {
             whenModal([&](QWidget* modal) {
                 auto* dialog = qobject_cast<fSystemTieredRebates*>(modal);
                 ASSERT_NE(dialog, nullptr);
                 deleteGold();
                 click(dialog->cmdCancel);
             });
             click(w.cmdAssignRegion);
         },
         true},
        {"pick, deleted while another program is shown", false, nullptr,
         [](fTieredRebateProgram& w, const Delete& deleteGold) {
             w.cboProgramName->setListIndex(1);
             deleteGold();
             w.cboProgramName->setListIndex(0);
         },
         true},
    };
    // What the boxes show of a program.
    auto boxes = [](const fTieredRebateProgram& w) {
        return std::vector<std::string>{w.cboCalcCode->Text(),       w.cboPayoutMethod->Text(),
                                        w.cboRollupMethod->Text(),   w.cboPayoutType->Text(),
                                        w.dtStart->Text(),           w.dtEnd->Text(),
                                        w.dtExpirationDate->Text(),  w.dtRenewalDate->Text(),
                                        std::to_string(w.chkPriceProtection->Value()),
                                        std::to_string(w.chkAutoRenew->Value())};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        run("DELETE FROM RebateTieredAmt");
        run("DELETE FROM BuilderRebateBaseAmt");
        run("DELETE FROM RebatePrograms");
        script().clear();
        const int gold = addProgram("B", "Gold", "R", {21, 23}, {{1, 0.01, 100}});
        const int silver = c.lastOne ? 0 : addProgram("B", "Silver", "S", {21}, {{1, 0.05, 500}}, "Q");
        auto& w = openEditor("B", 21);
        ASSERT_EQ(w.SelectedProgramID(), gold);
        const std::string of = " WHERE RebateProgramID = " + std::to_string(gold);
        const Delete deleteGold = [&] {
            for (const char* table : {"RebateTieredAmt", "BuilderRebateBaseAmt", "RebatePrograms"})
                run(std::string("DELETE FROM ") + table + of);
        };
        if (!c.meanwhile) deleteGold();
        w.chkPriceProtection->setValue(1);   // the user's change
        if (c.name) script().answerInput(c.name);
        script().answerMsgBox(forms::vbOK);
        c.command_(w, deleteGold);

        std::vector<testsupport::AskedDialog> told;
        for (const auto& asked : script().asked())
            if (asked.kind == testsupport::DialogKind::MessageBox) told.push_back(asked);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].title, "Changed by Another User");
        EXPECT_EQ(told[0].prompt.rfind("Rebate program \"Gold\" was deleted by another user since you opened it.", 0), 0u)
            << told[0].prompt;
        // Nothing written for the program that is gone; the other one as it was.
        for (const char* table : {"RebateTieredAmt", "BuilderRebateBaseAmt", "RebatePrograms"})
            EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + table + of), 0) << table;
        EXPECT_EQ(count("SELECT COUNT(*) FROM RebateTieredAmt"), c.lastOne ? 0 : 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePrograms"), c.lastOne ? 0 : 1);

        // The list as stored, as after a delete in the window.
        EXPECT_EQ(entries(w.cboProgramName), c.lastOne ? std::vector<std::string>{} : std::vector<std::string>{"Silver"});
        EXPECT_EQ(w.cboProgramName->Text(), c.lastOne ? "" : "Silver");
        EXPECT_EQ(w.SelectedProgramID(), silver);
        EXPECT_EQ(tierRows(w).size(), c.lastOne ? 0u : 1u);
        if (c.lastOne) {
            EXPECT_EQ(w.Program(), nullptr);
            EXPECT_FALSE(w.cmdInsertTier->isEnabled());
            // The boxes as on a region without programs.
            auto& empty = openEditor("B", 24);
            EXPECT_EQ(boxes(w), boxes(empty));
            empty.Unload();
            testsupport::SaveScreenshot(&w, "fTieredRebateProgram_lastProgramGone");
        } else {
            ASSERT_NE(w.Program(), nullptr);
            EXPECT_EQ(w.Program()->ProgramID(), silver);
            EXPECT_EQ(w.cboCalcCode->Value().toString(), "S");
            EXPECT_EQ(w.cboPayoutType->Value().toString(), "Q");
            EXPECT_EQ(w.chkPriceProtection->Value(), 0);
            if (std::string(c.command) == "insert tier") testsupport::SaveScreenshot(&w, "fTieredRebateProgram_programGone");
        }
        // A later command works on the program shown, never on the one gone, and tells nothing more.
        script().clear();
        w.cmdInsertTier_Click();
        EXPECT_EQ(count("SELECT COUNT(*) FROM RebateTieredAmt" + of), 0);
        EXPECT_TRUE(script().asked().empty());
        w.Unload();
    }
}

// The assignment dialog writes the program's assignments, among them the row that holds the
// program's settings for the window's region: the user's own write, which the next save (on a
// pick of another program, on closing) neither asks about nor undoes. A change another user
// stored while the dialog was open shows after it, and stays.
TEST_F(AnotherUsersEditTest, TheUsersOwnAssignmentsAreNoOtherUsersChange) {
    enum Trigger { kPick, kClose };
    for (Trigger trigger : {kPick, kClose}) {
        SCOPED_TRACE(trigger == kPick ? "pick" : "close");
        run("DELETE FROM BuilderRebateBaseAmt");
        run("DELETE FROM RebatePrograms");
        script().clear();
        const int gold = addProgram("B", "Gold", "R", {21, 23});
        const int silver = addProgram("B", "Silver", "S", {21});
        const std::string where = " WHERE RebateProgramID = " + std::to_string(gold);
        QPointer<fTieredRebateProgram> w = &openEditor("B", 21);
        ASSERT_EQ(w->SelectedProgramID(), gold);
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<fSystemTieredRebates*>(modal);
            ASSERT_NE(dialog, nullptr);
            run("UPDATE RebatePrograms SET RebatePayoutType = 'Q'" + where);   // another user
            // The user clears the window's own region, Harbor Homes.
            auto* lines = dialog->grdTiers;
            for (long r = lines->FixedRows(); r < lines->Rows(); ++r)
                if (lines->TextMatrix(r, fSystemTieredRebates::kNumber) == "21")
                    lines->setTextMatrix(r, fSystemTieredRebates::kAssigned, "False");
            click(dialog->cmdOK);
        });
        click(w->cmdAssignRegion);
        EXPECT_EQ(values("SELECT BuilderRegionID FROM BuilderRebateBaseAmt" + where), std::vector<std::string>{"23"});
        EXPECT_EQ(w->cboPayoutType->Value().toString(), "Q");

        w->cboCalcCode->setValue(Variant("N"));   // the user's change
        if (trigger == kPick) w->cboProgramName->setListIndex(1);
        else EXPECT_TRUE(w->Unload(forms::vbFormControlMenu));
        for (const auto& asked : script().asked()) ADD_FAILURE() << "asked: " << asked.prompt;
        EXPECT_EQ(text("SELECT RebateProgramTieredCalcCode FROM RebatePrograms" + where), "N");
        EXPECT_EQ(text("SELECT RebatePayoutType FROM RebatePrograms" + where), "Q");
        if (trigger == kPick) {
            ASSERT_TRUE(w);
            EXPECT_EQ(w->SelectedProgramID(), silver);
            w->Unload();
        }
    }
}

}  // namespace
