// The distributor editor's commands: saving with the technical manager on the address row,
// Customer Region in capitals, the two New commands and their questions, Delete refused and
// done, the related retailers and builders, the product coefficients, and the windows of other
// areas reached through the linked entries.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "DistributorFixture.h"
#include "app/Areas.h"
#include "areas/distributors/fDistroEdit.h"
#include "areas/relations/fCustomerAddress.h"
#include "data/RecordingRunner.h"
#include "data/clsDistributorRegion.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "support/Raised.h"
#include "ui/fCoefEdit.h"

using namespace distributortest;

class DistroEditCommandsTest : public DistributorTest {
protected:
    // The grid's data rows, columns joined by "|".
    static std::vector<std::string> rowsOf(const controls::Grid& grid) {
        std::vector<std::string> out;
        for (long r = grid.FixedRows(); r < grid.Rows(); ++r) out.push_back(grid.TextMatrix(r, 0) + "|" + grid.TextMatrix(r, 1));
        return out;
    }
    std::string addressManager(int32_t id) const {
        return text("SELECT FTM_ID FROM CustomerAddresses WHERE RegionTypeCode = 'D' AND RegionID = " + std::to_string(id));
    }
};

TEST_F(DistroEditCommandsTest, SaveWritesTheDistributorAndItsAddressRowKeepingTheStoredManager) {
    // Ajax's manager is stored on its address row, beside the address itself.
    run("INSERT INTO CustomerAddresses (RegionID, RegionTypeCode, Address, City, FTM_ID) "
        "VALUES (11, 'D', '1 Mill Road', 'Macon', 31)");
    auto& w = openEditor();
    clickNode(w.tvDistro, "TVR11");
    EXPECT_EQ(basic::CStr(w.cboFTM->Value()), "31");
    EXPECT_EQ(w.txtRSM->Text(), "Rita Sales");
    EXPECT_EQ(w.CurrentDistributor()->ManagerID(), 31);
    EXPECT_FALSE(w.IsDirty());
    w.txtLocation->setText("Atlanta");
    w.txtZTNCustID->setText("AB12");
    w.txtZTNAddressSeq->setText("7");
    w.txtNote->setText("Cash only");
    w.cboRegionMarket->setValue(basic::Variant(int32_t{2}));
    click(w.chkDirect);
    ASSERT_TRUE(w.IsDirty());
    w.tbar_ButtonClick("Save");
    EXPECT_FALSE(w.IsDirty());
    EXPECT_EQ(stored(11, "DistributorRegionLocation"), "Atlanta");
    EXPECT_EQ(stored(11, "ZTN_CustID"), "AB12");   // a text, kept as entered
    EXPECT_EQ(stored(11, "ZTN_Address_Seq_Num"), "7");
    EXPECT_EQ(stored(11, "DistributorRegionNote"), "Cash only");
    EXPECT_EQ(stored(11, "RegionMarketID"), "2");
    EXPECT_EQ(stored(11, "Attributes"), "2");
    EXPECT_EQ(text("SELECT MarketID FROM RegionMarkets WHERE RegionTypeCode = 'D' AND RegionID = 11"), "2");
    // The manager nobody touched is written back, and the address stays.
    EXPECT_EQ(addressManager(11), "31");
    EXPECT_EQ(text("SELECT Address FROM CustomerAddresses WHERE RegionTypeCode = 'D' AND RegionID = 11"), "1 Mill Road");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustomerAddresses WHERE RegionTypeCode = 'D'"), 1);

    // Another manager chosen; a distributor without an address row gets one holding the manager.
    w.cboFTM->setValue(basic::Variant(int32_t{32}));
    EXPECT_EQ(w.txtRSM->Text(), "");
    w.tbar_ButtonClick("Save");
    EXPECT_EQ(addressManager(11), "32");
    clickNode(w.tvDistro, "TVR16");
    EXPECT_EQ(w.cboFTM->Value().isNull(), true);
    w.txtName->setText("Bolt Distribution Co");
    w.tbar_ButtonClick("Save");
    EXPECT_EQ(addressManager(16), "0");
    EXPECT_EQ(w.CurrentAddressID(), count("SELECT AddressID FROM CustomerAddresses WHERE RegionTypeCode = 'D' AND RegionID = 16"));

    // A manager no longer active and a market no longer in use are shown by name and kept by a save.
    run("UPDATE CustomerAddresses SET FTM_ID = 34 WHERE RegionTypeCode = 'D' AND RegionID = 11");
    run("UPDATE RegionMarkets SET MarketID = 3 WHERE RegionTypeCode = 'D' AND RegionID = 11");
    clickNode(w.tvDistro, "TVR11");
    EXPECT_EQ(w.cboFTM->Text(), "Olga Gone");
    EXPECT_EQ(w.cboRegionMarket->Text(), "Prairie");
    w.tbar_ButtonClick("Save");
    EXPECT_EQ(addressManager(11), "34");
    EXPECT_EQ(stored(11, "RegionMarketID"), "3");
    // Another distributor shown: the lists offer the active entries only again.
    clickNode(w.tvDistro, "TVR16");
    EXPECT_EQ(w.cboFTM->ListCount(), 2);
    EXPECT_EQ(w.cboRegionMarket->ListCount(), 2);
}

TEST_F(DistroEditCommandsTest, AManagerAnotherUserStoredSinceThePanelShowedItIsNotPutBack) {
    // A distributor's manager lives on its address row alone: a save over another user's change
    // of it asks, as it does for the distributor's own row.
    run("INSERT INTO CustomerAddresses (RegionID, RegionTypeCode, Address, City, FTM_ID) "
        "VALUES (11, 'D', '1 Mill Road', 'Macon', 31)");
    auto& w = openEditor();
    clickNode(w.tvDistro, "TVR11");
    run("UPDATE CustomerAddresses SET FTM_ID = 32 WHERE RegionTypeCode = 'D' AND RegionID = 11");
    w.txtNote->setText("Cash only");
    script().answerMsgBox(forms::vbCancel);
    w.tbar_ButtonClick("Save");
    ASSERT_EQ(script().asked().size(), 1u);
    EXPECT_TRUE(testsupport::AskedChangedByOther(script().last(), "The address of distributor \"Ajax Wholesale\""));
    EXPECT_EQ(addressManager(11), "32");
    EXPECT_EQ(stored(11, "DistributorRegionNote"), "NULL");
    // Reloaded, the panel shows their manager with the note kept, and the next save stores both.
    script().answerMsgBox(forms::vbNo);
    w.tbar_ButtonClick("Save");
    EXPECT_EQ(basic::CStr(w.cboFTM->Value()), "32");
    EXPECT_EQ(w.txtNote->Text(), "Cash only");
    w.tbar_ButtonClick("Save");
    EXPECT_EQ(addressManager(11), "32");
    EXPECT_EQ(stored(11, "DistributorRegionNote"), "Cash only");
}

TEST_F(DistroEditCommandsTest, TheUsersOwnAddressEditIsNoOtherUsersChange) {
    run("INSERT INTO CustomerAddresses (RegionID, RegionTypeCode, Address, City, FTM_ID) "
        "VALUES (11, 'D', '1 Mill Road', 'Macon', 31)");
    RegisterAreas();   // Edit Address opens the address dialog
    struct Case {
        const char* otherManager;   // a manager another user stores before the dialog, or none
        int answer;                 // to the question that manager's change asks, if any
        const char* stored;         // city | manager | note, afterwards
    };
    const Case cases[] = {
        {nullptr, 0, "Savannah|31|Cash only"},               // the user's own edit: saved at once
        {"32", forms::vbYes, "Savannah|31|Cash only"},       // their version: the city stays
        {"32", forms::vbNo, "Savannah|32|NULL"},             // reloaded: nothing stored yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        closeAll();
        run("UPDATE CustomerAddresses SET City = 'Macon', FTM_ID = 31 WHERE RegionTypeCode = 'D' AND RegionID = 11");
        run("UPDATE DistributorRegion SET DistributorRegionNote = NULL WHERE DistributorRegionID = 11");
        auto& w = openEditor();
        clickNode(w.tvDistro, "TVR11");
        w.txtNote->setText("Cash only");
        if (c.otherManager)
            run(std::string("UPDATE CustomerAddresses SET FTM_ID = ") + c.otherManager +
                " WHERE RegionTypeCode = 'D' AND RegionID = 11");
        whenModal([](QWidget* dialog) {
            auto& address = *static_cast<fCustomerAddress*>(dialog);
            address.txtCity->setText("Savannah");
            click(address.cmdOK);
        });
        w.tbar_ButtonClick("EditAddress");
        script().clear();
        if (c.otherManager) script().answerMsgBox(c.answer);
        w.tbar_ButtonClick("Save");
        ASSERT_EQ(script().asked().size(), c.otherManager ? 1u : 0u);
        if (c.otherManager) {
            EXPECT_TRUE(testsupport::AskedChangedByOther(script().last(), "The address of distributor \"Ajax Wholesale\""));
        }
        EXPECT_EQ(text("SELECT City FROM CustomerAddresses WHERE RegionTypeCode = 'D' AND RegionID = 11") + "|" +
                      addressManager(11) + "|" + stored(11, "DistributorRegionNote"),
                  c.stored);
    }
}

TEST_F(DistroEditCommandsTest, SavingABranchShowsItsBareNameUntilTheTreeIsReadAgain) {
    auto& w = openEditor();
    clickNode(w.tvDistro, "TVR13");
    w.txtName->setText("Able Supply");
    w.tbar_ButtonClick("Save");
    EXPECT_EQ(w.tvDistro->node("TVR13")->Text(), "Able Supply");
    // Re-sorted under its parent: it comes before Macon now.
    EXPECT_EQ(w.tvDistro->node("TVR11")->Child()->Key(), "TVR13");
    w.mnuEditRefreshTree->trigger();
    EXPECT_EQ(w.tvDistro->node("TVR13")->Text(), "Able Supply Waco, TX");
}

TEST_F(DistroEditCommandsTest, CustomerRegionTurnsToCapitalsAsTheUserTypes) {
    run("UPDATE DistributorRegion SET CustomerRegion = 'se' WHERE DistributorRegionID = 16");
    auto& w = openEditor();
    clickNode(w.tvDistro, "TVR16");
    EXPECT_EQ(w.txtCustomerRegion->Text(), "se");   // shown as stored
    EXPECT_FALSE(w.IsDirty());
    type(w.txtCustomerRegion, "x");
    EXPECT_EQ(w.txtCustomerRegion->Text(), "SEX");
    EXPECT_TRUE(w.IsDirty());
    w.tbar_ButtonClick("Save");
    EXPECT_EQ(stored(16, "CustomerRegion"), "SEX");
}

TEST_F(DistroEditCommandsTest, NewCommandsAndTheirQuestions) {
    auto& w = openEditor();
    // Before any distributor is shown, toolbar New makes a top-level distributor.
    script().answerMsgBox(forms::vbYes);
    w.tbar_ButtonClick("New");
    EXPECT_EQ(script().last().prompt, "Create a new Distributor Entry?");
    EXPECT_EQ(script().last().title, "New Record");
    const int32_t top = w.CurrentDistributor()->DistributorRegionID();
    ASSERT_GT(top, 0);
    EXPECT_EQ(stored(top, "DistributorRegionName"), "New Distributor");
    EXPECT_EQ(stored(top, "ISNULL(DistributorRegionParentID, 0)"), "0");
    EXPECT_EQ(w.tvDistro->SelectedItem()->Key(), "TVR" + std::to_string(top));
    EXPECT_EQ(w.txtName->Text(), "New Distributor");
    EXPECT_FALSE(w.IsDirty());

    // With it chosen: a branch under it, if the user agrees.
    script().answerMsgBox(forms::vbYes);
    w.tbar_ButtonClick("New");
    EXPECT_EQ(script().last().prompt, "Create a new record under 'New Distributor'?");
    EXPECT_EQ(script().last().title, "New Record");
    const int32_t branch = w.CurrentDistributor()->DistributorRegionID();
    EXPECT_EQ(stored(branch, "DistributorRegionParentID"), std::to_string(top));
    EXPECT_EQ(w.tvDistro->SelectedItem()->Parent()->Key(), "TVR" + std::to_string(top));
    EXPECT_EQ(w.tvDistro->SelectedItem()->Tag(), "DISTRO");

    // Under a branch: refused.
    script().answerMsgBox(forms::vbOK);
    w.tbar_ButtonClick("New");
    EXPECT_EQ(script().last().prompt, "New Distributors can only be created under a root Distributor.");
    EXPECT_EQ(script().last().style, forms::vbExclamation);

    // No to the branch goes on to the top-level question; No to that makes nothing.
    clickNode(w.tvDistro, "TVR16");
    const long before = count("SELECT COUNT(*) FROM DistributorRegion");
    script().answerMsgBox(forms::vbNo).answerMsgBox(forms::vbNo);
    w.tbar_ButtonClick("New");
    EXPECT_EQ(script().last().prompt, "Create a new Distributor Entry?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRegion"), before);
    EXPECT_EQ(w.CurrentDistributor()->DistributorRegionID(), 16);

    // File > New Distributor asks the top-level question at once.
    script().answerMsgBox(forms::vbYes);
    w.mnuFileNew->trigger();
    EXPECT_EQ(script().last().prompt, "Create a new Distributor Entry?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRegion"), before + 1);

    // A data-entry user has no New; reached anyway, it makes nothing.
    closeAll();
    signIn(kDataEntry);
    auto& entry = openEditor();
    entry.tbar_ButtonClick("New");
    entry.mnuFileNew_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRegion"), before + 1);
}

TEST_F(DistroEditCommandsTest, DeleteIsRefusedForADistributorWithRelatedRows) {
    auto& w = openEditor();
    clickNode(w.tvDistro, "TVR16");   // related to Acme Lumber
    script().answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    w.tbar_ButtonClick("Delete");
    EXPECT_EQ(script().asked()[0].prompt, "Are you sure you wish to delete 'Bolt Distribution'?");
    EXPECT_EQ(script().asked()[0].title, "Confirm Delete");
    EXPECT_EQ(script().last().prompt, "Error deleting Distributor: perhaps it has records associated with it?");
    EXPECT_EQ(script().last().title, "Delete Failed!");
    EXPECT_EQ(script().last().style, forms::vbInformation);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRegion WHERE DistributorRegionID = 16"), 1);
    EXPECT_NE(w.tvDistro->findNode("TVR16"), nullptr);
    EXPECT_EQ(w.CurrentDistributor()->DistributorRegionID(), 16);
    // No is no.
    script().answerMsgBox(forms::vbNo);
    w.mnuFileDelete->trigger();
    EXPECT_EQ(script().asked().size(), 3u);
}

TEST_F(DistroEditCommandsTest, DeleteTakesTheChosenNodesDistributorAndItsBranchesMoveUp) {
    addDistributor(31, 0, "Cyan Supply");
    addDistributor(32, 31, "Cyan Supply", "Reno", "NV");
    addDistributor(33, 31, "Cyan Supply", "Elko", "NV");
    run("INSERT INTO CustomerAddresses (RegionID, RegionTypeCode, FTM_ID) VALUES (31, 'D', 31)");
    auto& w = openEditor();
    clickNode(w.tvDistro, "TVR31");
    script().answerMsgBox(forms::vbYes);
    w.tbar_ButtonClick("Delete");
    EXPECT_EQ(script().last().prompt, "Are you sure you wish to delete 'Cyan Supply'?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRegion WHERE DistributorRegionID = 31"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustomerAddresses WHERE RegionTypeCode = 'D' AND RegionID = 31"), 0);
    // Its branches are top-level distributors now, in the tree as in the database.
    EXPECT_EQ(stored(32, "ISNULL(DistributorRegionParentID, 0)"), "0");
    EXPECT_EQ(w.tvDistro->node("TVR32")->Parent(), nullptr);
    EXPECT_EQ(w.tvDistro->node("TVR33")->Parent(), nullptr);
    EXPECT_EQ(w.tvDistro->findNode("TVR31"), nullptr);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRegion WHERE DistributorRegionID = 12"), 1);
}

TEST_F(DistroEditCommandsTest, DeleteActsOnlyOnAShownStoredDistributor) {
    run("DELETE FROM DistributorRetailerRegion");
    run("DELETE FROM FeedDistributors");
    auto& w = openEditor();
    // Right after opening the first node is marked but no distributor is shown: nothing is
    // asked, nothing deleted, from the toolbar or the menu.
    ASSERT_EQ(w.tvDistro->SelectedItem()->Key(), "TVR11");
    ASSERT_EQ(w.CurrentDistributor()->DistributorRegionID(), 0);
    w.tbar_ButtonClick("Delete");
    w.mnuFileDelete->trigger();
    EXPECT_TRUE(script().asked().empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRegion"), 5);
    // Shown, it is deleted.
    clickNode(w.tvDistro, "TVR11");
    script().answerMsgBox(forms::vbYes);
    w.tbar_ButtonClick("Delete");
    EXPECT_EQ(script().last().prompt, "Are you sure you wish to delete 'Ajax Wholesale'?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRegion WHERE DistributorRegionID = 11"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRegion"), 4);

    run("DELETE FROM DistributorRegion");
    w.mnuEditRefreshTree->trigger();
    ASSERT_EQ(w.tvDistro->NodeCount(), 0);
    script().clear();
    w.tbar_ButtonClick("Delete");
    EXPECT_TRUE(script().asked().empty());
}

TEST_F(DistroEditCommandsTest, RelatedRetailersAndTheBuildersOfTheChosenOne) {
    auto& w = openEditor();
    EXPECT_EQ(w.grdDistroRetail->TextMatrix(0, 1), "Retailers");
    EXPECT_EQ(w.grdBuilderRetail->TextMatrix(0, 1), "Builders");
    clickNode(w.tvDistro, "TVR11");
    const std::vector<std::string> retailers = rowsOf(*w.grdDistroRetail);
    ASSERT_EQ(retailers.size(), 2u);
    EXPECT_EQ(retailers[0].substr(0, 2), "1|");
    EXPECT_NE(retailers[0].find("Acme Lumber"), std::string::npos);
    EXPECT_NE(retailers[1].find("Bolt Supply"), std::string::npos);
    EXPECT_EQ(w.grdDistroRetail->RowData(1).toLong(),
              count("SELECT DistroRetailID FROM DistributorRetailerRegion WHERE DistributorRegionID = 11 AND RetailerRegionID = 1"));
    // The first retailer is current: its builders, whatever their distributor.
    EXPECT_EQ(w.grdDistroRetail->Row(), 1);
    std::vector<std::string> builders = rowsOf(*w.grdBuilderRetail);
    ASSERT_EQ(builders.size(), 2u);
    EXPECT_NE(builders[0].find("Harbor Homes"), std::string::npos);
    EXPECT_NE(builders[1].find("Summit Builders"), std::string::npos);
    EXPECT_EQ(w.grdBuilderRetail->RowData(1).toLong(), 21);
    // Another retailer row: its builders; another column of the same row: the same builders.
    w.grdDistroRetail->setRow(2);
    builders = rowsOf(*w.grdBuilderRetail);
    ASSERT_EQ(builders.size(), 1u);
    EXPECT_NE(builders[0].find("Harbor Homes South"), std::string::npos);
    w.grdDistroRetail->setCol(0);
    EXPECT_EQ(rowsOf(*w.grdBuilderRetail), builders);
    // Typing into the list changes nothing.
    w.grdDistroRetail->setCol(1);
    w.grdDistroRetail->EditCell();
    EXPECT_FALSE(w.grdDistroRetail->IsEditing());
    EXPECT_EQ(rowsOf(*w.grdDistroRetail), retailers);
    // A branch without related retailers: both lists empty.
    clickNode(w.tvDistro, "TVR12");
    EXPECT_TRUE(rowsOf(*w.grdDistroRetail).empty());
    EXPECT_TRUE(rowsOf(*w.grdBuilderRetail).empty());
}

TEST_F(DistroEditCommandsTest, EditCoefficientsOpensTheDistributorsCoefficients) {
    auto& w = openEditor();
    script().answerMsgBox(forms::vbOK);
    w.tbar_ButtonClick("Percent");
    EXPECT_EQ(script().last().prompt, "Please select a Distributor first.");
    EXPECT_EQ(script().last().title, "Choose Distributor");

    run("INSERT INTO DistributorCoefficient (DistributorRegionID, CoefYear, Coefficient, ProductTypeID) VALUES (16, 2023, 1, 1)");
    clickNode(w.tvDistro, "TVR16");
    whenModal([](QWidget* modal) {
        auto* coefficients = static_cast<fCoefEdit*>(modal);
        EXPECT_EQ(coefficients->lblName->text().toStdString(), "Bolt Distribution");
        EXPECT_EQ(coefficients->cboCoefYear->ListCount(), 1);
        coefficients->cboCoefYear->setListIndex(0);   // 2023: its one coefficient, then an empty row
        EXPECT_EQ(coefficients->grdProdCoef->Rows(), 3);
        EXPECT_EQ(coefficients->grdProdCoef->TextMatrix(1, 2), "100.00%");
        click(coefficients->cmdProdCoefNew);
        coefficients->txtYear->setText("2024");
        coefficients->grdProdCoef->Select(1, 1);
        coefficients->grdProdCoef->FillSelection("1");
        coefficients->grdProdCoef->Select(1, 2);
        coefficients->grdProdCoef->FillSelection("1");
        coefficients->tbar_ButtonClick("Save");
        click(coefficients->OKButton);
    });
    w.tbar_ButtonClick("Percent");
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorCoefficient WHERE DistributorRegionID = 16 AND CoefYear = 2024"), 1);
    EXPECT_EQ(forms::Find<fCoefEdit>(), nullptr);

    // A user who may not save has no Edit Coefficients; reached anyway, it opens nothing.
    closeAll();
    signIn(0x1);
    auto& viewer = openEditor();
    clickNode(viewer.tvDistro, "TVR16");
    script().clear();
    viewer.tbar_ButtonClick("Percent");
    EXPECT_EQ(forms::Find<fCoefEdit>(), nullptr);
    EXPECT_TRUE(script().asked().empty());
}

TEST_F(DistroEditCommandsTest, WindowsOfOtherAreasWaitForThemAndGetTheirDistributor) {
    {
        auto& w = openEditor();
        QAction* address = w.tbar->button("EditAddress");
        EXPECT_FALSE(address->isEnabled());
        EXPECT_EQ(address->toolTip().toStdString(), "This area is not available yet.");
        clickNode(w.tvDistro, "TVR11");
        w.cmdDistroRetail_Click();   // hidden, and without its window it does nothing
        w.ShowAddress("D", 11, "Ajax");
        EXPECT_TRUE(script().asked().empty());
    }
    closeAll();
    std::vector<std::string> opened;
    fDistroEdit::Linked().address = [&](const std::string& type, int32_t id, const std::string& name) {
        opened.push_back("address " + type + " " + std::to_string(id) + " " + name);
    };
    fDistroEdit::Linked().retailerRelations = [&](const std::shared_ptr<clsDistributorRegion>& top) {
        opened.push_back("relations " + std::to_string(top->DistributorRegionID()));
        run("INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) VALUES (11, 9)");
        return true;
    };
    auto& w = openEditor();
    QAction* address = w.tbar->button("EditAddress");
    EXPECT_TRUE(address->isEnabled());
    EXPECT_EQ(address->toolTip().toStdString(), "Edit Address");
    w.tbar_ButtonClick("EditAddress");   // nothing before a distributor is shown
    clickNode(w.tvDistro, "TVR12");
    type(w.txtName, " Yard");
    w.tbar_ButtonClick("EditAddress");   // the name as typed, unsaved
    // Relations wait for the changes to be saved, and are those of the top-level distributor.
    script().answerMsgBox(forms::vbOK);
    w.cmdDistroRetail_Click();
    EXPECT_EQ(script().last().prompt, "Please save the current Distributor before editing relationships.");
    EXPECT_EQ(script().last().title, "Save Distributor");
    w.tbar_ButtonClick("Save");
    w.cmdDistroRetail_Click();
    EXPECT_EQ(opened, (std::vector<std::string>{"address D 12 Ajax Wholesale Yard", "relations 11"}));
    EXPECT_EQ(w.grdDistroRetail->Rows(), 1);   // Macon's own list, read again: still none
    w.tvDistro->setSelectedItem(nullptr);
    script().answerMsgBox(forms::vbOK);
    w.cmdDistroRetail_Click();
    EXPECT_EQ(script().last().prompt, "Please select a Distributor first.");
    EXPECT_EQ(script().last().title, "Validation Error");
}

// Each box of the panel keeps no more than its column holds, so an over-long entry is saved cut
// to the column rather than refused by the database.
// A save whose address row fails to be written stores neither the distributor nor its manager,
// and the window keeps no address row: the next save adds it, without the caution about
// multiple addresses.
TEST_F(DistroEditCommandsTest, ASaveStoresTheDistributorAndItsManagerTogetherOrNeither) {
    auto& w = openEditor();
    clickNode(w.tvDistro, "TVR16");
    w.txtName->setText("Bolt Distribution Co");
    w.cboFTM->setValue(basic::Variant(int32_t{32}));
    {
        datatest::RecordingRunner sent;
        sent.failWhen("exec CustAddressAddRow");
        const basic::Error e = testsupport::caught([&] { w.SaveRecord(); });
        EXPECT_EQ(e.source().rfind("[fDistroEdit_SaveRecord]", 0), 0u) << e.source();
    }
    EXPECT_EQ(stored(16, "DistributorRegionName"), "Bolt Distribution");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustomerAddresses WHERE RegionTypeCode = 'D' AND RegionID = 16"), 0);
    EXPECT_TRUE(w.IsDirty());
    EXPECT_EQ(w.CurrentAddressID(), 0);
    w.SaveRecord();
    EXPECT_TRUE(script().asked().empty()) << script().asked().front().prompt;
    EXPECT_EQ(stored(16, "DistributorRegionName"), "Bolt Distribution Co");
    EXPECT_EQ(addressManager(16), "32");
    EXPECT_NE(w.CurrentAddressID(), 0);
}

TEST_F(DistroEditCommandsTest, EachBoxKeepsNoMoreThanItsColumnHolds) {
    auto& w = openEditor();
    clickNode(w.tvDistro, "TVR11");
    struct Box { std::function<void(const std::string&)> type; std::function<std::string()> kept; const char* column; int size; };
    auto box = [](auto* b, const char* column, int size) {
        return Box{[b](const std::string& s) { b->setText(s); }, [b] { return b->Text(); }, column, size};
    };
    const Box boxes[] = {
        box(w.txtName, "DistributorRegionName", 100),  box(w.txtLocation, "DistributorRegionLocation", 100),
        box(w.txtState, "DistributorRegionState", 5),  box(w.txtCustomerRegion, "CustomerRegion", 50),
        box(w.txtZTNCustID, "ZTN_CustID", 20),         box(w.txtZTNAddressSeq, "ZTN_Address_Seq_Num", 20),
        box(w.txtNote, "DistributorRegionNote", 255),
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.column);
        b.type(std::string(size_t(b.size) + 5, 'D'));   // capitals, as Customer Region keeps them
        EXPECT_EQ(b.kept(), std::string(size_t(b.size), 'D'));
    }
    w.tbar_ButtonClick("Save");
    EXPECT_FALSE(w.IsDirty());
    for (const Box& b : boxes) EXPECT_EQ(stored(11, b.column), std::string(size_t(b.size), 'D')) << b.column;
}

// Another user stored a change to the shown distributor since its node was clicked: the save
// asks, naming the distributor, and each answer does what it says; File > Close, whose
// save-changes question saves first, closes only when the save went through.
TEST_F(DistroEditCommandsTest, ASaveOverAnotherUsersChangeAsksAndEachAnswerDoesWhatItSays) {
    struct Case {
        int answer;
        bool closing;            // from File > Close, Yes to its save-changes question
        const char* stored;      // note | location, after the answer
        const char* shownPlace;  // the panel's location while the window stays
        bool dirty;
    };
    const Case cases[] = {
        {forms::vbYes, false, "Cash only|NULL", "", false},   // the user's version, over theirs
        {forms::vbNo, false, "NULL|Atlanta", "Atlanta", true},   // as stored now, the typing kept
        {forms::vbCancel, false, "NULL|Atlanta", "", true},      // nothing stored, the panel as it was
        {forms::vbYes, true, "Cash only|NULL", nullptr, false},
        {forms::vbNo, true, "NULL|Atlanta", "Atlanta", true},
        {forms::vbCancel, true, "NULL|Atlanta", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer) + (c.closing ? " closing" : ""));
        closeAll();
        run("UPDATE DistributorRegion SET DistributorRegionNote = NULL, DistributorRegionLocation = NULL "
            "WHERE DistributorRegionID = 11");
        auto& w = openEditor();
        clickNode(w.tvDistro, "TVR11");
        run("UPDATE DistributorRegion SET DistributorRegionLocation = 'Atlanta' WHERE DistributorRegionID = 11");
        w.txtNote->setText("Cash only");
        script().clear();
        if (c.closing) script().answerMsgBox(forms::vbYes);   // Confirm Change: save
        script().answerMsgBox(c.answer);
        if (c.closing) w.mnuFileClose->trigger();
        else w.tbar_ButtonClick("Save");
        ASSERT_EQ(script().asked().size(), c.closing ? 2u : 1u);
        EXPECT_TRUE(testsupport::AskedChangedByOther(script().last(), "Distributor \"Ajax Wholesale\""));
        EXPECT_EQ(stored(11, "DistributorRegionNote") + "|" + stored(11, "DistributorRegionLocation"), c.stored);
        EXPECT_EQ(w.IsDirty(), c.dirty);
        EXPECT_EQ(w.isVisible(), c.shownPlace != nullptr);
        if (!c.shownPlace) continue;
        EXPECT_EQ(w.CurrentDistributor()->DistributorRegionID(), 11);
        EXPECT_EQ(w.txtNote->Text(), "Cash only");
        EXPECT_EQ(w.txtLocation->Text(), c.shownPlace);
    }
}
