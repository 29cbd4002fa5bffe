// The accrual plan editor offscreen on the fixture's plans, driven as the user works it, and
// the yearly accrual windows; with the pictures of every window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "AccrualsFixture.h"
#include "app/Areas.h"
#include "areas/accruals/AccrualRules.h"
#include "areas/accruals/cfrmAccrualEdit.h"
#include "areas/accruals/fAccrualEdit.h"
#include "areas/accruals/fRegionAccrual.h"
#include "areas/builders/fBuilderEdit.h"
#include "areas/customers/fRetailEdit.h"
#include "data/clsAccrual.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "support/Screenshot.h"
#include "data/RecordingRunner.h"
#include "support/TreeSteps.h"
#include "support/WindowTest.h"
#include "ui/FormsGeneric.h"
#include "ui/SaveCheckingOthers.h"

using namespace accrualtest;

namespace {

// Types `value` into the cell as the user does (the grid's checks and after-edit event run).
void typeInto(controls::Grid* grid, long row, long col, const std::string& value) {
    grid->Select(row, col);
    EXPECT_EQ(grid->FillSelection(value), 1) << "row " << row << " col " << col << " " << value;
}

class AccrualEditTest : public AccrualsTest {};

TEST_F(AccrualEditTest, RetailerShowsNewestPlanWithTotals) {
    auto editor = openEditor("R", 4, "Boston");
    auto& w = *editor->Window();
    EXPECT_EQ(w.caption(), "Retailer Accrual Edit");
    EXPECT_EQ(w.lstLists[0]->ListCount(), 2);
    EXPECT_EQ(editor->Plan()->ID(), 2);
    EXPECT_EQ(w.Text1[8]->Text(), "Boston");
    EXPECT_EQ(w.Text1[0]->Text(), "Current");
    EXPECT_EQ(w.Text1[6]->Text(), "75");
    EXPECT_EQ(w.Text1[7]->Text(), "100.%");
    EXPECT_FALSE(w.Text1[10]->isVisible());
    EXPECT_EQ(w.VSFlexGrid1[0]->Rows(), 3);
    EXPECT_EQ(w.VSFlexGrid1[1]->Rows(), 3);
    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "fAccrualEdit_retailer");
    // Fully allocated: OK closes and stores nothing new.
    w.cmdButton[0]->click();
    testsupport::ProcessEvents();
    EXPECT_EQ(editor->Window(), nullptr);
}

TEST_F(AccrualEditTest, BuilderEwpAndTheCloseRule) {
    auto editor = openEditor("B", 22, "North");
    auto& w = *editor->Window();
    EXPECT_EQ(w.caption(), "Builder Accrual Edit");
    EXPECT_EQ(editor->Plan()->ID(), 4);
    EXPECT_EQ(w.Text1[9]->Text(), "300");
    EXPECT_EQ(w.Text1[7]->Text(), "99.9%");
    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "fAccrualEdit_builder");

    w.Text1[10]->setText("1200.6");
    w.Text1[11]->setText("");
    bool cancel = false;
    editor->TextBox_Validate(10, cancel);
    EXPECT_EQ(w.Text1[11]->Text(), "0");
    EXPECT_EQ(w.Text1[9]->Text(), "1,201");

    // 99.9% with a total: refused for a user who may save.
    script().answerMsgBox(forms::vbOK);
    EXPECT_FALSE(w.Unload());
    EXPECT_EQ(script().last().prompt, "Allocations must total 100%");
    // Cancel closes without the check and without saving.
    editor->setCancel(true);
    EXPECT_TRUE(w.Unload());
    EXPECT_EQ(count("SELECT EWP_Average FROM AccrualHeaders WHERE ID = 4"), 300);
}

// An EWP amount the plan cannot hold is refused where it is typed, kept as typed, and the close
// stops with the same message: nothing of it is stored. What fits is taken and stored.
TEST_F(AccrualEditTest, EwpAmountsThePlanCannotHoldAreRefusedAndNeverStored) {
    auto editor = openEditor("B", 22, "North");
    auto& w = *editor->Window();
    for (int16_t box : {10, 11}) {
        const std::string message = box == 10 ? accruals::kOrlinPexaTooLarge : accruals::kLvlTooLarge;
        for (const char* text : {"1e20", "-1e20", "99999999999999999", "922337203685477.5808", "500000000000000"}) {
            w.Text1[box]->setText(text);
            script().answerMsgBox(forms::vbOK);
            bool cancel = false;
            editor->TextBox_Validate(box, cancel);
            EXPECT_TRUE(cancel) << text;
            EXPECT_EQ(script().last().prompt, message) << text;
            EXPECT_EQ(w.Text1[box]->Text(), text);
            script().answerMsgBox(forms::vbOK);
            EXPECT_FALSE(w.Unload()) << text;
            EXPECT_EQ(script().last().prompt, message) << text;
            EXPECT_EQ(count("SELECT EWP_Average FROM AccrualHeaders WHERE ID = 4"), 300);
            w.Text1[box]->setText("0");
        }
    }
    // Text that is no number reads 0; a value that fits is taken and stored on leaving the plan.
    for (const char* text : {"12,5O", ""}) {
        w.Text1[10]->setText(text);
        bool cancel = false;
        editor->TextBox_Validate(10, cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(w.Text1[10]->Text(), "0");
    }
    w.Text1[10]->setText("1250");
    bool cancel = false;
    editor->TextBox_Validate(10, cancel);
    EXPECT_EQ(w.Text1[9]->Text(), "1,250");
    w.lstLists[0]->setListIndex(1);
    EXPECT_EQ(count("SELECT EWP_Average FROM AccrualHeaders WHERE ID = 4"), 1250);
    editor->setCancel(true);
    w.Unload();
}

TEST_F(AccrualEditTest, SwitchingPlansSavesTheHeaderAndKeepsEachEstimateDate) {
    auto editor = openEditor("B", 22, "North");
    auto& w = *editor->Window();
    w.Text1[10]->setText("1200.6");
    w.Text1[11]->setText("");
    w.lstLists[0]->setListIndex(1);   // the older plan; plan 4 is saved first
    EXPECT_EQ(editor->Plan()->ID(), 3);
    EXPECT_EQ(text("SELECT EWP_Average FROM AccrualHeaders WHERE ID = 4"), "1201");
    EXPECT_EQ(text("SELECT EWP_LVL FROM AccrualHeaders WHERE ID = 4"), "0");
    // Plan 4 had no estimate date and still has none.
    EXPECT_EQ(text("SELECT EstimateDate FROM AccrualHeaders WHERE ID = 4"), "NULL");
    // Plan 3 keeps its own date, not the one the hidden picker showed before.
    w.Text1[5]->setText("changed");
    w.lstLists[0]->setListIndex(0);
    EXPECT_EQ(text("SELECT Notes FROM AccrualHeaders WHERE ID = 3"), "changed");
    EXPECT_EQ(text("SELECT EstimateDate FROM AccrualHeaders WHERE ID = 4"), "NULL");
    editor->setCancel(true);
    w.Unload();
}

TEST_F(AccrualEditTest, TimePeriodOfAStoredPlanCannotChange) {
    auto editor = openEditor("R", 4, "Boston");
    auto& w = *editor->Window();
    w.Text1[2]->setText("2010");
    script().answerMsgBox(forms::vbOK);
    bool cancel = false;
    editor->TextBox_Validate(2, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(w.Text1[2]->Text(), "2009");
    EXPECT_EQ(script().last().prompt,
              "Cannot change the time period.  Suggest creating a new accrual for the new time period.");
    w.Unload();
    EXPECT_EQ(text("SELECT TimePeriod FROM AccrualHeaders WHERE ID = 2"), "2009");
}

TEST_F(AccrualEditTest, AddAccrualAdjustmentAllocationAndDelete) {
    auto editor = openEditor("R", 4, "Boston");
    auto& w = *editor->Window();
    w.cmdButton[2]->click();   // Add Accrual
    EXPECT_EQ(editor->Plan()->ID(), 0);
    EXPECT_EQ(w.Text1[0]->Text().rfind("New Accrual ", 0), 0u);
    w.cmdButton[3]->click();   // Add Adj. stores the header first
    const int32_t id = editor->Plan()->ID();
    EXPECT_GT(id, 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualDetails WHERE HeaderID = " + std::to_string(id)), 1);
    w.cmdButton[4]->click();   // Add Allocation
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualAllocations WHERE HeaderID = " + std::to_string(id)), 1);
    EXPECT_EQ(w.VSFlexGrid1[1]->Rows(), 2);

    // Deleting a line through the pop-up menu shows the same plan again, though it was added
    // after the history was read.
    w.setFocusedGrid(w.VSFlexGrid1[0]);
    w.VSFlexGrid1[0]->setRow(1);
    script().answerMsgBox(forms::vbYes);
    w.mnuEditDelete->trigger();
    EXPECT_EQ(editor->Plan()->ID(), id);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualDetails WHERE HeaderID = " + std::to_string(id)), 0);
    EXPECT_EQ(w.lstLists[0]->ListCount(), 3);

    // Delete removes the whole plan with its lines and shows the newest one left.
    script().answerMsgBox(forms::vbYes);
    w.cmdButton[6]->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualHeaders WHERE ID = " + std::to_string(id)), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualAllocations WHERE HeaderID = " + std::to_string(id)), 0);
    EXPECT_EQ(editor->Plan()->ID(), 2);
    w.Unload();
}

TEST_F(AccrualEditTest, CopySavesTheShownPlanFirst) {
    auto editor = openEditor("R", 4, "Boston");
    auto& w = *editor->Window();
    w.Text1[5]->setText("edited before the copy");
    whenModal([this](QWidget* modal) {
        auto* box = modal->findChild<controls::TextBox*>();
        ASSERT_NE(box, nullptr);
        box->setText("2010");
        click(modal->findChild<QPushButton*>("OKButton"));
    });
    w.mnuEditCopy->trigger();
    EXPECT_EQ(w.lstLists[0]->ListCount(), 3);
    EXPECT_EQ(editor->Plan()->TimePeriod(), "2010");
    EXPECT_EQ(text("SELECT Notes FROM AccrualHeaders WHERE ID = 2"), "edited before the copy");
    EXPECT_EQ(editor->Plan()->Notes().toString(), "edited before the copy");
    w.Unload();
}

// The header's boxes take no more than their columns hold: a new plan's period typed as
// "FY2025" becomes "FY20", and the plan is stored (a server refuses the longer text), as is
// the period asked for a copy.
TEST_F(AccrualEditTest, HeaderBoxesTakeNoMoreThanTheirColumns) {
    auto editor = openEditor("R", 4, "Boston");
    auto& w = *editor->Window();
    EXPECT_EQ(w.Text1[0]->maxLength(), 100);
    EXPECT_EQ(w.Text1[5]->maxLength(), 1000);
    EXPECT_EQ(w.Text1[2]->maxLength(), 4);
    w.cmdButton[2]->click();
    w.Text1[2]->clear();
    QTest::keyClicks(w.Text1[2], "FY2025");
    w.cmdButton[0]->click();
    testsupport::ProcessEvents();
    EXPECT_EQ(editor->Window(), nullptr);
    EXPECT_EQ(text("SELECT TimePeriod FROM AccrualHeaders WHERE Description LIKE 'New Accrual%'"), "FY20");

    auto again = openEditor("R", 4, "Boston");
    whenModal([this](QWidget* modal) {
        auto* box = modal->findChild<controls::TextBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->maxLength(), 4);
        QTest::keyClicks(box, "20111");
        click(modal->findChild<QPushButton*>("OKButton"));
    });
    again->Window()->mnuEditCopy->trigger();
    EXPECT_EQ(again->Plan()->TimePeriod(), "2011");
    again->Window()->Unload();
}

TEST_F(AccrualEditTest, CellEditsStampTheirLineAndTheListsStayExclusive) {
    auto editor = openEditor("R", 4, "Boston");
    auto& w = *editor->Window();
    controls::Grid* lines = w.VSFlexGrid1[0];
    typeInto(lines, 1, 5, "3000");
    EXPECT_EQ(w.Text1[6]->Text(), "175");
    EXPECT_TRUE(basic::IsDate(lines->CellValue(1, 9)));
    EXPECT_EQ(count("SELECT TransactionAmount FROM AccrualDetails WHERE ID = 1"), 3000);
    lines->setTextMatrix(1, 3, "1");
    editor->VSGrid_ComboCloseUp(0, 1, 4);
    EXPECT_EQ(lines->TextMatrix(1, 3), "");
    w.Unload();
}

TEST_F(AccrualEditTest, UserWhoMayNotSaveClosesFreelyAndWritesNothing) {
    for (int32_t mask : {kAuditor, kReadOnly}) {
        signIn(mask);
        auto editor = openEditor("B", 22, "North");
        auto& w = *editor->Window();
        EXPECT_TRUE(w.Text1[0]->Locked());
        EXPECT_FALSE(w.cmdButton[2]->isEnabled());
        EXPECT_FALSE(w.cmdButton[3]->isEnabled());
        w.Text1[0]->setText("typed");
        EXPECT_TRUE(w.Unload());   // 99.9% allocated, but this user cannot change it
        EXPECT_EQ(text("SELECT Description FROM AccrualHeaders WHERE ID = 4"), "Builder current");
    }
}

// Opening a plan brings its mills' pay percentages up to date with the year's mill payments:
// a write, made only for a user who may change data.
TEST_F(AccrualEditTest, OpeningAPlanSetsPayPercentagesOnlyForAUserWhoMayChangeData) {
    run("INSERT INTO RetailMillAllocPayment (MillID, RebateDate, RebateAmt, RegionID) VALUES "
        "(1, '2009-03-01', 300, 4), (2, '2009-04-01', 100, 4)");
    struct Case { int32_t mask; bool writes; };
    const Case cases[] = {{kAdministrator, true},           {kDataManager, true}, {kDataEntry, true},
                          {kAuditor, false},                {kReadOnly, false},   {kDataManager | kAuditor, false},
                          {kDataEntry & ~0x1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        run("UPDATE AccrualAllocations SET PayPercent = 0");
        signIn(c.mask);
        auto editor = openEditor("R", 4, "Boston");
        EXPECT_EQ(text("SELECT PayPercent FROM AccrualAllocations WHERE ID = 1"), c.writes ? "0.75" : "0");
        EXPECT_EQ(text("SELECT PayPercent FROM AccrualAllocations WHERE ID = 2"), c.writes ? "0.25" : "0");
        EXPECT_TRUE(editor->Window()->Unload());
    }
}

TEST_F(AccrualEditTest, DataEntryGetsNoPopupMenu) {
    signIn(kDataEntry);
    auto editor = openEditor("R", 4, "Boston");
    auto& w = *editor->Window();
    EXPECT_TRUE(w.cmdButton[6]->isEnabled());
    EXPECT_FALSE(w.Rights().popupMenu);
    w.setFocusedGrid(w.VSFlexGrid1[0]);
    w.VSFlexGrid1[0]->setRow(1);
    w.mnuEditDelete->trigger();   // reached all the same: nothing happens
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualDetails WHERE HeaderID = 2"), 2);
    w.Unload();
}

TEST_F(AccrualEditTest, RegisteredRetailerCommandsOpenTheWindows) {
    RegisterAreas();
    ASSERT_TRUE(fRetailEdit::Linked().accrualPlans);
    ASSERT_TRUE(fRetailEdit::Linked().yearlyAccruals);
    {
        auto& editor = forms::Default<fRetailEdit>();
        EXPECT_TRUE(editor.mnuToolsAccrualsEdit->isEnabled());
        EXPECT_TRUE(editor.tbar->button("EditAccrual")->isEnabled());
        // The hidden View Accrual follows the selection; it no longer waits for this area.
        EXPECT_NE(editor.mnuEditAccrual->toolTip().toStdString(), "This area is not available yet.");
        editor.Unload();
    }
    fRetailEdit::Linked().accrualPlans("R", 4, "Boston");
    bool found = false;
    for (forms::Form* f : forms::LoadedForms())
        if (f->caption() == "Retailer Accrual Edit") {
            found = true;
            f->Unload();
        }
    EXPECT_TRUE(found);
    whenModal([](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle().toStdString(), "Retail Accrual");
        click(modal->findChild<QPushButton*>("OKButton"));
    });
    fRetailEdit::Linked().yearlyAccruals(4);
}

TEST_F(AccrualEditTest, RegisteredBuilderCommandsOpenTheWindows) {
    RegisterAreas();
    auto& editor = forms::Default<fBuilderEdit>();
    editor.Show();
    testsupport::ClickNode(editor.tvBuilder, "TVR22");
    for (QAction* command : {editor.mnuToolsEditAccruals, editor.tbar->button("EditAccruals")}) {
        EXPECT_TRUE(command->isEnabled());
        command->trigger();
        int open = 0;
        for (forms::Form* f : forms::LoadedForms())
            if (f->caption() == "Builder Accrual Edit") {
                ++open;
                auto& plans = static_cast<fAccrualEdit&>(*f);
                EXPECT_EQ(plans.lstLists[0]->ListCount(), 2);
                plans.cmdButton[1]->click();   // Cancel: closes without the allocation check
            }
        EXPECT_EQ(open, 1);
    }
    whenModal([](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle().toStdString(), "Builder Accrual");
        click(modal->findChild<QPushButton*>("OKButton"));
    });
    editor.mnuEditAccrual->trigger();
    editor.Unload();
}

// Customer-tree mode: the customer is picked in the tree; switching with unsaved changes asks
// first, and Cancel keeps the shown customer selected.
TEST_F(AccrualEditTest, CustomerTreeModePicksTheCustomer) {
    auto editor = std::make_shared<cfrmAccrualEdit>();
    editor->setConnectString(cs);
    editor->setRegionTypeCode("B");
    auto& w = *editor->Window();
    EXPECT_EQ(w.caption(), "Builder Accrual Edit");
    EXPECT_TRUE(w.tvCustomers->isVisible());
    EXPECT_FALSE(w.Text1[8]->isVisible());
    ASSERT_GT(w.tvCustomers->NodeCount(), 0);
    EXPECT_NE(w.tvCustomers->SelectedItem(), nullptr);
    testsupport::ClickNode(w.tvCustomers, "TVR22");
    EXPECT_EQ(editor->Plan()->ID(), 4);
    EXPECT_EQ(w.lstLists[0]->ListCount(), 2);
    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "fAccrualEdit_customerTree");

    w.Text1[0]->setText("Renamed");
    script().answerMsgBox(forms::vbCancel);
    testsupport::ClickNode(w.tvCustomers, "TVR21");
    EXPECT_EQ(script().last().prompt, "Do you want to save your current changes?  (Otherwise changes will be lost.)");
    EXPECT_EQ(script().last().title, "Confirm Change");
    EXPECT_EQ(w.tvCustomers->SelectedItem()->Key(), "TVR22");
    EXPECT_EQ(editor->Plan()->ID(), 4);

    script().answerMsgBox(forms::vbYes);
    testsupport::ClickNode(w.tvCustomers, "TVR21");
    EXPECT_EQ(text("SELECT Description FROM AccrualHeaders WHERE ID = 4"), "Renamed");
    EXPECT_EQ(editor->Plan()->RegionID(), 21);
    editor->setCancel(true);
    w.Unload();

    // A retailer tree reads the retailer hierarchy and keys its nodes as the retailer trees do.
    auto retail = std::make_shared<cfrmAccrualEdit>();
    retail->setConnectString(cs);
    retail->setRegionTypeCode("R");
    auto& r = *retail->Window();
    EXPECT_EQ(r.caption(), "Retailer Accrual Edit");
    testsupport::ClickNode(r.tvCustomers, "TVP4");
    EXPECT_EQ(retail->Plan()->ID(), 2);
    r.Unload();
}

// A line or a mill line another editor stored after this one read it: the write is refused with
// the message, the cell keeps what was typed, the database the other editor's value.
TEST_F(AccrualEditTest, ALineAnotherEditorChangedKeepsTheTypedValue) {
    struct Case {
        const char* grid;
        size_t index;
        long col;
        const char* theirs;
        const char* mine;
        const char* stored;
    };
    const Case cases[] = {
        {"lines", 0, 5, "4000", "5000", "SELECT TransactionAmount FROM AccrualDetails WHERE ID = 1"},
        {"mill lines", 1, 4, "0.6", "0.7", "SELECT AccrualPercent FROM AccrualAllocations WHERE ID = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        script().clear();
        auto first = openEditor("R", 4, "Boston");
        auto second = openEditor("R", 4, "Boston");
        // The second editor stores its value after the first has read the line.
        typeInto(second->Window()->VSFlexGrid1[c.index], 1, c.col, c.theirs);
        EXPECT_EQ(text(c.stored), c.theirs);

        controls::Grid& grid = *first->Window()->VSFlexGrid1[c.index];
        script().answerMsgBox(forms::vbOK);
        grid.Select(1, c.col);
        if (!grid.IsEditing()) grid.EditCell();
        grid.setEditText(c.mine);
        EXPECT_FALSE(grid.FinishEditing(false));
        ASSERT_EQ(script().asked().size(), 1u);
        EXPECT_EQ(script().last().prompt,
                  "Row cannot be located for updating. Some values may have been changed since it was last read.");
        EXPECT_TRUE(grid.IsEditing());
        EXPECT_EQ(grid.EditText(), c.mine);
        EXPECT_EQ(text(c.stored), c.theirs);
        grid.FinishEditing(true);
        // The mill lines no longer total 100%: closed without the check.
        for (auto* editor : {first.get(), second.get()}) {
            editor->setCancel(true);
            editor->Window()->Unload();
        }
    }
}

// The plan shown, which another user changed since the editor read it, saved as the user leaves
// it: on a pick of another plan, on OK, and on a pick of another customer in the tree (after
// "save your changes?" answered Yes). The user is asked first; Yes stores the user's change and
// goes on, No shows the plan as stored with the user's typing kept, Cancel keeps the typing on
// screen; neither stores anything nor goes on. A plan another user deleted is told, the plans
// are listed as stored, and the editor goes on.
TEST_F(AccrualEditTest, SavingAPlanAnotherUserChangedAsksFirst) {
    struct Trigger {
        const char* name;
        std::function<std::shared_ptr<cfrmAccrualEdit>()> open;
        int plan;
        const char* described;
        const char* description;   // as the plan was read
        // Leaves the plan, the question about another user's change answered with `answer`.
        std::function<void(cfrmAccrualEdit&, int answer)> leave;
        // Whether the editor went on to the plan, the customer or the closing it was left for.
        std::function<bool(cfrmAccrualEdit&)> wentOn;
    };
    const Trigger pick{"pick", [&] { return openEditor("R", 4, "Boston"); }, 2, "2009 Current", "Current",
                       [this](cfrmAccrualEdit& e, int answer) {
                           script().answerMsgBox(answer);
                           e.Window()->lstLists[0]->setListIndex(1);
                       },
                       [](cfrmAccrualEdit& e) {
                           // The list selects the plan shown.
                           const auto& list = *e.Window()->lstLists[0];
                           EXPECT_GE(list.ListIndex(), 0);
                           if (list.ListIndex() >= 0) {
                               EXPECT_EQ(list.ItemData(list.ListIndex()), e.Plan()->ID());
                           }
                           return e.Plan()->ID() == 1;
                       }};
    const Trigger ok{"OK", [&] { return openEditor("R", 4, "Boston"); }, 2, "2009 Current", "Current",
                     [this](cfrmAccrualEdit& e, int answer) {
                         script().answerMsgBox(answer);
                         e.Window()->cmdButton[0]->click();
                         testsupport::ProcessEvents();
                     },
                     [](cfrmAccrualEdit& e) { return e.Window() == nullptr; }};
    const Trigger tree{"tree",
                       [&] {
                           auto editor = std::make_shared<cfrmAccrualEdit>();
                           editor->setConnectString(cs);
                           editor->setRegionTypeCode("B");
                           testsupport::ClickNode(editor->Window()->tvCustomers, "TVR22");
                           return editor;
                       },
                       4, "2009 Builder current", "Builder current",
                       [this](cfrmAccrualEdit& e, int answer) {
                           script().answerMsgBox(forms::vbYes).answerMsgBox(answer);   // save your changes? first
                           testsupport::ClickNode(e.Window()->tvCustomers, "TVR21");
                       },
                       [](cfrmAccrualEdit& e) {
                           const bool shown = e.Plan()->RegionID() == 22;
                           EXPECT_EQ(e.Window()->tvCustomers->SelectedItem()->Key(), shown ? "TVR22" : "TVR21");
                           return e.Plan()->RegionID() == 21;
                       }};
    struct Case {
        const Trigger& trigger;
        bool deleted;   // the other user deleted the plan instead of changing its description
        int answer;
    };
    const Case cases[] = {{pick, false, forms::vbYes}, {pick, false, forms::vbNo},  {pick, false, forms::vbCancel},
                          {ok, false, forms::vbYes},   {ok, false, forms::vbNo},    {ok, false, forms::vbCancel},
                          {tree, false, forms::vbYes}, {tree, false, forms::vbNo},  {tree, false, forms::vbCancel},
                          {pick, true, forms::vbOK},   {ok, true, forms::vbOK},     {tree, true, forms::vbOK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trigger.name) + (c.deleted ? " deleted " : " ") + std::to_string(c.answer));
        run("DELETE FROM AccrualAllocations");
        run("DELETE FROM AccrualDetails");
        run("DELETE FROM AccrualHeaders");
        fillPlans();
        script().clear();
        auto editor = c.trigger.open();
        ASSERT_EQ(editor->Plan()->ID(), c.trigger.plan);
        const std::string id = std::to_string(c.trigger.plan), row = " FROM AccrualHeaders WHERE ID = " + id;
        const std::string notes = text("SELECT Notes" + row);
        if (c.deleted) {
            run("DELETE FROM AccrualAllocations WHERE HeaderID = " + id);
            run("DELETE FROM AccrualDetails WHERE HeaderID = " + id);
            run("DELETE" + row);
        } else {
            run("UPDATE AccrualHeaders SET Description = 'Theirs' WHERE ID = " + id);
        }
        editor->Window()->Text1[5]->setText("Mine");   // the user's typing
        c.trigger.leave(*editor, c.answer);

        ASSERT_FALSE(script().asked().empty());
        const std::string described = std::string("Accrual plan \"") + c.trigger.described + "\" was ";
        EXPECT_EQ(script().last().title, "Changed by Another User");
        if (c.deleted) {
            EXPECT_EQ(script().last().prompt.rfind(described + "deleted by another user since you opened it.", 0), 0u)
                << script().last().prompt;
            EXPECT_TRUE(c.trigger.wentOn(*editor));
            if (const fAccrualEdit* w = editor->Window()) {
                EXPECT_EQ(FormsGeneric::FindListBoxItemData(*w->lstLists[0], c.trigger.plan, 0), -1);
            }
            continue;
        }
        EXPECT_EQ(script().last().prompt,
                  ui::ChangedByOtherQuestion(described + "changed by another user since you opened it."));
        const bool yes = c.answer == forms::vbYes;
        EXPECT_EQ(text("SELECT Notes" + row), yes ? "Mine" : notes);
        EXPECT_EQ(text("SELECT Description" + row), "Theirs");
        EXPECT_EQ(c.trigger.wentOn(*editor), yes);
        if (!yes) {
            const fAccrualEdit* w = editor->Window();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(editor->Plan()->ID(), c.trigger.plan);
            EXPECT_EQ(w->Text1[5]->Text(), "Mine");
            EXPECT_EQ(w->Text1[0]->Text(), c.answer == forms::vbNo ? "Theirs" : c.trigger.description);
        }
    }
}

// A plan another user deleted, saved first by a command of the editor, or found gone by a copy
// of the unchanged plan (before the period is asked, or after it when the plan went meanwhile):
// the user is told, the customer's plans show as stored (the newest one left, or none), and the
// command goes no further: no line for the plan that is gone, no new plan, no copy.
TEST_F(AccrualEditTest, ACommandOnAPlanAnotherUserDeletedStops) {
    using Delete = std::function<void()>;
    struct Case {
        const char* command;
        bool lastOne;   // the customer's other plan is gone too
        // The command; the other user's delete comes before it, or, `meanwhile`, while it runs.
        std::function<void(fAccrualEdit&, const Delete&)> command_;
        bool typed = true;   // the user changed the plan first (an unchanged one is not saved)
        bool meanwhile = false;
    };
    auto copy = [](fAccrualEdit& w, const Delete&) { w.mnuEditCopy->trigger(); };
    const std::vector<Case> cases{
        {"add adjustment", false, [](fAccrualEdit& w, const Delete&) { w.cmdButton[3]->click(); }},
        {"add allocation", false, [](fAccrualEdit& w, const Delete&) { w.cmdButton[4]->click(); }},
        {"add accrual", false, [](fAccrualEdit& w, const Delete&) { w.cmdButton[2]->click(); }},
        {"copy", false, copy},
        {"add adjustment, the last plan", true, [](fAccrualEdit& w, const Delete&) { w.cmdButton[3]->click(); }},
        {"add adjustment, nothing typed", false, [](fAccrualEdit& w, const Delete&) { w.cmdButton[3]->click(); }, false},
        {"add allocation, nothing typed", false, [](fAccrualEdit& w, const Delete&) { w.cmdButton[4]->click(); }, false},
        {"copy, nothing typed", false, copy, false},
        {"copy, nothing typed, deleted while the period is asked", false,
         [this](fAccrualEdit& w, const Delete& deletePlans) {
             whenModal([&](QWidget* modal) {
                 deletePlans();
                 modal->findChild<controls::TextBox*>()->setText("2010");
                 click(modal->findChild<QPushButton*>("OKButton"));
             });
             w.mnuEditCopy->trigger();
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        run("DELETE FROM AccrualAllocations");
        run("DELETE FROM AccrualDetails");
        run("DELETE FROM AccrualHeaders");
        fillPlans();
        script().clear();
        auto editor = openEditor("R", 4, "Boston");
        auto& w = *editor->Window();
        ASSERT_EQ(editor->Plan()->ID(), 2);
        const Delete deletePlans = [&] {
            for (int id : c.lastOne ? std::vector<int>{2, 1} : std::vector<int>{2}) {
                const std::string of = " WHERE HeaderID = " + std::to_string(id);
                run("DELETE FROM AccrualAllocations" + of);
                run("DELETE FROM AccrualDetails" + of);
                run("DELETE FROM AccrualHeaders WHERE ID = " + std::to_string(id));
            }
        };
        if (!c.meanwhile) deletePlans();
        if (c.typed) w.Text1[5]->setText("Mine");   // the user's typing
        script().answerMsgBox(forms::vbOK);
        c.command_(w, deletePlans);

        ASSERT_EQ(script().asked().size(), 1u);
        EXPECT_EQ(script().last().title, "Changed by Another User");
        EXPECT_EQ(script().last().prompt.rfind("Accrual plan \"2009 Current\" was deleted by another user since you "
                                               "opened it.", 0),
                  0u)
            << script().last().prompt;
        for (const char* table : {"AccrualDetails", "AccrualAllocations"})
            EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE HeaderID = 2"), 0) << table;
        EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualHeaders WHERE RegionID = 4"), c.lastOne ? 0 : 1);

        // The customer's plans as stored, as after a delete in the editor.
        EXPECT_EQ(w.lstLists[0]->ListCount(), c.lastOne ? 0 : 1);
        EXPECT_EQ(editor->Plan()->ID(), c.lastOne ? 0 : 1);
        EXPECT_EQ(w.Text1[0]->Text(), c.lastOne ? "" : "Old plan");
        EXPECT_EQ(w.Text1[5]->Text(), "");
        EXPECT_EQ(w.VSFlexGrid1[0]->Rows(), w.VSFlexGrid1[0]->FixedRows());
        editor->setCancel(true);
        w.Unload();
    }
}

// ---- the yearly windows ----

class YearlyAccrualTest : public AccrualsTest {};

TEST_F(YearlyAccrualTest, InsertAndDeleteRoundTrip) {
    run("INSERT INTO RetailerRegionAccrual (RetailerRegionID, RetailerRegionAccrualYear, RetailerRegionAccrualAmt) "
        "VALUES (4, 2008, 1500)");
    auto* w = new fRetailAccrual();
    w->Load();
    w->setRetailerRegionID(4);
    EXPECT_EQ(w->grdAccrual->Rows(), 2);
    testsupport::ExpectCaptionsFit(w);
    testsupport::SaveScreenshot(w, "fRetailAccrual");
    // A year the region has, with a bad amount: both messages, the year first; then a new year.
    whenModal([this](QWidget* modal) {
        auto* add = dynamic_cast<accruals::fRegionAccrualAdd*>(modal);
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->caption(), "Dialog Caption");
        testsupport::ExpectCaptionsFit(add);
        testsupport::SaveScreenshot(add, "fRetailAccrualAdd");
        add->dtYear->setValue(basic::Variant(basic::Date::fromParts(2008, 6, 1)));
        add->txtAmount->setText("abc");
        script().answerMsgBox(forms::vbOK);
        click(add->OKButton);
        EXPECT_EQ(script().last().prompt,
                  "That Year already exists for this Retailer, please enter a different year.\r\n"
                  "Please enter a valid Amount.\r\n");
        EXPECT_EQ(script().last().title, "Validation Errors");
        add->dtYear->setValue(basic::Variant(basic::Date::fromParts(2010, 6, 1)));
        add->txtAmount->setText("12.34");
        click(add->OKButton);
    });
    w->cmdInsert->click();
    EXPECT_EQ(w->grdAccrual->Rows(), 3);
    EXPECT_EQ(text("SELECT RetailerRegionAccrualAmt FROM RetailerRegionAccrual WHERE RetailerRegionAccrualYear = 2010"),
              "12.34");
    // Delete answered Yes removes the current row.
    w->grdAccrual->setRow(1);
    script().answerMsgBox(forms::vbYes);
    w->cmdDelete->click();
    EXPECT_EQ(w->grdAccrual->Rows(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionAccrual WHERE RetailerRegionID = 4"), 1);
    w->Unload();
}

TEST_F(YearlyAccrualTest, BuilderWindowNewestFirstAndItsDialog) {
    run("INSERT INTO BuilderRegionAccrual (BuilderRegionID, BuilderRegionAccrualYear, BuilderRegionAccrualAmt) "
        "VALUES (22, 2007, 700), (22, 2009, 900)");
    auto* w = new fBuilderAccrual();
    w->Load();
    w->setBuilderRegionID(22);
    EXPECT_EQ(w->caption(), "Builder Accrual");
    EXPECT_EQ(w->grdAccrual->TextMatrix(1, 1), "2009");
    testsupport::ExpectCaptionsFit(w);
    testsupport::SaveScreenshot(w, "fBuilderAccrual");
    whenModal([this](QWidget* modal) {
        auto* add = dynamic_cast<accruals::fRegionAccrualAdd*>(modal);
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->caption(), "Add Accrual");
        testsupport::ExpectCaptionsFit(add);
        testsupport::SaveScreenshot(add, "fBuilderAccrualAdd");
        click(add->CancelButton);
    });
    w->cmdInsert->click();
    EXPECT_EQ(w->grdAccrual->Rows(), 3);
    w->Unload();
}

}  // namespace
