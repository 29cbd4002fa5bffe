// The rebate program editor offscreen: builder against retailer programs, the program list of a
// region and of every program, saving, the tier grid's rules, the commands and who gets them,
// the deletes and the rename, and a tier another user changed meanwhile.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "ProgramsFixture.h"
#include "areas/programs/Programs.h"
#include "areas/programs/fSystemTieredRebates.h"
#include "areas/programs/fTieredRebateProgram.h"
#include "data/clsRebateProgram.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "support/Screenshot.h"
#include "ui/fMsgDisplay.h"

using namespace programstest;
using basic::Variant;

namespace {

// Drives the tiered rebate program editor window offscreen through the ProgramsTest fixture. Each
// test seeds programs with addProgram, opens the window with openEditor or
// programs::ShowRebatePrograms, works its controls and handlers directly, and then checks both
// what the widgets show and what the database holds. Message boxes and input prompts are answered
// in advance through script(), and modal windows through whenModal callbacks that are queued
// before the click that opens them. Grid columns are addressed through the editor's own column
// constants, and kType and kFactor are short names for two of them. Where a test loops over cases,
// each case unloads its window, and several also delete the rows they added so the next case
// starts from the same tables.
constexpr long kType = fTieredRebateProgram::kType, kFactor = fTieredRebateProgram::kFactor;

// Helpers shared by the editor tests; the class adds no state of its own to ProgramsTest.
class EditorWindowTest : public ProgramsTest {
protected:
    // Types a value into a tier cell as the user does, and leaves the cell.
    static bool typeInto(controls::Grid* g, long row, long col, const std::string& text) {
        // Edits the way a user does: select the cell, ask the grid to edit, set the text, then
        // leave the cell.
        g->Select(row, col);
        g->EditCell();
        // Returns false as soon as the grid refuses to enter edit mode, which is how the tests
        // detect a user or window that may not type into tiers.
        if (!g->IsEditing()) return false;
        g->setEditText(text);
        // The result of leaving the cell through FinishEditing(false) is returned to the caller.
        return g->FinishEditing(false);
    }
    // Reads the stored base type of each tier of a program, ordered by TierID, as text. A tier
    // without a type reads as "NULL", which the Insert Tier cases rely on.
    std::vector<std::string> tierTypes(int programID) const {
        return values("SELECT RebateBaseTypeID FROM RebateTieredAmt WHERE RebateProgramID = " + std::to_string(programID) +
                      " ORDER BY TierID");
    }
    // The combo's text is the name of the program currently loaded, checked after renames, inserts
    // and deletes.
    static std::string listed(const fTieredRebateProgram& w) { return w.cboProgramName->Text(); }
};

TEST_F(EditorWindowTest, BuilderAgainstRetailerPrograms) {
    // Gold carries three tiers and Silver none, so picking between them later shows whether the
    // grid follows the loaded program.
    addProgram("B", "Gold", "R", {21}, {{1, 0.01, 100}, {1, 0.02, 200}, {1, 0.03, 1000000}});
    addProgram("B", "Silver", "S", {21});
    addProgram("R", "Co-op Plus", "R", {1}, {{2, 0.05, 100}});
    struct Row {
        const char* kind;
        int region;
        const char* caption;
        bool baseType;
        const char* firstType;   // what the grid's first column offers first
        std::vector<std::string> payoutTypes;   // retailer ones by code
    };
    // Both kinds open on a region holding one of their programs. The payout types come in a
    // different order for each kind, and only the builder kind shows Add Base Type.
    for (const Row& r : {Row{"B", 21, "Builder Rebate Programs", true, "Floor", {"Monthly", "Quarterly", "Annual"}},
                         Row{"R", 1, "Retailer Rebate Programs", false, "Volume", {"Annual", "Monthly", "Quarterly"}}}) {
        SCOPED_TRACE(r.kind);
        auto& w = openEditor(r.kind, r.region, "Region");
        EXPECT_EQ(w.caption(), r.caption);
        EXPECT_EQ(w.cmdAddBaseType->isVisibleTo(&w), r.baseType);
        EXPECT_EQ(w.txtRegionName->Text(), "Region");
        EXPECT_EQ(entries(w.cboPayoutType), r.payoutTypes);
        EXPECT_EQ(entries(w.cboCalcCode), (std::vector<std::string>{"Retro", "Non-retro", "Simple"}));
        EXPECT_EQ(entries(w.cboPayoutMethod), (std::vector<std::string>{"Individual"}));
        EXPECT_EQ(entries(w.cboRollupMethod), (std::vector<std::string>{"Individual"}));
        // The first column's combo list must offer the kind's own base types and none of the other
        // kind's: a builder list has no Volume and a retailer list has no Model.
        const std::string list = w.grdTiers->ColComboList(kType);
        EXPECT_NE(list.find(r.firstType), std::string::npos) << list;
        EXPECT_EQ(list.find(r.baseType ? "Volume" : "Model"), std::string::npos) << list;
        EXPECT_TRUE(w.grdTiers->ColHidden(fTieredRebateProgram::kCalcType));
        EXPECT_TRUE(w.grdTiers->ColHidden(fTieredRebateProgram::kTierID));
        EXPECT_EQ(w.grdTiers->TextMatrix(0, kType), "Base Type");
        // A retailer's factor keeps its decimals; a builder retro one shows whole units once a
        // tier's factor is current.
        w.grdTiers->Select(1, kFactor);
        // Once row 1's factor cell is current, the format depends on the kind: "#" for the builder
        // retro program and "#.####" for the retailer.
        EXPECT_EQ(w.grdTiers->ColFormat(kFactor), r.baseType ? "#" : "#.####");
        w.Unload();
    }
    // Picking programs one after another puts "Builder" in front once.
    auto& w = openEditor("B", 21);
    EXPECT_EQ(entries(w.cboProgramName), (std::vector<std::string>{"Gold", "Silver"}));
    // Silver is a simple program with no tiers, so picking it empties the grid and switches the
    // factor format back to decimals.
    w.cboProgramName->setListIndex(1);
    EXPECT_EQ(tierRows(w).size(), 0u);
    EXPECT_EQ(w.grdTiers->ColFormat(kFactor), "#.####");   // simple: decimals
    w.cboProgramName->setListIndex(0);
    // Picking Gold again must leave the caption unchanged rather than adding the prefix a second
    // time, and it brings back Gold's three tiers.
    EXPECT_EQ(w.caption(), "Builder Rebate Programs");
    EXPECT_EQ(tierRows(w).size(), 3u);
}

TEST_F(EditorWindowTest, ARegionWithoutProgramsAndAProgramGoneMeanwhile) {
    // Region 24 has no program, so the window opens with an empty list and a grid holding only its
    // fixed rows.
    auto& empty = openEditor("B", 24, "Summit Builders");
    EXPECT_EQ(empty.cboProgramName->ListCount(), 0);
    EXPECT_EQ(empty.grdTiers->Rows(), empty.grdTiers->FixedRows());
    EXPECT_TRUE(empty.cmdInsertProgram->isEnabled());
    // Every control that acts on a loaded program is disabled, while inserting a program, price
    // protection and the region name stay enabled.
    for (QWidget* off : std::initializer_list<QWidget*>{empty.cboProgramName, empty.cboCalcCode, empty.dtStart, empty.grdTiers,
                                                        empty.cmdInsertTier, empty.cmdAssignRegion, empty.cmdAddBaseType,
                                                        empty.cmdNotes})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(empty.chkPriceProtection->isEnabled());
    EXPECT_TRUE(empty.txtRegionName->isEnabled());
    // Nothing loaded: the record commands do nothing.
    empty.mnuEditRenameProgram_Click();
    empty.mnuEditDeleteProgram_Click();
    empty.mnuEditCopy_Click();
    empty.cmdNotes_Click();
    // None of the four handlers raised a message box or an input prompt.
    EXPECT_TRUE(script().asked().empty());
    empty.Unload();

    // A program another user deleted since the list was read, picked: no record stands in for it
    // (its save would go unchecked); it is told, and the list shown as stored.
    const int gold = addProgram("B", "Gold", "R", {21});
    const int gone = addProgram("B", "Silver", "N", {21});
    auto& w = openEditor("B", 21);
    // Silver is removed behind the window, first its base amount row and then the program, so the
    // list the window read is stale when Silver is picked.
    run("DELETE FROM BuilderRebateBaseAmt WHERE RebateProgramID = " + std::to_string(gone));
    run("DELETE FROM RebatePrograms WHERE RebateProgramID = " + std::to_string(gone));
    // The notice about the vanished program is answered with OK in advance.
    script().answerMsgBox(forms::vbOK);
    w.cboProgramName->setListIndex(1);
    EXPECT_EQ(script().last().title, "Changed by Another User");
    EXPECT_EQ(entries(w.cboProgramName), std::vector<std::string>{"Gold"});
    // After the notice the editor has Gold loaded, the only program left, rather than no record or
    // an empty one.
    ASSERT_NE(w.Program(), nullptr);
    EXPECT_EQ(w.Program()->ProgramID(), gold);
}

TEST_F(EditorWindowTest, SavedOnAPickAndOnClosingInRegionModeOnly) {
    const int gold = addProgram("B", "Gold", "R", {21});
    const int silver = addProgram("B", "Silver", "S", {21});
    auto& w = openEditor("B", 21);
    // These three edits to Gold stay in the window until another program is picked; the pick
    // writes them before Silver loads.
    w.cboCalcCode->setValue(Variant("N"));
    w.chkPriceProtection->setValue(1);
    w.dtExpirationDate->setValue(Variant(basic::Date::fromParts(2010, 3, 31)));
    w.cboProgramName->setListIndex(1);   // Silver: Gold is saved first
    EXPECT_EQ(text("SELECT RebateProgramTieredCalcCode FROM RebatePrograms WHERE RebateProgramID = " + std::to_string(gold)), "N");
    // A checked price protection box is stored as -1.
    EXPECT_EQ(count("SELECT PriceProtection FROM BuilderRebateBaseAmt WHERE RebateProgramID = " + std::to_string(gold)), -1);
    // The date is compared with the server's own rendering of the same DATETIME, so the text
    // format of a date never matters.
    EXPECT_EQ(text("SELECT ExpirationDate FROM BuilderRebateBaseAmt WHERE RebateProgramID = " + std::to_string(gold)),
              text("SELECT CAST('2010-03-31' AS DATETIME)"));
    w.cboPayoutType->setValue(Variant("Q"));
    // Unloading in region mode saves the open program, Silver, and asks nothing.
    w.Unload();
    EXPECT_EQ(text("SELECT RebatePayoutType FROM RebatePrograms WHERE RebateProgramID = " + std::to_string(silver)), "Q");
    EXPECT_TRUE(script().asked().empty());

    // Every program: nothing is saved on closing.
    auto& all = openEditor("B", 0);
    EXPECT_EQ(all.txtRegionName->Text(), "All Programs");
    EXPECT_FALSE(all.cboCalcCode->isEnabled());
    all.cboCalcCode->setValue(Variant("S"));
    all.Unload();
    EXPECT_EQ(text("SELECT RebateProgramTieredCalcCode FROM RebatePrograms WHERE RebateProgramID = " + std::to_string(gold)), "N");

    // A read-only user sees enabled fields, but nothing is saved and no tier can be typed in.
    addProgram("B", "Bronze", "R", {22}, {{1, 0.01, 100}});
    // The read-only user applies to the windows opened from here on.
    signIn(kReadOnly);
    auto& ro = openEditor("B", 22);
    EXPECT_TRUE(ro.cboCalcCode->isEnabled());
    EXPECT_FALSE(ro.cmdInsertTier->isEnabled());
    // Returns false because the grid will not enter edit mode for this user.
    EXPECT_FALSE(typeInto(ro.grdTiers, 1, kFactor, "0.5"));
    ro.cboCalcCode->setValue(Variant("S"));
    ro.Unload();
    EXPECT_EQ(values("SELECT RebateProgramTieredCalcCode FROM RebatePrograms WHERE RebateProgramName = 'Bronze'"),
              std::vector<std::string>{"R"});
    // Gold and Silver have no tiers, so Bronze's single factor is the only tier row, and it is
    // unchanged.
    EXPECT_EQ(values("SELECT RebateFactor FROM RebateTieredAmt"), std::vector<std::string>{"0.01"});
}

TEST_F(EditorWindowTest, BaseTypesFollowTheProgramsCalcCode) {
    struct Row {
        const char* code;
        std::vector<std::string> afterEdit;   // the tiers' types once tier 2's factor is typed
    };
    // Each calc code gets a three-tier program with types 1, 2 and 3. After tier 2's factor is
    // typed, retro and non-retro programs store tier 2's type on every tier, while a simple
    // program keeps each tier's own type.
    for (const Row& r : {Row{"R", {"2", "2", "2"}}, Row{"N", {"2", "2", "2"}}, Row{"S", {"1", "2", "3"}}}) {
        SCOPED_TRACE(r.code);
        const int id = addProgram("B", std::string("P") + r.code, r.code, {23}, {{1, 0.01}, {2, 0.02}, {3, 0.03}});
        auto& w = openEditor("B", 23);
        // The program is picked by its ID as the combo's value, since each case adds a differently
        // named program to the same region.
        w.cboProgramName->setValue(Variant(std::to_string(id)));
        EXPECT_TRUE(typeInto(w.grdTiers, 2, kFactor, "0.07"));
        EXPECT_EQ(tierTypes(id), r.afterEdit);
        w.Unload();
        // Removing the region assignments keeps the earlier case's program out of the next list,
        // though its RebatePrograms row stays.
        run("DELETE FROM BuilderRebateBaseAmt");
    }

    // Insert Tier: a one-type program gives the new tier the first tier's type; without a tier
    // before it, or for a simple program, the new tier has none.
    struct Insert {
        const char* code;
        std::vector<Tier> tiers;
        std::vector<std::string> after;
    };
    // For example, a non-retro program with one tier of type 3 gets a second tier of type 3, while
    // the same tier under a simple program is followed by one with no type.
    for (const Insert& r : {Insert{"N", {{3, 0.01}}, {"3", "3"}}, Insert{"N", {}, {"NULL"}},
                            Insert{"S", {{3, 0.01}}, {"3", "NULL"}}}) {
        SCOPED_TRACE(r.code);
        const int id = addProgram("B", "Tiers", r.code, {24}, r.tiers);
        auto& w = openEditor("B", 24);
        click(w.cmdInsertTier);
        EXPECT_EQ(tierTypes(id), r.after);
        EXPECT_EQ(tierRows(w).size(), r.after.size());
        // Whatever its type, the newest tier, the one with the highest TierID, is stored with a
        // zero factor.
        EXPECT_EQ(values("SELECT RebateFactor FROM RebateTieredAmt WHERE RebateProgramID = " + std::to_string(id) +
                         " ORDER BY TierID DESC").front(),
                  "0");
        w.Unload();
        run("DELETE FROM BuilderRebateBaseAmt");
    }
}

TEST_F(EditorWindowTest, MenuEntriesByUserAndTheTierDeleteChecksTheRight) {
    struct Row {
        int32_t mask;
        const char* who;
        bool deleteTier, rename, copyOnWindow, windowMenu;
    };
    // Data managers and administrators may delete tiers and rename or delete programs. Only the
    // administrator gets an enabled Copy on the window menu, and auditors and read-only users get
    // no Edit entries at all.
    for (const Row& r : {Row{kAdministrator, "administrator", true, true, true, true},
                         Row{kDataManager, "data manager", true, true, false, true},
                         Row{kDataEntry, "data entry", false, false, false, true},
                         Row{kAuditor, "auditor", false, false, false, false},
                         Row{kReadOnly, "read-only", false, false, false, false}}) {
        SCOPED_TRACE(r.who);
        signIn(r.mask);
        const int id = addProgram("B", "Gold", "R", {21}, {{1, 0.01, 100}, {1, 0.02, 200}});
        auto& w = openEditor("B", 21);
        w.grdTiers->Select(1, kFactor);
        // A mouse-down on the grid with a tier cell selected pops up the Edit menu with the
        // entries the signed-in user is allowed.
        w.grdTiers_MouseDown(2);
        EXPECT_EQ(w.mnuDeleteTier->isVisible(), r.deleteTier);
        EXPECT_EQ(w.mnuEditRenameProgram->isVisible(), r.rename);
        EXPECT_EQ(w.mnuEditDeleteProgram->isVisible(), r.rename);
        // The menu itself appears only when at least one of its entries is visible.
        EXPECT_EQ(w.mnuEdit->isVisible(), r.deleteTier || r.rename);
        w.mnuEdit->hide();
        // A right click on the window itself never offers Delete Tier, and Copy counts only if it
        // is both visible and enabled.
        w.windowRightClick();
        EXPECT_FALSE(w.mnuDeleteTier->isVisible());
        EXPECT_EQ(w.mnuEditCopy->isVisible() && w.mnuEditCopy->isEnabled(), r.copyOnWindow);
        w.mnuEdit->hide();
        // The handler asks only those who may delete tiers, whatever the menu showed.
        if (r.deleteTier) script().answerMsgBox(forms::vbNo).answerMsgBox(forms::vbYes);
        // The first call is declined and deletes nothing. The second is confirmed and removes the
        // selected first tier, leaving the 0.02 factor. Users without the right get no prompt from
        // either call.
        w.mnuDeleteTier_Click();
        w.mnuDeleteTier_Click();
        if (r.deleteTier) {
            EXPECT_EQ(script().asked()[0].prompt, "Are you sure you want to delete this tier?");
            // The second button, No, is the default, so pressing Enter keeps the tier.
            EXPECT_EQ(script().asked()[0].style, forms::vbYesNo | forms::vbDefaultButton2);
        }
        EXPECT_EQ(tierRows(w).size(), r.deleteTier ? 1u : 2u);
        const std::vector<std::string> left =
            r.deleteTier ? std::vector<std::string>{"0.02"} : std::vector<std::string>{"0.01", "0.02"};
        EXPECT_EQ(values("SELECT RebateFactor FROM RebateTieredAmt WHERE RebateProgramID = " + std::to_string(id)), left);
        w.Unload();
        // Clearing the prompt log and the three tables lets the next user start from a fresh
        // program.
        script().clear();
        run("DELETE FROM RebateTieredAmt");
        run("DELETE FROM BuilderRebateBaseAmt");
        run("DELETE FROM RebatePrograms");
    }
}

TEST_F(EditorWindowTest, DeletingAProgramTakesItAllOrSaysWhyNot) {
    // Gold is assigned to regions 21 and 22 and has tiers and a note, so a confirmed delete must
    // clear it from every child table. Silver is named by an accrual detail line.
    const int gold = addProgram("B", "Gold", "R", {21, 22}, {{1, 0.01, 100}, {1, 0.02, 200}});
    const int silver = addProgram("B", "Silver", "R", {21});
    run("INSERT INTO RebateProgramNotes (RegionID, RebateProgramID, RegionTypeCode, Note1) VALUES (21, " +
        std::to_string(gold) + ", 'B', 'Keep an eye on it')");
    run("INSERT INTO AccrualHeaders (RegionID, RegionTypeCode) VALUES (21, 'B')");
    run("INSERT INTO AccrualDetails (HeaderID, RebateProgramID) VALUES (1, " + std::to_string(silver) + ")");
    auto& w = openEditor("B", 21);
    // Gold loads first, so it is the target of the delete commands that follow.
    ASSERT_EQ(w.SelectedProgramID(), gold);

    script().answerMsgBox(forms::vbNo);
    w.mnuEditDeleteProgram_Click();
    EXPECT_EQ(script().last().prompt, "Are you sure you want to delete this program?");
    // Answering No keeps both programs.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePrograms"), 2);

    script().answerMsgBox(forms::vbYes);
    w.mnuEditDeleteProgram_Click();
    // The delete also removes Gold's base amount row for region 22, which this window never shows.
    for (const char* table : {"RebatePrograms", "RebateTieredAmt", "RebateProgramNotes", "BuilderRebateBaseAmt"})
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE RebateProgramID = " + std::to_string(gold)), 0)
            << table;
    EXPECT_EQ(entries(w.cboProgramName), std::vector<std::string>{"Silver"});
    // The editor then loads Silver, the program that is left.
    EXPECT_EQ(w.SelectedProgramID(), silver);

    // An accrual line names Silver: the database keeps it, and the user is told.
    script().answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    w.mnuEditDeleteProgram_Click();
    EXPECT_EQ(script().last().prompt, "This program cannot be deleted: accrual or payment lines refer to it.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePrograms WHERE RebateProgramID = " + std::to_string(silver)), 1);
    // After the refusal Silver stays selected, shown and loaded.
    EXPECT_EQ(w.SelectedProgramID(), silver);
    EXPECT_EQ(listed(w), "Silver");
    EXPECT_EQ(w.Program()->ProgramID(), silver);

    // The last program gone: an empty list and no tiers left showing.
    run("DELETE FROM AccrualDetails");
    script().answerMsgBox(forms::vbYes);
    w.mnuEditDeleteProgram_Click();
    EXPECT_EQ(w.cboProgramName->ListCount(), 0);
    EXPECT_EQ(w.grdTiers->Rows(), w.grdTiers->FixedRows());
    EXPECT_FALSE(w.cmdInsertTier->isEnabled());
}

TEST_F(EditorWindowTest, ARenameIsWrittenAtOnce) {
    // Gold is stored with an empty calc code.
    const int gold = addProgram("B", "Gold", "", {21});
    // The rename is tried with region 21 and then with every program, and in both modes it is
    // written at once.
    for (int region : {21, 0}) {
        SCOPED_TRACE(region);
        auto& w = openEditor("B", region);
        // A cancelled prompt leaves the name as it was. The second call answers the prompt with
        // the new name.
        script().cancelInput();
        w.mnuEditRenameProgram_Click();
        const std::string name = region ? "Gold Plus" : "Gold Max";
        script().answerInput(name);
        w.mnuEditRenameProgram_Click();
        EXPECT_EQ(script().last().prompt, "Enter new program name: ");
        EXPECT_EQ(text("SELECT RebateProgramName FROM RebatePrograms WHERE RebateProgramID = " + std::to_string(gold)), name);
        EXPECT_EQ(listed(w), name);
        w.Unload();
        // Stored codes left empty ask nothing.
        EXPECT_EQ(script().asked().size(), 2u);
        script().clear();
    }
}

TEST_F(EditorWindowTest, InsertedProgramsAndEveryProgramOfTheKind) {
    addProgram("R", "Acme Gold", "R", {1});
    addProgram("R", "Bolt Only", "R", {7});
    addProgram("B", "Builders Only", "R", {21});
    auto& w = openEditor("R", 1, "Acme Lumber");
    // An empty name inserts nothing, and the count stays at the three seeded programs.
    script().answerInput("");
    click(w.cmdInsertProgram);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePrograms"), 3);
    script().answerInput("Acme Platinum");
    click(w.cmdInsertProgram);
    EXPECT_EQ(script().last().prompt, "Enter new program name: ");
    // count returns the largest ID as a number, which is the new program's ID.
    const int id = static_cast<int>(count("SELECT MAX(RebateProgramID) FROM RebatePrograms"));
    EXPECT_EQ(w.SelectedProgramID(), id);
    EXPECT_EQ(listed(w), "Acme Platinum");
    // The new program is assigned to the open retailer region through
    // RetailerRegionOtherRebateInfo with RetailRebateTypeID 99.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionOtherRebateInfo WHERE RetailRebateTypeID = 99 AND "
                    "RetailerRegionID = 1 AND RebateProgramID = " + std::to_string(id)),
              1);
    EXPECT_TRUE(w.cmdInsertTier->isEnabled());
    w.Unload();

    // Every retailer program, also one assigned nowhere yet, by name.
    run("INSERT INTO RebatePrograms (RebateProgramName, RebateProgramTermDate, RegionTypeCode) VALUES ('Unassigned', "
        "'31-Dec-2009', 'R')");
    auto& all = openEditor("R", 0, "", 1);
    // Names come sorted across all regions, and the builder program is left out.
    EXPECT_EQ(entries(all.cboProgramName),
              (std::vector<std::string>{"Acme Gold", "Acme Platinum", "Bolt Only", "Unassigned"}));
    // With every program shown, programs cannot be inserted and tiers cannot be edited, but
    // regions can still be assigned.
    EXPECT_FALSE(all.cmdInsertProgram->isEnabled());
    EXPECT_TRUE(all.cmdAssignRegion->isEnabled());
    EXPECT_TRUE(all.cboProgramName->isEnabled());
    EXPECT_FALSE(all.grdTiers->isEnabled());
}

TEST_F(EditorWindowTest, CopyingAProgramIntoANewPeriod) {
    const int gold = addProgram("B", "Gold", "R", {21}, {{1, 0.01, 100}});
    auto& w = openEditor("B", 21);
    // answer queues the reply to the period dialog and then triggers Copy, so the dialog is
    // handled while mnuEditCopy_Click waits on it.
    auto answer = [&](const std::string& period, bool ok) {
        whenModal([period, ok](QWidget* modal) {
            auto* dialog = qobject_cast<fMsgDisplay*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->caption(), "Input New Time Period");
            dialog->Text1[0]->setText(period);
            click(ok ? dialog->OKButton : dialog->CancelButton);
        });
        w.mnuEditCopy_Click();
    };
    // Cancel copies nothing.
    answer("2011", false);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePrograms"), 1);
    // The period goes as typed: one that is no year copies nothing, and nothing is asked.
    answer("abcd", true);
    EXPECT_TRUE(script().asked().empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePrograms"), 1);
    // Both "2011" and "11" copy, and the latter's effective year is 11, as typed. Each copy brings
    // the source's single tier, so there are three tier rows in all.
    answer("2011", true);
    answer("11", true);
    EXPECT_TRUE(script().asked().empty());
    EXPECT_EQ(values("SELECT DATEPART(yyyy, RebateProgramEffDate) FROM RebatePrograms ORDER BY RebateProgramID"),
              (std::vector<std::string>{"2009", "2011", "11"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebateTieredAmt"), 3);
    // Copying leaves Gold loaded rather than switching to a copy.
    EXPECT_EQ(w.SelectedProgramID(), gold);
}

TEST_F(EditorWindowTest, AssignRegionAndNotesOpenForTheProgramShown) {
    addProgram("B", "Gold", "R", {21});
    auto& w = openEditor("B", 21);
    // The dialog handler is registered before the click and cancels, so nothing is assigned.
    whenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<fSystemTieredRebates*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->caption(), "Assign Programs and Regions");
        EXPECT_EQ(dialog->txtName->Text(), "Gold");
        click(dialog->cmdCancel);
    });
    click(w.cmdAssignRegion);
    // Only the notes window's caption is checked before it is closed directly.
    whenModal([](QWidget* modal) {
        EXPECT_EQ(static_cast<forms::Form*>(modal)->caption(), "Builder Rebate Notes Edit");
        modal->close();
    });
    click(w.cmdNotes);
    w.Unload();

    // Every program: notes belong to a region, so nothing opens.
    auto& all = openEditor("B", 0);
    // Notes stays enabled when every program is shown, but its handler opens no window and asks
    // nothing.
    EXPECT_TRUE(all.cmdNotes->isEnabled());
    all.cmdNotes_Click();
    EXPECT_TRUE(script().asked().empty());
    // No program of the kind at all: nothing to assign.
    auto& none = openEditor("R", 0);
    // No retailer program exists, so Assign Region is disabled.
    EXPECT_FALSE(none.cmdAssignRegion->isEnabled());
}

TEST_F(EditorWindowTest, OpenedForABuilderAndAddBaseTypeWaitingForItsWindow) {
    addProgram("B", "Gold", "R", {21}, {{1, 0.01, 100}});
    // ShowRebatePrograms shows the editor modally for builder region 21, so these checks run in
    // this callback before the call returns.
    whenModal([](QWidget* modal) {
        auto* w = qobject_cast<fTieredRebateProgram*>(modal);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->caption(), "Builder Rebate Programs");
        EXPECT_EQ(w->txtRegionName->Text(), "Harbor Homes");
        // The program picked in the list is the one that is loaded.
        EXPECT_EQ(w->SelectedProgramID(), w->Program()->ProgramID());
        EXPECT_TRUE(w->cmdAddBaseType->isVisible());
        // Before newBaseType is set, Add Base Type is visible but disabled, with a tooltip saying
        // why.
        EXPECT_FALSE(w->cmdAddBaseType->isEnabled());
        EXPECT_EQ(w->cmdAddBaseType->toolTip().toStdString(), "This area is not available yet.");
        w->close();
    });
    programs::ShowRebatePrograms("B", 21, 21, "Harbor Homes");

    // Once the builder area gives its window, a type added there can be chosen at once.
    int opened = 0;
    // Once newBaseType is set, the button is enabled and calls it. This callback counts its calls
    // and stores base type 6.
    fTieredRebateProgram::Linked().newBaseType = [&] {
        ++opened;
        run("INSERT INTO BuilderRebateBaseType (BuilderRebateBaseTypeID, BuilderRebateBaseDesc) VALUES (6, 'Deck')");
    };
    auto& w = openEditor("B", 21);
    EXPECT_TRUE(w.cmdAddBaseType->isEnabled());
    EXPECT_TRUE(w.cmdAddBaseType->toolTip().isEmpty());
    click(w.cmdAddBaseType);
    EXPECT_EQ(opened, 1);
    // The grid's type list is rebuilt after the callback, so the new type appears in it at once.
    EXPECT_NE(w.grdTiers->ColComboList(kType).find("#6;Deck"), std::string::npos);
}

TEST_F(EditorWindowTest, PictureOfABuilderProgramWithThreeTiers) {
    run("UPDATE BuilderRebateBaseType SET ReductionTypeID = 1");
    addProgram("B", "Gold Volume 2009", "R", {21}, {{2, 5, 100}, {2, 8, 250}, {2, 10, 1000000}});
    addProgram("B", "Silver Floors", "S", {21});
    auto& w = openEditor("B", 21, "Harbor Homes");
    // Selecting a ceiling cell makes a tier current before the captions are checked to fit and the
    // picture is saved.
    w.grdTiers->Select(1, fTieredRebateProgram::kCeiling);
    testsupport::ExpectCaptionsFit(&w, testsupport::Captions::All);
    testsupport::SaveScreenshot(&w, "fTieredRebateProgram_builder");
}

}  // namespace
