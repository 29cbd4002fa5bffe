// The retailer editor's rebate program commands, as the program wires them: a program inserted,
// given its header and three tiers, tied to a second retailer and given two notes, all found
// again when the editor is opened anew; and every retailer program for Assign Rebate Program.
#include <QAction>
#include <QPushButton>
#include <QTest>

#include "ProgramsFixture.h"
#include "app/Areas.h"
#include "areas/customers/fRetailEdit.h"
#include "areas/programs/fNotesEditor.h"
#include "areas/programs/fSystemTieredRebates.h"
#include "areas/programs/fTieredRebateProgram.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"

using namespace programstest;
using basic::Variant;

namespace {

// Adds helpers that drive the retailer editor through mouse clicks, modal handlers and grid edits,
// as a user would.
class RetailerEditorWiringTest : public ProgramsTest {
protected:
    static void clickNode(controls::TreeView* tree, const std::string& key) {
        controls::Node* node = tree->node(key);
        // The node is made visible and scrolled into view before the click, because the click
        // lands on the viewport at the item's visual rectangle.
        node->EnsureVisible();
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(node).center());
    }
    // Runs `action` on the program editor a command of the retailer editor opens.
    void inEditor(QAction* command, const std::function<void(fTieredRebateProgram&)>& action) {
        // The handler is registered before the command is triggered, because the command opens the
        // program editor modally and returns only once it closes. The handler closes the editor
        // after running `action`, so the trigger call can return.
        whenModal([action](QWidget* modal) {
            auto* editor = qobject_cast<fTieredRebateProgram*>(modal);
            ASSERT_NE(editor, nullptr);
            action(*editor);
            editor->close();
        });
        command->trigger();
    }
    static void typeInto(controls::Grid* g, long row, long col, const std::string& text) {
        g->Select(row, col);
        // Selecting the cell, opening the editor and setting text, then FinishEditing(false),
        // commits the text. A true result means the grid accepted it.
        g->EditCell();
        g->setEditText(text);
        EXPECT_TRUE(g->FinishEditing(false));
    }
};

TEST_F(RetailerEditorWiringTest, AProgramMadeInTheEditorIsAllThereWhenItOpensAgain) {
    RegisterAreas();
    auto& retail = forms::Default<fRetailEdit>();
    retail.Show();
    // "TVP1" is the tree key of retailer 1, Acme Lumber, whose name the editor then shows as its
    // region.
    clickNode(retail.tvRetailers, "TVP1");
    ASSERT_TRUE(retail.mnuToolTieredRebatesAdd->isEnabled());

    inEditor(retail.mnuToolTieredRebatesAdd, [&](fTieredRebateProgram& w) {
        EXPECT_EQ(w.caption(), "Retailer Rebate Programs");
        EXPECT_EQ(w.txtRegionName->Text(), "Acme Lumber");
        EXPECT_FALSE(w.cmdAddBaseType->isVisible());
        // The scripted answer feeds the name prompt raised by Insert Program. The end of the test
        // checks that this was the only question asked.
        script().answerInput("Acme Volume");
        click(w.cmdInsertProgram);
        w.dtStart->setValue(Variant(basic::Date::fromParts(2009, 1, 1)));
        w.dtEnd->setValue(Variant(basic::Date::fromParts(2009, 12, 31)));
        w.cboCalcCode->setValue(Variant("R"));
        w.cboPayoutType->setValue(Variant("Q"));
        w.cboPayoutMethod->setValue(Variant("S"));
        w.cboRollupMethod->setValue(Variant("S"));
        click(w.cmdInsertTier);
        // Only row 1 is set to type 2, yet the reopened editor shows all three rows as Co-op, so
        // the two later tiers are expected to take that type.
        w.grdTiers->setTextMatrix(1, fTieredRebateProgram::kType, "2");
        click(w.cmdInsertTier);
        click(w.cmdInsertTier);
        const double factors[] = {0.01, 0.02, 0.03};
        const char* ceilings[] = {"100000", "250000", "1000000"};
        for (long row = 1; row <= 3; ++row) {
            // The factor passes through CStr so its text matches the grid's number format; for
            // example, 0.03 reads back as "0.03".
            typeInto(w.grdTiers, row, fTieredRebateProgram::kFactor, basic::CStr(Variant(factors[row - 1])));
            typeInto(w.grdTiers, row, fTieredRebateProgram::kCeiling, ceilings[row - 1]);
        }
        // Tied to Bolt Supply besides.
        whenModal([](QWidget* modal) {
            auto* dialog = qobject_cast<fSystemTieredRebates*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Row 0 is the heading. The row numbered 7, Bolt Supply, is marked assigned with "-1",
            // the true value this grid uses.
            for (long r = 1; r < dialog->grdTiers->Rows(); ++r)
                if (dialog->grdTiers->TextMatrix(r, fSystemTieredRebates::kNumber) == "7")
                    dialog->grdTiers->setTextMatrix(r, fSystemTieredRebates::kAssigned, "-1");
            click(dialog->cmdOK);
        });
        click(w.cmdAssignRegion);
        // Two notes.
        whenModal([](QWidget* modal) {
            auto* notes = qobject_cast<fNotesEditor*>(modal);
            ASSERT_NE(notes, nullptr);
            // The two Add commands create rows 1 and 2, whose column 4 then gets the note texts.
            notes->mnuEditAdd->trigger();
            notes->mnuEditAdd->trigger();
            typeInto(notes->VSFlexGrid1, 1, 4, "Agreed with the buyer");
            typeInto(notes->VSFlexGrid1, 2, 4, "Review in June");
            notes->close();
        });
        click(w.cmdNotes);
    });

    inEditor(retail.mnuToolTieredRebatesAdd, [&](fTieredRebateProgram& w) {
        EXPECT_EQ(entries(w.cboProgramName), std::vector<std::string>{"Acme Volume"});
        // Dates read back in month/day/year form without leading zeros.
        EXPECT_EQ(w.dtStart->Text(), "1/1/2009");
        EXPECT_EQ(w.dtEnd->Text(), "12/31/2009");
        EXPECT_EQ(w.cboCalcCode->Text(), "Retro");
        EXPECT_EQ(w.cboPayoutType->Text(), "Quarterly");
        // The stored codes are shown by their descriptions: "R" as Retro, "Q" as Quarterly and "S"
        // as Individual.
        EXPECT_EQ(w.cboPayoutMethod->Text(), "Individual");
        EXPECT_EQ(tierRows(w).size(), 3u);
        for (long row = 1; row <= 3; ++row)
            EXPECT_EQ(w.grdTiers->DisplayText(row, fTieredRebateProgram::kType), "Co-op") << row;
        EXPECT_EQ(w.grdTiers->TextMatrix(3, fTieredRebateProgram::kFactor), "0.03");
        EXPECT_EQ(w.grdTiers->TextMatrix(3, fTieredRebateProgram::kCeiling), "1000000");
        whenModal([](QWidget* modal) {
            auto* notes = qobject_cast<fNotesEditor*>(modal);
            ASSERT_NE(notes, nullptr);
            EXPECT_EQ(notes->caption(), "Retailer Rebate Notes Edit");
            // Three rows are expected: one heading row and the two notes.
            EXPECT_EQ(notes->VSFlexGrid1->Rows(), 3);
            notes->close();
        });
        click(w.cmdNotes);
    });
    // Region 1 gets its assignment when the program is made, and region 7 gets its assignment from
    // the dialog. Type 99 selects assignment rows only.
    EXPECT_EQ(values("SELECT RetailerRegionID FROM RetailerRegionOtherRebateInfo WHERE RetailRebateTypeID = 99 ORDER BY "
                     "RetailerRegionID"),
              (std::vector<std::string>{"1", "7"}));
    EXPECT_EQ(values("SELECT Note1 FROM RebateProgramNotes ORDER BY ID"),
              (std::vector<std::string>{"Agreed with the buyer", "Review in June"}));

    // Assign Rebate Program: every retailer program, the new one among them.
    addProgram("R", "Bolt Co-op", "S", {7});
    // A program with no region at all must still be listed under Assign Rebate Program, whose
    // editor shows every retailer program as "All Programs".
    addProgram("R", "Nowhere Yet", "S", {});
    inEditor(retail.mnuToolTieredRebatesAssign, [&](fTieredRebateProgram& w) {
        EXPECT_EQ(w.txtRegionName->Text(), "All Programs");
        EXPECT_EQ(entries(w.cboProgramName), (std::vector<std::string>{"Acme Volume", "Bolt Co-op", "Nowhere Yet"}));
    });
    // The only question asked in the whole test is the new program's name.
    EXPECT_TRUE(script().asked().size() == 1u);   // the new program's name
}

}  // namespace
