// The program notes: the controller and its window, adding, stamping an edit, deleting, who may
// do what, and a note another user changed meanwhile.
#include <QAction>
#include <functional>

#include "ProgramsFixture.h"
#include "data/RecordingRunner.h"
#include "areas/programs/cfrmRebateNotesEdit.h"
#include "areas/programs/fNotesEditor.h"
#include "data/clsDB.h"
#include "platform/controls/grid/Grid.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "support/Screenshot.h"

using namespace programstest;
using Notes = cfrmRebateNotesEdit;

namespace {

// Exercises the rebate program notes through their controller, cfrmRebateNotesEdit, and the
// fNotesEditor window it shows modally. SetUp seeds one builder program, Gold, in region 21.
// openNotes configures a controller for that program, queues the test body to run on the modal
// window, and calls Form_OpenWith, which returns only after the body closes the window; by then
// the controller no longer holds a window. Edits go through the grid the way a user makes them,
// and the tests compare the SQL sent, the stamp columns and the row counts with what each user's
// rights allow.
class NotesEditorTest : public ProgramsTest {
protected:
    void SetUp() override {
        ProgramsTest::SetUp();
        program = addProgram("B", "Gold", "R", {21});
    }
    // Opens the notes as the program editor does and runs `action` on the modal window; the
    // action closes it.
    void openNotes(const std::string& kind, int region, const std::function<void(fNotesEditor&, Notes&)>& action) {
        auto notes = std::make_shared<Notes>();
        notes->setConnectString(gateway->Connection());
        notes->setRegionTypeCode(kind);
        notes->setRebateProgramID(program);
        // weak.lock() is valid inside the callback because notes stays owned here until
        // Form_OpenWith returns.
        std::weak_ptr<Notes> weak = notes;
        whenModal([&, weak](QWidget* modal) {
            auto* window = qobject_cast<fNotesEditor*>(modal);
            ASSERT_NE(window, nullptr);
            action(*window, *weak.lock());
        });
        notes->Form_OpenWith(kind, region, "Harbor Homes");
        EXPECT_EQ(notes->Window(), nullptr);
    }
    // Selecting the note cell may already start an edit, so EditCell is called only when it did
    // not. A false result means the grid would not edit for this user.
    static bool typeNote(fNotesEditor& w, long row, const std::string& text) {
        auto* g = w.VSFlexGrid1;
        g->Select(row, Notes::kNote);
        if (!g->IsEditing()) g->EditCell();
        if (!g->IsEditing()) return false;
        g->setEditText(text);
        return g->FinishEditing(false);
    }
    // Created, modified, created by, modified by of the note.
    std::vector<std::string> stamps(const std::string& id) const {
        std::vector<std::string> out;
        // Each column is read separately as text, so a missing value reads as "NULL".
        for (const char* column : {"DateCreated", "LastModified", "CreatedBy", "ModifiedBy"})
            out.push_back(text(std::string("SELECT ") + column + " FROM RebateProgramNotes WHERE ID = " + id));
        return out;
    }
    std::string login() const { return gAppSetting().Permissions()->LoginID(); }

    // ID of the Gold program added in SetUp; every notes window opened here is for it.
    int program = 0;
};

TEST_F(NotesEditorTest, AddStampAndDelete) {
    // Today's date as the server renders a DATETIME, to compare with the created and modified
    // stamps.
    const std::string today = text("SELECT CAST('" + basic::Format(basic::Variant(basic::Date::today()), "yyyy-mm-dd") +
                                   "' AS DATETIME)");
    openNotes("B", 21, [&](fNotesEditor& w, Notes& notes) {
        EXPECT_EQ(notes.className(), "cfrmRebateNotesEdit");
        EXPECT_EQ(w.caption(), "Builder Rebate Notes Edit");
        EXPECT_FALSE(notes.Loading());
        // sent collects the SQL statements issued by the Add that follows, so the statements can
        // be checked one by one.
        datatest::RecordingRunner sent;
        w.mnuEditAdd->trigger();
        const std::string date = "'" + basic::Format(basic::Variant(basic::Date::today()), "dd-mmm-yyyy") + "'";
        const std::string user = "'" + login() + "'";
        const std::string keys = "21," + std::to_string(program) + ",'B'";
        ASSERT_GE(sent.texts().size(), 2u);
        // Add inserts an empty note keyed by region, program and kind and stamped with today and
        // the login. The last statement is the select that reloads the grid.
        EXPECT_EQ(sent.texts()[0], "INSERT INTO RebateProgramNotes (RegionID, RebateProgramID, RegionTypeCode, Note1, Note2, "
                                   "Note3, DateCreated, LastModified, CreatedBy, ModifiedBy) VALUES(" + keys +
                                       ",Null,Null,Null," + date + "," + date + "," + user + "," + user + ")");
        EXPECT_EQ(sent.texts().back(), "SELECT rpn.ID, rpn.RegionID, rpn.RebateProgramID, rpn.RegionTypeCode, rpn.Note1, "
                                       "rpn.Note2, rpn.Note3, rpn.DateCreated, rpn.LastModified, rpn.CreatedBy, "
                                       "rpn.ModifiedBy FROM RebateProgramNotes AS rpn WHERE RegionID = 21 AND "
                                       "RebateProgramID = " + std::to_string(program) + " AND RegionTypeCode = 'B'");
        w.mnuEditAdd->trigger();
        // Two adds give two note rows below the header row.
        ASSERT_EQ(w.VSFlexGrid1->Rows(), 3);
        const std::string first = w.VSFlexGrid1->TextMatrix(1, Notes::kID);
        EXPECT_EQ(stamps(first), (std::vector<std::string>{today, today, login(), login()}));
        EXPECT_EQ(text("SELECT Note1 FROM RebateProgramNotes WHERE ID = " + first), "NULL");
        // Only the note column is visible.
        for (long c = 0; c < w.VSFlexGrid1->Cols(); ++c)
            EXPECT_EQ(w.VSFlexGrid1->ColHidden(c), c != Notes::kNote) << c;

        // An edit keeps the created stamp and sets the modified one, with the time.
        EXPECT_TRUE(typeNote(w, 1, "Call the buyer in May"));
        EXPECT_EQ(text("SELECT Note1 FROM RebateProgramNotes WHERE ID = " + first), "Call the buyer in May");
        const auto after = stamps(first);
        EXPECT_EQ(after[0], today);
        EXPECT_NE(after[1], today);
        EXPECT_EQ(after[3], login());
        // Leaving a note unchanged stamps nothing.
        run("UPDATE RebateProgramNotes SET ModifiedBy = 'SOMEONE' WHERE ID = " + first);
        w.VSFlexGrid1->DataRefresh();
        EXPECT_TRUE(typeNote(w, 1, "Call the buyer in May"));
        EXPECT_EQ(stamps(first)[3], "SOMEONE");

        // Delete takes the current note at once.
        w.VSFlexGrid1->Select(1, Notes::kNote);
        w.mnuEditDelete->trigger();
        EXPECT_EQ(count("SELECT COUNT(*) FROM RebateProgramNotes WHERE ID = " + first), 0);
        EXPECT_EQ(w.VSFlexGrid1->Rows(), 2);
        w.close();
    });
    // The delete asked for no confirmation.
    EXPECT_TRUE(script().asked().empty());
    // The second added note is the one that remains.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebateProgramNotes WHERE RegionID = 21 AND RegionTypeCode = 'B' AND "
                    "RebateProgramID = " + std::to_string(program)),
              1);
}

TEST_F(NotesEditorTest, AnEmptyCreatedDateIsFilledAndTheOtherNotesStay) {
    // Note 1 is a retailer note with no created stamp and a second note text. The builder note in
    // the same region must not show in the retailer window.
    run("INSERT INTO RebateProgramNotes (RegionID, RebateProgramID, RegionTypeCode, Note1, Note2, DateCreated, CreatedBy) "
        "VALUES (7, " + std::to_string(program) + ", 'R', 'Old', 'Kept', NULL, NULL)");
    run("INSERT INTO RebateProgramNotes (RegionID, RebateProgramID, RegionTypeCode, Note1) VALUES (7, " +
        std::to_string(program) + ", 'B', 'A builder note')");
    openNotes("R", 7, [&](fNotesEditor& w, Notes&) {
        EXPECT_EQ(w.caption(), "Retailer Rebate Notes Edit");
        // Only the retailer note is loaded, below the header row.
        ASSERT_EQ(w.VSFlexGrid1->Rows(), 2);
        EXPECT_TRUE(typeNote(w, 1, "Old, and still true"));
        w.close();
    });
    // Editing the old note fills in its missing created date and creator, and Note2 survives the
    // write of Note1.
    const auto after = stamps("1");
    EXPECT_NE(after[0], "NULL");
    EXPECT_EQ(after[2], login());
    EXPECT_EQ(text("SELECT Note2 FROM RebateProgramNotes WHERE ID = 1"), "Kept");
}

TEST_F(NotesEditorTest, RegionZeroOpensNothing) {
    auto notes = std::make_shared<Notes>();
    notes->setConnectString(gateway->Connection());
    notes->setRegionTypeCode("B");
    notes->setRebateProgramID(program);
    // No whenModal is queued, since region 0 shows no window and Form_OpenWith returns at once.
    notes->Form_OpenWith("B", 0, "");
    EXPECT_EQ(notes->Window(), nullptr);
}

TEST_F(NotesEditorTest, WhoMayEditAddAndDelete) {
    run("INSERT INTO RebateProgramNotes (RegionID, RebateProgramID, RegionTypeCode, Note1) VALUES (21, " +
        std::to_string(program) + ", 'B', 'Read me')");
    struct Row {
        int32_t mask;
        const char* who;
        bool edit, addDelete;
    };
    // Data entry may edit, add and delete; mask 0x11 may edit but neither add nor delete; auditors
    // and read-only users may do neither.
    for (const Row& r : {Row{kDataEntry, "data entry", true, true}, Row{0x11, "manager", true, false},
                         Row{kAuditor, "auditor", false, false}, Row{kReadOnly, "read-only", false, false}}) {
        SCOPED_TRACE(r.who);
        signIn(r.mask);
        openNotes("B", 21, [&](fNotesEditor& w, Notes& notes) {
            EXPECT_EQ(w.AddRight(), r.addDelete);
            w.VSFlexGrid1->Select(1, Notes::kNote);
            w.VSFlexGrid1->EditCell();
            EXPECT_EQ(w.VSFlexGrid1->IsEditing(), r.edit);
            w.VSFlexGrid1->FinishEditing(true);
            w.gridRightClick();
            EXPECT_EQ(w.mnuEditAdd->isVisible(), r.addDelete);
            EXPECT_EQ(w.mnuEditDelete->isVisible(), r.addDelete);
            w.mnuEdit->hide();
            // The handlers ask the right themselves.
            if (!r.addDelete) {
                notes.mnuEditAdd();
                notes.mnuEditDelete();
            }
            w.close();
        });
        // The single seeded note survives every case, including the direct handler calls.
        EXPECT_EQ(count("SELECT COUNT(*) FROM RebateProgramNotes"), 1);
    }
}

TEST_F(NotesEditorTest, AnEditStillOpenIsWrittenOnClosing) {
    openNotes("B", 21, [&](fNotesEditor& w, Notes&) {
        w.mnuEditAdd->trigger();
        auto* g = w.VSFlexGrid1;
        g->Select(1, Notes::kNote);
        if (!g->IsEditing()) g->EditCell();
        // The text stays in the open cell editor; closing the window must still write it.
        g->setEditText("Typed, not yet left");
        w.close();
    });
    // Only one note exists, so the scalar read is that note's text.
    EXPECT_EQ(text("SELECT Note1 FROM RebateProgramNotes"), "Typed, not yet left");
}

TEST_F(NotesEditorTest, PictureOfTwoNotes) {
    // A long note and a short one give the picture rows of different lengths.
    for (const char* note : {"Price protection agreed through the end of the year; renewal to be discussed with the buyer "
                             "in the spring meeting.",
                             "Volume tier 3 reached in May."})
        run("INSERT INTO RebateProgramNotes (RegionID, RebateProgramID, RegionTypeCode, Note1) VALUES (21, " +
            std::to_string(program) + ", 'B', '" + note + "')");
    openNotes("B", 21, [&](fNotesEditor& w, Notes&) {
        // Unlike the program editor's picture, this check runs with its default argument.
        testsupport::ExpectCaptionsFit(&w);
        testsupport::SaveScreenshot(&w, "fNotesEditor_builder");
        w.close();
    });
}

}  // namespace
