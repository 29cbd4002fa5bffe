// A tier's factor and a note's text that another user changed through a recordset of their own
// between the window's read and its write: the window says so, the cell keeps what the user
// typed, the database keeps the other user's value, and the window goes on.
#include <QAction>
#include <functional>

#include "ProgramsFixture.h"
#include "areas/programs/cfrmRebateNotesEdit.h"
#include "areas/programs/clsRebateNotes.h"
#include "areas/programs/fNotesEditor.h"
#include "areas/programs/fTieredRebateProgram.h"
#include "data/clsDB.h"
#include "platform/controls/grid/Grid.h"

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

}  // namespace
