// The retail rebate wizard's mill allocation steps ("Simple Allocation", "Advanced
// Allocation") and the "Mill Rebate Definition" dialog, driven as a user would on a fresh
// database: four mills (one inactive), the retailer Acme Lumber with stores in three states.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

#include "areas/rebates/MillAllocSteps.h"
#include "areas/rebates/fRetailMillAllocAdv.h"
#include "areas/rebates/fRetailMillAllocAdvDef.h"
#include "areas/rebates/fRetailMillAllocSimple.h"
#include "data/RecordingRunner.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "support/AreaTest.h"
#include "support/Screenshot.h"

using basic::Variant;

namespace {

// Works on a fresh database holding the customers, an administrator and four mills. The wizard's
// step-4 and step-5 callbacks are replaced with recorders, so each test can check where navigation
// went without opening those windows.
class MillStepsTest : public testsupport::AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        fillCustomers();
        signIn(testsupport::kAdministrator);
        // Mills 1 Alder, 2 Birch, 3 Cedar (inactive), 4 Dogwood.
        run("INSERT INTO Mill (MillName, Inactive) VALUES ('Alder', 0), ('Birch', 0), ('Cedar', 1), ('Dogwood', 0)");
        // The wizard state is global, so it is reset here and in TearDown. Otherwise one test's
        // callbacks, which capture `this`, could fire into another test's visits.
        rebates::Wizard() = {};
        // The recorders are how the tests detect navigation: Prev calls showStep4, and a
        // successful Next calls showStep5 with the region.
        rebates::Wizard().showStep4 = [this] { visits.push_back("step 4"); };
        rebates::Wizard().showStep5 = [this](const std::shared_ptr<clsRetailerRegion>& r) {
            visits.push_back("step 5 for " + r->RetailerRegionDesc());
        };
    }
    void TearDown() override {
        rebates::Wizard() = {};
        AreaTest::TearDown();
    }
    // Region 1 is Acme Lumber, as fillCustomers seeds it; every stored definition in these tests
    // belongs to it.
    std::shared_ptr<clsRetailerRegion> acme() { return gDB().GetRetailerRegion(1); }
    // A stored definition of region 1 for the mill, with a percent record when `fraction` >= 0.
    long storeDefinition(int mill, double fraction = -1) {
        run("INSERT INTO RetailMillAlloc (RetailerRegionID, MillID) VALUES (1, " + std::to_string(mill) + ")");
        // count returns the MAX here, so the new ID is the largest one, assuming no concurrent
        // insert.
        const long id = count("SELECT MAX(RetailMillAllocID) FROM RetailMillAlloc");
        // A negative fraction, the default -1, leaves the definition without a percent row. The
        // simple step shows such a mill with 0.
        if (fraction >= 0)
            run("INSERT INTO RetailMillAllocByPercent (RetailMillAllocID, AllocPercent) VALUES (" + std::to_string(id) +
                ", " + std::to_string(fraction) + ")");
        return id;
    }
    // "mill fraction" of each stored definition of region 1, by mill.
    std::vector<std::string> stored() {
        std::vector<std::string> out;
        for (int mill = 1; mill <= 4; ++mill) {
            const Variant alloc = scalar("SELECT RetailMillAllocID FROM RetailMillAlloc WHERE RetailerRegionID = 1 AND MillID = " +
                                         std::to_string(mill));
            // A mill with no definition gives an empty or Null scalar and is left out, so the
            // result lists only the stored mills, in mill order.
            if (alloc.isEmpty() || alloc.isNull()) continue;
            const Variant f = scalar("SELECT AllocPercent FROM RetailMillAllocByPercent WHERE RetailMillAllocID = " +
                                     basic::CStr(alloc));
            // For example, mill 2 with no percent row gives "2 -", and mill 4 at 0.25 gives "4
            // 0.25".
            out.push_back(std::to_string(mill) + " " + (f.isEmpty() ? "-" : basic::CStr(f)));
        }
        return out;
    }
    static std::vector<std::string> listed(const controls::ListBox& list) {
        std::vector<std::string> out;
        // Each entry is the item data (the mill ID) and the shown name, as in "1 Alder".
        for (int i = 0; i < list.ListCount(); ++i) out.push_back(std::to_string(list.ItemData(i)) + " " + list.List(i));
        return out;
    }
    static std::vector<std::string> gridRows(const controls::Grid& grid) {
        std::vector<std::string> out;
        for (long r = grid.FixedRows(); r < grid.Rows(); ++r)
            out.push_back(basic::CStr(grid.RowData(r)) + " " + grid.TextMatrix(r, 1) + " " + grid.TextMatrix(r, 2));
        return out;
    }
    template <class Step> Step& open() {
        // Default returns the framework's single instance of the step, so a loop that calls open
        // again reuses the same window, refreshed by setRetailerRegion.
        auto& step = forms::Default<Step>();
        // setRetailerRegion loads the grid and list from the stored state. Tests call it again
        // later to see what a save left behind.
        step.setRetailerRegion(acme());
        step.Show();
        return step;
    }
    static void choose(controls::ListBox& list, const std::string& text) {
        const int i = list.FindExact(text);
        // A missing entry fails the test and prints the text that was sought.
        ASSERT_GE(i, 0) << text;
        // Both the current index and the selection are set, as a user's click on the entry would
        // set them.
        list.setListIndex(i);
        list.setSelected(i, true);
    }
    std::vector<std::string> visits;
};

// ---- decisions ----

TEST(MillStepDecisions, FractionsAddUpWithinAPointEitherWay) {
    struct Case { std::vector<double> fractions; bool passes; };
    // The sum must be within 0.01 of 1. For example, 0.5 + 0.49 = 0.99 and 0.5 + 0.51 = 1.01 pass,
    // while 0.98 and 1.02 fail. Three times 0.33 = 0.99 passes, and 0 + 0 fails.
    const Case cases[] = {{{0.5, 0.49}, true}, {{0.5, 0.48}, false}, {{0.5, 0.51}, true}, {{0.5, 0.52}, false},
                          {{0.33, 0.33, 0.33}, true}, {{0, 0}, false}, {{1}, true}, {{0.25, 0.25, 0.25, 0.25}, true}};
    for (const auto& c : cases) EXPECT_EQ(rebates::FractionsAddUp(c.fractions), c.passes) << c.fractions.size();
}

TEST(MillStepDecisions, ValidationMessagesInTheirOrder) {
    // An empty list asks for a mill, and any false entry asks for every mill to be defined. Only
    // an all-true list returns the empty string.
    EXPECT_EQ(rebates::AdvancedAllocationProblem({}), "Please select at least one mill.");
    EXPECT_EQ(rebates::AdvancedAllocationProblem({true, false, true}), "Please define all of the mills selected.");
    EXPECT_EQ(rebates::AdvancedAllocationProblem({true, true}), "");
    using C = rebates::CriteriaChoice;
    struct Case { C products, states, stores; const char* message; };
    // Each CriteriaChoice reads as {box ticked, something chosen}. No ticked box gives the first
    // message. Each ticked box with nothing chosen adds its own line, in the order Product, State,
    // Store, each line ending in "\r\n". One filled box is enough for an empty result.
    const Case cases[] = {
        {{false, true}, {false, true}, {false, true}, "You must select at least one set of criteria (Products, States, Retailers).\r\n"},
        {{true, false}, {true, false}, {true, false},
         "Please select a Product (or remove the Product Checkmark).\r\nPlease select a State (or remove the State "
         "Checkmark).\r\nPlease select a Store (or remove the Store Checkmark).\r\n"},
        {{true, true}, {false, false}, {true, false}, "Please select a Store (or remove the Store Checkmark).\r\n"},
        {{false, false}, {true, true}, {false, false}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(rebates::DefinitionProblems(c.products, c.states, c.stores), c.message);
}

TEST_F(MillStepsTest, OnlyAUserWhoMayChangeDataStores) {
    struct Case { int32_t mask; bool mayStore; };
    // Administrators, data managers and data entry users may store; auditors and read-only users
    // may not. A null permissions object never stores.
    const Case cases[] = {{testsupport::kAdministrator, true}, {testsupport::kDataManager, true},
                          {testsupport::kDataEntry, true}, {testsupport::kAuditor, false}, {testsupport::kReadOnly, false}};
    EXPECT_FALSE(rebates::MillStepRightsOf(nullptr).mayStore);
    for (const auto& c : cases) {
        signIn(c.mask);
        // The mask is printed in hex when a case fails.
        EXPECT_EQ(rebates::MillStepRightsOf(gAppSetting().Permissions().get()).mayStore, c.mayStore) << std::hex << c.mask;
    }
}

// ---- Simple Allocation ----

TEST_F(MillStepsTest, SimpleListsAsLoadedWithAndWithoutStoredDefinitions) {
    auto& step = open<fRetailMillAllocSimple>();
    EXPECT_EQ(step.caption(), "Simple Allocation");
    // On the first load, with nothing stored, the grid is empty and the list holds the four mills
    // in ID order.
    EXPECT_TRUE(gridRows(*step.grdMillSelected).empty());
    EXPECT_EQ(listed(*step.lstMillNotSelected), (std::vector<std::string>{"1 Alder", "2 Birch", "3 Cedar", "4 Dogwood"}));
    storeDefinition(4, 0.25);
    storeDefinition(2);   // no percent record: 0
    // Reloading shows the two stored mills in mill order, with Birch's missing percent row shown
    // as 0.
    step.setRetailerRegion(acme());
    EXPECT_EQ(gridRows(*step.grdMillSelected), (std::vector<std::string>{"2 Birch 0", "4 Dogwood 0.25"}));
    EXPECT_EQ(listed(*step.lstMillNotSelected), (std::vector<std::string>{"1 Alder"}));   // Cedar is inactive
}

TEST_F(MillStepsTest, SimpleAddAndRemoveMoveOneMillAndBringBackItsStoredFraction) {
    storeDefinition(1, 0.4);
    storeDefinition(2, 0.6);
    auto& step = open<fRetailMillAllocSimple>();
    // Add with no entry selected must change nothing; the later expectations would show any stray
    // row.
    step.cmdAdd_Click();   // nothing selected
    step.grdMillSelected->setRow(1);
    // The typed 0.9 is thrown away: when Alder comes back, it brings its stored 0.4, not the
    // edited text.
    step.grdMillSelected->setTextMatrix(1, 2, "0.9");   // typed, then the mill leaves and comes back
    step.cmdRemove_Click();
    EXPECT_EQ(gridRows(*step.grdMillSelected), (std::vector<std::string>{"2 Birch 0.6"}));
    // A removed mill is appended to the end of the list, after Dogwood, rather than put back in ID
    // order.
    EXPECT_EQ(listed(*step.lstMillNotSelected), (std::vector<std::string>{"4 Dogwood", "1 Alder"}));
    choose(*step.lstMillNotSelected, "Alder");
    step.cmdAdd_Click();
    EXPECT_EQ(gridRows(*step.grdMillSelected), (std::vector<std::string>{"2 Birch 0.6", "1 Alder 0.4"}));
    choose(*step.lstMillNotSelected, "Dogwood");
    step.cmdAdd_Click();
    // Dogwood has no stored definition, so it joins the grid with 0.
    EXPECT_EQ(gridRows(*step.grdMillSelected).back(), "4 Dogwood 0");
    EXPECT_TRUE(listed(*step.lstMillNotSelected).empty());
    // "<< Remove" with the cursor on the heading row does nothing.
    step.grdMillSelected->setRow(0);
    step.cmdRemove_Click();
    EXPECT_EQ(gridRows(*step.grdMillSelected).size(), 3u);
}

TEST_F(MillStepsTest, SimpleNextStoresWhatTheFractionsSayOnlyWhenTheyAddUp) {
    struct Case { const char* alder; const char* birch; bool stored; };
    // Totals of 0.99 and 1.01 are stored, and 0.98 and 1.02 are refused. Text that is not a
    // number, such as "half", is refused as well.
    const Case cases[] = {{"0.5", "0.49", true}, {"0.5", "0.48", false}, {"0.5", "0.51", true},
                          {"0.5", "0.52", false}, {"half", "0.5", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.alder) + " + " + c.birch);
        // Each case starts from an empty table. The same default window is reopened and refilled
        // each time.
        run("DELETE FROM RetailMillAlloc");
        visits.clear();
        auto& step = open<fRetailMillAllocSimple>();
        for (const char* mill : {"Alder", "Birch"}) {
            choose(*step.lstMillNotSelected, mill);
            step.cmdAdd_Click();
        }
        step.grdMillSelected->setTextMatrix(1, 2, c.alder);
        step.grdMillSelected->setTextMatrix(2, 2, c.birch);
        // A refused case shows a message box, which needs a scripted answer before Next is
        // clicked.
        if (!c.stored) script().answerMsgBox(forms::vbOK);
        step.cmdNext_Click();
        if (c.stored) {
            EXPECT_EQ(stored(), (std::vector<std::string>{"1 " + std::string(c.alder), "2 " + std::string(c.birch)}));
            EXPECT_EQ(visits, std::vector<std::string>{"step 5 for Acme Lumber"});
            // A successful Next hides the step and hands the region to step 5.
            EXPECT_FALSE(step.isVisible());
        } else {
            EXPECT_EQ(script().last().prompt, "Percentages must add up to 100%.");
            EXPECT_EQ(script().last().title, "Validation Error");
            EXPECT_TRUE(stored().empty());
            EXPECT_TRUE(visits.empty());
        }
    }
}

TEST_F(MillStepsTest, SimpleWithNoMillAsksFirstAndBackStoresNothing) {
    storeDefinition(1, 1);
    auto& step = open<fRetailMillAllocSimple>();
    step.grdMillSelected->setRow(1);
    step.cmdRemove_Click();
    // Answering No to the empty-grid question keeps the stored definition and stays on the step
    // without calling step 5.
    script().answerMsgBox(forms::vbNo);
    step.cmdNext_Click();
    EXPECT_EQ(script().last().prompt, "You have not selected any Mills, is this what you want?");
    EXPECT_EQ(script().last().title, "No Mills Selected - Confirm");
    EXPECT_EQ(script().last().style, forms::vbYesNo | forms::vbInformation);
    EXPECT_EQ(stored(), std::vector<std::string>{"1 1"});
    // Prev goes back to step 4 without writing anything.
    step.cmdPrev_Click();
    EXPECT_EQ(visits, std::vector<std::string>{"step 4"});
    EXPECT_EQ(stored(), std::vector<std::string>{"1 1"});
    step.setRetailerRegion(acme());   // step 4 comes forward again: the stored state shows
    EXPECT_EQ(gridRows(*step.grdMillSelected), std::vector<std::string>{"1 Alder 1"});
    step.grdMillSelected->setRow(1);
    step.cmdRemove_Click();
    // Answering Yes saves the empty grid, which deletes the region's only definition and moves on
    // to step 5.
    script().answerMsgBox(forms::vbYes);
    step.cmdNext_Click();
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(visits.back(), "step 5 for Acme Lumber");
}

TEST_F(MillStepsTest, TheManualBoxGreysTheFractionsRefusesTheirEditsAndStoresZero) {
    storeDefinition(1, 0.7);
    auto& step = open<fRetailMillAllocSimple>();
    // Ticking Manual disables the behaviour label, greys column 2 (0xC0C0C0) and makes BeforeEdit
    // cancel edits there. Column 1 stays editable.
    step.chkManual->setValue(1);
    EXPECT_TRUE(step.ManualOverride());
    EXPECT_FALSE(step.lblAllocBehavior->isEnabled());
    EXPECT_EQ(step.grdMillSelected->CellBackColor(1, 2), 0xC0C0C0);
    choose(*step.lstMillNotSelected, "Birch");
    step.cmdAdd_Click();
    // The grey also applies to rows added while the box is ticked.
    EXPECT_EQ(step.grdMillSelected->CellBackColor(2, 2), 0xC0C0C0);   // a row added later greys too
    bool cancel = false;
    step.grdMillSelected_BeforeEdit(1, 2, cancel);
    EXPECT_TRUE(cancel);
    cancel = false;
    step.grdMillSelected_BeforeEdit(1, 1, cancel);
    EXPECT_FALSE(cancel);
    testsupport::ExpectCaptionsFit(&step);
    testsupport::SaveScreenshot(&step, "fRetailMillAllocSimple_manual");
    // With Manual ticked, every selected mill is saved at 0, whatever fraction is shown. For
    // example, Alder's 0.7 is stored as 0.
    step.cmdNext_Click();
    EXPECT_EQ(stored(), (std::vector<std::string>{"1 0", "2 0"}));
    // Unticked again: white, editable, the fractions as they were.
    step.setRetailerRegion(acme());
    step.grdMillSelected->setTextMatrix(1, 2, "0.7");
    // Unticking restores white (0xFFFFFF) and editing, but leaves the text in the cells as it is.
    step.chkManual->setValue(0);
    EXPECT_TRUE(step.lblAllocBehavior->isEnabled());
    EXPECT_EQ(step.grdMillSelected->CellBackColor(1, 2), 0xFFFFFF);
    EXPECT_EQ(step.grdMillSelected->TextMatrix(1, 2), "0.7");
    cancel = false;
    step.grdMillSelected_BeforeEdit(1, 2, cancel);
    EXPECT_FALSE(cancel);
    testsupport::ExpectCaptionsFit(&step);
    testsupport::SaveScreenshot(&step, "fRetailMillAllocSimple");
}

TEST_F(MillStepsTest, ASaveThatFailsHalfWayLeavesTheOldDefinitions) {
    storeDefinition(1, 0.5);
    storeDefinition(2, 0.5);
    auto& step = open<fRetailMillAllocSimple>();
    choose(*step.lstMillNotSelected, "Dogwood");
    step.cmdAdd_Click();
    // 0.2 + 0.3 + 0.5 = 1.0 passes the sum check, so the save really starts.
    step.grdMillSelected->setTextMatrix(1, 2, "0.2");
    step.grdMillSelected->setTextMatrix(2, 2, "0.3");
    step.grdMillSelected->setTextMatrix(3, 2, "0.5");
    {
        // The recorder lives only in this block. It makes the statement that adds Birch's 0.3 fail
        // after Alder's row has already been sent.
        datatest::RecordingRunner sent;
        sent.failWhen("exec RetailMillAllocByPercentAddRow 0.3");
        script().answerMsgBox(forms::vbOK);
        step.cmdNext_Click();
    }
    EXPECT_EQ(script().last().title, "Fatal Error!");
    // The earlier 0.5/0.5 definitions survive untouched and step 5 is never reached, so a failed
    // save leaves nothing half-written.
    EXPECT_EQ(stored(), (std::vector<std::string>{"1 0.5", "2 0.5"}));
    EXPECT_TRUE(visits.empty());
}

TEST_F(MillStepsTest, AUserWhoMayNotChangeDataStoresNothing) {
    // The read-only user is signed in first; the definition is still stored, because
    // storeDefinition writes by SQL directly.
    signIn(testsupport::kReadOnly);
    storeDefinition(1, 1);
    for (bool advanced : {false, true}) {
        SCOPED_TRACE(advanced ? "advanced" : "simple");
        // Both steps derive from MillStepWindow, so the same Remove and Next commands are driven
        // through the base reference.
        rebates_detail::MillStepWindow& step =
            advanced ? static_cast<rebates_detail::MillStepWindow&>(open<fRetailMillAllocAdv>())
                     : static_cast<rebates_detail::MillStepWindow&>(open<fRetailMillAllocSimple>());
        step.grdMillSelected->setRow(1);
        step.cmdRemove_Click();
        // Each pass raises the refusal message, which needs its own scripted answer.
        script().answerMsgBox(forms::vbOK);
        step.cmdNext_Click();
        EXPECT_EQ(script().last().prompt, rebates::kMayNotChangeData);
        EXPECT_EQ(stored(), std::vector<std::string>{"1 1"});
        EXPECT_TRUE(visits.empty());
    }
}

TEST_F(MillStepsTest, ClosingEitherStepEndsTheWizardButTheOtherStepStays) {
    for (bool advanced : {false, true}) {
        SCOPED_TRACE(advanced ? "advanced" : "simple");
        // Unloading deletes the window later: it is watched, not read after it has gone.
        QPointer<forms::Form> step1 = new forms::Form();
        step1->setObjectName("fRetailRebateGen1");
        step1->Load();
        auto& simple = open<fRetailMillAllocSimple>();
        auto& adv = open<fRetailMillAllocAdv>();
        (advanced ? static_cast<forms::Form&>(adv) : static_cast<forms::Form&>(simple)).close();
        testsupport::ProcessEvents();
        // The first step counts as unloaded whether it has already been deleted or is still alive
        // but no longer loaded.
        EXPECT_TRUE(step1.isNull() || !step1->isLoaded());
        // Only the closed step disappears: closing the simple step leaves the advanced one
        // findable, and the reverse also holds.
        EXPECT_EQ(forms::Find<fRetailMillAllocSimple>() != nullptr, advanced);
        EXPECT_EQ(forms::Find<fRetailMillAllocAdv>() != nullptr, !advanced);
        // All forms are destroyed so that the next pass opens fresh windows.
        testsupport::DestroyAllForms();
    }
}

// ---- Advanced Allocation and the definition dialog ----

class AdvancedStepTest : public MillStepsTest {
protected:
    void addCriterion(long alloc, const std::string& table, const std::string& column, const std::string& value) {
        // The value is spliced in as an SQL literal, so text values must bring their own quotes,
        // as in "'MA'".
        run("INSERT INTO " + table + " (RetailMillAllocID, " + column + ") VALUES (" + std::to_string(alloc) + ", " +
            value + ")");
    }
    // Every stored criterion of region 1, "mill kind value", sorted.
    std::vector<std::string> criteria() {
        std::vector<std::string> out;
        ado::Connection c;
        c.Open(cs);
        // The three criteria tables are combined into one result, each row tagged P, S or R. IDs
        // are cast to text so the third column has one type across the union.
        auto rs = c.Execute(
            "SELECT a.MillID, 'P', CAST(p.ProductTypeID AS varchar(10)) FROM RetailMillAlloc a JOIN RetailMillAllocByProduct p ON "
            "p.RetailMillAllocID = a.RetailMillAllocID UNION ALL SELECT a.MillID, 'S', s.RetailStoreState FROM RetailMillAlloc a "
            "JOIN RetailMillAllocByState s ON s.RetailMillAllocID = a.RetailMillAllocID UNION ALL SELECT a.MillID, 'R', "
            "CAST(r.RetailerRegionID AS varchar(10)) FROM RetailMillAlloc a JOIN RetailMillAllocByRetailerRegion r ON "
            "r.RetailMillAllocID = a.RetailMillAllocID");
        for (; !rs->EOF_(); rs->MoveNext())
            out.push_back(basic::CStr(rs->Fields(Variant(int32_t{0})).Value()) + " " +
                          basic::CStr(rs->Fields(Variant(int32_t{1})).Value()) + " " +
                          basic::CStr(rs->Fields(Variant(int32_t{2})).Value()));
        // Sorting makes the comparison independent of storage order; for example, "4 P 1" sorts
        // before "4 R 4" and "4 S MA".
        std::sort(out.begin(), out.end());
        return out;
    }
    long definitions() { return count("SELECT COUNT(*) FROM RetailMillAlloc WHERE RetailerRegionID = 1"); }
    // Opens the dialog for the grid's row as "Define Mill" does and runs `drive` on it.
    void define(fRetailMillAllocAdv& step, long row, std::function<void(fRetailMillAllocAdvDef&)> drive) {
        // The grid row picks the mill to define. The modal handler is registered before Define
        // because the dialog blocks until it closes.
        step.grdMillSelected->setRow(row);
        whenModal([drive](QWidget* modal) {
            auto* dialog = qobject_cast<fRetailMillAllocAdvDef*>(modal);
            ASSERT_NE(dialog, nullptr);
            drive(*dialog);
        });
        step.cmdDefine_Click();
    }
    static int entry(const controls::ListBox& list, const std::string& text) { return list.FindExact(text); }
};

TEST_F(AdvancedStepTest, DefinedFollowsTheStoredCriteriaAndNextNeedsEveryMillDefined) {
    // Alder has a definition without a percent but with a product criterion. Birch has only a
    // percent, which the advanced step does not count as defined.
    const long alder = storeDefinition(1);
    storeDefinition(2, 0.5);   // stored by the simple method: no criterion
    addCriterion(alder, "RetailMillAllocByProduct", "ProductTypeID", "2");
    auto& step = open<fRetailMillAllocAdv>();
    EXPECT_EQ(step.caption(), "Advanced Allocation");
    // Column 2 shows "True" for a mill with at least one stored criterion and "False" otherwise.
    EXPECT_EQ(gridRows(*step.grdMillSelected), (std::vector<std::string>{"1 Alder True", "2 Birch False"}));
    script().answerMsgBox(forms::vbOK);
    step.cmdNext_Click();
    EXPECT_EQ(script().last().prompt, "Please define all of the mills selected.");
    EXPECT_EQ(script().last().title, "Validation Error");
    testsupport::ExpectCaptionsFit(&step);
    testsupport::SaveScreenshot(&step, "fRetailMillAllocAdv");
    // Birch leaves the grid: its stored definition goes on "Next >>", Alder's stays.
    step.grdMillSelected->setRow(2);
    step.cmdRemove_Click();
    // On Next, Birch's definition is deleted because it left the grid, while Alder's stays with
    // its criterion.
    step.cmdNext_Click();
    EXPECT_EQ(definitions(), 1);
    EXPECT_EQ(criteria(), std::vector<std::string>{"1 P 2"});
    EXPECT_EQ(visits, std::vector<std::string>{"step 5 for Acme Lumber"});
    // An empty grid is refused and deletes nothing.
    step.setRetailerRegion(acme());
    step.grdMillSelected->setRow(1);
    step.cmdRemove_Click();
    script().answerMsgBox(forms::vbOK);
    step.cmdNext_Click();
    EXPECT_EQ(script().last().prompt, "Please select at least one mill.");
    // The refused empty grid deleted nothing: Alder's definition is still the only one.
    EXPECT_EQ(definitions(), 1);
}

TEST_F(AdvancedStepTest, OkMakesTheStoredCriteriaEqualTheScreenAndCancelWritesNothing) {
    auto& step = open<fRetailMillAllocAdv>();
    choose(*step.lstMillNotSelected, "Dogwood");
    step.cmdAdd_Click();
    // Define Mill, then Cancel: nothing is stored, not even the definition row.
    define(step, 1, [](fRetailMillAllocAdvDef& d) {
        EXPECT_EQ(d.caption(), "Mill Rebate Definition");
        EXPECT_EQ(d.txtMillName->text().toStdString(), "Dogwood");
        // The product list stays disabled until its box is ticked.
        EXPECT_FALSE(d.lstProducts->isEnabled());
        d.chkProduct->setValue(1);
        d.lstProducts->setSelected(0, true);
        d.CancelButton_Click();
    });
    // Cancel writes nothing, not even the RetailMillAlloc row for Dogwood.
    EXPECT_EQ(definitions(), 0);
    EXPECT_EQ(step.grdMillSelected->TextMatrix(1, 2), "False");
    // The close box counts as Cancel.
    define(step, 1, [](fRetailMillAllocAdvDef& d) { d.close(); });
    EXPECT_EQ(definitions(), 0);
    // Products 1 and 3, the state MA, the store Boston (4): stored on OK.
    define(step, 1, [this](fRetailMillAllocAdvDef& d) {
        d.chkProduct->setValue(1);
        d.lstProducts->setSelected(0, true);
        d.lstProducts->setSelected(2, true);
        d.chkState->setValue(1);
        d.lstStates->setSelected(entry(*d.lstStates, "MA"), true);
        d.chkRetailer->setValue(1);
        // "TVP4" is the node of store 4, Boston.
        d.tvRetailers->node("TVP4")->setChecked(true);
        testsupport::ExpectCaptionsFit(&d);
        testsupport::SaveScreenshot(&d, "fRetailMillAllocAdvDef");
        d.OKButton_Click();
    });
    EXPECT_EQ(step.grdMillSelected->TextMatrix(1, 2), "True");
    // List entries 0 and 2 stored products 1 and 3, so entry i stands for product i + 1 in this
    // data.
    EXPECT_EQ(criteria(), (std::vector<std::string>{"4 P 1", "4 P 3", "4 R 4", "4 S MA"}));
    // Again: product 3 kept, 1 deselected, 5 added; states switched off; Boston kept, Nashua added.
    define(step, 1, [this](fRetailMillAllocAdvDef& d) {
        // Reopening the dialog restores each ticked box and each selection from the stored
        // criteria.
        EXPECT_EQ(d.chkProduct->Value(), 1);
        EXPECT_TRUE(d.lstProducts->Selected(0));
        EXPECT_TRUE(d.lstStates->Selected(entry(*d.lstStates, "MA")));
        EXPECT_TRUE(d.tvRetailers->node("TVP4")->Checked());
        d.lstProducts->setSelected(0, false);
        d.lstProducts->setSelected(4, true);
        // Unticking State disables its list, and on OK the stored MA row is removed.
        d.chkState->setValue(0);
        EXPECT_FALSE(d.lstStates->isEnabled());
        d.tvRetailers->node("TVP5")->setChecked(true);
        d.OKButton_Click();
    });
    // The net change: product 1 deleted, product 5 added, state MA deleted and store 5 added.
    // Product 3 and store 4 stay as they were.
    EXPECT_EQ(criteria(), (std::vector<std::string>{"4 P 3", "4 P 5", "4 R 4", "4 R 5"}));
    // Nothing chosen at all is refused.
    define(step, 1, [this](fRetailMillAllocAdvDef& d) {
        d.chkProduct->setValue(0);
        d.chkRetailer->setValue(0);
        script().answerMsgBox(forms::vbOK);
        d.OKButton_Click();
        EXPECT_EQ(script().last().prompt, "You must select at least one set of criteria (Products, States, Retailers).\r\n");
        // A refused OK leaves the dialog open, so Cancel is needed to end the modal handler.
        EXPECT_TRUE(d.isVisible());
        d.CancelButton_Click();
    });
    // The refused attempt and its Cancel leave the four stored criteria unchanged.
    EXPECT_EQ(criteria().size(), 4u);
}

TEST_F(AdvancedStepTest, AStateStoredInOtherLetterCaseCanBeRemoved) {
    const long alder = storeDefinition(1);
    // The state is stored in lower case; the dialog still matches it to the "MA" entry and shows
    // it selected.
    addCriterion(alder, "RetailMillAllocByState", "RetailStoreState", "'ma'");
    addCriterion(alder, "RetailMillAllocByState", "RetailStoreState", "'NH'");
    auto& step = open<fRetailMillAllocAdv>();
    define(step, 1, [this](fRetailMillAllocAdvDef& d) {
        const int ma = entry(*d.lstStates, "MA");
        EXPECT_TRUE(d.lstStates->Selected(ma));
        d.lstStates->setSelected(ma, false);
        d.OKButton_Click();
    });
    // Deselecting MA deletes the lower-case row, and NH remains.
    EXPECT_EQ(criteria(), std::vector<std::string>{"1 S NH"});
}

TEST_F(AdvancedStepTest, CriteriaNoLongerOnScreenOpenWithAWarningAndCanBeDropped) {
    const long alder = storeDefinition(1);
    // No product 77 or state ZZ is on screen, and store 8 belongs to Bolt Supply, not the region
    // being defined. Product 2 exists.
    addCriterion(alder, "RetailMillAllocByProduct", "ProductTypeID", "77");
    addCriterion(alder, "RetailMillAllocByState", "RetailStoreState", "'ZZ'");
    addCriterion(alder, "RetailMillAllocByRetailerRegion", "RetailerRegionID", "8");   // Bolt Supply's store
    addCriterion(alder, "RetailMillAllocByProduct", "ProductTypeID", "2");
    auto& step = open<fRetailMillAllocAdv>();
    script().answerMsgBox(forms::vbOK);
    define(step, 1, [this](fRetailMillAllocAdvDef& d) {
        // Each unavailable criterion appears as its text followed by kNoLongerAvailable and opens
        // selected. The store keeps its tree node.
        const int gone = entry(*d.lstProducts, "Product 77" + std::string(rebates::kNoLongerAvailable));
        ASSERT_GE(gone, 0);
        EXPECT_TRUE(d.lstProducts->Selected(gone));
        EXPECT_TRUE(d.lstStates->Selected(entry(*d.lstStates, "ZZ" + std::string(rebates::kNoLongerAvailable))));
        ASSERT_NE(d.tvRetailers->findNode("TVP8"), nullptr);
        EXPECT_TRUE(d.tvRetailers->node("TVP8")->Checked());
        // The product and the store are dropped, the state kept.
        d.lstProducts->setSelected(gone, false);
        d.tvRetailers->node("TVP8")->setChecked(false);
        // The store is unchecked and the Retailer box unticked, so both store criteria go.
        d.chkRetailer->setValue(0);
        d.OKButton_Click();
    });
    // The warning comes before the dialog. It is titled as the dialog and names the missing
    // product and the missing store, Toronto.
    EXPECT_EQ(script().asked().front().title, "Mill Rebate Definition");
    EXPECT_NE(script().asked().front().prompt.find("Product: Product 77"), std::string::npos);
    EXPECT_NE(script().asked().front().prompt.find("Store: Toronto"), std::string::npos);
    // Product 2 and the unavailable state ZZ are kept; only the deselected product 77 and the
    // store are removed.
    EXPECT_EQ(criteria(), (std::vector<std::string>{"1 P 2", "1 S ZZ"}));
}

TEST_F(AdvancedStepTest, ACriterionThatCannotBeRemovedStopsTheWholeSave) {
    const long alder = storeDefinition(1);
    addCriterion(alder, "RetailMillAllocByState", "RetailStoreState", "'MA'");
    auto& step = open<fRetailMillAllocAdv>();
    define(step, 1, [this](fRetailMillAllocAdvDef& d) {
        d.chkProduct->setValue(1);
        d.lstProducts->setSelected(0, true);   // would be added
        d.chkState->setValue(0);               // MA would go, but its delete fails
        datatest::RecordingRunner sent;
        // The failing state delete stops the whole save, so the product add queued with it is not
        // stored either.
        sent.failWhen("exec RetailMillAllocByStateDeleteRow");
        script().answerMsgBox(forms::vbOK);
        d.OKButton_Click();
        EXPECT_EQ(script().last().prompt, "The state \"MA\" could not be removed. Nothing was saved.");
        EXPECT_TRUE(d.isVisible());
        d.CancelButton_Click();
    });
    // Only the original MA row remains, and product 1 was never added.
    EXPECT_EQ(criteria(), std::vector<std::string>{"1 S MA"});
}

}  // namespace
