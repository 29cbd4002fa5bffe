// The retail rebate wizard's steps driven as a user would, on Harbor Lumber (WizardFixture.h):
// the period step and its Report Only run, the store rates step with its payments, sorting,
// typed and pasted rates, the other-rebate and rebate-type dialogs, the mill allocation
// method step, the visual options step and the confirm step; and each window's picture.
#include <gtest/gtest.h>

#include <QPushButton>

#include "WizardFixture.h"
#include "areas/rebates/RetailRebateWizard.h"
#include "areas/rebates/fRetailMillAllocAdv.h"
#include "areas/rebates/fRetailMillAllocSimple.h"
#include "areas/rebates/fRetailRebateGen1.h"
#include "areas/rebates/fRetailRebateGen2.h"
#include "areas/rebates/fRetailRebateGen4.h"
#include "areas/rebates/fRetailRebateGen5.h"
#include "areas/rebates/fRetailRebateGenConfirm.h"
#include "areas/rebates/fRetailRebateOtherAdd.h"
#include "areas/rebates/fRetailRebateTypeAdd.h"
#include "data/RecordingRunner.h"
#include "data/clsDB.h"
#include "data/clsRetailMillAllocPayment.h"
#include "data/clsRetailerRegion.h"
#include "data/clsRetailerRegionPayment.h"
#include "platform/basic/Strings.h"
#include "platform/basic/Variant.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "support/Screenshot.h"

using basic::Variant;
using rebatetest::WizardTest;

namespace {

// Types `text` into a grid cell as the user would: the edit starts, takes the text, ends.
void typeInto(controls::Grid& grid, long row, long col, const std::string& text) {
    // Selecting first makes the edit open on the wanted cell. The ASSERT returns only from this
    // helper, with the row and column in the failure message, and the test goes on. The return
    // value of FinishEditing is not checked here, so tests that expect a refused value call the
    // grid steps themselves.
    grid.Select(row, col);
    grid.EditCell();
    ASSERT_TRUE(grid.IsEditing()) << row << "," << col;
    grid.setEditText(text);
    grid.FinishEditing();
}

// Reads region 100 from the database afresh instead of using the fixture's harbor(). It returns
// the default step 2 instance, the same form that later forms::Default and forms::Find calls
// reach.
fRetailRebateGen2& openStep2(WizardTest*) {
    auto& step2 = forms::Default<fRetailRebateGen2>();
    step2.setRetailerRegion(gDB().GetRetailerRegion(100));
    step2.Show();
    return step2;
}

// Plain substring test; an empty part always matches because find returns 0 for it.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Returns the first entry that equals the text exactly, or -1 when no entry does.
int indexOf(const controls::ComboBox& combo, const std::string& text) {
    for (int i = 0; i < combo.ListCount(); ++i)
        if (combo.List(i) == text) return i;
    return -1;
}

}  // namespace

namespace rebatetest {

// ---- step 1 ----

TEST_F(WizardTest, StepOneOpensOnTheQuarterWidensToMonthsAndRefuses) {
    // Harbor Lumber opens on the first quarter of 2024 with Report Only cleared. The screenshot is
    // saved before any control is changed, so it shows that opening state.
    auto& step1 = forms::Default<fRetailRebateGen1>();
    step1.setRetailerRegion(harbor());
    step1.Show();
    EXPECT_EQ(step1.StartDate(), "01/01/2024");
    EXPECT_EQ(step1.EndDate(), "03/31/2024");
    EXPECT_EQ(step1.txtName->Text(), "Harbor Lumber");
    EXPECT_EQ(step1.chkReportOnly->Value(), 0);
    testsupport::ExpectCaptionsFit(&step1);
    testsupport::SaveScreenshot(&step1, "fRetailRebateGen1");

    // The end date is one day before the start, so OK only raises the validation box and step 2
    // never opens. Each answer is queued before the click that raises its box.
    step1.dtStart->setValue(Variant(basic::DateSerial(2024, 3, 15)));
    step1.dtEnd->setValue(Variant(basic::DateSerial(2024, 3, 14)));
    script().answerMsgBox(forms::vbOK);
    step1.OKButton_Click();
    EXPECT_EQ(script().last().prompt, "Start date must be prior to end date.");
    EXPECT_EQ(script().last().title, "Validation Error");
    EXPECT_EQ(forms::Find<fRetailRebateGen2>(), nullptr);

    // 15 March to 10 April looks for programs from 1 March to 30 April.
    run("DELETE FROM RetailerRegionOtherRebateInfo WHERE RetailRebateTypeID = 99");
    // The dates are now in order. Because the type 99 programs were deleted just above, the query
    // finds nothing and the wizard refuses at the end.
    step1.dtEnd->setValue(Variant(basic::DateSerial(2024, 4, 10)));
    script().answerMsgBox(forms::vbOK);
    {
        // The recorder exists only inside these braces, so texts() holds just the statements sent
        // during this one click.
        datatest::RecordingRunner sent;
        step1.OKButton_Click();
        bool widened = false;
        // Passes if any single statement names RebateTieredAmt and carries both widened bounds in
        // dd-Mon-yyyy form.
        for (const auto& t : sent.texts()) widened = widened || (contains(t, "RebateTieredAmt") && contains(t, "01-Mar-2024") && contains(t, "30-Apr-2024"));
        EXPECT_TRUE(widened);
    }
    EXPECT_EQ(script().last().prompt, "No Rebate Programs were found to be in effect for this time period.");
    EXPECT_EQ(forms::Find<fRetailRebateGen2>(), nullptr);
}

TEST_F(WizardTest, ReportOnlyWritesTheWorkbookAtOncePastAMissingProgram) {
    // With the type 99 rows gone, the run has to get past a missing program before it writes the
    // workbook.
    run("DELETE FROM RetailerRegionOtherRebateInfo WHERE RetailRebateTypeID = 99");
    auto& step1 = forms::Default<fRetailRebateGen1>();
    step1.setRetailerRegion(harbor());
    step1.Show();
    step1.chkReportOnly->setValue(1);
    // No templates folder beside the test: the settings say so first.
    script().answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK).answerMsgBox(forms::vbNo);
    // The three queued answers go in order to the settings notice, "Done." and the open-in-Excel
    // question. That last one gets No, so the workbook is not opened.
    step1.OKButton_Click();
    EXPECT_TRUE(fake->created);
    EXPECT_TRUE(fake->reportOnly);
    EXPECT_EQ(fake->start, "01/01/2024");
    EXPECT_EQ(fake->end, "03/31/2024");
    EXPECT_EQ(fake->saves, 2);   // the first answer named no file: asked again
    EXPECT_TRUE(fake->shutDown);
    EXPECT_EQ(fake->options.size(), 2u);   // types 2 and 4 make columns, type 1 none
    EXPECT_EQ(script().asked().at(1).prompt, "Done.");
    EXPECT_EQ(script().last().prompt, "rebate.xlsx created.\r\nDo you want to open the spreadsheet in Excel?");
    // Report Only still stores visual options 1, 2 and 4 for the region, one row each, but it
    // records no payment.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRebateVisualOption WHERE RetailerRegionID = 100 AND "
                    "RetailerRebateVisualOptionTypeID IN (1, 2, 4)"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment"), 0);
    // Step 2 was prepared all the same, and the wizard has ended.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRebatePseudoPost WHERE TopLevelParentID = 100"), 3);
    // The step forms are gone only after pending events have run, so the events are processed
    // before Find is checked.
    testsupport::ProcessEvents();
    EXPECT_EQ(forms::Find<fRetailRebateGen1>(), nullptr);
    EXPECT_EQ(forms::Find<fRetailRebateGen2>(), nullptr);

    // A second run stores the same options again without a word.
    auto second = std::make_shared<FakeGenerator>();
    // A fresh fake for the second run keeps its calls apart from those of the first generator.
    rebates::Later().newGenerator = [second] { return second; };
    // The wizard has ended, so this is a new default instance. It is not shown, yet OK still runs
    // the whole report.
    auto& again = forms::Default<fRetailRebateGen1>();
    again.setRetailerRegion(harbor());
    again.chkReportOnly->setValue(1);
    script().answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK).answerMsgBox(forms::vbNo);
    again.OKButton_Click();
    EXPECT_TRUE(second->shutDown);
}

TEST_F(WizardTest, AUserWhoMayNotChangeDataStoresNothing) {
    // Signed in read-only, the test checks every way of changing data: OK on both steps, the base
    // percentage, a rate cell, and adding or deleting other rebates.
    signIn(testsupport::kReadOnly);
    auto& step1 = forms::Default<fRetailRebateGen1>();
    step1.setRetailerRegion(harbor());
    EXPECT_FALSE(step1.OKButton->isEnabled());
    // Clicking the disabled button directly still does not open step 2, so the handler checks the
    // permission on its own.
    step1.OKButton_Click();
    EXPECT_EQ(forms::Find<fRetailRebateGen2>(), nullptr);
    auto& step2 = openStep2(this);
    EXPECT_FALSE(step2.OKButton->isEnabled());
    step2.txtPercent->setText("7");
    step2.cmdRefresh_Click();
    // Refresh with 7 typed leaves the stored base rate at 0.05.
    EXPECT_EQ(basic::CDbl(scalar("SELECT RebatePercent FROM RetailerRegionRebateInfo WHERE RetailerRegionID = 100")), 0.05);
    step2.grdRebates->Select(1, 7);
    step2.grdRebates->EditCell();
    EXPECT_FALSE(step2.grdRebates->IsEditing());
    // The count is taken before Add New and Delete so the test can show that neither changed it.
    const long rebates = count("SELECT COUNT(*) FROM RetailerRegionOtherRebateInfo");
    step2.cmdAddNew_Click();
    step2.cmdDelete_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionOtherRebateInfo"), rebates);
}

// ---- step 2 ----

TEST_F(WizardTest, StepTwoComputesEachStoresPaymentByItsKind) {
    loadStep1();
    auto& step2 = openStep2(this);
    const auto& grid = *step2.grdRebates;
    // Columns 7 to 9 hold rates: the base rate, then one column per other-rebate type, captioned
    // with the type's name and "(%)".
    EXPECT_EQ(grid.TextMatrix(0, 8), "Co-op (%)");
    EXPECT_EQ(grid.TextMatrix(0, 9), "Freight (East) (%)");   // a bracket in the type's own name
    EXPECT_EQ(step2.LastRateColumn(), 9);
    // Dockside (hub): 61.73 base + 24.69 co-op + 12.35 freight; Quayside 2.50 + 0.50; Pier 2.52 + 0.50.
    EXPECT_EQ(payments(grid), (std::vector<std::string>{"Dockside $98.77", "Quayside $3.00", "Pier $3.02"}));
    // The payment total is 98.77 + 3.00 + 3.02 = 104.79. Dockside's 98.77 comes from its 1234.56:
    // at 5% that is 61.73, at 2% 24.69, at 1% 12.35.
    EXPECT_EQ(step2.Text1_1->Text(), "$104.79");
    EXPECT_EQ(step2.Text1_0->Text(), "$1,334.96");
    EXPECT_EQ(step2.txtPercent->Text(), "5%");
    // Before any reload there is no ORDER BY.
    EXPECT_EQ(step2.OrderBy(), "");
    testsupport::ExpectCaptionsFit(&step2);
    testsupport::SaveScreenshot(&step2, "fRetailRebateGen2");

    // Reloads order by the informational columns: division, then store.
    struct Case { const char* flags; std::vector<std::string> expected; };
    // Each UPDATE sets only the flags it names, so the cases build on one another. Case 2 keeps
    // Tenlo and Supporting at 0 from case 1. With every flag 0, freight reaches no store and
    // Dockside pays 61.73 + 24.69 = 86.42. Hub = 1 gives freight back to Dockside alone. Tenlo and
    // Supporting give it to Pier and Quayside alone.
    const Case cases[] = {
        {"[All] = 0, Hub = 0, Tenlo = 0, Supporting = 0", {"Dockside $86.42", "Pier $2.52", "Quayside $2.50"}},
        {"[All] = 0, Hub = 1", {"Dockside $98.77", "Pier $2.52", "Quayside $2.50"}},
        {"[All] = 0, Hub = 0, Tenlo = 1, Supporting = 1", {"Dockside $86.42", "Pier $3.02", "Quayside $3.00"}},
    };
    for (const auto& c : cases) {
        run(std::string("UPDATE RetailerRegionOtherRebateInfo SET ") + c.flags + " WHERE RetailRebateTypeID = " + std::to_string(freight));
        step2.cmdRefresh_Click();
        EXPECT_EQ(payments(grid), c.expected) << c.flags;
    }
    // After a reload the order covers all six informational columns, 1 to 6, which is why Pier now
    // comes before Quayside.
    EXPECT_EQ(step2.OrderBy(), " ORDER BY 1, 2, 3, 4, 5, 6");
}

TEST_F(WizardTest, StepTwoSortsByTheCaptionsAsTheyStand) {
    loadStep1();
    auto& step2 = openStep2(this);
    // Column 5 is State.
    step2.grdRebates->Select(1, 5);
    // The chosen column sorts first, descending. The other informational columns follow in their
    // usual order.
    step2.mnuEditSortDesc_Click();
    EXPECT_EQ(step2.OrderBy(), " ORDER BY 5 DESC, 1, 2, 3, 4, 6");
    EXPECT_EQ(payments(*step2.grdRebates), (std::vector<std::string>{"Quayside $3.00", "Pier $3.02", "Dockside $98.77"}));   // NH, ME, MA
    long position = 3;
    // A rate column asked to move to position 3 is held at its own place, 8.
    step2.grdRebates_BeforeMoveColumn(8, position);
    EXPECT_EQ(position, 8);
    position = 9;
    // An informational column asked to move among the rates stops at 6, the last informational
    // position.
    step2.grdRebates_BeforeMoveColumn(5, position);
    EXPECT_EQ(position, 6);
    // "State" dragged in front of "Store".
    step2.grdRebates->setColPosition(5, 3);
    ASSERT_EQ(step2.grdRebates->TextMatrix(0, 3), "State");
    // AfterMoveColumn rebuilds the order from the captions as they now stand, so State's number 5
    // sorts third. The earlier DESC is gone.
    step2.grdRebates_AfterMoveColumn();
    EXPECT_EQ(step2.OrderBy(), " ORDER BY 1, 2, 5, 3, 4, 6");
}

TEST_F(WizardTest, StepTwoSaysOnceWhenTwoOtherRebatesShareAType) {
    // A second active co-op row at 3% for region 100 gives the region two other rebates of one
    // type.
    run("INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID, RetailRebateTypeID, OtherRebatePercent, RebateActive) "
        "VALUES (100, " + std::to_string(coop) + ", 0.03, 1)");
    loadStep1();
    // Only one OK is queued, because only one message is expected.
    script().answerMsgBox(forms::vbOK);
    auto& step2 = openStep2(this);
    size_t messages = 0;
    // Each bool adds 0 or 1, so this counts the messages that match.
    for (const auto& a : script().asked()) messages += a.prompt == rebates::DuplicateTypeMessage("Co-op");
    EXPECT_EQ(messages, 1u);
    EXPECT_FALSE(step2.OKButton->isEnabled());
}

TEST_F(WizardTest, TheOtherRebateListIsEditedInPlaceButNotItsType) {
    // Freight is stored as 1.5, shown as 150%. The test checks that an edit left unchanged keeps
    // that value.
    run("UPDATE RetailerRegionOtherRebateInfo SET OtherRebatePercent = 1.5 WHERE RetailRebateTypeID = " + std::to_string(freight));
    loadStep1();
    auto& step2 = openStep2(this);
    auto& list = *step2.grdOtherRebates;
    // Reads the stored fraction by rebate type alone.
    const auto percentOf = [this](int32_t type) {
        return basic::CDbl(scalar("SELECT OtherRebatePercent FROM RetailerRegionOtherRebateInfo WHERE RetailRebateTypeID = " +
                                  std::to_string(type)));
    };
    // Finds a row by the display text in column 1. It returns -1 when none matches, so the
    // ASSERT_GT checks below stop the test.
    const auto rowOf = [&list](const std::string& type) {
        for (long row = list.FixedRows(); row < list.Rows(); ++row)
            if (list.DisplayText(row, 1) == type) return row;
        return -1L;
    };
    const long coopRow = rowOf("Co-op"), freightRow = rowOf("Freight (East)");
    ASSERT_GT(coopRow, 0);
    ASSERT_GT(freightRow, 0);
    // The percentage is typed as a whole number and stored as a fraction: 5 becomes 0.05.
    typeInto(list, coopRow, 2, "5");
    EXPECT_EQ(percentOf(coop), 0.05);
    // Opened on its stored 150% and left as it was: still 150%.
    list.Select(freightRow, 2);
    list.EditCell();
    ASSERT_TRUE(list.IsEditing());
    list.FinishEditing();
    EXPECT_EQ(percentOf(freight), 1.5);
    // Column 1, the type, does not open for editing.
    list.Select(coopRow, 1);
    list.EditCell();
    EXPECT_FALSE(list.IsEditing());
}

TEST_F(WizardTest, TypedRatesAreKeptThroughEveryReload) {
    loadStep1();
    auto& step2 = openStep2(this);
    // The typed rate is kept by the row's region id, 102 for Dockside, and by the column caption.
    typeInto(*step2.grdRebates, 1, 7, "0.1");
    EXPECT_EQ(step2.KeptRates().count({102, "Rebate Percent"}), 1u);
    // "Next >>" reloads: the typed rate reaches the payment, and the change is said.
    script().answerMsgBox(forms::vbOK);
    // OK reloads before it moves on. The typed rate changes Dockside's payment, so the review
    // message appears and the step stays.
    step2.OKButton_Click();
    EXPECT_EQ(script().last().prompt, "The payment has changed, please review.");
    // 1234.56 at 10% is 123.46; adding 24.69 and 12.35 gives 160.50.
    EXPECT_EQ(payments(*step2.grdRebates).front(), "Dockside $160.50");
    // A second reload reapplies the kept rate, and the work table row itself holds 0.1.
    step2.cmdRefresh_Click();
    EXPECT_EQ(payments(*step2.grdRebates).front(), "Dockside $160.50");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRebatePseudoPost WHERE RetailerRegionID = 102 AND RebatePercent = 0.1"), 1);
}

TEST_F(WizardTest, ARateTypedIntoARowAnotherUserRefilledIsRefusedKeptAndWrittenLater) {
    loadStep1();
    auto& step2 = openStep2(this);
    // Another user prepares the same region: its rows are deleted and made again.
    run("DELETE FROM RetailerRebatePseudoPost WHERE TopLevelParentID = 100");
    // The refill makes new work rows, so the row under Dockside's grid line no longer exists.
    fillWorkTable(100, "01/01/2024", "03/31/2024");
    auto& grid = *step2.grdRebates;
    grid.Select(1, 7);
    grid.EditCell();
    grid.setEditText("0.1");
    script().answerMsgBox(forms::vbOK);
    // The write is refused and the database error is shown, but the typed rate stays kept.
    EXPECT_FALSE(grid.FinishEditing());
    EXPECT_TRUE(contains(script().last().prompt, "Row cannot be located for updating")) << script().last().prompt;
    // After the refused edit is ended, the refresh applies the kept rate to the refilled rows,
    // giving the same 160.50 as above.
    grid.FinishEditing(true);
    step2.cmdRefresh_Click();
    EXPECT_EQ(payments(grid).front(), "Dockside $160.50");
}

TEST_F(WizardTest, PasteWritesOnlyTheRateColumns) {
    loadStep1();
    auto& step2 = openStep2(this);
    auto& grid = *step2.grdRebates;
    // The selection covers rows 1 to 3 and columns 3 to 9, informational and rate columns alike.
    grid.Select(1, 3, 3, 9);
    step2.mnuEditPaste_Click();   // nothing copied yet
    // With nothing copied, the paste leaves Dockside's base rate at 0.05.
    EXPECT_EQ(grid.TextMatrix(1, 7), "0.05");
    grid.Select(1, 8);
    // This copies Dockside's co-op rate, 0.02.
    step2.mnuEditCopy_Click();
    grid.Select(1, 3, 3, 9);
    // One copied value fills the whole selection, but only rate columns 7 to 9 take it. The store
    // name and the 1234.56 amount are untouched.
    step2.mnuEditPaste_Click();
    for (long row = 1; row <= 3; ++row)
        for (long col = 7; col <= 9; ++col) EXPECT_EQ(grid.TextMatrix(row, col), "0.02") << row << "," << col;
    EXPECT_EQ(grid.TextMatrix(1, 3), "Dockside");
    EXPECT_EQ(grid.TextMatrix(1, 6), "1234.56");
    step2.cmdRefresh_Click();
    // At 0.02 in every rate, Dockside pays 1234.56 × 6% = 74.07. Pier and Quayside pay only base
    // and freight, 2.02 and 2.00.
    EXPECT_EQ(payments(grid), (std::vector<std::string>{"Dockside $74.07", "Pier $2.02", "Quayside $2.00"}));
}

TEST_F(WizardTest, ThePercentageQuestionComesBeforeAnyWrite) {
    loadStep1();
    auto& step2 = openStep2(this);
    // At 150 the box shows 150.00%. Answering No stores nothing, keeps the field as "150%", leaves
    // step 2 showing and does not open step 4.
    step2.txtPercent->setText("150");
    script().answerMsgBox(forms::vbNo);
    step2.OKButton_Click();
    EXPECT_EQ(script().last().prompt, "Percentage Value is 150.00%, are you sure this is what you meant?");
    EXPECT_EQ(script().last().title, "Confirm Percentage");
    EXPECT_EQ(basic::CDbl(scalar("SELECT RebatePercent FROM RetailerRegionRebateInfo WHERE RetailerRegionID = 100")), 0.05);
    EXPECT_EQ(step2.txtPercent->Text(), "150%");
    EXPECT_TRUE(step2.isVisible());
    EXPECT_EQ(forms::Find<fRetailRebateGen4>(), nullptr);
}

// ---- the other-rebate and rebate-type dialogs ----

TEST_F(WizardTest, TheOtherRebateDialogStoresThePercentageAsAFraction) {
    // Each dialog is created, loaded and given region 100. Every path below unloads it.
    const auto open = [this] {
        auto* dialog = new fRetailRebateOtherAdd();
        dialog->Load();
        dialog->setRetailerRegionID(100);
        return dialog;
    };
    struct Case { const char* typed; double stored; };
    // In these cases 5, "5%" and 0.05 all store 0.05. 0.5 is kept as 0.5, and 150 becomes 1.5.
    for (const Case& c : {Case{"5", 0.05}, Case{"5%", 0.05}, Case{"0.05", 0.05}, Case{"0.5", 0.5}, Case{"150", 1.5}}) {
        auto* dialog = open();
        dialog->cboType->setListIndex(indexOf(*dialog->cboType, "Co-op"));
        dialog->txtRebate->setText(c.typed);
        dialog->OKButton_Click();
        EXPECT_EQ(basic::CDbl(scalar("SELECT OtherRebatePercent FROM RetailerRegionOtherRebateInfo WHERE "
                                     "RetailerRegionOtherRebateID = (SELECT MAX(RetailerRegionOtherRebateID) FROM RetailerRegionOtherRebateInfo)")),
                  c.stored) << c.typed;
        // The newest row must also be active.
        EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionOtherRebateInfo WHERE RebateActive <> 0 AND RetailerRegionOtherRebateID = "
                        "(SELECT MAX(RetailerRegionOtherRebateID) FROM RetailerRegionOtherRebateInfo)"), 1);
        dialog->Unload();
    }
    const long stored = count("SELECT COUNT(*) FROM RetailerRegionOtherRebateInfo");
    // Zero, empty and non-numeric entries are refused with the same message. The text is left as
    // typed and nothing is added to the stored count.
    for (const char* typed : {"0", "", "abc"}) {
        auto* dialog = open();
        dialog->cboType->setListIndex(0);
        dialog->txtRebate->setText(typed);
        script().answerMsgBox(forms::vbOK);
        dialog->OKButton_Click();
        EXPECT_EQ(script().last().prompt, "Please enter a valid rebate percentage.");
        EXPECT_EQ(dialog->txtRebate->Text(), typed);
        dialog->Unload();
    }
    // A valid percentage with no type chosen is refused before anything is stored.
    auto* dialog = open();
    dialog->txtRebate->setText("150");
    script().answerMsgBox(forms::vbOK);
    dialog->OKButton_Click();
    EXPECT_EQ(script().last().prompt, "Please select a Rebate Type.");
    EXPECT_EQ(script().last().title, "Validation");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionOtherRebateInfo"), stored);
    // The typed text stays as typed: choosing a type and pressing OK again stores 150%, not 1.5%.
    EXPECT_EQ(dialog->txtRebate->Text(), "150");
    testsupport::ExpectCaptionsFit(dialog);
    testsupport::SaveScreenshot(dialog, "fRetailRebateOtherAdd");
    // Once a type is chosen, the same "150" is stored as 1.5.
    dialog->cboType->setListIndex(indexOf(*dialog->cboType, "Co-op"));
    dialog->OKButton_Click();
    EXPECT_EQ(basic::CDbl(scalar("SELECT OtherRebatePercent FROM RetailerRegionOtherRebateInfo WHERE "
                                 "RetailerRegionOtherRebateID = (SELECT MAX(RetailerRegionOtherRebateID) FROM RetailerRegionOtherRebateInfo)")),
              1.5);
    dialog->Unload();
}

TEST_F(WizardTest, NewTypeAddsATypeThatThenAppearsInTheList) {
    auto* dialog = new fRetailRebateOtherAdd();
    dialog->Load();
    dialog->setRetailerRegionID(100);
    // Freight is chosen first so the test can show that adding a type does not change the choice.
    const int freightIndex = indexOf(*dialog->cboType, "Freight (East)");
    dialog->cboType->setListIndex(freightIndex);
    const int before = dialog->cboType->ListCount();
    // The handler runs when the type dialog opens modally. It enters a name padded with spaces and
    // presses OK.
    whenModal([](QWidget* modal) {
        auto* types = dynamic_cast<fRetailRebateTypeAdd*>(modal);
        ASSERT_NE(types, nullptr);
        types->txtDesc->setText("  Storm's Bonus  ");
        types->OKButton_Click();
    });
    dialog->cmdNewType_Click();
    // The list grows by one, and the name appears trimmed with its apostrophe kept.
    EXPECT_EQ(dialog->cboType->ListCount(), before + 1);
    EXPECT_GE(indexOf(*dialog->cboType, "Storm's Bonus"), 0);
    EXPECT_EQ(dialog->cboType->Text(), "Freight (East)");   // the choice stays
    dialog->Unload();
}

TEST_F(WizardTest, TheRebateTypeDialogListsEditsAndAddsTypes) {
    auto* dialog = new fRetailRebateTypeAdd();
    dialog->Load();
    dialog->Show();
    auto& grid = *dialog->grdTypes;
    // No listed row has key 99, and exactly two types are shown.
    for (long row = grid.FixedRows(); row < grid.Rows(); ++row) EXPECT_NE(basic::CLng(grid.CellValue(row, 0)), 99);
    EXPECT_EQ(grid.Rows() - grid.FixedRows(), 2);
    EXPECT_EQ(grid.DisplayText(1, 0), "Co-op");   // the key shows its description
    // Column 0 holds the key and displays the description, but it does not open for editing.
    grid.Select(1, 0);
    grid.EditCell();
    EXPECT_FALSE(grid.IsEditing());
    // Editing the description in column 1 writes to RetailRebateType at once.
    typeInto(grid, 1, 1, "Co-op Plus");
    EXPECT_EQ(text("SELECT RetailRebateTypeDesc FROM RetailRebateType WHERE RetailRebateTypeID = " + std::to_string(coop)), "Co-op Plus");
    testsupport::ExpectCaptionsFit(dialog);
    testsupport::SaveScreenshot(dialog, "fRetailRebateTypeAdd");

    struct Case { const char* typed; bool ok; long added; };
    // Blank or whitespace text with OK adds nothing, yet CancelStatus stays false. A padded name
    // is added. Cancel adds nothing and sets CancelStatus.
    for (const Case& c : {Case{"   ", true, 0}, Case{"", true, 0}, Case{" Dealer's Bonus ", true, 1}, Case{"Unused", false, 0}}) {
        auto* d = new fRetailRebateTypeAdd();
        d->Load();
        const long types = count("SELECT COUNT(*) FROM RetailRebateType");
        d->txtDesc->setText(c.typed);
        if (c.ok) d->OKButton_Click();
        else d->CancelButton_Click();
        EXPECT_EQ(d->CancelStatus(), !c.ok) << c.typed;
        EXPECT_EQ(count("SELECT COUNT(*) FROM RetailRebateType"), types + c.added) << c.typed;
        d->Unload();
    }
    // The stored name is trimmed. The doubled quote is SQL escaping for the apostrophe.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailRebateType WHERE RetailRebateTypeDesc = 'Dealer''s Bonus'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailRebateType WHERE RetailRebateTypeDesc = ''"), 0);
    dialog->Unload();
}

// ---- steps 4 and 5 ----

TEST_F(WizardTest, StepFourStoresTheMethodAndDropsTheOtherMethodsCriteria) {
    // Alder's allocation gets both a percent criterion and a state criterion, so the step must
    // drop one of them.
    run("INSERT INTO RetailMillAlloc (RetailerRegionID, MillID) VALUES (100, " + std::to_string(alder) + ")");
    const std::string alloc = basic::CStr(scalar("SELECT MAX(RetailMillAllocID) FROM RetailMillAlloc"));
    run("INSERT INTO RetailMillAllocByPercent (RetailMillAllocID, AllocPercent) VALUES (" + alloc + ", 1)");
    run("INSERT INTO RetailMillAllocByState (RetailMillAllocID, RetailStoreState) VALUES (" + alloc + ", 'MA')");
    auto& step4 = forms::Default<fRetailRebateGen4>();
    step4.setRetailerRegion(harbor());
    step4.Show();
    // The stored method, not advanced, presets Percentage. Advanced is disabled here.
    EXPECT_TRUE(step4.optPercentage->isChecked());
    EXPECT_FALSE(step4.optAdvanced->isEnabled());
    testsupport::ExpectCaptionsFit(&step4);
    testsupport::SaveScreenshot(&step4, "fRetailRebateGen4");
    std::string opened;
    // The handler records which modal form opened and hides it, so OK can return.
    whenModal([&opened](QWidget* modal) {
        opened = modal->objectName().toStdString();
        static_cast<forms::Form*>(modal)->Hide();
    });
    // Percentage opens the simple form, deletes the by-state criteria, keeps the percent one and
    // stores the region as not advanced.
    step4.OKButton_Click();
    EXPECT_EQ(opened, "fRetailMillAllocSimple");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocByState"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocByPercent"), 1);
    EXPECT_FALSE(gDB().IsRetailerRebateAdvanced(100));

    // Setting the region again rereads the flag, so Advanced is now preset.
    run("UPDATE RetailerRegionRebateInfo SET RebateTypeAdvanced = 1");
    step4.setRetailerRegion(harbor());
    EXPECT_TRUE(step4.optAdvanced->isChecked());
    whenModal([&opened](QWidget* modal) {
        opened = modal->objectName().toStdString();
        static_cast<forms::Form*>(modal)->Hide();
    });
    // Advanced opens the advanced form and drops the percent criteria. The allocation row itself
    // stays.
    step4.OKButton_Click();
    EXPECT_EQ(opened, "fRetailMillAllocAdv");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocByPercent"), 0);
    EXPECT_TRUE(gDB().IsRetailerRebateAdvanced(100));
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAlloc"), 1);

    // A region without rebate information gets a row of its own.
    run("DELETE FROM RetailerRegionRebateInfo");
    // With no rebate-info row left, OK inserts one for region 100 with RebateTypeAdvanced = 0.
    step4.optPercentage->setChecked(true);
    whenModal([](QWidget* modal) { static_cast<forms::Form*>(modal)->Hide(); });
    step4.OKButton_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionRebateInfo WHERE RetailerRegionID = 100 AND RebateTypeAdvanced = 0"), 1);
}

TEST_F(WizardTest, TheMillStepsGoBackToStepFourAndOnToStepFive) {
    loadStep1();
    auto& simple = forms::Default<fRetailMillAllocSimple>();
    simple.setRetailerRegion(harbor());
    simple.Show();
    std::vector<std::string> shown;
    // Records the name of each modal form and hides it. A handler is registered before each
    // opening.
    const auto note = [&shown](QWidget* modal) {
        shown.push_back(modal->objectName().toStdString());
        static_cast<forms::Form*>(modal)->Hide();
    };
    whenModal(note);
    // Prev from the simple mill form shows step 4 modally. showStep5 then shows step 5 for the
    // region.
    simple.cmdPrev_Click();
    whenModal(note);
    rebates::Wizard().showStep5(harbor());
    EXPECT_EQ(shown, (std::vector<std::string>{"fRetailRebateGen4", "fRetailRebateGen5"}));
    EXPECT_EQ(forms::Find<fRetailRebateGen5>()->txtName->Text(), "Harbor Lumber");
}

TEST_F(WizardTest, ClosingAnyStepEndsTheWholeWizard) {
    loadStep1();
    // Steps 2, 4 and 5 are given the region without being shown. Only step 4 is shown and closed.
    forms::Default<fRetailRebateGen2>().setRetailerRegion(harbor());
    forms::Default<fRetailRebateGen4>().setRetailerRegion(harbor());
    forms::Default<fRetailRebateGen5>().setRetailerRegion(harbor());
    forms::Default<fRetailRebateGen4>().Show();
    forms::Default<fRetailRebateGen4>().close();
    // Pending events must run before every step form is gone.
    testsupport::ProcessEvents();
    EXPECT_EQ(forms::Find<fRetailRebateGen1>(), nullptr);
    EXPECT_EQ(forms::Find<fRetailRebateGen2>(), nullptr);
    EXPECT_EQ(forms::Find<fRetailRebateGen4>(), nullptr);
    EXPECT_EQ(forms::Find<fRetailRebateGen5>(), nullptr);
    // The work rows stay for the final step's procedures; a new run opens step 1 afresh.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRebatePseudoPost WHERE TopLevelParentID = 100"), 3);
    // A new default step 1 has the quarter start and Report Only cleared again.
    auto& fresh = forms::Default<fRetailRebateGen1>();
    EXPECT_EQ(fresh.StartDate(), "01/01/2024");
    EXPECT_EQ(fresh.chkReportOnly->Value(), 0);
}

TEST_F(WizardTest, StepFiveIsPresetFromTheStoredOptionsAndStoresThemAll) {
    loadStep1();
    std::vector<std::string> finals;
    // Instead of showing the final step, the hook records each region it would be shown for.
    rebates::Later().showFinal = [&finals](const std::shared_ptr<clsRetailerRegion>& r) { finals.push_back(r->RetailerRegionDesc()); };
    const auto option = [this](int type) {
        run("INSERT INTO RetailerRebateVisualOption (RetailerRebateVisualOptionTypeID, RetailerRegionID) VALUES (" +
            std::to_string(type) + ", 100)");
    };
    auto& step5 = forms::Default<fRetailRebateGen5>();
    struct Case { std::vector<int> stored; int lastYear, change; };
    // With nothing stored, both boxes are clear. Type 2 sets both boxes. Type 4 sets only
    // last-year.
    const Case cases[] = {{{}, 0, 0}, {{2}, 1, 1}, {{4}, 1, 0}};
    for (const auto& c : cases) {
        // Options are cleared for every region, and each setRetailerRegion call presets the boxes
        // again from what is stored.
        run("DELETE FROM RetailerRebateVisualOption");
        for (int type : c.stored) option(type);
        step5.setRetailerRegion(harbor());
        EXPECT_EQ(step5.chkLastYearQtr->Value(), c.lastYear) << c.stored.size();
        EXPECT_EQ(step5.chkPercentChange->Value(), c.change) << c.stored.size();
    }
    step5.Show();
    testsupport::ExpectCaptionsFit(&step5);
    testsupport::SaveScreenshot(&step5, "fRetailRebateGen5");
    // Checking percent change also checks last-year. Clearing last-year afterwards leaves percent
    // change set.
    step5.chkPercentChange->setValue(1);
    EXPECT_EQ(step5.chkLastYearQtr->Value(), 1);
    step5.chkLastYearQtr->setValue(0);
    EXPECT_EQ(step5.chkPercentChange->Value(), 1);
    // OK hands the region on once and stores type 2 alone; types 1, 3 and 4 are absent.
    step5.OKButton_Click();
    EXPECT_EQ(finals, (std::vector<std::string>{"Harbor Lumber"}));
    EXPECT_EQ(text("SELECT COUNT(*) FROM RetailerRebateVisualOption WHERE RetailerRegionID = 100 AND "
                   "RetailerRebateVisualOptionTypeID = 2"), "1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRebateVisualOption WHERE RetailerRebateVisualOptionTypeID IN (1, 3, 4)"), 0);
}

// ---- confirm step ----

// A rate the payments cannot be worked out from (beyond the currency range, or a payment or
// total beyond it) is refused where it is typed, with a message, and nothing is kept or stored.
TEST_F(WizardTest, RatesNoPaymentCanHoldAreRefusedWhereTheyAreTyped) {
    loadStep1();
    auto& step2 = openStep2(this);
    auto& grid = *step2.grdRebates;
    const double stored = basic::CDbl(scalar("SELECT RebatePercent FROM RetailerRegionRebateInfo WHERE RetailerRegionID = 100"));
    // The inputs cover exponent forms of both signs and long digit strings. Each is refused with
    // the same message, and nothing is kept.
    for (const char* text : {"1e20", "-1e20", "99999999999999999", "922337203685477.5808", "90000000000000"}) {
        script().answerMsgBox(forms::vbOK);
        grid.Select(1, 7);
        grid.EditCell();
        grid.setEditText(text);
        EXPECT_FALSE(grid.FinishEditing()) << text;
        EXPECT_EQ(script().last().prompt, "This Rebate Percent rate is too large.") << text;
        // Ends the refused edit before the next input is tried.
        grid.FinishEditing(true);
        EXPECT_TRUE(step2.KeptRates().empty()) << text;
    }
    // A valid rate typed afterwards is kept, which shows the refusals left nothing behind.
    typeInto(grid, 1, 7, "0.1");
    EXPECT_EQ(step2.KeptRates().size(), 1u);
    // The base percentage every store follows: refused before it is stored.
    step2.txtPercent->setText("99999999999999999999");
    script().answerMsgBox(forms::vbOK);
    step2.cmdRefresh_Click();
    EXPECT_EQ(script().last().prompt, "This Rebate Percent rate is too large.");
    script().answerMsgBox(forms::vbOK);
    step2.OKButton_Click();
    EXPECT_EQ(script().last().prompt, "This Rebate Percent rate is too large.");
    EXPECT_EQ(basic::CDbl(scalar("SELECT RebatePercent FROM RetailerRegionRebateInfo WHERE RetailerRegionID = 100")), stored);
    EXPECT_TRUE(step2.isVisible());
}

// The fixture's one payment is 1000 for the first quarter, dated 2 April. It is split 600 to Alder
// and 400 to Birch.
class ConfirmStepTest : public WizardTest {
protected:
    void SetUp() override {
        WizardTest::SetUp();
        run("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentDate, RetailerRegionPaymentAmt, "
            "PeriodStartDate, PeriodEndDate) VALUES (100, '2024-04-02', 1000, '2024-01-01', '2024-03-31')");
        // count is used here only to read back the new payment id.
        const int32_t payment = count("SELECT MAX(RetailerRegionPaymentID) FROM RetailerRegionPayment");
        fake->payment = gDB().GetRetailerPayment(payment);
        fake->millPayments = std::make_shared<RecordList<clsRetailMillAllocPayment>>();
        for (const auto& [mill, amount] : {std::pair{alder, "600"}, std::pair{birch, "400"}}) {
            run("INSERT INTO RetailMillAllocPayment (RetailerRegionPaymentID, MillID, RebateDate, RebateAmt, RebateAmountTypeID, "
                "RegionID) VALUES (" + std::to_string(payment) + ", " + std::to_string(mill) + ", '2024-04-02', " + amount + ", " + std::to_string(coop) + ", 100)");
            auto record = gDB().GetRetailerRegionMillAllocPayment(count("SELECT MAX(RetailMillAllocPaymentID) FROM RetailMillAllocPayment"));
            // Each mill payment is added to the fake generator's list under its own key, where the
            // confirm form can read it.
            fake->millPayments->Add(record, record->Key());
        }
        // The period end set here is the date every adjustment gets.
        fake->end = "03/31/2024";
    }
    // The generator must be set before Show so the form can read its payments.
    fRetailRebateGenConfirm& open() {
        auto& confirm = forms::Default<fRetailRebateGenConfirm>();
        confirm.setRetailerRegion(harbor());
        confirm.setRetailRebateGenerator(fake);
        confirm.Show();
        return confirm;
    }
    // True only when the text colour is exactly pure red.
    static bool red(const controls::TextBox* box) { return box->palette().color(QPalette::Text) == QColor(255, 0, 0); }
};

TEST_F(ConfirmStepTest, TotalsAndColoursFollowTheAdjustments) {
    auto& confirm = open();
    // The calculated rebate matches the payment, and row 0 of the allocation grid carries one
    // column per mill.
    EXPECT_EQ(confirm.txtRetailCalcRebate->Text(), "$1,000.00");
    EXPECT_EQ(confirm.grdMillAlloc->TextMatrix(0, 1), "Alder");
    EXPECT_EQ(confirm.grdMillAlloc->TextMatrix(0, 2), "Birch");
    EXPECT_EQ(confirm.txtTotalAlloc->Text(), "$1,000.00");
    EXPECT_EQ(confirm.txtDifference->Text(), "$0.00");
    EXPECT_FALSE(red(confirm.txtDifference));
    // A 25 adjustment raises the retail total to 1,025. The allocation stays 1,000, so the 25
    // difference turns red.
    typeInto(*confirm.grdTotalRebate, 1, 0, "25");
    EXPECT_EQ(confirm.txtRetailTotalRebate->Text(), "$1,025.00");
    EXPECT_EQ(confirm.txtDifference->Text(), "$25.00");
    EXPECT_TRUE(red(confirm.txtDifference));
    EXPECT_EQ(confirm.grdTotalRebate->Rows(), 2);   // a partly filled row adds none
    typeInto(*confirm.grdTotalRebate, 1, 0, "abc");   // refused: not a number
    // The refused entry leaves the earlier 25 in the cell.
    EXPECT_EQ(confirm.grdTotalRebate->TextMatrix(1, 0), "25");
    confirm.grdTotalRebate->FinishEditing(true);
    // Adding 50 to Birch gives an allocation of 1,050, which is again unequal to 1,025.
    typeInto(*confirm.grdMillAlloc, 2, 1, "50");
    EXPECT_EQ(confirm.txtTotalAlloc->Text(), "$1,050.00");
    EXPECT_TRUE(red(confirm.txtDifference));
    confirm.grdMillAlloc->Select(1, 1);
    confirm.grdMillAlloc->EditCell();
    EXPECT_FALSE(confirm.grdMillAlloc->IsEditing());   // the calculated shares
    testsupport::ExpectCaptionsFit(&confirm);
    testsupport::SaveScreenshot(&confirm, "fRetailRebateGenConfirm");
    // "Done" asks about the difference; No keeps everything as it was.
    script().answerMsgBox(forms::vbNo);
    // Done asks under the title "Confirm Save". No stores nothing and keeps the form open.
    confirm.OKButton_Click();
    EXPECT_EQ(script().last().title, "Confirm Save");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPaymentAdjust"), 0);
    EXPECT_TRUE(confirm.isVisible());
}

TEST_F(ConfirmStepTest, DoneStoresEveryAdjustmentDatedByThePeriodsEnd) {
    auto& confirm = open();
    typeInto(*confirm.grdTotalRebate, 1, 0, "25");
    typeInto(*confirm.grdTotalRebate, 1, 3, "Late invoice");
    auto& mills = *confirm.grdMillAlloc;
    // Row 2 holds a note plus 15 for Alder and 10 for Birch. The allocation becomes 1,025 and
    // matches the retail total, so no difference question is asked.
    typeInto(mills, 2, 0, "Freight fix");
    typeInto(mills, 2, 1, "15");
    typeInto(mills, 2, 2, "10");
    EXPECT_EQ(mills.Rows(), 4);   // the filled row opened a new one
    EXPECT_EQ(confirm.txtDifference->Text(), "$0.00");
    // Only the open-workbook question remains, because the difference is zero.
    script().answerMsgBox(forms::vbNo);   // do not open the workbook
    confirm.OKButton_Click();
    // The retail adjustment is stored with no region and no amount type.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPaymentAdjust WHERE AdjAmt = 25 AND ISNULL(RetailerRegionID, 0) = 0 AND "
                    "ISNULL(RebateAmountTypeID, 0) = 0 AND AdjNote = 'Late invoice'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocAdjust WHERE AdjNote = 'Freight fix'"), 2);
    // Both kinds of adjustment are dated on the period end, 31 March, not on the 2 April payment
    // date.
    EXPECT_EQ(basic::CDate(scalar("SELECT MIN(AdjDate) FROM RetailMillAllocAdjust")), basic::DateSerial(2024, 3, 31));
    EXPECT_EQ(basic::CDate(scalar("SELECT MAX(AdjDate) FROM RetailerRegionPaymentAdjust")), basic::DateSerial(2024, 3, 31));
    // Alder's 15 is joined through its own mill payment.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocAdjust AS a JOIN RetailMillAllocPayment AS p ON "
                    "p.RetailMillAllocPaymentID = a.RetailMillAllocPaymentID WHERE p.MillID = " + std::to_string(alder) + " AND a.AdjAmt = 15"), 1);
    EXPECT_EQ(fake->adjustedPayments, 1);
    EXPECT_EQ(fake->adjustedMills, 2);
    EXPECT_TRUE(fake->shutDown);
    // The form is gone once pending events have run.
    testsupport::ProcessEvents();
    EXPECT_EQ(forms::Find<fRetailRebateGenConfirm>(), nullptr);
}

TEST_F(ConfirmStepTest, AFailedDoneLeavesNoAdjustmentStored) {
    auto& confirm = open();
    typeInto(*confirm.grdTotalRebate, 1, 0, "25");
    typeInto(*confirm.grdMillAlloc, 2, 1, "25");
    {
        // The mill adjustment procedure fails. The only queued answer goes to the fatal-error
        // report.
        datatest::RecordingRunner failing;
        failing.failWhen("exec RetailMillAllocAdjustAddRow");
        script().answerMsgBox(forms::vbOK);   // the fatal-error report
        confirm.OKButton_Click();
    }
    // The retail adjustment is not stored either, so no adjustment of any kind remains.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPaymentAdjust"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocAdjust"), 0);
    EXPECT_EQ(fake->adjustedPayments, -2);   // the workbook was not touched
}

// Amounts no total can hold are refused as non-numbers are, typed or pasted, in every amount
// cell; what fits is taken, and "Done" stores it (the check comes before anything is stored).
TEST_F(ConfirmStepTest, AmountsNoTotalCanHoldAreRefusedInEveryAmountCell) {
    auto& confirm = open();
    struct Cell {
        controls::Grid* grid;
        long row, col;
    };
    const Cell cells[] = {{confirm.grdTotalRebate, 1, 0}, {confirm.grdMillAlloc, 2, 1}, {confirm.grdMillAlloc, 2, 2}};
    for (const auto& cell : cells) {
        auto& grid = *cell.grid;
        // Each input is refused when typed, leaving the cell empty. It is also refused when
        // pasted, where FillSelection fills no cell.
        for (const char* text : {"1e20", "-1e20", "99999999999999999", "922337203685477.5808", "12,5O", "500000000000000"}) {
            grid.Select(cell.row, cell.col);
            grid.EditCell();
            grid.setEditText(text);
            EXPECT_FALSE(grid.FinishEditing()) << text;
            grid.FinishEditing(true);
            EXPECT_EQ(grid.TextMatrix(cell.row, cell.col), "") << text;
            grid.Select(cell.row, cell.col);
            EXPECT_EQ(grid.FillSelection(text), 0) << "pasted " << text;
        }
        // Empty text is accepted before the 10 that does fit.
        typeInto(grid, cell.row, cell.col, "");
        typeInto(grid, cell.row, cell.col, "10");
        EXPECT_EQ(grid.TextMatrix(cell.row, cell.col), "10");
    }
    // The retail total is 1,000 + 10. The allocation is 1,000 + 10 + 10 = 1,020, so Done asks
    // about the 10 difference first.
    EXPECT_EQ(confirm.txtRetailTotalRebate->Text(), "$1,010.00");
    EXPECT_EQ(confirm.txtTotalAlloc->Text(), "$1,020.00");
    script().answerMsgBox(forms::vbYes);   // the discrepancy
    script().answerMsgBox(forms::vbNo);    // do not open the workbook
    confirm.OKButton_Click();
    // The accepted amounts are stored: one retail adjustment and two mill adjustments of 10.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPaymentAdjust WHERE AdjAmt = 10"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocAdjust WHERE AdjAmt = 10"), 2);
    EXPECT_TRUE(fake->shutDown);
}

}  // namespace rebatetest
