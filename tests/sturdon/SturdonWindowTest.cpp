// The three Sturdon windows offscreen on the fixture, driven as the user would: plans with
// their charges, the change question, the status "Delete", invoices with their totals and the
// lock of older ones, receipts with theirs, a plan or invoice another user changed meanwhile,
// and a picture of each window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QPointer>
#include <QPushButton>

#include <functional>

#include "SturdonFixture.h"
#include "app/Areas.h"
#include "areas/builders/fBuilderEdit.h"
#include "areas/sturdon/cfrmSturdonInvoicing.h"
#include "areas/sturdon/cfrmSturdonPlanSetup.h"
#include "areas/sturdon/cfrmSturdonReceipts.h"
#include "data/RecordingRunner.h"
#include "data/clsSturdonInvoice.h"
#include "data/clsSturdonPlan.h"
#include "data/clsSturdonReceivable.h"
#include "platform/ado/Ado.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "support/Screenshot.h"
#include "ui/SaveCheckingOthers.h"

using basic::Currency;
using basic::Variant;
using sturdontest::SturdonTest;

class SturdonWindowTest : public SturdonTest {
protected:
    std::shared_ptr<cfrmSturdonPlanSetup> openPlans() {
        auto c = std::make_shared<cfrmSturdonPlanSetup>();
        c->setConnectString(cs);
        c->Prepare("B");
        c->Window()->Show();
        return c;
    }
    template <class C> std::shared_ptr<C> openOn(int32_t region) {
        auto c = std::make_shared<C>();
        c->setConnectString(cs);
        c->setRegionToOpen(region);
        c->Prepare("B");
        c->Window()->Show();
        return c;
    }
    // Types into a box and leaves it, as the user does (the validate runs).
    template <class C> static void enter(C& controller, controls::TextBox* box, int16_t index, const std::string& text) {
        box->setText(text);
        bool cancel = false;
        controller.TextBox_Validate(index, cancel);
    }
    // Types into a grid cell as the user does; false when the grid refused the value.
    static bool typeInto(controls::Grid& grid, long row, long col, const std::string& text) {
        grid.Select(row, col);
        if (!grid.IsEditing()) grid.EditCell();
        grid.setEditText(text);
        return grid.FinishEditing(false);
    }
    static void picture(QWidget* w, const std::string& name) {
        testsupport::ExpectCaptionsFit(w);
        testsupport::SaveScreenshot(w, name);
    }
};

TEST_F(SturdonWindowTest, APlanIsCreatedWithTwoChargesAndSaved) {
    fillPlans();
    auto c = openPlans();
    auto& w = *c->Window();
    EXPECT_EQ(w.caption(), "Sturdon Plan Setup");
    ASSERT_EQ(w.tvCustomers->NodeCount(), 2);   // the two Sturdon builders
    EXPECT_EQ(w.lstLists->ListCount(), 3);
    EXPECT_EQ(w.Text1[0]->Text(), "Alpha");
    EXPECT_EQ(w.Text1[5]->Text(), "2000");
    EXPECT_EQ(w.grdLines->Rows(), 2);   // the heading and the charge
    EXPECT_TRUE(w.tbar->button(7)->isVisible());
    EXPECT_FALSE(w.tbar->button(1)->isVisible());

    click(w.cmdButton[3]);   // New Plan
    EXPECT_EQ(w.Text1[0]->Text(), "");
    EXPECT_EQ(w.ZEVCboBox1[0]->Value(), Variant("A"));
    w.Text1[0]->setText(std::string(105, 'e'));   // the name takes no more than its column holds
    EXPECT_EQ(w.Text1[0]->Text(), std::string(100, 'e'));
    w.Text1[0]->setText("Echo");
    enter(*c, w.Text1[3], 3, "4");
    enter(*c, w.Text1[4], 4, "0.135");
    EXPECT_EQ(w.Text1[5]->Text(), "0.54");
    w.ZEVCboBox1[1]->setValue(Variant("D"));
    bool cancel = false;
    c->ComboBox_Validate(1, cancel);
    EXPECT_EQ(w.Label1[14]->text().toStdString(), "Reimbursement $:");
    // Add Charge stores the new plan first, so both charges belong to it.
    click(w.cmdButton[2]);
    click(w.cmdButton[2]);
    const int32_t id = c->Plan()->ID();
    ASSERT_GT(id, 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonAdditionalCharges WHERE SturdonPlanID = " + std::to_string(id)), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonAdditionalCharges WHERE SturdonPlanID = 0"), 0);
    EXPECT_EQ(w.grdLines->Rows(), 3);
    EXPECT_TRUE(typeInto(*w.grdLines, 1, 2, "25"));
    EXPECT_TRUE(typeInto(*w.grdLines, 2, 2, "75"));
    EXPECT_TRUE(typeInto(*w.grdLines, 2, 3, "Permit"));
    click(w.cmdButton[4]);   // Save
    EXPECT_EQ(text("SELECT Name FROM SturdonPlans WHERE ID = " + std::to_string(id)), "Echo");
    EXPECT_EQ(text("SELECT ReimbursementType FROM SturdonPlans WHERE ID = " + std::to_string(id)), "D");
    EXPECT_EQ(count("SELECT SUM(Amount) FROM SturdonAdditionalCharges WHERE SturdonPlanID = " + std::to_string(id)), 100);
    EXPECT_EQ(text("SELECT Notes FROM SturdonAdditionalCharges WHERE Amount = 75"), "Permit");
    picture(&w, "fSturdonPlan_plan");

    // OK saves the shown plan; the window goes with its controller.
    w.Text1[0]->setText("Echo 2");
    click(w.cmdButton[0]);
    testsupport::ProcessEvents();
    EXPECT_EQ(text("SELECT Name FROM SturdonPlans WHERE ID = " + std::to_string(id)), "Echo 2");
}

// A charge's note takes no more than its column holds, typed or pasted, and what it kept is
// stored and read back whole.
TEST_F(SturdonWindowTest, AChargesNoteTakesNoMoreThanItsColumnHolds) {
    fillPlans();
    const int size = 255;
    struct Case { const char* what; bool typed; int extra; char letter; };
    const Case cases[] = {
        {"typed one longer", true, 1, 't'}, {"pasted one longer", false, 1, 'p'}, {"typed at the limit", true, 0, 'k'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string kept(size, c.letter);
        auto plans = openPlans();
        auto& w = *plans->Window();
        ASSERT_EQ(w.grdLines->Rows(), 2);   // Alpha's charge
        w.grdLines->Select(1, 3);
        w.grdLines->EditCell();
        QLineEdit* editor = nullptr;   // the open edit's (a finished one is hidden)
        for (auto* e : w.grdLines->findChildren<QLineEdit*>())
            if (e->isVisibleTo(w.grdLines)) editor = e;
        ASSERT_NE(editor, nullptr);
        editor->clear();
        const QString entered = QString::fromStdString(std::string(size + c.extra, c.letter));
        if (c.typed) {
            QTest::keyClicks(editor, entered);
        } else {
            QGuiApplication::clipboard()->setText(entered);
            QTest::keySequence(editor, QKeySequence::Paste);
        }
        EXPECT_EQ(w.grdLines->EditText(), kept);
        EXPECT_TRUE(w.grdLines->FinishEditing());
        click(w.cmdButton[4]);   // Save
        EXPECT_EQ(text("SELECT Notes FROM SturdonAdditionalCharges WHERE ID = 1"), kept);
        if (!c.typed) picture(&w, "fSturdonPlan_long_note");
        w.Unload();
        auto again = openPlans();
        EXPECT_EQ(again->Window()->grdLines->TextMatrix(1, 3), kept);
        again->Window()->Unload();
    }
}

TEST_F(SturdonWindowTest, ThePlanCaptionsStayClearOfTheTreeAndTheList) {
    fillPlans();
    auto c = openPlans();
    auto& w = *c->Window();
    // The captions beside the tree and the list start right of them.
    for (QLabel* label : w.findChildren<QLabel*>()) {
        if (!label->isVisible()) continue;
        for (QWidget* left : std::initializer_list<QWidget*>{w.tvCustomers, w.lstLists}) {
            const QRect g = left->geometry();
            if (label->y() > g.top() && label->y() < g.bottom()) {
                EXPECT_GT(label->x(), g.right()) << label->text().toStdString();
            }
        }
    }
    for (QWidget* control : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isVisible()) {
            EXPECT_LE(control->geometry().right(), w.width()) << control->objectName().toStdString();
        }
    }
}

TEST_F(SturdonWindowTest, ANewPlanListsNoCharges) {
    fillPlans();
    // A charge once kept under plan 0 belongs to no plan: a new plan never shows it.
    run("INSERT INTO SturdonAdditionalCharges (ID, SturdonPlanID, Amount, Notes) VALUES (9, 0, 55, 'Nobody')");
    auto c = openPlans();
    auto& w = *c->Window();
    ASSERT_EQ(w.grdLines->Rows(), 2);   // Alpha's charge
    click(w.cmdButton[3]);   // New Plan
    EXPECT_EQ(w.grdLines->Rows(), 1);
    EXPECT_EQ(w.grdLines->TextMatrix(0, 2), "Amount");
    EXPECT_TRUE(w.grdLines->ColHidden(0));
}

TEST_F(SturdonWindowTest, QuantitiesTakeWholeNumbersOnly) {
    fillPlans();
    auto c = openPlans();
    auto& w = *c->Window();
    for (const char* bad : {"2.5", "abc", "99999999999"}) {
        w.Text1[3]->setText(bad);
        script().answerMsgBox(forms::vbOK);
        bool cancel = false;
        c->TextBox_Validate(3, cancel);
        EXPECT_TRUE(cancel) << bad;
        EXPECT_EQ(script().last().title, "Validation Error");
    }
    enter(*c, w.Text1[3], 3, "3");
    EXPECT_EQ(w.Text1[5]->Text(), "3000");
    click(w.cmdButton[4]);
    EXPECT_EQ(count("SELECT BaseCount FROM SturdonPlans WHERE ID = 1"), 3);
}

TEST_F(SturdonWindowTest, WithoutSturdonBuildersEveryButtonAsksForOne) {
    run("UPDATE BuilderRegion SET Attributes = 0");
    auto c = openPlans();
    auto& w = *c->Window();
    EXPECT_EQ(w.tvCustomers->NodeCount(), 0);
    for (QPushButton* b : w.cmdButton) {
        script().answerMsgBox(forms::vbOK);
        click(b);
        EXPECT_EQ(script().last().prompt, "Please select a Builder first.");
    }
    script().answerMsgBox(forms::vbOK);
    c->ToolBarButton_Click(7);
    EXPECT_TRUE(w.isLoaded());   // OK and Cancel did not close it
    w.Unload(forms::vbFormControlMenu);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonPlans"), 0);
}

TEST_F(SturdonWindowTest, SwitchingBuilderAsksAboutUnsavedChanges) {
    fillPlans();
    run("INSERT INTO SturdonPlans (ID, Name, RegionID, RegionTypeCode, Status) VALUES (5, 'Summit One', 24, 'B', 'A')");
    auto c = openPlans();
    auto& w = *c->Window();
    const std::string summit = w.tvCustomers->nodeAt(2)->Key();
    ASSERT_EQ(c->Plan()->RegionID(), 21);

    w.Text1[0]->setText("Alpha typed");
    script().answerMsgBox(forms::vbCancel);
    c->TreeView_NodeClick(summit);
    EXPECT_EQ(script().last().title, "Confirm Change");
    EXPECT_EQ(c->Plan()->RegionID(), 21);   // nothing loaded
    script().answerMsgBox(forms::vbNo);
    c->TreeView_NodeClick(summit);
    EXPECT_EQ(c->Plan()->RegionID(), 24);
    EXPECT_EQ(text("SELECT Name FROM SturdonPlans WHERE ID = 1"), "Alpha");
    EXPECT_EQ(w.Text1[0]->Text(), "Summit One");

    w.Text1[0]->setText("Summit typed");
    script().answerMsgBox(forms::vbYes);
    c->TreeView_NodeClick(w.tvCustomers->nodeAt(1)->Key());
    EXPECT_EQ(text("SELECT Name FROM SturdonPlans WHERE ID = 5"), "Summit typed");
    EXPECT_EQ(c->Plan()->RegionID(), 21);
}

TEST_F(SturdonWindowTest, StatusDeleteIsRefusedWhileInvoicesBillThePlan) {
    fillPlans();
    fillInvoices();
    auto c = openPlans();
    auto& w = *c->Window();
    // Alpha is billed on invoice 7: refused at the save, nothing of it stored (the check runs
    // again while the list shows the plan again).
    w.Text1[0]->setText("Alpha renamed");
    w.ZEVCboBox1[0]->setValue(Variant("D"));
    script().answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
    click(w.cmdButton[4]);
    EXPECT_EQ(script().asked()[0].prompt, "Cannot delete this plan.  One or more invoices have already been created.");
    EXPECT_EQ(text("SELECT Name FROM SturdonPlans WHERE ID = 1"), "Alpha");
    EXPECT_EQ(w.ZEVCboBox1[0]->Value(), Variant("A"));   // shown as stored

    // Bravo has no line: No stores nothing, Yes stores the status and the list drops it.
    w.lstLists->setListIndex(1);
    ASSERT_EQ(c->Plan()->ID(), 2);
    w.ZEVCboBox1[0]->setValue(Variant("D"));
    script().answerMsgBox(forms::vbNo).answerMsgBox(forms::vbNo);
    click(w.cmdButton[4]);
    EXPECT_EQ(text("SELECT Status FROM SturdonPlans WHERE ID = 2"), "NULL");
    w.ZEVCboBox1[0]->setValue(Variant("D"));
    script().answerMsgBox(forms::vbYes);
    click(w.cmdButton[4]);
    EXPECT_EQ(script().last().prompt, "Are you sure that you want to delete this Plan?");
    EXPECT_EQ(text("SELECT Status FROM SturdonPlans WHERE ID = 2"), "D");
    EXPECT_EQ(w.lstLists->ListCount(), 2);
}

TEST_F(SturdonWindowTest, DeletePlanShowsTheListAgain) {
    fillPlans();
    fillInvoices();
    auto c = openPlans();
    auto& w = *c->Window();
    // Alpha is billed: the procedure keeps it.
    script().answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    click(w.cmdButton[5]);
    EXPECT_EQ(script().last().prompt, "Cannot delete this plan.");
    w.lstLists->setListIndex(1);
    script().answerMsgBox(forms::vbYes);
    click(w.cmdButton[5]);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonPlans WHERE ID = 2"), 0);
    EXPECT_EQ(w.lstLists->ListCount(), 2);
    EXPECT_EQ(c->Plan()->ID(), 1);   // the first plan shown again
    EXPECT_EQ(w.Text1[0]->Text(), "Alpha");
}

TEST_F(SturdonWindowTest, AChargeAnotherWindowChangedIsRefused) {
    fillPlans();
    auto c = openPlans();
    auto& w = *c->Window();
    ASSERT_EQ(w.grdLines->Rows(), 2);
    run("UPDATE SturdonAdditionalCharges SET Amount = 999 WHERE ID = 1");
    script().answerMsgBox(forms::vbOK);
    EXPECT_FALSE(typeInto(*w.grdLines, 1, 2, "5"));
    EXPECT_EQ(script().last().prompt,
              "Row cannot be located for updating. Some values may have been changed since it was last read.");
    EXPECT_TRUE(w.grdLines->IsEditing());   // the typed value is kept
    EXPECT_EQ(w.grdLines->EditText(), "5");
    EXPECT_EQ(count("SELECT Amount FROM SturdonAdditionalCharges WHERE ID = 1"), 999);
    w.grdLines->FinishEditing(true);
}

TEST_F(SturdonWindowTest, InvoicingTotalsForPercentAndDollarPlans) {
    fillPlans();
    auto c = openOn<cfrmSturdonInvoicing>(21);
    auto& w = *c->Window();
    EXPECT_EQ(w.caption(), "Sturdon Invoicing");
    EXPECT_EQ(w.lstLists[0]->ListCount(), 0);
    // New Invoice always writes a header, even dated today with no notes.
    click(w.cmdButton[2]);
    ASSERT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceHeaders"), 1);
    ASSERT_EQ(w.lstLists[0]->ListCount(), 1);
    EXPECT_EQ(c->Invoice()->LineCount(), 3);

    ASSERT_EQ(w.lstLists[1]->ListIndex(), 0);   // Alpha, percent
    EXPECT_TRUE(w.Text1[1]->isVisible());
    EXPECT_FALSE(w.Text1[7]->isVisible());
    enter(*c, w.Text1[0], 0, "1000");
    enter(*c, w.Text1[2], 2, "3");
    EXPECT_EQ(w.Text1[3]->Text(), "150");
    EXPECT_EQ(w.Text1[4]->Text(), "0");
    EXPECT_EQ(w.Text1[5]->Text(), "4450");   // 4600 of plans less 150
    picture(&w, "fSturdonReceipts_invoice_percent");

    w.lstLists[1]->setListIndex(1);   // Bravo, dollars per model: the line above is stored on leaving
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceLines WHERE Amount = 150 AND UnitsBuilt = 3"), 1);
    EXPECT_FALSE(w.Text1[1]->isVisible());
    EXPECT_TRUE(w.Text1[7]->isVisible());
    EXPECT_EQ(w.Text1[7]->Text(), "250");
    enter(*c, w.Text1[2], 2, "3");
    EXPECT_EQ(w.Text1[3]->Text(), "750");
    // 4600 less the other invoices (none), less Alpha's 150 on this invoice, less this line; the
    // same whichever plan of the invoice is shown.
    EXPECT_EQ(w.Text1[5]->Text(), "3700");
    picture(&w, "fSturdonReceipts_invoice_dollars");
    w.lstLists[1]->setListIndex(0);   // back to Alpha: Bravo's 750 stored, the balance as before
    EXPECT_EQ(w.Text1[3]->Text(), "150");
    EXPECT_EQ(w.Text1[5]->Text(), "3700");
    click(w.cmdButton[0]);   // OK saves
    testsupport::ProcessEvents();
    EXPECT_EQ(count("SELECT SUM(Amount) FROM SturdonInvoiceLines"), 900);
}

TEST_F(SturdonWindowTest, OlderInvoicesAreLockedAndBrowsingWritesNothing) {
    fillPlans();
    fillInvoices();
    auto c = openOn<cfrmSturdonInvoicing>(21);
    auto& w = *c->Window();
    ASSERT_EQ(w.lstLists[0]->ListCount(), 2);
    EXPECT_EQ(w.lstLists[0]->List(0), "000008 02/15/2005");
    EXPECT_FALSE(w.Text1[2]->Locked());
    // Invoice 8 has no lines: showing Alpha's expected savings writes nothing on leaving.
    EXPECT_EQ(w.Text1[0]->Text(), "1000");
    w.lstLists[1]->setListIndex(1);
    w.lstLists[0]->setListIndex(1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceLines WHERE InvoiceHeaderID = 8"), 0);
    EXPECT_TRUE(w.Text1[0]->Locked());
    EXPECT_TRUE(w.Text1[2]->Locked());
    EXPECT_FALSE(w.dtDate->isEnabled());
    // The notes of a locked invoice still save; its line boxes write nothing.
    w.Text1[2]->setText("9");
    w.NoteBox->setText("Paid late");
    click(w.cmdButton[3]);
    EXPECT_EQ(text("SELECT Notes FROM SturdonInvoiceHeaders WHERE ID = 7"), "Paid late");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceLines WHERE InvoiceHeaderID = 7"), 1);

    // Invoice 7 is paid by a receipt: the delete is refused and the list shown again.
    script().answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    click(w.cmdButton[4]);
    EXPECT_EQ(script().last().prompt, "Cannot delete this Invoice.");
    EXPECT_EQ(w.lstLists[0]->ListIndex(), 0);
    script().answerMsgBox(forms::vbYes);
    click(w.cmdButton[4]);   // invoice 8 goes
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceHeaders"), 1);
    click(w.cmdButton[1]);
}

TEST_F(SturdonWindowTest, AfterTheLastInvoiceIsDeletedNothingIsWrittenIntoIt) {
    fillPlans();
    auto c = openOn<cfrmSturdonInvoicing>(21);
    auto& w = *c->Window();
    click(w.cmdButton[2]);   // New Invoice
    ASSERT_EQ(w.lstLists[0]->ListCount(), 1);
    w.NoteBox->setText("Soon gone");
    script().answerMsgBox(forms::vbYes);
    click(w.cmdButton[4]);   // Delete: the builder's only invoice goes
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceHeaders"), 0);
    EXPECT_EQ(w.lstLists[0]->ListCount(), 0);
    EXPECT_EQ(w.NoteBox->Text(), "");
    EXPECT_EQ(c->Invoice()->ID(), 0);
    // Units typed now have no invoice to go to: no line of the deleted one appears.
    enter(*c, w.Text1[2], 2, "3");
    click(w.cmdButton[3]);
    click(w.cmdButton[0]);
    testsupport::ProcessEvents();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceLines"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceHeaders"), 0);
}

TEST_F(SturdonWindowTest, AnInvoiceWhoseLineFailsKeepsItsHeaderAsItWas) {
    fillPlans();
    fillInvoices();
    auto c = openOn<cfrmSturdonInvoicing>(21);   // invoice 8, Alpha without a line
    auto& w = *c->Window();
    w.NoteBox->setText("Half stored?");
    enter(*c, w.Text1[2], 2, "4");
    datatest::RecordingRunner sent;
    sent.failWhen("INSERT INTO SturdonInvoiceLines");
    // Save: the line fails, and with it the notes; the report closes the window, whose save on
    // closing fails the same way.
    script().answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
    click(w.cmdButton[3]);
    EXPECT_EQ(script().asked().front().title, "Fatal Error!");
    EXPECT_EQ(text("SELECT Notes FROM SturdonInvoiceHeaders WHERE ID = 8"), "NULL");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceLines WHERE InvoiceHeaderID = 8"), 0);
}

TEST_F(SturdonWindowTest, ReceiptsShowTotalAndBalanceDue) {
    fillPlans();
    fillInvoices();
    run("UPDATE SturdonInvoiceLines SET Amount = 1000");
    auto c = openOn<cfrmSturdonReceipts>(21);
    auto& w = *c->Window();
    EXPECT_EQ(w.caption(), "Sturdon Payment Receipts");
    EXPECT_EQ(w.cmdButton[2]->text().toStdString(), "New Paymnt");
    w.lstLists[0]->setListIndex(1);   // invoice 7 with its receipt of 300
    ASSERT_EQ(w.lstLists[1]->ListCount(), 1);
    click(w.cmdButton[2]);   // a new receipt for invoice 7
    EXPECT_EQ(w.Text1[3]->Text(), "0");
    w.Text1[2]->setText("1002");
    enter(*c, w.Text1[3], 3, "200");
    EXPECT_EQ(w.Text1[4]->Text(), "500");
    EXPECT_EQ(w.Text1[5]->Text(), "500");
    picture(&w, "fSturdonReceipts_receipts");
    // The boxes take no more than the table holds.
    EXPECT_EQ(w.Text1[2]->MaxLength(), 50);
    w.NoteBox->setText(std::string(300, 'n'));
    EXPECT_EQ(w.NoteBox->Text(), std::string(255, 'n'));
    click(w.cmdButton[3]);
    EXPECT_EQ(count("SELECT Amount FROM SturdonPayments WHERE CheckNumber = '1002'"), 200);
    EXPECT_EQ(count("SELECT InvoiceHeaderID FROM SturdonPayments WHERE CheckNumber = '1002'"), 7);
    EXPECT_EQ(count("SELECT LEN(Notes) FROM SturdonPayments WHERE CheckNumber = '1002'"), 255);
}

TEST_F(SturdonWindowTest, ABuilderWithoutInvoicesShowsNoReceipt) {
    fillPlans();
    fillInvoices();
    auto c = openOn<cfrmSturdonReceipts>(21);
    auto& w = *c->Window();
    w.lstLists[0]->setListIndex(1);
    ASSERT_EQ(w.Text1[2]->Text(), "1001");
    c->TreeView_NodeClick(w.tvCustomers->nodeAt(2)->Key());   // Summit Builders: no invoice
    EXPECT_EQ(w.lstLists[0]->ListCount(), 0);
    EXPECT_EQ(w.lstLists[1]->ListCount(), 0);
    EXPECT_EQ(w.Text1[2]->Text(), "");
    EXPECT_FALSE(w.Text1[3]->isEnabled());
    EXPECT_FALSE(w.NoteBox->isEnabled());
    c->Window()->Unload(forms::vbFormControlMenu);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonPayments"), 1);
}

TEST_F(SturdonWindowTest, TheBuilderEditorOpensThePlansAndThePlansTheOtherWindows) {
    fillPlans();
    RegisterAreas();
    ASSERT_TRUE(bool(fBuilderEdit::Linked().sturdon));
    const size_t before = forms::LoadedForms().size();
    fBuilderEdit::Linked().sturdon();
    ASSERT_EQ(forms::LoadedForms().size(), before + 1);
    auto* plans = dynamic_cast<fSturdonPlan*>(forms::LoadedForms().back());
    ASSERT_NE(plans, nullptr);
    auto controller = plans->controllerAs<cfrmSturdonPlanSetup>();
    // The second builder chosen here is the one the invoicing window opens on.
    controller->TreeView_NodeClick(plans->tvCustomers->nodeAt(2)->Key());
    controller->ToolBarButton_Click(7);
    auto* invoicing = dynamic_cast<fSturdonReceipts*>(forms::LoadedForms().back());
    ASSERT_NE(invoicing, nullptr);
    EXPECT_EQ(invoicing->tvCustomers->SelectedItem()->Text(), "Summit Builders");
    controller->ToolBarButton_Click(8);
    auto* receipts = dynamic_cast<fSturdonReceipts*>(forms::LoadedForms().back());
    ASSERT_NE(receipts, invoicing);
    EXPECT_EQ(receipts->caption(), "Sturdon Payment Receipts");
}

// Two people saving one plan: another user stored a change to the plan shown since the window
// loaded it; the save asks, and each answer does what it says.
TEST_F(SturdonWindowTest, APlanAnotherUserChangedAsksAndEachAnswerDoesWhatItSays) {
    struct Case {
        int answer;
        const char* storedName;      // after the answer
        const char* shownName;
        const char* shownNote;       // the internal note another user changed
    };
    const Case cases[] = {
        {forms::vbYes, "Alpha mine", "Alpha mine", "Theirs"},   // the other user's note is no column the user changed
        {forms::vbNo, "Alpha", "Alpha mine", "Theirs"},          // shown as stored, the typing kept
        {forms::vbCancel, "Alpha", "Alpha mine", ""},            // back at the changes, nothing stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        run("DELETE FROM SturdonAdditionalCharges");
        run("DELETE FROM SturdonPlans");
        fillPlans();
        script().clear();
        auto plans = openPlans();
        auto& w = *plans->Window();
        ASSERT_EQ(plans->Plan()->ID(), 1);
        run("UPDATE SturdonPlans SET InternalNotes = 'Theirs' WHERE ID = 1");
        w.Text1[0]->setText("Alpha mine");
        script().answerMsgBox(c.answer);
        click(w.cmdButton[4]);   // Save
        ASSERT_EQ(script().asked().size(), 1u);
        EXPECT_EQ(script().last().prompt,
                  ui::ChangedByOtherQuestion("Sturdon plan \"Alpha\" was changed by another user since you opened it."));
        EXPECT_EQ(script().last().title, "Changed by Another User");
        EXPECT_EQ(text("SELECT Name FROM SturdonPlans WHERE ID = 1"), c.storedName);
        EXPECT_EQ(text("SELECT InternalNotes FROM SturdonPlans WHERE ID = 1"), "Theirs");
        EXPECT_EQ(w.Text1[0]->Text(), c.shownName);
        EXPECT_EQ(w.NoteBox[0]->Text(), c.shownNote);
        EXPECT_EQ(plans->Plan()->ID(), 1);
        if (c.answer == forms::vbNo) {
            picture(&w, "fSturdonPlan_changed_by_other");
            // The plan now is the one stored: the next save stores the typing without a question.
            click(w.cmdButton[4]);
            EXPECT_EQ(script().asked().size(), 1u);
            EXPECT_EQ(text("SELECT Name FROM SturdonPlans WHERE ID = 1"), "Alpha mine");
            EXPECT_EQ(text("SELECT InternalNotes FROM SturdonPlans WHERE ID = 1"), "Theirs");
        }
        plans->setCancel(true);   // Cancel: closes without saving
        w.Unload();
        script().clear();
    }
}

// Whatever was to follow the save (another plan, a new plan, a charge, the close) does not
// happen when the user cancels the question: the plan stays shown with the typing.
TEST_F(SturdonWindowTest, AStoppedPlanSaveLeavesThePlanShown) {
    fillPlans();
    struct Case {
        const char* what;
        std::function<void(cfrmSturdonPlanSetup&, fSturdonPlan&)> act;
    };
    const Case cases[] = {
        {"another plan", [](cfrmSturdonPlanSetup&, fSturdonPlan& w) { w.lstLists->setListIndex(1); }},
        {"New Plan", [](cfrmSturdonPlanSetup&, fSturdonPlan& w) { w.cmdButton[3]->click(); }},
        {"Add Charge", [](cfrmSturdonPlanSetup&, fSturdonPlan& w) { w.cmdButton[2]->click(); }},
        {"Delete Plan", [](cfrmSturdonPlanSetup&, fSturdonPlan& w) { w.cmdButton[5]->click(); }},
        {"OK", [](cfrmSturdonPlanSetup&, fSturdonPlan& w) { w.cmdButton[0]->click(); }},
        {"another builder", [](cfrmSturdonPlanSetup& c, fSturdonPlan& w) {
             c.TreeView_NodeClick(w.tvCustomers->nodeAt(2)->Key());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run("UPDATE SturdonPlans SET InternalNotes = NULL, Name = 'Alpha' WHERE ID = 1");
        script().clear();
        auto plans = openPlans();
        auto& w = *plans->Window();
        run("UPDATE SturdonPlans SET InternalNotes = 'Theirs' WHERE ID = 1");
        w.Text1[0]->setText("Alpha mine");
        if (std::string(c.what) == "another builder") script().answerMsgBox(forms::vbYes);   // save the changes?
        script().answerMsgBox(forms::vbCancel);
        const QPointer<QWidget> open = &w;   // an unloaded window is deleted
        c.act(*plans, w);
        testsupport::ProcessEvents();
        EXPECT_EQ(script().last().title, "Changed by Another User");
        ASSERT_TRUE(open && w.isLoaded());
        EXPECT_EQ(plans->Plan()->ID(), 1);
        EXPECT_EQ(plans->Plan()->RegionID(), 21);
        EXPECT_EQ(w.lstLists->ListIndex(), 0);
        EXPECT_EQ(w.Text1[0]->Text(), "Alpha mine");
        EXPECT_EQ(w.grdLines->Rows(), 2);   // Alpha's one charge
        EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonPlans"), 3);
        EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonAdditionalCharges"), 1);
        EXPECT_EQ(text("SELECT Name FROM SturdonPlans WHERE ID = 1"), "Alpha");
        plans->setCancel(true);   // Cancel: closes without saving
        w.Unload();
        script().clear();
    }
}

// A plan another user deleted is told; the list then shows the builder's plans as stored.
TEST_F(SturdonWindowTest, APlanAnotherUserDeletedIsToldAndTheListShownAgain) {
    fillPlans();
    auto plans = openPlans();
    auto& w = *plans->Window();
    w.lstLists->setListIndex(1);
    ASSERT_EQ(plans->Plan()->ID(), 2);
    run("DELETE FROM SturdonPlans WHERE ID = 2");
    w.Text1[0]->setText("Bravo mine");
    script().answerMsgBox(forms::vbOK);
    click(w.cmdButton[4]);
    EXPECT_EQ(script().last().prompt.rfind("Sturdon plan \"Bravo\" was deleted by another user", 0), 0u);
    EXPECT_EQ(w.lstLists->ListCount(), 2);
    EXPECT_EQ(plans->Plan()->ID(), 1);
    EXPECT_EQ(w.Text1[0]->Text(), "Alpha");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonPlans"), 2);
    // The window goes on as usual.
    w.Text1[0]->setText("Alpha again");
    click(w.cmdButton[4]);
    EXPECT_EQ(text("SELECT Name FROM SturdonPlans WHERE ID = 1"), "Alpha again");
    EXPECT_EQ(script().asked().size(), 1u);
}

// Two people saving one invoice: the line typed and the save's answers.
TEST_F(SturdonWindowTest, AnInvoiceAnotherUserChangedAsksAndEachAnswerDoesWhatItSays) {
    struct Case {
        int answer;
        int linesStored;         // of invoice 8, after the answer
        const char* shownNotes;  // the notes another user changed
    };
    const Case cases[] = {{forms::vbYes, 1, "Theirs"}, {forms::vbNo, 0, "Theirs"}, {forms::vbCancel, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        run("DELETE FROM SturdonPayments");
        run("DELETE FROM SturdonInvoiceLines");
        run("DELETE FROM SturdonInvoiceHeaders");
        run("DELETE FROM SturdonAdditionalCharges");
        run("DELETE FROM SturdonPlans");
        fillPlans();
        fillInvoices();
        script().clear();
        auto invoicing = openOn<cfrmSturdonInvoicing>(21);   // invoice 8, Alpha without a line
        auto& w = *invoicing->Window();
        ASSERT_EQ(invoicing->Invoice()->ID(), 8);
        run("UPDATE SturdonInvoiceHeaders SET Notes = 'Theirs' WHERE ID = 8");
        enter(*invoicing, w.Text1[2], 2, "4");
        script().answerMsgBox(c.answer);
        click(w.cmdButton[3]);   // Save
        ASSERT_EQ(script().asked().size(), 1u);
        EXPECT_EQ(script().last().prompt,
                  ui::ChangedByOtherQuestion("Sturdon invoice 8 was changed by another user since you opened it."));
        EXPECT_EQ(script().last().title, "Changed by Another User");
        EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceLines WHERE InvoiceHeaderID = 8 AND UnitsBuilt = 4"),
                  c.linesStored);
        EXPECT_EQ(text("SELECT Notes FROM SturdonInvoiceHeaders WHERE ID = 8"), "Theirs");
        EXPECT_EQ(w.Text1[2]->Text(), "4");
        EXPECT_EQ(w.Text1[3]->Text(), "200");   // the line's total of the units typed
        EXPECT_EQ(w.NoteBox->Text(), c.shownNotes);
        EXPECT_EQ(invoicing->Invoice()->ID(), 8);
        if (c.answer == forms::vbNo) {
            picture(&w, "fSturdonReceipts_changed_by_other");
            click(w.cmdButton[3]);   // the invoice is the one stored now: stored without a question
            EXPECT_EQ(script().asked().size(), 1u);
            EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceLines WHERE InvoiceHeaderID = 8 AND UnitsBuilt = 4"), 1);
            EXPECT_EQ(text("SELECT Notes FROM SturdonInvoiceHeaders WHERE ID = 8"), "Theirs");
        }
        invoicing->Close(true);   // Cancel: closes without saving
        script().clear();
    }
}

// An invoice another user deleted is told; the list then shows the builder's invoices as stored.
TEST_F(SturdonWindowTest, AnInvoiceAnotherUserDeletedIsToldAndTheListShownAgain) {
    fillPlans();
    fillInvoices();
    auto invoicing = openOn<cfrmSturdonInvoicing>(21);
    auto& w = *invoicing->Window();
    ASSERT_EQ(invoicing->Invoice()->ID(), 8);
    run("DELETE FROM SturdonInvoiceHeaders WHERE ID = 8");
    w.NoteBox->setText("Mine");
    script().answerMsgBox(forms::vbOK);
    click(w.cmdButton[3]);
    EXPECT_EQ(script().last().prompt.rfind("Sturdon invoice 8 was deleted by another user since you opened it.", 0), 0u);
    EXPECT_EQ(w.lstLists[0]->ListCount(), 1);
    EXPECT_EQ(invoicing->Invoice()->ID(), 7);
    EXPECT_EQ(w.NoteBox->Text(), "First");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceHeaders"), 1);
    // The window goes on as usual.
    w.NoteBox->setText("First again");
    click(w.cmdButton[3]);
    EXPECT_EQ(text("SELECT Notes FROM SturdonInvoiceHeaders WHERE ID = 7"), "First again");
    EXPECT_EQ(script().asked().size(), 1u);
}

// Whatever was to follow the invoice's save (another plan or invoice, a new invoice, the
// delete, the close) does not happen when the user cancels the question.
TEST_F(SturdonWindowTest, AStoppedInvoiceSaveLeavesTheInvoiceShown) {
    fillPlans();
    fillInvoices();
    struct Case {
        const char* what;
        std::function<void(fSturdonReceipts&)> act;
    };
    const Case cases[] = {
        {"another plan", [](fSturdonReceipts& w) { w.lstLists[1]->setListIndex(1); }},
        {"another invoice", [](fSturdonReceipts& w) { w.lstLists[0]->setListIndex(1); }},
        {"New Invoice", [](fSturdonReceipts& w) { w.cmdButton[2]->click(); }},
        {"Delete", [](fSturdonReceipts& w) { w.cmdButton[4]->click(); }},
        {"OK", [](fSturdonReceipts& w) { w.cmdButton[0]->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run("UPDATE SturdonInvoiceHeaders SET Notes = NULL WHERE ID = 8");
        script().clear();
        auto invoicing = openOn<cfrmSturdonInvoicing>(21);
        auto& w = *invoicing->Window();
        run("UPDATE SturdonInvoiceHeaders SET Notes = 'Theirs' WHERE ID = 8");
        enter(*invoicing, w.Text1[2], 2, "4");
        script().answerMsgBox(forms::vbCancel);
        const QPointer<QWidget> open = &w;
        c.act(w);
        testsupport::ProcessEvents();
        EXPECT_EQ(script().last().title, "Changed by Another User");
        ASSERT_TRUE(open && w.isLoaded());
        EXPECT_EQ(invoicing->Invoice()->ID(), 8);
        EXPECT_EQ(invoicing->Plan()->ID(), 1);
        EXPECT_EQ(w.lstLists[0]->ListIndex(), 0);
        EXPECT_EQ(w.lstLists[1]->ListIndex(), 0);
        EXPECT_EQ(w.Text1[2]->Text(), "4");
        EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceHeaders"), 2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceLines WHERE InvoiceHeaderID = 8"), 0);
        invoicing->Close(true);   // Cancel: closes without saving
        script().clear();
    }
}

// What the user stored is no change of another user's: a later change of theirs is not put
// back by moving on, and an invoice the user deleted is not told as deleted by another.
TEST_F(SturdonWindowTest, AStoredInvoiceWritesNothingMoreAndAsksNothing) {
    fillPlans();
    fillInvoices();
    auto invoicing = openOn<cfrmSturdonInvoicing>(21);
    auto& w = *invoicing->Window();
    enter(*invoicing, w.Text1[2], 2, "4");
    w.NoteBox->setText("Mine");
    click(w.cmdButton[3]);   // Save
    run("UPDATE SturdonInvoiceHeaders SET Notes = 'Theirs' WHERE ID = 8");
    run("UPDATE SturdonInvoiceLines SET UnitsBuilt = 5 WHERE InvoiceHeaderID = 8");
    w.lstLists[1]->setListIndex(1);   // Bravo: nothing typed since the save
    w.lstLists[1]->setListIndex(0);
    EXPECT_TRUE(script().asked().empty());
    EXPECT_EQ(text("SELECT Notes FROM SturdonInvoiceHeaders WHERE ID = 8"), "Theirs");
    EXPECT_EQ(count("SELECT UnitsBuilt FROM SturdonInvoiceLines WHERE InvoiceHeaderID = 8"), 5);

    invoicing->Close(true);

    // The user's own delete, after the save that goes before it: only its question is asked.
    auto again = openOn<cfrmSturdonInvoicing>(21);
    again->Window()->NoteBox->setText("Going");
    script().answerMsgBox(forms::vbYes);
    click(again->Window()->cmdButton[4]);
    EXPECT_EQ(script().asked().size(), 1u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceHeaders WHERE ID = 8"), 0);
    EXPECT_EQ(again->Invoice()->ID(), 7);
}
