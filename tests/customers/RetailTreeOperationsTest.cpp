// Creating, deleting and moving regions in the retailer editor's tree: the questions asked,
// what the database and the tree hold afterwards, and what the panel shows.
#include <QMenu>

#include "RetailerFixture.h"
#include "areas/customers/fRetailEdit.h"
#include "data/clsRetailerRegion.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"

using namespace customertest;

class RetailTreeOperationsTest : public RetailerTest {
protected:
    fRetailEdit& editorOn(const std::string& key) {
        auto& w = openEditor();
        clickNode(w.tvRetailers, key);
        return w;
    }
    std::vector<std::string> questions() {
        std::vector<std::string> out;
        for (const auto& asked : script().asked()) out.push_back(asked.title + ": " + asked.prompt);
        return out;
    }
};

TEST_F(RetailTreeOperationsTest, NewAsksStoreThenDivisionThenRetailer) {
    struct Case {
        std::vector<int> answers;
        std::vector<std::string> asked;
        std::string text;        // the new node's text; "" when nothing is made
        bool underAcme, store;
    };
    const std::string store = "New Record: Create a new Store under 'Acme Lumber'?";
    const std::string division = "New Record: Create a new Division under 'Acme Lumber'?";
    const std::string retailer = "Confirm Creation: Create a new Retailer?";
    const Case cases[] = {
        {{forms::vbYes}, {store}, "New Retailer Region Store", true, true},
        {{forms::vbNo, forms::vbYes}, {store, division}, "New Retailer Region", true, false},
        {{forms::vbNo, forms::vbNo, forms::vbYes}, {store, division, retailer}, "New Retailer", false, false},
        {{forms::vbNo, forms::vbNo, forms::vbNo}, {store, division, retailer}, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked.size());
        closeAll();
        script().clear();
        const long before = count("SELECT COUNT(*) FROM RetailerRegion");
        auto& w = editorOn("TVP1");
        for (int answer : c.answers) script().answerMsgBox(answer);
        w.tbar_ButtonClick("New");
        EXPECT_EQ(questions(), c.asked);
        if (c.text.empty()) {
            EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegion"), before);
            EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), 1);
            continue;
        }
        const int32_t id = w.CurrentRegion()->RetailerRegionID();
        ASSERT_GT(id, 9);
        controls::Node* node = w.tvRetailers->SelectedItem();
        EXPECT_EQ(node->Key(), "TVP" + std::to_string(id));
        EXPECT_EQ(node->Text(), c.text);
        EXPECT_EQ(node->Parent() ? node->Parent()->Key() : "", c.underAcme ? "TVP1" : "");
        EXPECT_EQ(w.txtRetailer[0]->Text(), c.text);   // shown at once, to be named
        EXPECT_EQ(w.chkStore[0]->Value(), c.store ? 1 : 0);
        EXPECT_FALSE(w.IsDirty());
        EXPECT_EQ(text("SELECT RetailerRegionDesc FROM RetailerRegion WHERE RetailerRegionID = " + std::to_string(id)), c.text);
        EXPECT_EQ(text("SELECT ISNULL(RetailerRegionParentID, 0) FROM RetailerRegion WHERE RetailerRegionID = " +
                       std::to_string(id)),
                  c.underAcme ? "1" : "0");
        EXPECT_EQ(count("SELECT Attributes FROM RetailerRegion WHERE RetailerRegionID = " + std::to_string(id)), c.store ? 4 : 0);
    }
}

TEST_F(RetailTreeOperationsTest, NewWithAnEmptyPanelAsksOnlyForARetailerAndAStoreTakesNoChildren) {
    auto& w = openEditor();
    script().answerMsgBox(forms::vbYes);
    w.mnuFileNewRetailer->trigger();
    EXPECT_EQ(questions(), (std::vector<std::string>{"Confirm Creation: Create a new Retailer?"}));
    EXPECT_EQ(w.tvRetailers->SelectedItem()->Parent(), nullptr);

    // While a store is shown, nothing can be created or pasted under it.
    clickNode(w.tvRetailers, "TVP4");
    EXPECT_FALSE(w.tbar->button("New")->isEnabled());
    EXPECT_FALSE(w.mnuFileNewRetailer->isEnabled());
    EXPECT_FALSE(w.mnuToolsPasteRetailer->isEnabled());
    clickNode(w.tvRetailers, "TVP2");
    EXPECT_TRUE(w.tbar->button("New")->isEnabled());
}

TEST_F(RetailTreeOperationsTest, DeleteFollowsTheDependencyWord) {
    // East (2) has stores (0x10000), an address row (0x800) and a retirement range (0x200):
    // allowed. Bolt Supply (7) has a coefficient (0x100): refused. Nashua (5) has nothing.
    run("INSERT INTO CustomerAddresses (RegionID, RegionTypeCode, FTM_ID) VALUES (2, 'R', 0)");
    run("INSERT INTO RetailerRetire (RetailerRegionID, StartYear) VALUES (2, 2001)");
    run("INSERT INTO RetailerRegionCoefficient (RetailerRegionID, CoefYear, ProductTypeID, Coefficient) VALUES (7, 2008, 1, 1)");
    struct Case { const char* key; const char* name; bool deleted; };
    const Case cases[] = {{"TVP5", "Nashua, NH #12a", true}, {"TVP2", "Acme East", true}, {"TVP7", "Bolt Supply", false}};
    auto& w = openEditor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        script().clear();
        clickNode(w.tvRetailers, c.key);
        script().answerMsgBox(forms::vbYes);
        if (!c.deleted) script().answerMsgBox(forms::vbOK);
        w.mnuFileDelete->trigger();
        EXPECT_EQ(script().asked().front().prompt, std::string("Are you sure you wish to delete '") + c.name + "'?");
        EXPECT_EQ(script().asked().front().title, "Confirm Delete");
        const std::string id = std::string(c.key).substr(3);
        EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionID = " + id), c.deleted ? 0 : 1);
        EXPECT_EQ(w.tvRetailers->findNode(c.key) == nullptr, c.deleted);
        if (!c.deleted) {
            EXPECT_EQ(script().last().prompt, "Error deleting RetailerRegion: perhaps it has records associated with it.");
            EXPECT_EQ(script().last().title, "Delete Failed!");
            EXPECT_EQ(script().last().style, forms::vbInformation);
            EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), 7);
        } else {
            // No node stays selected: the panel is emptied and New makes a retailer.
            EXPECT_EQ(w.tvRetailers->SelectedItem(), nullptr);
            EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), 0);
        }
    }
    // East's store moved up under Acme, in the database and in the tree.
    EXPECT_EQ(count("SELECT RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionID = 4"), 1);
    EXPECT_EQ(nodes(w.tvRetailers),
              (std::vector<std::string>{"TVP1 Acme Lumber", "  TVP3 Acme West", "    TVP6 Portland, OR #7",
                                        "  TVP4 Boston, MA #12", "TVP7 Bolt Supply", "  TVP8 Toronto, CAD #3"}));
    // A deleted top-level retailer leaves its divisions as retailers, with their stores.
    run("DELETE FROM DistributorRetailerRegion WHERE RetailerRegionID = 1");   // no longer sold to
    script().clear();
    clickNode(w.tvRetailers, "TVP1");
    script().answerMsgBox(forms::vbYes);
    w.DeleteRecord();
    EXPECT_EQ(nodes(w.tvRetailers),
              (std::vector<std::string>{"TVP7 Bolt Supply", "  TVP8 Toronto, CAD #3", "TVP3 Acme West",
                                        "  TVP6 Portland, OR #7", "TVP4 Boston, MA #12"}));
    // No selection: Delete says so.
    script().answerMsgBox(forms::vbOK);
    w.DeleteRecord();
    EXPECT_EQ(script().last().prompt, "Please select a Retailer first.");
}

TEST_F(RetailTreeOperationsTest, PasteMovesUnderAnotherParentMakesIndependentAndRefusesItsOwnSubtree) {
    auto& w = openEditor();
    EXPECT_FALSE(w.mnuToolsPasteRetailer->isEnabled());   // nothing copied yet

    // Portland (6) under Acme East.
    clickNode(w.tvRetailers, "TVP6");
    w.mnuToolsCopyRetailer->trigger();
    EXPECT_EQ(w.CopiedRegionID(), 6);
    EXPECT_EQ(w.CopiedRegionText(), "Portland, OR #7");
    clickNode(w.tvRetailers, "TVP2");
    EXPECT_TRUE(w.mnuToolsPasteRetailer->isEnabled());
    script().answerMsgBox(forms::vbYes);
    w.mnuToolsPasteRetailer->trigger();
    EXPECT_EQ(script().last().prompt, "Are you sure you want to make Portland, OR #7 a child of Acme East?");
    EXPECT_EQ(count("SELECT RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionID = 6"), 2);
    EXPECT_EQ(w.tvRetailers->node("TVP6")->Parent()->Key(), "TVP2");
    // After the tree is read again the first retailer is shown.
    EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), 1);

    // Acme East made independent: its own node selected when pasting.
    clickNode(w.tvRetailers, "TVP2");
    w.mnuToolsCopyRetailer->trigger();
    script().answerMsgBox(forms::vbYes);
    w.mnuToolsPasteRetailer->trigger();
    EXPECT_EQ(script().last().prompt, "Are you sure you want to make Acme East an independent Retailer?");
    EXPECT_EQ(script().last().title, forms::AppTitle());
    EXPECT_EQ(w.tvRetailers->node("TVP2")->Parent(), nullptr);
    EXPECT_EQ(w.tvRetailers->node("TVP6")->Parent()->Key(), "TVP2");

    // Acme Lumber under its own division: refused before anything is sent.
    clickNode(w.tvRetailers, "TVP1");
    w.mnuToolsCopyRetailer->trigger();
    clickNode(w.tvRetailers, "TVP3");
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsPasteRetailer->trigger();
    EXPECT_EQ(script().last().prompt, "'Acme Lumber' cannot be placed under 'Acme West', which lies below it.");
    EXPECT_EQ(text("SELECT ISNULL(RetailerRegionParentID, 0) FROM RetailerRegion WHERE RetailerRegionID = 1"), "0");

    // No means nothing moves.
    clickNode(w.tvRetailers, "TVP7");
    script().answerMsgBox(forms::vbNo);
    w.mnuToolsPasteRetailer->trigger();
    EXPECT_EQ(script().last().prompt, "Are you sure you want to make Acme Lumber a child of Bolt Supply?");
    EXPECT_EQ(text("SELECT ISNULL(RetailerRegionParentID, 0) FROM RetailerRegion WHERE RetailerRegionID = 1"), "0");
}

TEST_F(RetailTreeOperationsTest, MovingTheShownRegionIsNoOtherUsersChange) {
    // Acme East, shown with a note typed, made independent: the editor's own move is no change
    // of another user's, so the save the next click asks for goes through, the move kept.
    auto& w = editorOn("TVP2");
    w.txtNote->setText("Corner lot");
    w.mnuToolsCopyRetailer->trigger();
    script().answerMsgBox(forms::vbYes).answerMsgBox(forms::vbYes);   // the move, then Confirm Change
    w.mnuToolsPasteRetailer->trigger();
    EXPECT_EQ(questions(), (std::vector<std::string>{
                               forms::AppTitle() + ": Are you sure you want to make Acme East an independent Retailer?",
                               "Confirm Change: " + script().asked().back().prompt}));
    EXPECT_EQ(script().asked().back().title, "Confirm Change");
    EXPECT_EQ(text("SELECT ISNULL(RetailerRegionParentID, 0) FROM RetailerRegion WHERE RetailerRegionID = 2"), "0");
    EXPECT_EQ(text("SELECT RetailerRegionNote FROM RetailerRegion WHERE RetailerRegionID = 2"), "Corner lot");
    EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), 2);   // now the first top-level node
    EXPECT_FALSE(w.IsDirty());
}

TEST_F(RetailTreeOperationsTest, PasteUnderAParentThatCameToLieBelowIsRefusedByTheDatabase) {
    auto& w = openEditor();
    clickNode(w.tvRetailers, "TVP2");
    w.mnuToolsCopyRetailer->trigger();
    // Another user moves Bolt Supply under Acme East; this tree still shows it apart.
    run("UPDATE RetailerRegion SET RetailerRegionParentID = 2 WHERE RetailerRegionID = 7");
    clickNode(w.tvRetailers, "TVP7");
    script().answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    w.mnuToolsPasteRetailer->trigger();
    EXPECT_EQ(script().last().prompt.rfind("'Acme East' was not moved: ", 0), 0u);
    EXPECT_EQ(script().last().title, "Paste Retailer");
    EXPECT_EQ(count("SELECT RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionID = 2"), 1);
    EXPECT_EQ(w.tvRetailers->node("TVP7")->Parent()->Key(), "TVP2");   // read again
}

TEST_F(RetailTreeOperationsTest, PasteOfARegionDeletedSinceItsCopyIsRefused) {
    auto& w = openEditor();
    clickNode(w.tvRetailers, "TVP5");
    w.mnuToolsCopyRetailer->trigger();
    run("DELETE FROM RetailerRegion WHERE RetailerRegionID = 5");
    clickNode(w.tvRetailers, "TVP3");
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsPasteRetailer->trigger();
    EXPECT_EQ(script().last().prompt, "'Nashua, NH #12a' no longer exists: another user may have deleted it.");
}

TEST_F(RetailTreeOperationsTest, TheRightButtonMenuIsForUsersWhoMayEdit) {
    auto& w = openEditor();
    w.tvRetailers_MouseDown(2);
    EXPECT_TRUE(w.mnuReassignRetailer->isVisible());
    w.mnuReassignRetailer->hide();
    closeAll();
    signIn(kReadOnly);
    auto& readOnly = openEditor();
    readOnly.tvRetailers_MouseDown(2);
    EXPECT_FALSE(readOnly.mnuReassignRetailer->isVisible());
}
