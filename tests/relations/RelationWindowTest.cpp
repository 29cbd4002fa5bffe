// The relation window driven by each of its four controllers on the fixture, as the user would:
// the stored rows before, the user's ticks, clicks and typing, and the rows after OK.
#include <gtest/gtest.h>

#include <QLabel>

#include "areas/relations/cfrmBuilderDistroRelation.h"
#include "areas/relations/cfrmBuilderRetailRelation.h"
#include "areas/relations/cfrmRetailBuilderRelation.h"
#include "areas/relations/cfrmRetailDistroRelation.h"
#include "data/RecordingRunner.h"
#include "data/clsBuilderRegion.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "platform/controls/Controls.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "relations/RelationsFixture.h"
#include "support/Screenshot.h"

#include "ui/clsCustomerRelation.h"

using relationtest::RelationsTest;
using Rows = std::vector<std::string>;

// prepared opens controllers and keeps them for TearDown; distributorsOf and builderRows turn the
// two relation tables into comparable text rows.
class RelationWindowTest : public RelationsTest {
protected:
    // Each controller is kept in controllers_, so TearDown releases the ones a test does not
    // release itself.
    template <class C> std::shared_ptr<C> prepared(const std::shared_ptr<basic::Object>& region) {
        auto controller = std::make_shared<C>();
        controller->Prepare(region);
        controller->PrepareShow();
        controllers_.push_back(controller);
        return controller;
    }
    std::shared_ptr<basic::Object> retailer(int id) { return gDB().GetRetailerRegion(id); }
    std::shared_ptr<basic::Object> builder(int id) { return gDB().GetBuilderRegion(id); }
    void TearDown() override {
        // Every kept controller is released before the base fixture's tear-down runs.
        for (auto& c : controllers_) c->Release();
        controllers_.clear();
        RelationsTest::TearDown();
    }
    // One row per distributor of the retailer, ordered by ID: distributor, notes, terms,
    // allocation, attributes, with NULL and 0 for Null; e.g. "16|Net 30|O'Neil's terms?|1|0".
    Rows distributorsOf(int retailerID) const {
        return rows("SELECT DistributorRegionID, ISNULL(DistroRetailNotes, 'NULL'), ISNULL(ContractTerms, 'NULL'), "
                    "AllocatePercent, ISNULL(Attributes, 0) FROM DistributorRetailerRegion WHERE RetailerRegionID = " +
                    std::to_string(retailerID) + " ORDER BY 1");
    }
    Rows builderRows() const {
        // A builder relation with no distributor shows 0 for it; rows sort by builder, retailer,
        // then distributor.
        return rows("SELECT BuilderRegionID, RetailerRegionID, ISNULL(DistributorRegionID, 0), "
                    "ISNULL(BuilderRetailerNotes, 'NULL'), AllocatePercent FROM BuilderRetailerRegion ORDER BY 1, 2, 3");
    }
    std::vector<std::shared_ptr<CustomerRelationController>> controllers_;
};

TEST_F(RelationWindowTest, RetailerToDistributorsTicksTypingAndOk) {
    // name labels a failing check, before holds SQL run after the shared reset, user acts on the
    // window and its message script, and after is the retailer's expected rows.
    struct Case {
        const char* name;
        std::vector<std::string> before;                 // extra SQL
        std::function<void(fCustomerRelation&, testsupport::DialogScript&)> user;
        int retailer;
        Rows after;
    };
    // The apostrophes in the terms check that quoting survives the save; a new distributor gets
    // allocation 1, while a hidden pair shown again keeps its notes with allocation 0.
    const Case cases[] = {
        {"nothing touched writes nothing", {}, [](fCustomerRelation&, auto&) {}, 1, {"11|NULL|NULL|NULL|0", "16|NULL|NULL|NULL|0"}},
        {"a new distributor with notes gets allocation 1",
         {},
         [](fCustomerRelation& w, auto&) {
             tick(w, "D16", true);
             clickOn(w, "D16");
             w.txtNotes->setText("Net 30");
             w.txtContractTerms->setText("O'Neil's terms?");
         },
         7,
         {"11|NULL|NULL|NULL|0", "16|Net 30|O'Neil's terms?|1|0"}},
        {"a stored one's notes changed are written back with its allocation",
         {"UPDATE DistributorRetailerRegion SET DistroRetailNotes = 'old', AllocatePercent = 0.5 WHERE DistributorRegionID = 16 AND RetailerRegionID = 1"},
         [](fCustomerRelation& w, auto&) {
             clickOn(w, "D16");
             EXPECT_EQ(w.txtNotes->Text(), "old");
             // Emptying the stored "old" notes stores Null, while the 0.5 allocation the window
             // read is written back unchanged.
             w.txtNotes->setText("");
         },
         1,
         {"11|NULL|NULL|NULL|0", "16|NULL|NULL|0.5|0"}},
        {"unticking a branch leaves its ticked parent's relation",
         {"INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) VALUES (12, 1)"},
         [](fCustomerRelation& w, testsupport::DialogScript& s) {
             EXPECT_TRUE(w.tvCust->node("D12.D11")->Checked());
             tick(w, "D12.D11", false);
             s.answerMsgBox(forms::vbYes);   // Cannot reallocate sales correctly
         },
         1,
         {"11|NULL|NULL|NULL|0", "16|NULL|NULL|NULL|0"}},
        {"a hidden stored pair is shown again, not stored twice",
         {"INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID, DistroRetailNotes, Attributes) VALUES (16, 7, 'kept', 4096)"},
         [](fCustomerRelation& w, auto&) {
             EXPECT_FALSE(w.tvCust->node("D16")->Checked());
             tick(w, "D16", true);
         },
         7,
         {"11|NULL|NULL|NULL|0", "16|kept|NULL|0|0"}},
        {"ticking a parent with Yes to Apply to all adds its branches",
         {},
         [](fCustomerRelation& w, testsupport::DialogScript& s) {
             // The Yes is queued before the tick because ticking a parent asks Apply to all;
             // retailer 8 then gains 11, 12 and 13, each at allocation 1.
             s.answerMsgBox(forms::vbYes);
             tick(w, "D11", true);
         },
         8,
         {"11|NULL|NULL|1|0", "12|NULL|NULL|1|0", "13|NULL|NULL|1|0"}},
    };
    for (const auto& c : cases) {
        // Every case starts from the same pairs: all relations but distributor 4's removed, then
        // 11 and 16 for retailer 1 and 11 for retailer 7.
        run("DELETE FROM DistributorRetailerRegion WHERE DistributorRegionID <> 4");
        relate(11, 1);
        relate(16, 1);
        relate(11, 7);
        for (const auto& sql : c.before) run(sql);
        auto controller = prepared<cfrmRetailDistroRelation>(retailer(c.retailer));
        auto& w = *controller->Window();
        // script() gives the queue of answers that the window's message boxes take in order.
        c.user(w, script());
        w.cmdOK_Click();
        EXPECT_FALSE(w.isVisible()) << c.name;
        EXPECT_EQ(distributorsOf(c.retailer), c.after) << c.name;
        // Each case releases its own controller, so the next case opens a new window.
        controller->Release();
    }
}

TEST_F(RelationWindowTest, ReplacingTheOneDistributorMovesTheRelationWithItsSales) {
    // A sale of 250 on Ajax and retailer 7 must follow the relation when Bolt takes over.
    addSale(11, 7, 250);
    const std::string before = text("SELECT DistroRetailID FROM DistributorRetailerRegion WHERE RetailerRegionID = 7");
    auto controller = prepared<cfrmRetailDistroRelation>(retailer(7));
    auto& w = *controller->Window();
    // Queued before the untick that asks it, No keeps the untick to Ajax alone.
    script().answerMsgBox(forms::vbNo);   // Apply to all? only Ajax itself
    tick(w, "D11", false);
    tick(w, "D16", true);
    clickOn(w, "D16");
    w.txtNotes->setText("took over");
    w.cmdOK_Click();
    // The relation is moved, not deleted and added again: its DistroRetailID stays, and the sale
    // now names distributor 16.
    EXPECT_EQ(distributorsOf(7), (Rows{"16|took over|NULL|1|0"}));
    EXPECT_EQ(text("SELECT DistroRetailID FROM DistributorRetailerRegion WHERE RetailerRegionID = 7"), before);
    EXPECT_EQ(rows("SELECT DistroRetailID, DistributorRegionID, RetailerRegionSalesAmt FROM RetailerRegionSales"),
              (Rows{before + "|16|250"}));
}

TEST_F(RelationWindowTest, AThirdLevelDistributorsRelationShowsTickedAndCanBeRemoved) {
    run("INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionParentID, DistributorRegionName) "
        "VALUES (14, 12, 'Ajax Tyler')");
    relate(14, 7);
    auto controller = prepared<cfrmRetailDistroRelation>(retailer(7));
    auto& w = *controller->Window();
    // Distributor 14 sits under 12 under 11, so its node key lists all three.
    ASSERT_NE(w.tvCust->findNode("D14.D12.D11"), nullptr);
    EXPECT_TRUE(w.tvCust->node("D14.D12.D11")->Checked());
    tick(w, "D14.D12.D11", false);
    // The Yes is queued after the untick because the reallocation question comes only at OK, as
    // the prompt check shows.
    script().answerMsgBox(forms::vbYes);   // Cannot reallocate sales correctly
    w.cmdOK_Click();
    EXPECT_EQ(script().last().prompt, "Cannot reallocate sales correctly.  Do you want to continue?");
    EXPECT_EQ(distributorsOf(7), (Rows{"11|NULL|NULL|NULL|0"}));
}

TEST_F(RelationWindowTest, APairAnotherUserStoredMeanwhileTakesTheValuesAndIsNotStoredTwice) {
    auto controller = prepared<cfrmRetailDistroRelation>(retailer(7));
    auto& w = *controller->Window();
    tick(w, "D16", true);
    clickOn(w, "D16");
    w.txtNotes->setText("mine");
    // The pair is stored behind the window's back, so its insert meets a stored row and must
    // update that one row with the window's values.
    relate(16, 7);   // another user, while the window is open
    w.cmdOK_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(distributorsOf(7), (Rows{"11|NULL|NULL|NULL|0", "16|mine|NULL|1|0"}));
}

TEST_F(RelationWindowTest, TheReallocationQuestionGoesBackToTheWindowUnlessYes) {
    // A sale on Bolt and retailer 1 makes the server refuse the delete whatever the user answers.
    addSale(16, 1, 90);
    for (int answer : {forms::vbNo, forms::vbCancel, forms::vbYes}) {
        auto controller = prepared<cfrmRetailDistroRelation>(retailer(1));
        auto& w = *controller->Window();
        w.Show();
        tick(w, "D16", false);
        script().answerMsgBox(answer);
        // With Yes, a second message reports the refused delete and takes the second queued Yes.
        if (answer == forms::vbYes) script().answerMsgBox(forms::vbYes);   // the refused delete's message
        w.cmdOK_Click();
        EXPECT_EQ(script().last().prompt.rfind("The record for Bolt Distribution could not be deleted", 0) == 0,
                  answer == forms::vbYes);
        // No and Cancel both return to the window; only Yes closes it, and FormCancel stays false
        // because OK, not Cancel, was pressed.
        EXPECT_EQ(w.isVisible(), answer != forms::vbYes) << answer;
        EXPECT_FALSE(w.FormCancel());
        // The sales keep the relation whatever the answer.
        EXPECT_EQ(distributorsOf(1), (Rows{"11|NULL|NULL|NULL|0", "16|NULL|NULL|NULL|0"})) << answer;
        controller->Release();
    }
    // Without sales, Yes deletes it.
    run("DELETE FROM RetailerRegionSales");
    auto controller = prepared<cfrmRetailDistroRelation>(retailer(1));
    tick(*controller->Window(), "D16", false);
    script().answerMsgBox(forms::vbYes);
    controller->Window()->cmdOK_Click();
    EXPECT_EQ(script().last().prompt, "Cannot reallocate sales correctly.  Do you want to continue?");
    EXPECT_EQ(distributorsOf(1), (Rows{"11|NULL|NULL|NULL|0"}));
}

TEST_F(RelationWindowTest, BuilderToRetailersMatchesStoresAndKeepsNotesAndAllocations) {
    // Store 4 holds notes and 0.5; store 6 is stored with distributor 11, and both must show
    // ticked on their nodes.
    run("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID, BuilderRetailerNotes, AllocatePercent) "
        "VALUES (21, 4, 'store note', 0.5)");
    run("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID, DistributorRegionID) VALUES (21, 6, 11)");
    auto controller = prepared<cfrmBuilderRetailRelation>(builder(21));
    auto& w = *controller->Window();
    // A store's stored relation shows on its node; the first node's boxes show at loading.
    EXPECT_TRUE(w.tvCust->node("R4.R2.R1")->Checked());
    EXPECT_TRUE(w.tvCust->node("R6.R3.R1")->Checked());
    EXPECT_EQ(w.Label1->text().toStdString(), "Distributors For:");
    EXPECT_EQ(w.lblRetailName->text().toStdString(), "Harbor Homes");
    clickOn(w, "R4.R2.R1");
    EXPECT_EQ(w.txtNotes->Text(), "store note");
    EXPECT_EQ(w.txtAllocate->Text(), "0.5");
    // The edited allocation replaces the stored 0.5, while the stored notes are kept.
    w.txtAllocate->setText("0.25");
    // Yes to Apply to all makes ticking retailer 7 tick its store 8 too, each stored at allocation
    // 1.
    script().answerMsgBox(forms::vbYes);   // Apply to all?
    tick(w, "R7", true);
    clickOn(w, "R8.R7");
    w.txtNotes->setText("store 8");
    // Unticking store 6 removes its row together with its distributor 11.
    tick(w, "R6.R3.R1", false);
    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "fCustomerRelation_builderRetailers");
    w.cmdOK_Click();
    EXPECT_EQ(builderRows(), (Rows{"21|4|0|store note|0.25", "21|7|0|NULL|1", "21|8|0|store 8|1"}));
}

TEST_F(RelationWindowTest, BuilderToDistributorRetailerPairsEachTickIsOneRow) {
    // Each ticked node is one row: R1 is the retailer alone and D16.R1 the retailer with
    // distributor 16.
    run("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID, DistributorRegionID, BuilderRetailerNotes) "
        "VALUES (21, 1, 16, 'via Bolt')");
    run("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID) VALUES (21, 1)");
    auto controller = prepared<cfrmBuilderDistroRelation>(builder(21));
    auto& w = *controller->Window();
    EXPECT_TRUE(w.tvCust->node("R1")->Checked());
    EXPECT_TRUE(w.tvCust->node("D16.R1")->Checked());
    EXPECT_FALSE(w.tvCust->node("D11.R1")->Checked());
    // No answer is queued, so the distributor below R7 must be ticked without a question.
    tick(w, "R7", true);   // its distributor below too, without a question
    clickOn(w, "D11.R7");
    w.txtNotes->setText("Ajax's");
    // Unticking the D16 pair removes only that row; the row for R1 alone stays.
    tick(w, "D16.R1", false);
    w.cmdOK_Click();
    EXPECT_EQ(builderRows(), (Rows{"21|1|0|NULL|NULL", "21|7|0|NULL|NULL", "21|7|11|Ajax's|NULL"}));
}

TEST_F(RelationWindowTest, RetailerToBuildersUntickingABuilderDropsEveryRowOfThePair) {
    // Builder 21 has two rows with retailer 1, one plain and one with distributor 11; the untick
    // must remove both.
    run("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID, BuilderRetailerNotes) VALUES (21, 1, 'n')");
    run("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID, DistributorRegionID) VALUES (21, 1, 11)");
    auto controller = prepared<cfrmRetailBuilderRelation>(retailer(1));
    auto& w = *controller->Window();
    EXPECT_TRUE(w.tvCust->node("B21")->Checked());
    EXPECT_TRUE(w.tvCust->findNode("D11.B21") != nullptr);
    clickOn(w, "B21");
    EXPECT_EQ(w.txtNotes->Text(), "n");
    tick(w, "B21", false);
    // Ticking builder 24 adds its plain row and one per distributor of the retailer, 11 and 16;
    // only the plain row takes the notes, and the terms have no column to go to.
    tick(w, "B24", true);
    clickOn(w, "B24");
    w.txtNotes->setText("new");
    w.txtContractTerms->setText("never stored");
    w.cmdOK_Click();
    EXPECT_EQ(builderRows(), (Rows{"24|1|0|new|NULL", "24|1|11|NULL|NULL", "24|1|16|NULL|NULL"}));
}

TEST_F(RelationWindowTest, CancelAsksOnlyAfterAChangeAndWritesNothing) {
    auto controller = prepared<cfrmRetailDistroRelation>(retailer(1));
    auto& w = *controller->Window();
    w.Show();
    // Clicking a node whose stored values match the first node's leaves nothing changed, so Cancel
    // closes asking nothing and sets FormCancel.
    clickOn(w, "D16");   // the same stored values as the first node: the boxes do not change
    w.cmdCancel_Click();
    EXPECT_TRUE(w.FormCancel());
    EXPECT_TRUE(script().asked().empty());
    w.Show();
    tick(w, "D16", false);
    // After a real change, No to the question keeps the window open and Yes closes it; neither
    // writes.
    script().answerMsgBox(forms::vbNo);
    w.cmdCancel_Click();
    EXPECT_EQ(script().last().prompt, "Are you sure you wish to cancel?  Your changes will be lost.");
    EXPECT_TRUE(w.isVisible());
    script().answerMsgBox(forms::vbYes);
    w.cmdCancel_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(distributorsOf(1), (Rows{"11|NULL|NULL|NULL|0", "16|NULL|NULL|NULL|0"}));
}

TEST_F(RelationWindowTest, TheAllocationHidesOnlyForTheRetailerToDistributors) {
    auto distros = prepared<cfrmRetailDistroRelation>(retailer(1));
    // isVisibleTo measures against the window, so the hidden allocation box and its label
    // Label2[1] can be checked while the window is not shown.
    EXPECT_FALSE(distros->Window()->txtAllocate->isVisibleTo(distros->Window()));
    EXPECT_FALSE(distros->Window()->Label2[1]->isVisibleTo(distros->Window()));
    testsupport::ExpectCaptionsFit(distros->Window());
    testsupport::SaveScreenshot(distros->Window(), "fCustomerRelation_retailerDistributors");
    auto builders = prepared<cfrmRetailBuilderRelation>(retailer(1));
    EXPECT_TRUE(builders->Window()->txtAllocate->isVisibleTo(builders->Window()));
    EXPECT_EQ(builders->Window()->caption(), "Customer Relationships");
}

// The status bar fills the bottom edge as a status bar (a sunken panel, not a bare strip), and
// the caption lines up with the tree below it.
TEST_F(RelationWindowTest, TheStatusBarSpansTheBottomAndTheCaptionLinesUpWithTheTree) {
    auto controller = prepared<cfrmBuilderRetailRelation>(builder(21));
    auto& w = *controller->Window();
    // The bar's rectangle runs the full width and ends at the window's bottom edge, with a single
    // panel.
    EXPECT_EQ(w.sbar->geometry(), QRect(0, w.height() - w.sbar->height(), w.width(), w.sbar->height()));
    EXPECT_EQ(w.sbar->PanelCount(), 1);
    EXPECT_GE(w.sbar->y(), w.txtNotes->geometry().bottom());
    EXPECT_EQ(w.Label1->x(), w.tvCust->x());
    EXPECT_GT(w.lblRetailName->x(), w.Label1->geometry().right());
}

// Opening each controller on retailers 1 and 9 and on builder 21 must leave no work table behind.
TEST_F(RelationWindowTest, TheTreeProceduresLeaveNoWorkTable) {
    for (int id : {1, 9}) {
        prepared<cfrmRetailDistroRelation>(retailer(id));
        prepared<cfrmRetailBuilderRelation>(retailer(id));
    }
    prepared<cfrmBuilderDistroRelation>(builder(21));
    EXPECT_EQ(workTables(), 0);
    datatest::RecordingRunner sent;
    // With the read of the work table made to fail, Prepare throws basic::Error and still leaves
    // no work table.
    sent.failWhen("SELECT * FROM wt");
    auto controller = std::make_shared<cfrmRetailDistroRelation>();
    EXPECT_THROW(controller->Prepare(retailer(1)), basic::Error);
    controller->Release();
    EXPECT_EQ(workTables(), 0);
}

// Another user stored a change to a relation the user edits since the window read it: OK asks,
// naming the relation, and each answer does what it says; the window stays unless it was stored.
// The retailer's distributors save their own way, the builder's retailers the shared way.
TEST_F(RelationWindowTest, OkOverAnotherUsersChangeAsksAndEachAnswerDoesWhatItSays) {
    run("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID, BuilderRetailerNotes, AllocatePercent) "
        "VALUES (21, 4, 'store note', 0.5)");
    struct Kind {
        std::function<std::shared_ptr<CustomerRelationController>()> open;
        const char* node;
        // reset puts the row back to what the window reads; theirs is the other user's update and
        // stored reads notes and the changed field.
        std::string reset, theirs, stored;   // the row as the window reads it; the other user's change; notes | theirs
        std::function<std::string(const fCustomerRelation&)> theirBox;   // the box of the field the other user changed
        const char* loaded;                  // what it shows as read
        const char* their;                   // and after their change
        std::string mine, both;              // stored: the user's version; both changes
    };
    // The retailer's distributors: the other user sets terms; Yes stores "mine" with the terms as
    // read, Null, and a reload shows "Net 30".
    const Kind retailerDistributors{
        [this] { return prepared<cfrmRetailDistroRelation>(retailer(1)); }, "D16",
        "UPDATE DistributorRetailerRegion SET DistroRetailNotes = NULL, ContractTerms = NULL, AllocatePercent = NULL "
        "WHERE RetailerRegionID = 1 AND DistributorRegionID = 16",
        "UPDATE DistributorRetailerRegion SET ContractTerms = 'Net 30' WHERE RetailerRegionID = 1 AND DistributorRegionID = 16",
        "SELECT ISNULL(DistroRetailNotes, 'NULL'), ISNULL(ContractTerms, 'NULL') FROM DistributorRetailerRegion "
        "WHERE RetailerRegionID = 1 AND DistributorRegionID = 16",
        [](const fCustomerRelation& w) { return w.txtContractTerms->Text(); }, "", "Net 30", "mine|NULL", "mine|Net 30"};
    // The builder's retailers: the other user sets the allocation to 0.75 over the 0.5 the window
    // read.
    const Kind builderRetailers{
        [this] { return prepared<cfrmBuilderRetailRelation>(builder(21)); }, "R4.R2.R1",
        "UPDATE BuilderRetailerRegion SET BuilderRetailerNotes = 'store note', AllocatePercent = 0.5 "
        "WHERE BuilderRegionID = 21 AND RetailerRegionID = 4",
        "UPDATE BuilderRetailerRegion SET AllocatePercent = 0.75 WHERE BuilderRegionID = 21 AND RetailerRegionID = 4",
        "SELECT ISNULL(BuilderRetailerNotes, 'NULL'), AllocatePercent FROM BuilderRetailerRegion "
        "WHERE BuilderRegionID = 21 AND RetailerRegionID = 4",
        [](const fCustomerRelation& w) { return w.txtAllocate->Text(); }, "0.5", "0.75", "mine|0.5", "mine|0.75"};
    for (const Kind* kind : {&retailerDistributors, &builderRetailers}) {
        for (int answer : {forms::vbYes, forms::vbNo, forms::vbCancel}) {
            SCOPED_TRACE(std::string(kind->node) + " answered " + std::to_string(answer));
            run(kind->reset);
            auto controller = kind->open();
            auto& w = *controller->Window();
            w.Show();
            // The node is clicked before the other user's update, so the window holds the values
            // as they were read.
            clickOn(w, kind->node);
            EXPECT_EQ(kind->theirBox(w), kind->loaded);
            run(kind->theirs);
            // The stored row right after their change, which No and Cancel must leave as it is.
            const std::string theirs = rows(kind->stored).front();
            w.txtNotes->setText("mine");
            // The script is cleared, so asked counts only the question OK raises.
            script().clear();
            script().answerMsgBox(answer);
            w.cmdOK_Click();
            ASSERT_EQ(script().asked().size(), 1u);
            EXPECT_TRUE(testsupport::AskedChangedByOther(script().last(), "The relation of \"" +
                                                                              w.lblRetailName->text().toStdString() + "\" and \"" +
                                                                              w.tvCust->node(kind->node)->Text() + "\""));
            // Yes overwrites with the window's values, losing their change; No and Cancel leave
            // their row stored.
            EXPECT_EQ(rows(kind->stored).front(), answer == forms::vbYes ? kind->mine : theirs);
            EXPECT_EQ(w.isVisible(), answer != forms::vbYes);
            if (answer != forms::vbYes) {
                EXPECT_EQ(w.tvCust->SelectedItem()->Key(), kind->node);
                EXPECT_EQ(w.txtNotes->Text(), "mine");
                // No reloads the other user's value into its box and keeps the typed notes; Cancel
                // keeps the box as first read.
                EXPECT_EQ(kind->theirBox(w), answer == forms::vbNo ? kind->their : kind->loaded);
            }
            if (answer == forms::vbNo) {
                // Reloaded, OK stores the typing with the other user's change, asking nothing.
                w.cmdOK_Click();
                // The count stays at one: the second OK asks nothing and stores the typing with
                // their change.
                EXPECT_EQ(script().asked().size(), 1u);
                EXPECT_EQ(rows(kind->stored).front(), kind->both);
                EXPECT_FALSE(w.isVisible());
            }
            controller->Release();
        }
    }
}
