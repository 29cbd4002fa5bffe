// The retailer editor's detail panel: saving a region with its flags, division and manager,
// the check-box rules, values the lists lack, and the inactive region leaving the tree.
#include <QLabel>
#include <functional>

#include "RetailerFixture.h"
#include "areas/customers/fRetailEdit.h"
#include "data/RecordingRunner.h"
#include "data/clsRetailerRegion.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"
#include "support/Raised.h"

using namespace customertest;

class RetailPanelTest : public RetailerTest {
protected:
    std::string column(const std::string& name, int id) const {
        return text("SELECT " + name + " FROM RetailerRegion WHERE RetailerRegionID = " + std::to_string(id));
    }
    // The combo's entries, "key text" each.
    static std::vector<std::string> entries(const controls::ZEVComboBox& combo) {
        std::vector<std::string> out;
        for (int i = 0; i < combo.ListCount(); ++i) out.push_back(basic::CStr(combo.Key(i)) + " " + combo.ItemText(i));
        return out;
    }
};

TEST_F(RetailPanelTest, SaveWritesTheRegionItsNodeAndTheManagerOnItsAddress) {
    auto& w = openEditor();
    clickNode(w.tvRetailers, "TVP4");
    w.txtRetailer[0]->setText("Main Street");
    w.txtRetailer[2]->setText("TX");
    w.txtRetailer[3]->setText("0042");
    w.txtNote->setText("Corner lot");
    w.cboFTM->setValue(basic::Variant(int32_t{31}));
    EXPECT_EQ(w.txtRSM->Text(), "Rita Sales");
    EXPECT_TRUE(w.IsDirty());
    w.tbar_ButtonClick("Save");
    EXPECT_FALSE(w.IsDirty());
    EXPECT_EQ(column("RetailerRegionDesc", 4), "Main Street");
    EXPECT_EQ(column("RetailerStoreState", 4), "TX");
    EXPECT_EQ(column("RetailerStoreNo", 4), "0042");
    EXPECT_EQ(column("RetailerRegionNote", 4), "Corner lot");
    EXPECT_EQ(column("ManagerID", 4), "31");
    EXPECT_EQ(column("Attributes", 4), "4");
    // The address row holds only the manager; a later save updates it.
    EXPECT_EQ(text("SELECT FTM_ID FROM CustomerAddresses WHERE RegionID = 4 AND RegionTypeCode = 'R'"), "31");
    EXPECT_EQ(w.CurrentAddressID(), count("SELECT AddressID FROM CustomerAddresses WHERE RegionID = 4"));
    // The node shows the bare name until the tree is read again.
    EXPECT_EQ(w.tvRetailers->node("TVP4")->Text(), "Main Street");
    w.cboFTM->setValue(basic::Variant::Null());
    w.txtRetailer[0]->setText("");   // an empty name is saved as it is
    w.SaveRecord();
    EXPECT_EQ(text("SELECT FTM_ID FROM CustomerAddresses WHERE RegionID = 4 AND RegionTypeCode = 'R'"), "0");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustomerAddresses WHERE RegionID = 4"), 1);
    EXPECT_EQ(column("RetailerRegionDesc", 4), "");
    w.txtRetailer[0]->setText("Main Street");
    w.SaveRecord();
    w.mnuEditRefreshTree->trigger();
    EXPECT_EQ(w.tvRetailers->node("TVP4")->Text(), "Main Street, TX #0042");
}

TEST_F(RetailPanelTest, NobodyButAnEditorSavesAndNothingIsSavedWithoutARegion) {
    auto& w = openEditor();
    w.txtRetailer[0]->setText("Nobody");
    w.SaveRecord();   // the empty panel (ID 0): nothing happens
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegion"), 9);
    closeAll();
    signIn(0x1);   // may type, may not save
    auto& plain = openEditor();
    clickNode(plain.tvRetailers, "TVP7");
    plain.txtRetailer[0]->setText("Bolt Renamed");
    plain.SaveRecord();
    EXPECT_EQ(column("RetailerRegionDesc", 7), "Bolt Supply");
    EXPECT_TRUE(plain.IsDirty());
}

TEST_F(RetailPanelTest, DirectAndNationalExcludeEachOtherAndNameTheManager) {
    auto& w = openEditor();
    clickNode(w.tvRetailers, "TVP7");
    EXPECT_EQ(w.Label1[4]->text().toStdString(), "Area Manager:");
    click(w.chkNational);
    EXPECT_EQ(w.Label1[4]->text().toStdString(), "National Manager:");
    click(w.chkDirect);
    EXPECT_EQ(w.chkNational->Value(), 0);
    EXPECT_EQ(w.Label1[4]->text().toStdString(), "Area Manager:");
    click(w.chkNational);
    EXPECT_EQ(w.chkDirect->Value(), 0);
    w.SaveRecord();
    EXPECT_EQ(column("Attributes", 7), "8");
    // A row holding both flags shows both, and showing it marks nothing.
    run("UPDATE RetailerRegion SET Attributes = 10 WHERE RetailerRegionID = 1");
    clickNode(w.tvRetailers, "TVP1");
    EXPECT_EQ(w.chkDirect->Value() + w.chkNational->Value(), 2);
    EXPECT_FALSE(w.IsDirty());
}

TEST_F(RetailPanelTest, StoreBoxAndTheStoreKinds) {
    auto& w = openEditor();
    // A region without children may become a store: the kinds and the division list appear.
    clickNode(w.tvRetailers, "TVP8");
    EXPECT_TRUE(w.chkStore[0]->isEnabled());
    EXPECT_FALSE(w.chkStore[1]->isHidden());
    click(w.chkStore[2]);   // Hub
    click(w.chkStore[0]);   // no longer a store: the kinds go, and a save clears them
    EXPECT_TRUE(w.chkStore[2]->isHidden());
    EXPECT_FALSE(w.cboDivision->isEnabled());
    w.SaveRecord();
    EXPECT_EQ(column("Attributes", 8), "0");

    // A store with children: told, unticked and locked, the row unchanged until a save.
    run("UPDATE RetailerRegion SET Attributes = 4 | 0x20000000 WHERE RetailerRegionID = 2");
    script().answerMsgBox(forms::vbOK);
    clickNode(w.tvRetailers, "TVP2");
    EXPECT_EQ(script().last().prompt, "A store cannot have stores beneath it.");
    EXPECT_EQ(script().last().title, forms::AppTitle());
    EXPECT_EQ(w.chkStore[0]->Value(), 0);
    EXPECT_FALSE(w.chkStore[0]->isEnabled());
    EXPECT_TRUE(w.chkStore[2]->isHidden());
    EXPECT_FALSE(w.cboDivision->isEnabled());
    EXPECT_FALSE(w.IsDirty());
    clickNode(w.tvRetailers, "TVP3");   // moving on asks nothing
    EXPECT_EQ(column("Attributes", 2), std::to_string(4 | 0x20000000));
}

TEST_F(RetailPanelTest, ListsKeepAStoredValueTheyLack) {
    // Boston lies under a division, so its list is empty, yet it names East as its division;
    // its manager is no longer active.
    run("UPDATE RetailerRegion SET DivisionID = 2, ManagerID = 34 WHERE RetailerRegionID = 4");
    auto& w = openEditor();
    clickNode(w.tvRetailers, "TVP4");
    EXPECT_EQ(entries(*w.cboDivision), (std::vector<std::string>{"2 Acme East"}));
    EXPECT_EQ(basic::CStr(w.cboDivision->Value()), "2");
    EXPECT_EQ(basic::CStr(w.cboFTM->Value()), "34");
    EXPECT_EQ(w.cboFTM->Text(), "Olga Gone");
    EXPECT_EQ(w.CurrentRegion()->ManagerID(), 34);
    EXPECT_FALSE(w.IsDirty());
    w.txtRetailer[0]->setText("Boston Harbor");
    w.SaveRecord();
    EXPECT_EQ(column("DivisionID", 4), "2");
    EXPECT_EQ(column("ManagerID", 4), "34");
    // The kept manager entry goes with the next region shown.
    const int managers = w.cboFTM->ListCount();
    clickNode(w.tvRetailers, "TVP5");
    EXPECT_EQ(w.cboFTM->ListCount(), managers - 1);
    EXPECT_TRUE(w.cboFTM->Value().isNull());

    // A store directly under its retailer lists the retailer's divisions.
    run("UPDATE RetailerRegion SET RetailerRegionParentID = 1 WHERE RetailerRegionID = 5");
    w.mnuEditRefreshTree->trigger();
    clickNode(w.tvRetailers, "TVP5");
    EXPECT_EQ(entries(*w.cboDivision), (std::vector<std::string>{"2 Acme East", "3 Acme West"}));
    w.cboDivision->setValue(basic::Variant(int32_t{3}));
    w.SaveRecord();
    EXPECT_EQ(column("DivisionID", 5), "3");

    // A manager whose row is gone shows by ID.
    run("UPDATE RetailerRegion SET ManagerID = 99 WHERE RetailerRegionID = 6");
    clickNode(w.tvRetailers, "TVP6");
    EXPECT_EQ(w.cboFTM->Text(), "99");
}

TEST_F(RetailPanelTest, AnInactiveRegionLeavesTheTreeWhenSaved) {
    auto& w = openEditor();
    click(w.cmdActiveList);   // all regions shown: it leaves all the same
    clickNode(w.tvRetailers, "TVP2");
    click(w.chkInactive);
    w.SaveRecord();
    EXPECT_EQ(w.tvRetailers->findNode("TVP2"), nullptr);
    EXPECT_EQ(w.tvRetailers->findNode("TVP4"), nullptr);
    EXPECT_EQ(w.tvRetailers->SelectedItem(), nullptr);
    EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), 2);   // still shown
    EXPECT_EQ(column("Attributes", 2), "4096");
    // With no node selected, the commands that name one say so.
    script().answerMsgBox(forms::vbOK);
    w.tbar_ButtonClick("New");
    EXPECT_EQ(script().last().prompt, "Please select a Retailer first.");
    w.mnuEditRefreshTree->trigger();
    EXPECT_NE(w.tvRetailers->findNode("TVP2"), nullptr);
    click(w.cmdActiveList);   // active only again
    EXPECT_EQ(w.tvRetailers->findNode("TVP2"), nullptr);
}

TEST_F(RetailPanelTest, SavingAnInactiveRegionFromThePromptOfAClickBelowIt) {
    // The click lands on a store of the division being made inactive: Yes saves the division,
    // which takes the clicked node out of the tree with it; the panel keeps the saved region.
    auto& w = openEditor();
    clickNode(w.tvRetailers, "TVP2");
    click(w.chkInactive);
    script().answerMsgBox(forms::vbYes);
    clickNode(w.tvRetailers, "TVP4");
    EXPECT_EQ(script().last().title, "Confirm Change");
    EXPECT_EQ(column("Attributes", 2), "4096");
    EXPECT_EQ(w.tvRetailers->findNode("TVP4"), nullptr);
    EXPECT_EQ(w.tvRetailers->SelectedItem(), nullptr);
    EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), 2);
    EXPECT_FALSE(w.IsDirty());
}

TEST_F(RetailPanelTest, ASaveStoresTheRegionAndItsManagerTogetherOrNeither) {
    auto& w = openEditor();
    clickNode(w.tvRetailers, "TVP4");
    w.txtRetailer[0]->setText("Main Street");
    w.cboFTM->setValue(basic::Variant(int32_t{31}));
    {
        // The address row's write fails after the region's went through.
        datatest::RecordingRunner sent;
        sent.failWhen("exec CustAddressAddRow");
        const basic::Error e = testsupport::caught([&] { w.SaveRecord(); });
        EXPECT_EQ(e.source().rfind("[fRetailEdit_SaveRecord]", 0), 0u) << e.source();
        // The region's update went first (after the read that compares it with its stored row).
        const auto texts = sent.textsWithoutIdentity();
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[0], "SELECT * FROM RetailerRegion WHERE RetailerRegionID = 4");
        EXPECT_EQ(texts[1].rfind("exec RetailerRegionUpdateRow 4,", 0), 0u) << texts[1];
    }
    EXPECT_EQ(column("RetailerRegionDesc", 4), "Boston");
    EXPECT_EQ(column("ManagerID", 4), "NULL");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustomerAddresses WHERE RegionID = 4"), 0);
    // The edits are still on screen and unsaved; the next save stores both.
    EXPECT_TRUE(w.IsDirty());
    EXPECT_EQ(w.CurrentAddressID(), 0);
    w.SaveRecord();
    EXPECT_EQ(column("RetailerRegionDesc", 4), "Main Street");
    EXPECT_EQ(text("SELECT FTM_ID FROM CustomerAddresses WHERE RegionID = 4 AND RegionTypeCode = 'R'"), "31");
    EXPECT_NE(w.CurrentAddressID(), 0);
}

// Each box of the panel keeps no more than its column holds, so an over-long entry is saved cut
// to the column rather than refused by the database.
TEST_F(RetailPanelTest, EachBoxKeepsNoMoreThanItsColumnHolds) {
    auto& w = openEditor();
    clickNode(w.tvRetailers, "TVP4");
    struct Box { std::function<void(const std::string&)> type; std::function<std::string()> kept; const char* column; int size; };
    auto box = [](auto* b, const char* column, int size) {
        return Box{[b](const std::string& s) { b->setText(s); }, [b] { return b->Text(); }, column, size};
    };
    const Box boxes[] = {
        box(w.txtRetailer[0], "RetailerRegionDesc", 50),  box(w.txtRetailer[2], "RetailerStoreState", 5),
        box(w.txtRetailer[3], "RetailerStoreNo", 50),     box(w.txtNote, "RetailerRegionNote", 100),
        box(w.txtContractTerms, "RetailerRegionContractTerms", 50), box(w.txtRebateInfo, "RetailerRegionRebateText", 50),
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.column);
        b.type(std::string(size_t(b.size) + 7, 'w'));
        EXPECT_EQ(b.kept(), std::string(size_t(b.size), 'w'));
    }
    w.tbar_ButtonClick("Save");
    EXPECT_FALSE(w.IsDirty());
    for (const Box& b : boxes) EXPECT_EQ(column(b.column, 4), std::string(size_t(b.size), 'w')) << b.column;
}

// Another user stored a change to the shown region since its node was clicked: the save asks,
// naming the region, and each answer does what it says. The typed note and the other user's
// contract terms are two different fields, so a reload can keep both.
TEST_F(RetailPanelTest, ASaveOverAnotherUsersChangeAsksAndEachAnswerDoesWhatItSays) {
    struct Case {
        int answer;
        const char* stored;       // note | contract terms, after the answer
        const char* shownTerms;   // the panel's contract terms after the answer
        bool dirty;
        const char* nextSave;     // stored after a further save that asks nothing; nullptr: not tried
    };
    const Case cases[] = {
        {forms::vbYes, "Corner lot|NULL", "", false, nullptr},           // the user's version, over theirs
        {forms::vbNo, "NULL|Net 60", "Net 60", true, "Corner lot|Net 60"},   // as stored now, the typing kept
        {forms::vbCancel, "NULL|Net 60", "", true, nullptr},              // nothing stored, the panel as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        closeAll();
        run("UPDATE RetailerRegion SET RetailerRegionNote = NULL, RetailerRegionContractTerms = NULL "
            "WHERE RetailerRegionID = 4");
        auto& w = openEditor();
        clickNode(w.tvRetailers, "TVP4");
        run("UPDATE RetailerRegion SET RetailerRegionContractTerms = 'Net 60' WHERE RetailerRegionID = 4");
        w.txtNote->setText("Corner lot");
        script().clear();
        script().answerMsgBox(c.answer);
        w.tbar_ButtonClick("Save");
        ASSERT_EQ(script().asked().size(), 1u);
        EXPECT_TRUE(testsupport::AskedChangedByOther(script().last(), "Retailer \"Boston\""));
        EXPECT_EQ(column("RetailerRegionNote", 4) + "|" + column("RetailerRegionContractTerms", 4), c.stored);
        EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), 4);
        EXPECT_EQ(w.txtNote->Text(), "Corner lot");
        EXPECT_EQ(w.txtContractTerms->Text(), c.shownTerms);
        EXPECT_EQ(w.IsDirty(), c.dirty);
        if (!c.nextSave) continue;
        w.tbar_ButtonClick("Save");
        EXPECT_EQ(script().asked().size(), 1u);
        EXPECT_EQ(column("RetailerRegionNote", 4) + "|" + column("RetailerRegionContractTerms", 4), c.nextSave);
        EXPECT_FALSE(w.IsDirty());
    }
}

// The save-changes question of a click on another node: a save that did not go through keeps
// the shown region, its node chosen again and its typing on screen; one that went through moves on.
TEST_F(RetailPanelTest, AClickElsewhereStaysWhileTheSaveOverAnotherUsersChangeDidNotGoThrough) {
    auto& w = openEditor();
    clickNode(w.tvRetailers, "TVP4");
    run("UPDATE RetailerRegion SET RetailerRegionContractTerms = 'Net 60' WHERE RetailerRegionID = 4");
    w.txtNote->setText("Corner lot");
    for (int answer : {forms::vbCancel, forms::vbNo}) {
        SCOPED_TRACE(answer);
        script().answerMsgBox(forms::vbYes);   // Confirm Change: save
        script().answerMsgBox(answer);         // Changed by Another User
        clickNode(w.tvRetailers, "TVP5");
        EXPECT_TRUE(testsupport::AskedChangedByOther(script().last(), "Retailer \"Boston\""));
        EXPECT_EQ(w.tvRetailers->SelectedItem(), w.tvRetailers->node("TVP4"));
        EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), 4);
        EXPECT_EQ(w.txtNote->Text(), "Corner lot");
        EXPECT_EQ(w.txtContractTerms->Text(), answer == forms::vbNo ? "Net 60" : "");
        EXPECT_TRUE(w.IsDirty());
        EXPECT_EQ(column("RetailerRegionNote", 4), "NULL");
    }
    // Reloaded, the next save goes through without a question, and the click moves on.
    script().clear();
    script().answerMsgBox(forms::vbYes);
    clickNode(w.tvRetailers, "TVP5");
    EXPECT_EQ(script().asked().size(), 1u);
    EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), 5);
    EXPECT_EQ(column("RetailerRegionNote", 4) + "|" + column("RetailerRegionContractTerms", 4), "Corner lot|Net 60");
}
