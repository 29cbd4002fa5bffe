// The older self-contained relation dialogs: OK over the region shown and every region below it,
// only for what the user changed, with the deletes the database refuses reported.
#include <gtest/gtest.h>

#include "areas/relations/fRegionRelation.h"
#include "data/clsBuilderRegion.h"
#include "data/clsDB.h"
#include "data/clsDistributorRegion.h"
#include "data/clsRetailerRegion.h"
#include "platform/controls/Controls.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "relations/RelationsFixture.h"
#include "support/Screenshot.h"

using relationtest::RelationsTest;
using Rows = std::vector<std::string>;

class OlderRelationDialogTest : public RelationsTest {
protected:
    Rows pairs(const std::string& where) const {
        return rows("SELECT DistributorRegionID, RetailerRegionID, ISNULL(ContractTerms, 'NULL'), "
                    "ISNULL(DistroRetailNotes, 'NULL') FROM DistributorRetailerRegion WHERE " + where + " ORDER BY 1, 2");
    }
};

TEST_F(OlderRelationDialogTest, RetailerToDistributorsWritesTheWholeSubtreeOfTheRetailer) {
    for (int region : {2, 4, 5}) relate(16, region);
    addSale(16, 4, 75);   // store 4's relation with Bolt Distribution cannot go
    fRetailDistroRelation dialog;
    dialog.Load();
    dialog.LoadData(gDB().GetRetailerRegion(2));   // Acme East: stores 4 and 5 below
    EXPECT_FALSE(dialog.tree->node("TVP11")->Checked());
    EXPECT_TRUE(dialog.tree->node("TVP16")->Checked());
    // Ajax ticked with its branches but Waco; Bolt Distribution unticked.
    tick(dialog, "TVP11", true);
    clickOn(dialog, "TVP11");
    dialog.txtNotes->setText("east");
    tick(dialog, "TVP13", false);
    tick(dialog, "TVP16", false);
    script().answerMsgBox(forms::vbYes);
    dialog.cmdOK_Click();
    EXPECT_EQ(script().last().title, "Can't Delete Record");
    EXPECT_EQ(script().last().prompt,
              "The record for Bolt Distribution could not be deleted -- perhaps there is data associated with it?");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.FormCancel());
    EXPECT_EQ(pairs("RetailerRegionID IN (2, 4, 5) AND DistributorRegionID <> 4"),
              (Rows{"11|2|NULL|east", "11|4|NULL|east", "11|5|NULL|east", "12|2|NULL|NULL", "12|4|NULL|NULL", "12|5|NULL|NULL",
                    "16|4|NULL|NULL"}));
    // What lies outside the subtree is untouched.
    EXPECT_EQ(pairs("RetailerRegionID NOT IN (2, 4, 5) AND DistributorRegionID <> 4"),
              (Rows{"11|1|NULL|NULL", "11|7|NULL|NULL", "16|1|NULL|NULL"}));
}

TEST_F(OlderRelationDialogTest, ANodeOnlyShownWritesNothing) {
    relate(11, 5);
    run("UPDATE DistributorRetailerRegion SET DistroRetailNotes = 'store''s own' WHERE RetailerRegionID = 5");
    fRetailDistroRelation dialog;
    dialog.Load();
    dialog.LoadData(gDB().GetRetailerRegion(1));
    EXPECT_TRUE(dialog.tree->node("TVP11")->Checked());   // the first node, shown at loading
    clickOn(dialog, "TVP16");
    dialog.cmdOK_Click();
    EXPECT_TRUE(script().asked().empty());
    EXPECT_EQ(pairs("DistributorRegionID <> 4"),
              (Rows{"11|1|NULL|NULL", "11|5|NULL|store's own", "11|7|NULL|NULL", "16|1|NULL|NULL"}));
}

TEST_F(OlderRelationDialogTest, ATickCarriedDownWritesEveryNodeItReachedTheTickedOnesToo) {
    relate(11, 4);   // store 4 is Ajax's already, not its branches'
    fDistroRetailRelation dialog;
    dialog.Load();
    dialog.LoadData(gDB().GetDistributorRegion(11));
    EXPECT_TRUE(dialog.tree->node("TVP4")->Checked());
    tick(dialog, "TVP2", true);   // Acme East with its stores 4 and 5: the branches get all three
    dialog.cmdOK_Click();
    EXPECT_EQ(pairs("RetailerRegionID IN (2, 4, 5) AND DistributorRegionID IN (11, 12, 13)"),
              (Rows{"11|2|NULL|NULL", "11|4|NULL|NULL", "11|5|NULL|NULL", "12|2|NULL|NULL", "12|4|NULL|NULL", "12|5|NULL|NULL",
                    "13|2|NULL|NULL", "13|4|NULL|NULL", "13|5|NULL|NULL"}));
}

TEST_F(OlderRelationDialogTest, DistributorToRetailersWritesForItsBranchesToo) {
    fDistroRetailRelation dialog;
    dialog.Load();
    dialog.LoadData(gDB().GetDistributorRegion(11));
    EXPECT_TRUE(dialog.tree->node("TVP1")->Checked());
    EXPECT_TRUE(dialog.tree->node("TVP7")->Checked());
    tick(dialog, "TVP7", false);   // with its store 8
    tick(dialog, "TVP9", true);    // inactive, listed and ticked
    clickOn(dialog, "TVP9");
    dialog.txtContractTerms->setText("2% 10");
    dialog.cmdOK_Click();
    EXPECT_EQ(pairs("DistributorRegionID IN (11, 12, 13)"),
              (Rows{"11|1|NULL|NULL", "11|9|2% 10|NULL", "12|9|2% 10|NULL", "13|9|2% 10|NULL"}));
    testsupport::ExpectCaptionsFit(&dialog);
    testsupport::SaveScreenshot(&dialog, "fDistroRetailRelation");
}

TEST_F(OlderRelationDialogTest, BuilderAndRetailerBuilderTwinsKeepNotesOverTheSubtree) {
    {
        fBuilderRetailRelation dialog;
        dialog.Load();
        dialog.LoadData(gDB().GetBuilderRegion(22));   // Harbor Homes North, with Bayside below
        tick(dialog, "TVP7", false);
        tick(dialog, "TVP8", true);
        clickOn(dialog, "TVP8");
        dialog.txtNotes->setText("Toronto");
        testsupport::ExpectCaptionsFit(&dialog);
        testsupport::SaveScreenshot(&dialog, "fBuilderRetailRelation");
        dialog.cmdOK_Click();
    }
    EXPECT_EQ(rows("SELECT BuilderRegionID, RetailerRegionID, ISNULL(BuilderRetailerNotes, 'NULL') "
                   "FROM BuilderRetailerRegion ORDER BY 1, 2"),
              (Rows{"22|8|Toronto", "25|8|Toronto"}));
    {
        fRetailBuilderRelation dialog;
        dialog.Load();
        dialog.LoadData(gDB().GetRetailerRegion(7));
        EXPECT_TRUE(dialog.tree->node("TVP22")->Checked() == false);
        tick(dialog, "TVP24", true);
        tick(dialog, "TVP22", false);   // never stored for Bolt Supply itself: nothing to delete
        testsupport::ExpectCaptionsFit(&dialog);
        testsupport::SaveScreenshot(&dialog, "fRetailBuilderRelation");
        dialog.cmdOK_Click();
    }
    EXPECT_EQ(rows("SELECT BuilderRegionID, RetailerRegionID FROM BuilderRetailerRegion ORDER BY 1, 2"),
              (Rows{"22|8", "24|7", "24|8", "25|8"}));
}

TEST_F(OlderRelationDialogTest, CancelAsksAfterAChangeAndWritesNothing) {
    fRetailDistroRelation dialog;
    dialog.Load();
    dialog.LoadData(gDB().GetRetailerRegion(7));
    dialog.Show();
    dialog.txtNotes->setText("typed");
    clickOn(dialog, "TVP16");   // the typing is kept with Ajax: Cancel no longer asks
    dialog.cmdCancel_Click();
    EXPECT_TRUE(script().asked().empty());
    EXPECT_TRUE(dialog.FormCancel());
    testsupport::ExpectCaptionsFit(&dialog);
    testsupport::SaveScreenshot(&dialog, "fRetailDistroRelation");
    EXPECT_EQ(pairs("RetailerRegionID = 7"), (Rows{"11|7|NULL|NULL"}));
}

// Another user stored a change to a relation of the region shown since its node was first shown:
// OK asks, naming the relation, and each answer does what it says; the dialog stays unless it
// was stored.
TEST_F(OlderRelationDialogTest, OkOverAnotherUsersChangeAsksAndEachAnswerDoesWhatItSays) {
    const std::string where = "DistributorRegionID = 16 AND RetailerRegionID = 1";
    for (int answer : {forms::vbYes, forms::vbNo, forms::vbCancel}) {
        SCOPED_TRACE(answer);
        run("UPDATE DistributorRetailerRegion SET ContractTerms = NULL, DistroRetailNotes = NULL WHERE " + where);
        fDistroRetailRelation dialog;   // Bolt Distribution has no branches: its own relations only
        dialog.Load();
        dialog.LoadData(gDB().GetDistributorRegion(16));
        dialog.Show();
        clickOn(dialog, "TVP1");
        run("UPDATE DistributorRetailerRegion SET ContractTerms = 'Net 30' WHERE " + where);
        dialog.txtNotes->setText("mine");
        script().clear();
        script().answerMsgBox(answer);
        dialog.cmdOK_Click();
        ASSERT_EQ(script().asked().size(), 1u);
        EXPECT_TRUE(testsupport::AskedChangedByOther(
            script().last(), "The relation of distributor \"Bolt Distribution\" and retailer \"" + dialog.tree->node("TVP1")->Text() + "\""));
        EXPECT_EQ(pairs(where), (Rows{answer == forms::vbYes ? "16|1|NULL|mine" : "16|1|Net 30|NULL"}));
        EXPECT_EQ(dialog.isVisible(), answer != forms::vbYes);
        if (answer == forms::vbYes) continue;
        EXPECT_EQ(dialog.txtNotes->Text(), "mine");
        EXPECT_EQ(dialog.txtContractTerms->Text(), answer == forms::vbNo ? "Net 30" : "");
        if (answer == forms::vbCancel) continue;
        // Reloaded, OK stores the typing with the other user's change, asking nothing.
        dialog.cmdOK_Click();
        EXPECT_EQ(script().asked().size(), 1u);
        EXPECT_EQ(pairs(where), (Rows{"16|1|Net 30|mine"}));
        EXPECT_FALSE(dialog.isVisible());
    }
}
