// The "Distro - Retail Data" window offscreen: what each user sees, the tree, a relation's
// terms and notes with the save prompt, its sales (New Sales, edits in the grid, Delete), a
// grid edit of a row another user changed, the main panel's button, and the pictures.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "DistroRetailFixture.h"
#include "app/Areas.h"
#include "areas/distroretail/DistroRetailRules.h"
#include "areas/distroretail/fDistroRetail.h"
#include "areas/distroretail/fDistroRetailSalesAdd.h"
#include "data/SQLExec.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "data/clsDistributorRetailerRegion.h"
#include "data/clsRetailerRegion.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "shell/fMain.h"
#include "support/Screenshot.h"
#include "support/TreeSteps.h"

using basic::Variant;

namespace distroretailtest {
namespace {

class DistroRetailWindowTest : public DistroRetailTest {
protected:
    // A sale of Ajax (11) to Boston's... Ajax is related to Acme itself: relation of 11 and 1.
    int relationID(int distributor, int retailer) const {
        return int(scalar("SELECT DistroRetailID FROM DistributorRetailerRegion WHERE DistributorRegionID = " +
                          std::to_string(distributor) + " AND RetailerRegionID = " + std::to_string(retailer))
                       .toLong());
    }
    void addSale(int relation, const std::string& date, double amount, int product = 1) const {
        run("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesDate, RetailerRegionSalesAmt, "
            "RetailerSalesBatchID) VALUES (" + std::to_string(relation) + ", " + std::to_string(product) + ", '" + date + "', " +
            std::to_string(amount) + ", 0)");
    }
};

TEST_F(DistroRetailWindowTest, WhatEachUserMaySeeAndDo) {
    struct Case {
        int mask;
        bool payments, close, tools, save, editSales;
    };
    const Case cases[] = {
        {kAdministrator, true, true, true, true, true},
        {kDataManager, true, true, true, true, true},
        {kDataEntry, true, true, false, true, true},
        // Neither may change a thing, though a read-only data manager sees Save and Payments.
        {0x10000, true, true, false, true, false},
        {kAuditor, false, false, false, false, false},
        {kReadOnly, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        signIn(c.mask);
        const auto rights = distroretail::DistroRetailRightsFor(*gAppSetting().Permissions());
        EXPECT_EQ(rights.payments, c.payments);
        EXPECT_EQ(rights.close, c.close);
        EXPECT_EQ(rights.tools, c.tools);
        EXPECT_EQ(rights.saveButton, c.save);
        EXPECT_EQ(rights.editSales, c.editSales);
        EXPECT_EQ(rights.editRelation, c.editSales);
    }
    // On the window, for a read-only user: nothing that writes is shown or takes typing.
    signIn(kReadOnly);
    auto& w = openWindow();
    clickNode(w.tvDistroRetail, "R1.D11.R1");
    EXPECT_FALSE(w.mnuTools->menuAction()->isVisible());
    EXPECT_FALSE(w.tbar->button("Save")->isVisible());
    EXPECT_FALSE(w.cmdSalesInsert->isVisible());
    EXPECT_TRUE(w.txtNotes->Locked());
    EXPECT_EQ(w.grdSales->Editable(), controls::geNone);
    EXPECT_TRUE(w.txtDistName->Locked());
    // A hidden command is no guard: its handler refuses as well, and New Sales stores nothing.
    bool paymentsOpened = false;
    fDistroRetail::Linked().payments = [&](const std::shared_ptr<clsRetailerRegion>&) { paymentsOpened = true; };
    w.mnuEditPayments_Click();
    EXPECT_FALSE(paymentsOpened);
    auto& dialog = forms::Default<fDistroRetailSalesAdd>();
    dialog.setDistroRetailID(relationID(11, 1));
    dialog.cboProduct->setListIndex(0);
    dialog.txtAmount->setText("5");
    dialog.OKButton_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales"), 0);
}

TEST_F(DistroRetailWindowTest, RelationOfANode) {
    struct Case { const char* tag; const char* key; int distributor, retailer; };
    for (const auto& c : {Case{"RETAIL", "R17.D4.R12", 4, 17}, Case{"RETAIL", "R5.R2.D4.R1", 0, 0},
                          Case{"DISTRO", "D4.R12", 0, 0}, Case{"RETAILROOT", "R12", 0, 0}}) {
        const auto relation = distroretail::RelationOfNode(c.tag, c.key);
        EXPECT_EQ(relation.distributorRegionID, c.distributor) << c.key;
        EXPECT_EQ(relation.retailerRegionID, c.retailer) << c.key;
    }
    basic::Currency amount;
    EXPECT_EQ(distroretail::NewSalesErrors(-1, "", amount), "Please select a product.\r\nPlease enter a valid amount.\r\n");
    EXPECT_EQ(distroretail::NewSalesErrors(0, "1,500.25", amount), "");
    EXPECT_EQ(amount, basic::CCur(Variant(1500.25)));
    EXPECT_EQ(distroretail::NewSalesErrors(0, "1e30", amount), "Please enter a valid amount.\r\n");
    EXPECT_EQ(distroretail::NewSalesErrors(0, "-5", amount), "");
}

TEST_F(DistroRetailWindowTest, TheTreeListsRetailersTheirDistributorsAndRelatedRegions) {
    auto& w = openWindow();
    EXPECT_EQ(testsupport::TreeLines(w.tvDistroRetail),
              (std::vector<std::string>{"R1 Acme Lumber", "  D11.R1 Ajax Wholesale", "    R1.D11.R1 Acme Lumber",
                                        "  D16.R1 Bolt Distribution", "    R1.D16.R1 Acme Lumber", "  D4.R1 KPX",
                                        "    R4.D4.R1 Boston", "R7 Bolt Supply", "  D11.R7 Ajax Wholesale",
                                        "    R7.D11.R7 Bolt Supply"}));
    // The work table is gone once read.
    EXPECT_EQ(count("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'wt_%'"), 0);
    EXPECT_EQ(w.tvDistroRetail->SelectedItem(), nullptr);
    EXPECT_FALSE(w.txtNotes->isEnabled());

    // A distributor's name in its box, the panel empty and disabled.
    clickNode(w.tvDistroRetail, "D16.R1");
    EXPECT_EQ(w.txtDistName->Text(), "Bolt Distribution");
    EXPECT_EQ(w.txtRetailName->Text(), "");
    EXPECT_FALSE(w.grdSales->isEnabled());
    EXPECT_EQ(w.grdSales->Rows(), 1);

    // Expanding turns a node blue for good.
    auto* node = w.tvDistroRetail->findNode("R7");
    w.tvDistroRetail_Expand(node);
    EXPECT_EQ(node->ForeColor(), forms::OleColor(0xFF0000));
}

// The relation windows' call: every top-level retailer with the distributors of its tree.
TEST_F(DistroRetailWindowTest, TheTreeProcedureListsEveryRetailerWithItsDistributors) {
    auto& exec = *gateway->DBExec();
    const std::string table = exec.RunSPReturnString(
        "RetailDistroTreeSub",
        {exec.BuildParamArrayElement("@retval", ado::adVarChar, 20, Variant(), ado::adParamOutput),
         exec.BuildParamArrayElement("@RetailerRegionID", ado::adInteger, 4, Variant(int32_t{0}), ado::adParamInput),
         exec.BuildParamArrayElement("@BuilderRegionID", ado::adInteger, 4, Variant(int32_t{21}), ado::adParamInput)});
    std::vector<std::string> rows;
    for (auto rs = exec.RunSQLReturnRS("SELECT * FROM " + table, {}); !rs->EOF_(); rs->MoveNext()) {
        std::string line;
        for (long f = 0; f < 8; ++f) line += basic::CStr(rs->Fields(Variant(int32_t(f))).Value().isNull() ? Variant("-") : rs->Fields(Variant(int32_t(f))).Value()) + "|";
        rows.push_back(line);
        EXPECT_TRUE(rs->Fields(Variant("Text3")).Value().isNull());
    }
    exec.ExecSQL("DROP TABLE " + table);
    EXPECT_EQ(rows, (std::vector<std::string>{"Acme Lumber|1|R|Y|Ajax Wholesale|11|D|Y|", "Acme Lumber|1|R|Y|Bolt Distribution|16|D|Y|",
                                              "Acme Lumber|1|R|Y|KPX|4|D|Y|", "Bolt Supply|7|R|Y|Ajax Wholesale|11|D|Y|",
                                              "Cedar Home Center|9|R|N|-|-|-|-|"}));
}

TEST_F(DistroRetailWindowTest, TermsAndNotesAreSavedAndTheSavePromptKeepsItsWord) {
    struct Case { int answer; bool saved; bool moved; };
    for (const auto& c : {Case{forms::vbYes, true, true}, Case{forms::vbNo, false, true}, Case{forms::vbCancel, false, false}}) {
        SCOPED_TRACE(c.answer);
        run("UPDATE DistributorRetailerRegion SET DistroRetailNotes = NULL");
        closeAll();
        auto& w = openWindow();
        clickNode(w.tvDistroRetail, "R1.D11.R1");
        EXPECT_FALSE(w.CurrentRelation()->IsDirty());
        type(w.txtNotes, "Ships on Mondays");
        script().answerMsgBox(c.answer);
        clickNode(w.tvDistroRetail, "R7.D11.R7");
        EXPECT_EQ(script().last().prompt, "Do you want to save your current changes?  (Otherwise changes will be lost.)");
        EXPECT_EQ(text("SELECT DistroRetailNotes FROM DistributorRetailerRegion WHERE RetailerRegionID = 1 AND "
                       "DistributorRegionID = 11"),
                  c.saved ? "Ships on Mondays" : "NULL");
        EXPECT_EQ(w.tvDistroRetail->SelectedItem()->Key(), c.moved ? "R7.D11.R7" : "R1.D11.R1");
        EXPECT_EQ(w.txtRetailName->Text(), c.moved ? "Bolt Supply" : "Acme Lumber");
        if (!c.moved) {
            EXPECT_EQ(w.txtNotes->Text(), "Ships on Mondays");
        }
        // The toolbar's Save stores what the panel shows.
        w.txtContractTerms->setText("Net 30");
        w.tbar_ButtonClick("Save");
        EXPECT_FALSE(w.CurrentRelation()->IsDirty());
        script().clear();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRetailerRegion WHERE ContractTerms = 'Net 30'"), 2);
}

// Another user stored a change to the relation since its node was clicked: the save asks, naming
// the relation, and each answer does what it says; a click on another node moves on only when
// the save of its save-changes question went through.
TEST_F(DistroRetailWindowTest, ASaveOverAnotherUsersChangeAsksAndEachAnswerDoesWhatItSays) {
    struct Case {
        int answer;
        bool fromClick;           // Yes to the save-changes question of a click on another relation
        const char* stored;       // notes | contract terms, after the answer
        const char* shownTerms;   // the panel's contract terms on the relation; nullptr: moved on
        bool dirty;
    };
    const Case cases[] = {
        {forms::vbYes, false, "Ships on Mondays|NULL", "", false},   // the user's version, over theirs
        {forms::vbNo, false, "NULL|Net 30", "Net 30", true},         // as stored now, the typing kept
        {forms::vbCancel, false, "NULL|Net 30", "", true},           // nothing stored, the panel as it was
        {forms::vbYes, true, "Ships on Mondays|NULL", nullptr, false},
        {forms::vbNo, true, "NULL|Net 30", "Net 30", true},
        {forms::vbCancel, true, "NULL|Net 30", "", true},
    };
    const std::string where = " WHERE RetailerRegionID = 1 AND DistributorRegionID = 11";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer) + (c.fromClick ? " from a click" : ""));
        run("UPDATE DistributorRetailerRegion SET DistroRetailNotes = NULL, ContractTerms = NULL");
        closeAll();
        auto& w = openWindow();
        clickNode(w.tvDistroRetail, "R1.D11.R1");
        run("UPDATE DistributorRetailerRegion SET ContractTerms = 'Net 30'" + where);
        type(w.txtNotes, "Ships on Mondays");
        script().clear();
        if (c.fromClick) script().answerMsgBox(forms::vbYes);   // Confirm Change: save
        script().answerMsgBox(c.answer);
        if (c.fromClick) clickNode(w.tvDistroRetail, "R7.D11.R7");
        else w.tbar_ButtonClick("Save");
        ASSERT_EQ(script().asked().size(), c.fromClick ? 2u : 1u);
        EXPECT_TRUE(testsupport::AskedChangedByOther(
            script().last(), "The relation of distributor \"Ajax Wholesale\" and retailer \"Acme Lumber\""));
        EXPECT_EQ(text("SELECT DistroRetailNotes FROM DistributorRetailerRegion" + where) + "|" +
                      text("SELECT ContractTerms FROM DistributorRetailerRegion" + where),
                  c.stored);
        EXPECT_EQ(w.tvDistroRetail->SelectedItem()->Key(), c.shownTerms ? "R1.D11.R1" : "R7.D11.R7");
        if (!c.shownTerms) continue;
        EXPECT_EQ(w.txtNotes->Text(), "Ships on Mondays");
        EXPECT_EQ(w.txtContractTerms->Text(), c.shownTerms);
        EXPECT_EQ(w.CurrentRelation()->IsDirty(), c.dirty);
    }
}

// The contract terms and the notes keep no more than their columns hold, typed or pasted, and
// what they kept is saved and read back whole.
TEST_F(DistroRetailWindowTest, TermsAndNotesKeepNoMoreThanTheirColumnsHold) {
    struct Box { const char* column; controls::MultiLineTextBox* fDistroRetail::*box; int size; };
    const Box boxes[] = {{"ContractTerms", &fDistroRetail::txtContractTerms, 100},
                         {"DistroRetailNotes", &fDistroRetail::txtNotes, 100}};
    struct Way { const char* what; bool typed; int extra; char letter; };
    const Way ways[] = {{"typed one longer", true, 1, 't'}, {"pasted one longer", false, 1, 'p'}, {"typed at the limit", true, 0, 'k'}};
    for (const Box& b : boxes) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(b.column) + ", " + way.what);
            const std::string kept(static_cast<size_t>(b.size), way.letter);
            closeAll();
            auto& w = openWindow();
            clickNode(w.tvDistroRetail, "R1.D11.R1");
            controls::MultiLineTextBox& box = *(w.*b.box);
            box.setText("");
            const std::string entered(static_cast<size_t>(b.size + way.extra), way.letter);
            if (way.typed) {
                type(&box, entered);
            } else {
                QGuiApplication::clipboard()->setText(QString::fromStdString(entered));
                QTest::keySequence(&box, QKeySequence::Paste);
            }
            EXPECT_EQ(box.Text(), kept);
            w.tbar_ButtonClick("Save");
            EXPECT_EQ(text(std::string("SELECT ") + b.column +
                           " FROM DistributorRetailerRegion WHERE RetailerRegionID = 1 AND DistributorRegionID = 11"),
                      kept);
            closeAll();
            auto& again = openWindow();
            clickNode(again.tvDistroRetail, "R1.D11.R1");
            EXPECT_EQ((again.*b.box)->Text(), kept);
        }
    }
}

TEST_F(DistroRetailWindowTest, SalesAreAddedEditedAndDeleted) {
    const int relation = relationID(11, 1);
    addSale(relation, "2026-01-15", 10);
    addSale(relation, "2026-02-15", 20, 2);
    auto& w = openWindow();
    clickNode(w.tvDistroRetail, "R1.D11.R1");
    ASSERT_EQ(w.grdSales->Rows(), 3);
    EXPECT_EQ(w.grdSales->TextMatrix(0, 2), "Product");
    EXPECT_EQ(w.grdSales->TextMatrix(1, 2), "2");   // newest first; shown by its description through the list
    EXPECT_TRUE(w.grdSales->ColHidden(4));

    // New Sales: refused entries first, then a good one; the grid is read again.
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<fDistroRetailSalesAdd*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->cboProduct->ListIndex(), -1);
        script().answerMsgBox(forms::vbOK);
        click(dialog->OKButton);
        EXPECT_EQ(script().last().prompt, "Please select a product.\r\nPlease enter a valid amount.\r\n");
        EXPECT_EQ(script().last().title, "Validation Errors");
        dialog->cboProduct->setListIndex(2);
        type(dialog->txtAmount, "1,500.25");
        dialog->dtSalesDate->setValue(Variant(basic::Date::fromParts(2026, 3, 1)));
        testsupport::ExpectCaptionsFit(dialog);
        testsupport::SaveScreenshot(dialog, "fDistroRetailSalesAdd");
        click(dialog->OKButton);
    });
    click(w.cmdSalesInsert);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales WHERE RetailerRegionSalesAmt = 1500.25 AND ProductTypeID = 3 "
                    "AND RetailerSalesBatchID = 0 AND DistroRetailID = " + std::to_string(relation)),
              1);
    ASSERT_EQ(w.grdSales->Rows(), 4);

    // An amount changed in the grid is written to its row.
    w.grdSales->Select(2, 3);
    w.grdSales->EditCell();
    w.grdSales->setEditText("25");
    EXPECT_TRUE(w.grdSales->FinishEditing(false));
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales WHERE RetailerRegionSalesAmt = 25"), 1);

    testsupport::ExpectCaptionsFit(&w);
    // Save shows its caption beside its image: under it, the one-line bar would cut it off.
    auto* save = qobject_cast<QToolButton*>(w.tbar->widgetForAction(w.tbar->button("Save")));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // Every toolbar button shows an image of its own.
    std::vector<qint64> images;
    for (const char* key : {"Save", "Import", "Relation"}) {
        const QIcon icon = w.tbar->button(key)->icon();
        ASSERT_FALSE(icon.isNull()) << key;
        images.push_back(icon.pixmap(16, 16).cacheKey());
    }
    EXPECT_NE(images[0], images[1]);
    EXPECT_NE(images[1], images[2]);
    testsupport::SaveScreenshot(&w, "fDistroRetail");

    // Delete asks, then takes the current row away.
    w.grdSales->Select(1, 1);
    script().answerMsgBox(forms::vbYes);
    click(w.cmdSalesDelete);
    EXPECT_EQ(script().last().title, "Confirm Delete");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales"), 2);
    EXPECT_EQ(w.grdSales->Rows(), 3);
}

TEST_F(DistroRetailWindowTest, NewSalesCancelledOrWithoutARelationWritesNothing) {
    auto& w = openWindow();
    clickNode(w.tvDistroRetail, "R7.D11.R7");
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<fDistroRetailSalesAdd*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->cboProduct->setListIndex(0);
        type(dialog->txtAmount, "12");
        click(dialog->CancelButton);
    });
    click(w.cmdSalesInsert);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales"), 0);
    EXPECT_EQ(w.grdSales->Rows(), 1);

    // A relation not stored yet: nothing to hang the amount on, whatever is entered.
    auto& dialog = forms::Default<fDistroRetailSalesAdd>();
    dialog.setDistroRetailID(0);
    EXPECT_EQ(dialog.cboProduct->ListIndex(), -1);
    EXPECT_EQ(dialog.txtAmount->Text(), "");
    dialog.cboProduct->setListIndex(0);
    dialog.txtAmount->setText("5");
    script().answerMsgBox(forms::vbOK);
    dialog.OKButton_Click();
    EXPECT_EQ(script().last().prompt, "Error: DistroRetailID = 0, can't save this record.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales"), 0);
}

TEST_F(DistroRetailWindowTest, CloseHidesItAsLeftAndUnloadingAsksAboutChanges) {
    auto& w = openWindow();
    clickNode(w.tvDistroRetail, "R1.D16.R1");
    type(w.txtNotes, "Call first");
    w.mnuFileClose_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(script().asked().size(), 0u);
    auto& again = openWindow();
    EXPECT_EQ(&again, &w);
    EXPECT_EQ(again.tvDistroRetail->SelectedItem()->Key(), "R1.D16.R1");
    EXPECT_EQ(again.txtNotes->Text(), "Call first");
    // Refresh asks first; Cancel leaves everything.
    script().answerMsgBox(forms::vbCancel);
    again.mnuEditRefreshTree_Click();
    EXPECT_EQ(again.txtNotes->Text(), "Call first");
    // Unloading asks too: Cancel keeps the window, No lets it go without storing.
    script().answerMsgBox(forms::vbCancel).answerMsgBox(forms::vbNo);
    EXPECT_FALSE(again.Unload());
    EXPECT_TRUE(again.Unload());
    EXPECT_EQ(text("SELECT DistroRetailNotes FROM DistributorRetailerRegion WHERE DistributorRegionID = 16"), "NULL");
}

TEST_F(DistroRetailWindowTest, AGridEditOfARowAnotherUserChangedIsRefusedAndKept) {
    const int relation = relationID(11, 1);
    addSale(relation, "2026-01-15", 10);
    auto& w = openWindow();
    clickNode(w.tvDistroRetail, "R1.D11.R1");
    run("UPDATE RetailerRegionSales SET RetailerRegionSalesAmt = 11");
    script().answerMsgBox(forms::vbOK);
    w.grdSales->Select(1, 3);
    w.grdSales->EditCell();
    w.grdSales->setEditText("99");
    EXPECT_FALSE(w.grdSales->FinishEditing(false));
    EXPECT_EQ(script().last().prompt,
              "Row cannot be located for updating. Some values may have been changed since it was last read.");
    EXPECT_TRUE(w.grdSales->IsEditing());
    EXPECT_EQ(w.grdSales->EditText(), "99");
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(text("SELECT RetailerRegionSalesAmt FROM RetailerRegionSales"), "11");
    w.grdSales->FinishEditing(true);
}

TEST_F(DistroRetailWindowTest, TheMainPanelOpensItAndLinkedWindowsWaitForTheirAreas) {
    RegisterAreas();
    auto& w = openWindow();
    // The payments, rebate wizard and relations areas fill their entries.
    EXPECT_TRUE(w.mnuEditPayments->isEnabled());
    EXPECT_TRUE(w.mnuToolsRebate->isEnabled());
    EXPECT_TRUE(w.tbar->button("Relation")->isEnabled());
    closeAll();
    fDistroRetail::Linked().payments = {};
    auto& bare = openWindow();
    EXPECT_FALSE(bare.mnuEditPayments->isEnabled());
    EXPECT_EQ(bare.mnuEditPayments->toolTip(), "This area is not available yet.");
    closeAll();
    // Once an area fills an entry, its command opens it with the branch's retailer region.
    std::string opened;
    fDistroRetail::Linked().payments = [&](const std::shared_ptr<clsRetailerRegion>& region) {
        opened = region->RetailerRegionDesc();
    };
    auto& again = openWindow();
    EXPECT_TRUE(again.mnuEditPayments->isEnabled());
    clickNode(again.tvDistroRetail, "R4.D4.R1");
    again.mnuEditPayments_Click();
    EXPECT_EQ(opened, "Boston");
}

// The rebate wizard works on a whole retailer: from any node of a branch, as the worksheet
// export, it starts for the retailer at the top, never for a store under a distributor.
TEST_F(DistroRetailWindowTest, CalculateRebateStartsTheWizardForTheBranchsRetailer) {
    std::vector<std::string> started;
    fDistroRetail::Linked().rebateWizard = [&](const std::shared_ptr<clsRetailerRegion>& region) {
        started.push_back(region->RetailerRegionDesc());
    };
    auto& w = openWindow();
    for (const char* node : {"R4.D4.R1", "D4.R1", "R1"}) {
        clickNode(w.tvDistroRetail, node);
        w.mnuToolsRebate_Click();
    }
    EXPECT_EQ(started, (std::vector<std::string>(3, gDB().GetRetailerRegion(1)->RetailerRegionDesc())));
}

}  // namespace
}  // namespace distroretailtest
