// The payments window driven by its three controllers offscreen, on the fixture's payments, as
// the user works it: the totals, the variance lines, the OK rules, the entry commands, the
// allowance posting and re-opening, the read-only user, and the pictures.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "PaymentsFixture.h"
#include "app/Areas.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "areas/customers/fRetailEdit.h"
#include "areas/payments/cfrmAllowancePaymentEdit.h"
#include "areas/payments/cfrmBuilderPaymentEdit.h"
#include "areas/payments/cfrmDistroRetailPaymentEdit.h"
#include "areas/payments/fPaymentEdit.h"
#include "platform/ado/Ado.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

using namespace paymenttest;
using basic::DateSerial;

namespace {

// The box's text as displayed, money formatting included, such as "$200.00".
std::string shown(const controls::TextBox* box) { return box->Text(); }
// The status label, where the window lists the variance lines.
std::string status(const fPaymentEdit& w) { return w.lblStatus->text().toStdString(); }

// Selects the entry whose list text equals entry exactly; with none, it adds a test failure and
// leaves the selection unchanged so the test goes on.
void choose(controls::ComboBox* combo, const std::string& entry) {
    for (int i = 0; i < combo->ListCount(); ++i)
        if (combo->List(i) == entry) {
            combo->setListIndex(i);
            return;
        }
    ADD_FAILURE() << "no entry " << entry;
}

// Types `value` into the cell as the user does (the grid's checks and after-edit event run).
void typeInto(controls::Grid* grid, long row, long col, const std::string& value) {
    grid->Select(row, col);
    // FillSelection answers how many cells took the value; 1 means the one selected cell accepted
    // it.
    EXPECT_EQ(grid->FillSelection(value), 1) << "row " << row << " col " << col << " " << value;
}

// Runs each test on the payments fixture; script() answers the window's message boxes from the
// answers queued before them and records each prompt, read back through last() and asked().
class PaymentWindowTest : public PaymentsTest {
protected:
    // The next message box is expected and answered OK.
    void box() { script().answerMsgBox(forms::vbOK); }
};

TEST_F(PaymentWindowTest, RetailerTotalsVarianceAndOkRules) {
    fillPayments();
    auto c = openRetailer();
    auto& w = *c->Window();
    EXPECT_EQ(w.caption(), "Retailer Rebate Payments");
    EXPECT_EQ(w.Label1[1]->text().toStdString(), "For Retailer:");
    EXPECT_FALSE(w.cmdEdit->isVisible());
    EXPECT_TRUE(w.grdMillAllocAdj->isVisible());
    // One heading row plus the region's three payments.
    ASSERT_EQ(w.grdPayments->Rows(), 4);
    // The newest payment is under the cursor: 200 against 150 + 49.99, a cent short.
    EXPECT_EQ(shown(w.txtPayment), "$200.00");
    EXPECT_EQ(shown(w.txtAllocationAmount), "$199.99");
    // 200 − 199.99 leaves .01, shown without a leading zero.
    EXPECT_EQ(shown(w.txtBalance), "$.01");
    EXPECT_EQ(w.dtPeriodDates[0]->date(), DateSerial(2009, 4, 1));
    EXPECT_EQ(w.dtPeriodDates[1]->date(), DateSerial(2009, 6, 30));
    // The variance list: that date only (the balanced one and 2005 are not listed).
    EXPECT_EQ(status(w), "6/30/2009, Payment: 200, Allocation: 199.99");
    // The refusal raises a critical message box, so an OK answer is queued before the call.
    box();
    EXPECT_FALSE(c->OKButton_Click());
    EXPECT_EQ(script().last().prompt, "Payment amount and allocation amount do not match.");
    // The prompt's style carries the critical icon bit.
    EXPECT_EQ(script().last().style & forms::vbCritical, forms::vbCritical);

    // The balanced payment: its adjustment counts in the Amount; OK still finds the other date.
    w.grdPayments->Select(2, 1);
    EXPECT_EQ(shown(w.txtPayment), "$95.00");
    EXPECT_EQ(shown(w.txtAllocationAmount), "$95.00");
    EXPECT_EQ(shown(w.txtBalance), "$.00");
    EXPECT_EQ(w.dtPeriodDates[0]->date(), DateSerial(2009, 1, 1));
    // OK is refused again, by the 6/30 payment elsewhere, but with no box: the count of prompts
    // must not grow, so no answer is queued.
    const size_t asked = script().asked().size();
    EXPECT_FALSE(c->OKButton_Click());
    EXPECT_EQ(script().asked().size(), asked);   // no further message: the status line says it
    // This payment's amounts match, so the period rule now applies: a begin in 2002 is refused.
    w.dtPeriodDates[0]->setValue(basic::Variant(DateSerial(2002, 12, 31)));
    box();
    EXPECT_FALSE(c->OKButton_Click());
    EXPECT_EQ(script().last().prompt, "Begin and/or End dates are invalid.");

    // The refusals of amount edits, and the Mill name that takes no edit at all.
    struct Refusal { controls::Grid* grid; long col; const char* message; };
    // Each amount column refuses an edit with a box titled "Validation Error" and cancels it, so
    // one OK is queued for each.
    const Refusal refusals[] = {
        {w.grdPayments, 2, "Cannot edit the payment amount.  Create an adjustment instead."},
        {w.grdPayments, 3, "Cannot edit the payment amount.  Create an adjustment instead."},
        {w.grdPaymentAdj, 3, "Cannot edit the payment adjustment amount.  Create another adjustment instead."},
        {w.grdMillAlloc, 4, "Cannot edit the mill allocation amount.  Create an adjustment instead."},
    };
    for (const auto& r : refusals) {
        bool cancel = false;
        box();
        emit r.grid->StartEdit(1, r.col, cancel);
        EXPECT_TRUE(cancel) << r.message;
        EXPECT_EQ(script().last().prompt, r.message);
        EXPECT_EQ(script().last().title, "Validation Error");
    }
    bool cancel = false;
    const size_t before = script().asked().size();
    // The Mill name column is cancelled without any box.
    emit w.grdMillAlloc->StartEdit(1, 2, cancel);
    EXPECT_TRUE(cancel);
    cancel = false;
    // Neither this edit nor the Mill name refusal above added a prompt.
    emit w.grdPayments->StartEdit(1, 7, cancel);   // the Note may be edited
    EXPECT_FALSE(cancel);
    EXPECT_EQ(script().asked().size(), before);
}

TEST_F(PaymentWindowTest, RetailerPaymentEnteredFromNothingCloses) {
    // Region 5 has no payments, so the totals are zero and only the payment insert is enabled
    // until a payment exists.
    auto c = openRetailer(5);
    auto& w = *c->Window();
    EXPECT_EQ(shown(w.txtPayment), "$.00");
    EXPECT_FALSE(w.cmdAdjustInsert->isEnabled());
    EXPECT_FALSE(w.cmdAllocInsert->isEnabled());
    EXPECT_TRUE(w.cmdInsertPayment->isEnabled());

    // The checks first: nothing is written and the fields keep what was typed.
    w.txtAmount->setText("abc");
    box();
    w.cmdInsertPayment->click();
    EXPECT_EQ(script().last().prompt, "Please enter a valid amount.\r\n");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment"), 0);
    EXPECT_EQ(shown(w.txtAmount), "abc");

    w.dtPaymentDate->setValue(basic::Variant(DateSerial(2009, 9, 30)));
    w.dtPeriodDates[0]->setValue(basic::Variant(DateSerial(2009, 7, 1)));
    w.dtPeriodDates[1]->setValue(basic::Variant(DateSerial(2009, 9, 30)));
    // The insert writes the payment and one detail row of the chosen type, counted below by its
    // type ID.
    choose(w.cboPmtType, "Volume (R)");
    w.txtAmount->setText("$1,000.00");
    w.txtNote->setText("Q3");
    w.cmdInsertPayment->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment WHERE RetailerRegionID = 5 AND "
                    "RetailerRegionPaymentAmt = 1000"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPaymentDetail WHERE RetailRebateTypeID = 1"), 1);
    // A stored payment clears the entry fields and enables the adjustment insert.
    EXPECT_EQ(shown(w.txtAmount), "");
    EXPECT_EQ(shown(w.txtNote), "");
    EXPECT_TRUE(w.cmdAdjustInsert->isEnabled());

    // −100 against the 1,000 payment makes the shown payment 900.
    w.txtAdjAmount->setText("-100");
    w.txtAdjNote->setText("Fee");
    w.cmdAdjustInsert->click();
    EXPECT_EQ(shown(w.txtPayment), "$900.00");

    choose(w.cboAllocMill, "North Mill");
    w.txtAllocAmt->setText("500");
    w.cmdAllocInsert->click();
    choose(w.cboAllocMill, "South Mill");
    w.txtAllocAmt->setText("350");
    w.cmdAllocInsert->click();
    // 500 + 350 = 850 allocated against 900 leaves 50, so 9/30/2009 appears in the status line.
    EXPECT_EQ(shown(w.txtAllocationAmount), "$850.00");
    EXPECT_EQ(shown(w.txtBalance), "$50.00");
    EXPECT_EQ(status(w), "9/30/2009, Payment: 900, Allocation: 850");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocPayment WHERE RegionID = 5"), 2);

    // A mill allocation adjustment on the allocation under the cursor balances it.
    w.grdMillAlloc->Select(1, 1);
    choose(w.cboAllocAdjMill, "North Mill");
    w.txtAllocAdjAmt->setText("50");
    w.cmdAllocAdjInsert->click();
    EXPECT_EQ(shown(w.txtAllocationAmount), "$900.00");
    EXPECT_EQ(shown(w.txtBalance), "$.00");
    EXPECT_EQ(status(w), "");
    EXPECT_TRUE(c->OKButton_Click());
}

// Each entry command refuses an amount it cannot store with its message, keeps what was typed
// and stores nothing; the same window then takes amounts that fit.
TEST_F(PaymentWindowTest, EveryEntryCommandRefusesAmountsItCannotStore) {
    auto c = openRetailer(5);
    auto& w = *c->Window();
    // Each text is refused: values too large in either sign, malformed text and empty text.
    const char* const refusedTexts[] = {"1e20", "-1e20", "99999999999999999", "922337203685477.5808", "12,5O", ""};
    // For each text: queue an OK, click, then expect the command's message, an empty table and the
    // text still in the box; the message and the table differ by command.
    const auto refusedEach = [&](controls::TextBox* amount, QPushButton* command, const std::string& message,
                                 const std::string& table) {
        for (const char* text : refusedTexts) {
            amount->setText(text);
            box();
            command->click();
            EXPECT_EQ(script().last().prompt, message) << text;
            EXPECT_EQ(count("SELECT COUNT(*) FROM " + table), 0) << text;
            EXPECT_EQ(shown(amount), text);
        }
    };
    // Type and note are set first so that the amount is the only failing check; the note survives
    // every refusal.
    choose(w.cboPmtType, "Volume (R)");
    w.txtNote->setText("Q3");
    refusedEach(w.txtAmount, w.cmdInsertPayment, "Please enter a valid amount.\r\n", "RetailerRegionPayment");
    EXPECT_EQ(shown(w.txtNote), "Q3");
    // A fitting amount then stores, giving the adjustments and allocations a payment to hang on.
    w.txtAmount->setText("1000");
    w.cmdInsertPayment->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment WHERE RetailerRegionPaymentAmt = 1000"), 1);

    w.txtAdjNote->setText("Fee");
    refusedEach(w.txtAdjAmount, w.cmdAdjustInsert, "Please enter a valid amount.\r\n", "RetailerRegionPaymentAdjust");
    // A mill is chosen first so the allocation amount is the only failure; the allocation commands
    // spell "Amount" with a capital.
    choose(w.cboAllocMill, "North Mill");
    refusedEach(w.txtAllocAmt, w.cmdAllocInsert, "Please enter a valid Amount.\r\n", "RetailMillAllocPayment");
    w.txtAllocAmt->setText("1000");
    w.cmdAllocInsert->click();
    // An allocation must exist before allocation adjustments; ASSERT stops the test if the insert
    // failed.
    ASSERT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocPayment"), 1);
    // Row 1 puts that allocation under the cursor as the adjustments' target.
    w.grdMillAlloc->Select(1, 1);
    choose(w.cboAllocAdjMill, "North Mill");
    refusedEach(w.txtAllocAdjAmt, w.cmdAllocAdjInsert, "Please enter a valid Amount.\r\n", "RetailMillAllocAdjust");
    w.txtAllocAdjAmt->setText("50");
    w.cmdAllocAdjInsert->click();
    // Only the fitting 50 is stored.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocAdjust WHERE AdjAmt = 50"), 1);
}

TEST_F(PaymentWindowTest, PaymentsKeptByALiveCheckRequestSayWhy) {
    fillPayments();
    // A printed check request keeps retailer payment 1; the builder request below has no status
    // and keeps nothing.
    run("INSERT INTO CheckRequests (RetailerRegionPaymentID, StatusPrinted) VALUES (1, 1)");
    run("INSERT INTO CheckRequests (BuilderRegionPaymentID) VALUES (1)");   // untouched: keeps nothing
    auto c = openRetailer();
    auto& w = *c->Window();
    // Payment 1 is the second row.
    w.grdPayments->Select(2, 1);
    // Answers are queued in the order the boxes appear: Yes to the delete confirmation, then OK to
    // the refusal.
    script().answerMsgBox(forms::vbYes);
    box();
    w.cmdDeletePayment->click();
    EXPECT_EQ(script().last().prompt, "The payment was not deleted: a check request refers to it.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment WHERE RetailerRegionPaymentID = 1"), 1);
    // Released before the builder window opens on the same data.
    c->Release();

    auto b = openBuilder();
    script().answerMsgBox(forms::vbYes);
    b->Window()->cmdDeletePayment->click();
    // The confirmation is the last prompt: no refusal followed it.
    EXPECT_EQ(script().asked()[script().asked().size() - 1].prompt, "Are you sure you want to delete this PAYMENT?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPayment"), 0);
    // The untouched request goes with its payment.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests WHERE BuilderRegionPaymentID = 1"), 0);
}

TEST_F(PaymentWindowTest, BuilderTotalIsGrossPlusAdjustmentsAndIsStoredNet) {
    fillPayments();
    auto c = openBuilder();
    auto& w = *c->Window();
    EXPECT_EQ(w.caption(), "Builder Rebate Payments");
    EXPECT_EQ(w.Label1[1]->text().toStdString(), "For Builder:");
    // The builder window has no mill-adjustment grid.
    EXPECT_FALSE(w.grdMillAllocAdj->isVisible());
    EXPECT_EQ(shown(w.txtPayment), "$975.00");
    EXPECT_EQ(shown(w.txtAllocationAmount), "$975.00");
    EXPECT_EQ(status(w), "");
    // 975 against 975 balances, so OK passes with no box.
    EXPECT_TRUE(c->OKButton_Click());

    w.txtAdjAmount->setText("-75");
    w.txtAdjNote->setText("Fee");
    w.cmdAdjustInsert->click();
    // The gross of 1,000 with its adjustments showed 975; −75 more gives 900.
    EXPECT_EQ(shown(w.txtPayment), "$900.00");
    // The Amount cell took the new total, and through it the stored net amount.
    EXPECT_EQ(w.grdPayments->ValueMatrix(1, 2), 900);
    EXPECT_EQ(count("SELECT BuilderRegionPaymentAmt FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = 1"), 900);
    EXPECT_EQ(count("SELECT BuilderRegionPaymentGrossAmt FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = 1"),
              1000);
    // The adjustment row takes the builder of its payment, 22.
    EXPECT_EQ(count("SELECT BuilderID FROM BuilderRegionPaymentAdjust WHERE AdjNote = 'Fee'"), 22);
    // 900 against the unchanged 975 allocation lists 3/31/2009 and makes OK refuse.
    EXPECT_EQ(status(w), "3/31/2009, Payment: 900, Allocation: 975");
    box();
    EXPECT_FALSE(c->OKButton_Click());
    EXPECT_EQ(script().last().prompt, "Payment amount and allocation amount do not match.");

    // A mill allocation delete without one under the cursor says so.
    c->Release();
    // Every builder allocation is deleted so the reopened window has none under the cursor.
    run("DELETE FROM BuilderMillAllocPayment");
    auto again = openBuilder();
    box();
    again->Window()->cmdAllocDelete->click();
    EXPECT_EQ(script().last().prompt, "Please select a Payment first.");
}

TEST_F(PaymentWindowTest, AllowancesAreAddedPostedAndReopened) {
    // Opens with no payments and with the period starting on the first of the current month.
    auto c = openAllowances();
    auto& w = *c->Window();
    EXPECT_EQ(w.caption(), "Allowances");
    EXPECT_TRUE(w.cmdEdit->isVisible());
    EXPECT_EQ(shown(w.txtPayment), "$.00");
    EXPECT_FALSE(w.cmdAdjustInsert->isEnabled());
    const auto month = payments::CurrentMonth(basic::Date::today());
    EXPECT_EQ(w.dtPeriodDates[0]->date(), month.begin);

    // Each insert adds a row to the work table; column 9 takes the period begin.
    w.cmdInsertPayment->click();
    ASSERT_EQ(w.grdPayments->Rows(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [AllowPymts_O'Brien, P]"), 1);
    EXPECT_EQ(basic::CDate(w.grdPayments->CellValue(1, 9)), month.begin);
    typeInto(w.grdPayments, 1, 4, "22");   // the builder North
    // An adjustment inserted after a builder is set gets region type code B and currency USD.
    w.cmdAdjustInsert->click();
    ASSERT_EQ(w.grdPaymentAdj->Rows(), 2);
    EXPECT_EQ(w.grdPaymentAdj->TextMatrix(1, 3), "B");
    EXPECT_EQ(w.grdPaymentAdj->TextMatrix(1, 6), "USD");
    // Column 5 is the detail amount; the payment total follows it.
    typeInto(w.grdPaymentAdj, 1, 5, "100");
    EXPECT_EQ(shown(w.txtPayment), "$100.00");

    w.cmdAllocInsert->click();
    w.cmdAllocInsert->click();
    // Two allocation rows below one heading row.
    ASSERT_EQ(w.grdMillAlloc->Rows(), 3);
    typeInto(w.grdMillAlloc, 1, 3, "1");   // North Mill
    // The mill ID typed into column 3 fills column 6 by lookup.
    EXPECT_EQ(w.grdMillAlloc->TextMatrix(1, 6), "BU-N");   // the mill's business unit
    typeInto(w.grdMillAlloc, 1, 5, "60");
    typeInto(w.grdMillAlloc, 2, 3, "2");   // South Mill
    typeInto(w.grdMillAlloc, 2, 5, "39.99");
    // 60 + 39.99 = 99.99 against 100 leaves a cent, and OK refuses.
    EXPECT_EQ(shown(w.txtBalance), "$.01");
    box();
    EXPECT_FALSE(c->OKButton_Click());
    EXPECT_EQ(script().last().prompt, "Payment amount and allocation amount do not match.");
    typeInto(w.grdMillAlloc, 2, 5, "40");
    EXPECT_EQ(shown(w.txtBalance), "$.00");

    // Balanced now, OK asks to post; Yes posts both allocations with their business units and
    // closes.
    script().answerMsgBox(forms::vbYes);
    EXPECT_TRUE(c->OKButton_Click());
    EXPECT_EQ(script().last().prompt, "Post all allowances?");
    EXPECT_EQ(script().last().title, "Post");
    EXPECT_EQ(count("SELECT COUNT(*) FROM AllowancePostedAlloc"), 2);
    EXPECT_EQ(text("SELECT GLAccountBusinessUnit FROM AllowancePostedAlloc WHERE Amount = 60"), "BU-N");
    // Released so the next opening starts afresh.
    c->Release();

    // The next opening starts empty; "Edit posted allowances" brings the period's back.
    auto again = openAllowances();
    auto& w2 = *again->Window();
    EXPECT_EQ(w2.grdPayments->Rows(), 1);
    // With no payments listed, cmdEdit reads the period's posted payment back with its detail and
    // two allocations.
    w2.cmdEdit->click();
    ASSERT_EQ(w2.grdPayments->Rows(), 2);
    EXPECT_EQ(w2.grdPaymentAdj->Rows(), 2);
    EXPECT_EQ(w2.grdMillAlloc->Rows(), 3);
    EXPECT_EQ(shown(w2.txtPayment), "$100.00");
    w2.cmdEdit->click();   // with payments listed it does nothing
    EXPECT_EQ(w2.grdPayments->Rows(), 2);
}

TEST_F(PaymentWindowTest, AnUnbalancedDetailElsewhereKeepsThePostingBack) {
    auto c = openAllowances();
    auto& w = *c->Window();
    w.cmdInsertPayment->click();
    w.cmdAdjustInsert->click();
    // Typing 80 leaves this detail unbalanced; a second detail of 0 is then inserted.
    typeInto(w.grdPaymentAdj, 1, 5, "80");   // no allocation: 80 against 0
    w.cmdAdjustInsert->click();
    w.grdPaymentAdj->Select(2, 5);            // the balanced one (0 against 0) under the cursor
    EXPECT_EQ(shown(w.txtBalance), "$.00");
    // Yes answers the post prompt, then OK the box naming the unbalanced detail; OK refuses and
    // posts nothing, and both details stay in the work table.
    script().answerMsgBox(forms::vbYes);
    box();
    EXPECT_FALSE(c->OKButton_Click());
    EXPECT_NE(script().last().prompt.find("amount $80.00, allocated $.00"), std::string::npos) << script().last().prompt;
    EXPECT_EQ(count("SELECT COUNT(*) FROM AllowancePostedPayment"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [AllowDtls_O'Brien, P]"), 2);
    // Cancel keeps the window; No closes it without posting.
    script().answerMsgBox(forms::vbCancel);
    EXPECT_FALSE(c->OKButton_Click());
    script().answerMsgBox(forms::vbNo);
    EXPECT_TRUE(c->OKButton_Click());
    // The No left nothing posted.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AllowancePostedPayment"), 0);
}

TEST_F(PaymentWindowTest, ReadOnlyUsersOnlyLook) {
    fillPayments();
    // Gives the user Reader work tables with one January payment and a 50 detail allocated
    // nothing.
    run("EXEC InitAllowancePayments 'Reader'");
    run("INSERT INTO [AllowPymts_Reader] (PeriodStartDate, PeriodEndDate) VALUES ('2009-01-01', '2009-01-31')");
    run("INSERT INTO [AllowDtls_Reader] (HeaderID, Amount) VALUES (1, 50)");   // unbalanced
    for (int32_t mask : {kReadOnly, kAuditor}) {
        // Each mask signs in as Reader before the windows open.
        signIn(mask);
        loginAs("Reader");
        auto a = openAllowances();
        auto& w = *a->Window();
        for (QPushButton* b : {w.cmdInsertPayment, w.cmdDeletePayment, w.cmdAdjustInsert, w.cmdAllocInsert, w.cmdEdit})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        // The grid takes no edits (geNone).
        EXPECT_EQ(w.grdPayments->Editable(), controls::geNone);
        const size_t asked = script().asked().size();
        EXPECT_TRUE(a->OKButton_Click());   // closes without balancing or posting
        EXPECT_EQ(script().asked().size(), asked);
        // Called directly, past the disabled button, the handler still writes nothing: the work
        // table keeps its one row.
        a->cmdInsertPayment_Click();       // a handler reached anyway does nothing
        EXPECT_EQ(count("SELECT COUNT(*) FROM [AllowPymts_Reader]"), 1);
        a->Release();

        auto r = openRetailer();
        EXPECT_FALSE(r->Window()->cmdInsertPayment->isEnabled());
        EXPECT_TRUE(r->OKButton_Click());   // the unbalanced payment does not hold a reader
        r->Release();
    }
}

TEST_F(PaymentWindowTest, TheEditorsPaymentsOpensTheRetailerWindow) {
    fillPayments();
    // Registering the areas links the customer editor's payments entry, which the ASSERT requires.
    RegisterAreas();
    ASSERT_TRUE(fRetailEdit::Linked().payments);
    // whenModal runs this when the modal window appears; the payments call below returns after the
    // window closes.
    whenModal([](QWidget* modal) {
        auto* w = dynamic_cast<fPaymentEdit*>(modal);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->caption(), "Retailer Rebate Payments");
        // Balance the short payment with a mill adjustment of a cent, then OK closes.
        w->grdMillAlloc->Select(1, 1);
        // Selects North Mill the way choose does, without a failure when it is missing.
        for (int i = 0; i < w->cboAllocAdjMill->ListCount(); ++i)
            if (w->cboAllocAdjMill->List(i) == "North Mill") w->cboAllocAdjMill->setListIndex(i);
        w->txtAllocAdjAmt->setText("0.01");
        w->cmdAllocAdjInsert->click();
        // OK passes now and closes the window, ending the modal call.
        w->OKButton->click();
    });
    fRetailEdit::Linked().payments(gateway->GetRetailerRegion(4));
    // Two adjustments after the call, the one added in the window among them.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocAdjust"), 2);
    testsupport::ProcessEvents();
    // Pending events run first; then no loaded form is a payments window.
    for (auto* f : forms::LoadedForms()) EXPECT_EQ(dynamic_cast<fPaymentEdit*>(f), nullptr);   // released
}

// The window has no close box; a close the window manager still offers (its button, Alt+F4)
// is refused, with the payment short of its allocation or not. OK is the way out.
TEST_F(PaymentWindowTest, ACloseFromTheTitleBarIsRefused) {
    fillPayments();
    RegisterAreas();
    bool stayed = false;
    whenModal([&stayed](QWidget* modal) {
        auto* w = dynamic_cast<fPaymentEdit*>(modal);
        ASSERT_NE(w, nullptr);
        w->close();   // the close button
        // stayed holds only if both the close() call and the sent close event leave the window
        // visible and loaded.
        stayed = w->isVisible() && w->isLoaded();
        QCloseEvent altF4;
        QApplication::sendEvent(w, &altF4);
        stayed = stayed && w->isVisible() && w->isLoaded();
        // If either close got through, the window is gone, so the rest is skipped and the check of
        // stayed fails.
        if (!stayed) return;
        w->grdMillAlloc->Select(1, 1);
        for (int i = 0; i < w->cboAllocAdjMill->ListCount(); ++i)
            if (w->cboAllocAdjMill->List(i) == "North Mill") w->cboAllocAdjMill->setListIndex(i);
        w->txtAllocAdjAmt->setText("0.01");
        w->cmdAllocAdjInsert->click();
        // A cent later the payment is balanced and a close is still refused; only the OK button
        // ends the dialog.
        w->close();   // balanced now, and still refused
        EXPECT_TRUE(w->isVisible());
        w->OKButton->click();
    });
    fRetailEdit::Linked().payments(gateway->GetRetailerRegion(4));
    EXPECT_TRUE(stayed);
    testsupport::ProcessEvents();
    for (auto* f : forms::LoadedForms()) EXPECT_EQ(dynamic_cast<fPaymentEdit*>(f), nullptr);
}

// Which grids each refresh level reads again (a grid read again is bound to a new recordset).
TEST_F(PaymentWindowTest, EachRefreshLevelRefillsItsGrids) {
    fillPayments();
    // Returns one mark per grid: x when refresh bound it to a different recordset, a dot when it
    // kept the same one.
    const auto refilled = [](fPaymentEdit& w, const std::function<void()>& refresh) {
        std::vector<controls::Grid*> grids{w.grdPayments, w.grdPaymentTrns, w.grdPaymentAdj, w.grdMillAlloc,
                                           w.grdMillAllocAdj};
        std::vector<std::shared_ptr<ado::Recordset>> before;
        for (auto* g : grids) before.push_back(g->DataSource());
        refresh();
        std::string out;
        for (size_t i = 0; i < grids.size(); ++i) out += grids[i]->DataSource() != before[i] ? "x" : ".";
        return out;   // payments, lines, adjustments, mills, mill adjustments
    };
    auto r = openRetailer();
    // Level n reads again the first 5 − n grids of the retailer window: 0 all five, 4 the payments
    // only.
    const char* retailer[] = {"xxxxx", "xxxx.", "xxx..", "xx...", "x...."};
    for (int level = 0; level <= 4; ++level)
        EXPECT_EQ(refilled(*r->Window(), [&] { r->RefreshForm(level); }), retailer[level]) << "retailer " << level;
    r->Release();
    auto b = openBuilder();
    // The builder window never re-reads the mill-adjustment grid, so level n covers the first 4 −
    // n.
    const char* builder[] = {"xxxx.", "xxx..", "xx...", "x...."};
    for (int level = 0; level <= 3; ++level)
        EXPECT_EQ(refilled(*b->Window(), [&] { b->RefreshForm(level); }), builder[level]) << "builder " << level;
    b->Release();
    auto a = openAllowances();
    a->cmdInsertPayment_Click();   // a payment listed, so the recordset is read again only when changed
    // With a payment listed the allowance levels leave payments and lines alone: 0 reads the
    // mills, 1 and 2 the adjustments and mills.
    const char* allowance[] = {"...x.", "..xx.", "..xx."};
    for (int level = 0; level <= 2; ++level)
        EXPECT_EQ(refilled(*a->Window(), [&] { a->RefreshForm(level); }), allowance[level]) << "allowance " << level;
}

TEST_F(PaymentWindowTest, TheAllowancePeriodGoesIntoEveryPayment) {
    auto c = openAllowances();
    auto& w = *c->Window();
    w.cmdInsertPayment->click();
    w.cmdInsertPayment->click();
    ASSERT_EQ(w.grdPayments->Rows(), 3);
    // An end equal to the begin breaks the order rule.
    w.dtPeriodDates[0]->setValue(basic::Variant(DateSerial(2009, 4, 1)));
    w.dtPeriodDates[1]->setValue(basic::Variant(DateSerial(2009, 4, 1)));
    bool cancel = false;
    box();
    // The order message shows but cancel stays false, and no payment takes the period.
    emit w.dtPeriodDates[1]->Validate(cancel);
    EXPECT_EQ(script().last().prompt, "Ending date cannot be less than, or the same as, the beginning date.\r\n");
    EXPECT_FALSE(cancel);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [AllowPymts_O'Brien, P] WHERE PeriodStartDate = '2009-04-01'"), 0);
    // A later end passes, and the period goes into both payments.
    w.dtPeriodDates[1]->setValue(basic::Variant(DateSerial(2009, 6, 30)));
    emit w.dtPeriodDates[1]->Validate(cancel);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [AllowPymts_O'Brien, P] WHERE PeriodStartDate = '2009-04-01' AND "
                    "PeriodEndDate = '2009-06-30'"),
              2);
}

// An edit of a row another user changed since it was read is refused; the typed text stays.
TEST_F(PaymentWindowTest, AnEditOfARowChangedMeanwhileIsRefusedAndKept) {
    auto c = openAllowances();
    auto& w = *c->Window();
    w.cmdInsertPayment->click();
    // Another user changes the note after the grid read the row.
    run("UPDATE [AllowPymts_O'Brien, P] SET CustomerNote = 'Theirs'");
    auto& g = *w.grdPayments;
    g.Select(1, 15);
    g.EditCell();
    ASSERT_TRUE(g.IsEditing());
    g.setEditText("Mine");
    box();
    // FinishEditing answers false: the update finds no row as read, shows the message and leaves
    // the editor open with the text.
    EXPECT_FALSE(g.FinishEditing());
    EXPECT_EQ(script().last().prompt,
              "Row cannot be located for updating. Some values may have been changed since it was last read.");
    EXPECT_TRUE(g.IsEditing());
    EXPECT_EQ(g.EditText(), "Mine");
    EXPECT_EQ(text("SELECT CustomerNote FROM [AllowPymts_O'Brien, P]"), "Theirs");
    // Ends the edit the refusal left open before the window goes.
    g.FinishEditing(true);
}

// The grids of payments, adjustments and mill lines write row by row: a typed value in a row
// another user changed since the grid read it is refused with the grid's message, nothing is
// stored, and the window stays open.
TEST_F(PaymentWindowTest, ATypedValueInARowAnotherUserChangedIsRefused) {
    fillPayments();
    struct Case {
        const char* what;
        bool builder;
        // A pointer to the grid member, so one table covers the three grids of both windows.
        controls::Grid* fPaymentEdit::*grid;
        const char* heading;
        const char* typed;
        const char* otherUser;
        const char* stored;
    };
    const Case cases[] = {
        {"retailer payment", false, &fPaymentEdit::grdPayments, "Note", "Mine",
         "UPDATE RetailerRegionPayment SET RetailerRegionPaymentNote = 'Theirs'",
         "SELECT RetailerRegionPaymentNote FROM RetailerRegionPayment WHERE RetailerRegionPaymentID = 2"},
        {"retailer adjustment", false, &fPaymentEdit::grdPaymentAdj, "Note", "Mine",
         "UPDATE RetailerRegionPaymentAdjust SET AdjNote = 'Theirs'",
         "SELECT AdjNote FROM RetailerRegionPaymentAdjust WHERE RetailerRegionPaymentAdjID = 1"},
        {"retailer mill line", false, &fPaymentEdit::grdMillAlloc, "Date", "4/2/2009",
         "UPDATE RetailMillAllocPayment SET RebateDate = '2009-04-03'",
         "SELECT COUNT(*) FROM RetailMillAllocPayment WHERE RebateDate = '2009-04-03'"},
        {"builder payment", true, &fPaymentEdit::grdPayments, "Note", "Mine",
         "UPDATE BuilderRegionPayment SET BuilderRegionPaymentNote = 'Theirs'",
         "SELECT BuilderRegionPaymentNote FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = 1"},
        {"builder adjustment", true, &fPaymentEdit::grdPaymentAdj, "Note", "Mine",
         "UPDATE BuilderRegionPaymentAdjust SET AdjNote = 'Theirs'",
         "SELECT AdjNote FROM BuilderRegionPaymentAdjust WHERE BuilderRegionPaymentAdjID = 1"},
        {"builder mill line", true, &fPaymentEdit::grdMillAlloc, "Date", "4/2/2009",
         "UPDATE BuilderMillAllocPayment SET RebateDate = '2009-04-03'",
         "SELECT COUNT(*) FROM BuilderMillAllocPayment WHERE RebateDate = '2009-04-03'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<PaymentEditController> controller;
        // Each case opens its own controller on a freshly filled fixture.
        if (c.builder) controller = openBuilder();
        else controller = openRetailer();
        auto& w = *controller->Window();
        // The retailer's payment 1 (its adjustment and mills) is the second row, payment 2 the first.
        if (!c.builder && c.grid != &fPaymentEdit::grdPayments) w.grdPayments->Select(2, 1);
        auto& g = *(w.*c.grid);
        // The grid must have a data row below its fixed rows.
        ASSERT_GT(g.Rows(), g.FixedRows());
        long col = -1;
        // The column is found by its heading text in row 0; with repeats, the last match wins.
        for (long k = 0; k < g.Cols(); ++k)
            if (g.TextMatrix(0, k) == c.heading) col = k;
        ASSERT_GE(col, 0);
        // The other user's update runs after the grid read its rows, and the stored value is taken
        // as the value that must survive.
        run(c.otherUser);
        const std::string theirs = text(c.stored);
        box();
        // Edits the first data row of the grid.
        g.Select(g.FixedRows(), col);
        g.EditCell();
        ASSERT_TRUE(g.IsEditing());
        g.setEditText(c.typed);
        // Refused with the grid's "Data Error" box; the stored value stays the other user's and
        // the window stays loaded.
        EXPECT_FALSE(g.FinishEditing());
        EXPECT_EQ(script().last().title, "Data Error");
        EXPECT_EQ(script().last().prompt,
                  "Row cannot be located for updating. Some values may have been changed since it was last read.");
        EXPECT_EQ(text(c.stored), theirs);
        g.FinishEditing(true);
        EXPECT_TRUE(w.isLoaded());
        controller->Release();
        // The payment tables are emptied, child tables before the payments, and filled again for
        // the next case.
        run("DELETE FROM RetailerRegionPaymentAdjust");
        run("DELETE FROM RetailMillAllocAdjust");
        run("DELETE FROM RetailMillAllocPayment");
        run("DELETE FROM RetailerRegionPaymentDetail");
        run("DELETE FROM RetailerRegionPayment");
        run("DELETE FROM RebatePaymentTrans");
        run("DELETE FROM BuilderRegionPaymentAdjust");
        run("DELETE FROM BuilderMillAllocPayment");
        run("DELETE FROM BuilderRegionPayment");
        fillPayments();
    }
}

// The allowance period goes into every payment by the program's own writes: a payment another
// user changed or deleted since the grid read it stops them with the message of another user's
// change, the window stays open with the period as typed, and the grid shows the payments as
// stored; the period then goes in.
TEST_F(PaymentWindowTest, TheAllowancePeriodOfAPaymentAnotherUserChangedIsToldAndTheGridShownAsStored) {
    struct Case {
        const char* what;
        const char* otherUser;
        int rowsStored;
    };
    // changed alters every payment's period start, so two rows remain; deleted removes the newest,
    // leaving one.
    const Case cases[] = {
        {"changed", "UPDATE [AllowPymts_O'Brien, P] SET PeriodStartDate = '2009-02-01'", 2},
        {"deleted", "DELETE FROM [AllowPymts_O'Brien, P] WHERE ID = (SELECT MAX(ID) FROM [AllowPymts_O'Brien, P])", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Prompts from the case before are cleared.
        script().clear();
        auto c = openAllowances();   // the work table emptied
        auto& w = *c->Window();
        w.cmdInsertPayment->click();
        w.cmdInsertPayment->click();
        ASSERT_EQ(w.grdPayments->Rows(), 3);
        // The other user acts after the grid read the two payments.
        run(k.otherUser);
        w.dtPeriodDates[0]->setValue(basic::Variant(DateSerial(2009, 4, 1)));
        w.dtPeriodDates[1]->setValue(basic::Variant(DateSerial(2009, 6, 30)));
        box();
        bool cancel = false;
        // Validate meets the changed or missing row, tells of the other user's change, and keeps
        // the typed period and the window.
        emit w.dtPeriodDates[1]->Validate(cancel);
        EXPECT_EQ(script().last().title, "Changed by Another User");
        EXPECT_TRUE(w.isLoaded());
        EXPECT_EQ(w.dtPeriodDates[0]->date(), DateSerial(2009, 4, 1));
        EXPECT_EQ(w.dtPeriodDates[1]->date(), DateSerial(2009, 6, 30));
        // The grid shows exactly the rows stored.
        ASSERT_EQ(w.grdPayments->Rows(), w.grdPayments->FixedRows() + k.rowsStored);
        for (long r = w.grdPayments->FixedRows(); r < w.grdPayments->Rows(); ++r) {
            // The grid is read again: each row's period start, column 9, equals the stored one for
            // the ID in column 1.
            const std::string id = w.grdPayments->TextMatrix(r, 1);
            EXPECT_EQ(basic::CDate(w.grdPayments->CellValue(r, 9)),
                      basic::CDate(scalar("SELECT PeriodStartDate FROM [AllowPymts_O'Brien, P] WHERE ID = " + id)));
        }
        // Validated again, the period goes into every payment stored.
        emit w.dtPeriodDates[1]->Validate(cancel);
        EXPECT_EQ(count("SELECT COUNT(*) FROM [AllowPymts_O'Brien, P] WHERE PeriodStartDate = '2009-04-01' AND "
                        "PeriodEndDate = '2009-06-30'"),
                  k.rowsStored);
        c->Release();
        // The work table is emptied for the next case.
        run("DELETE FROM [AllowPymts_O'Brien, P]");
    }
}

TEST_F(PaymentWindowTest, Pictures) {
    fillPayments();
    auto r = openRetailer();
    // Each window is checked for captions that fit, pictured, and released before the next.
    testsupport::ExpectCaptionsFit(r->Window());
    testsupport::SaveScreenshot(r->Window(), "fPaymentEdit_retailer");
    r->Release();
    auto b = openBuilder();
    testsupport::ExpectCaptionsFit(b->Window());
    testsupport::SaveScreenshot(b->Window(), "fPaymentEdit_builder");
    b->Release();
    // Prepares work tables for the quoted user name ('' is a quote in SQL) and fills them with one
    // payment, a 100 detail and its 60 + 40 allocations, so the allowance picture shows a balanced
    // entry.
    run("EXEC InitAllowancePayments 'O''Brien, Pat'");
    run("INSERT INTO [AllowPymts_O'Brien, P] (DistributorID, RetailerID, PaymentDate, PeriodStartDate, PeriodEndDate, "
        "Check_EFT_JournalEntry, CustomerNote) VALUES (11, 1, '2009-02-10', '2009-01-01', '2009-01-31', 'EFT', 'Co-op')");
    run("INSERT INTO [AllowDtls_O'Brien, P] (HeaderID, RegionTypeCode, ReductionTypeID, Amount, Currency) VALUES "
        "(1, 'R', 3, 100, 'USD')");
    run("INSERT INTO [AllowAlloc_O'Brien, P] (DetailID, MillID, Amount, GLAccountBusinessUnit, GLAccountNumber) VALUES "
        "(1, 1, 60, 'BU-N', '4000'), (1, 2, 40, 'BU-S', '4000')");
    auto a = openAllowances();
    testsupport::ExpectCaptionsFit(a->Window());
    testsupport::SaveScreenshot(a->Window(), "fPaymentEdit_allowances");
}

}  // namespace
