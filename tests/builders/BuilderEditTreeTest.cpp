// The builder editor's operations on the tree: New at the root and under the shown builder,
// Delete by the dependency word and after a Paste, and the move by copy and paste (onto its
// own node, another node, under a sub-builder, before any copy).
#include <QAction>

#include "BuilderFixture.h"
#include "areas/builders/fBuilderEdit.h"
#include "data/clsBuilderRegion.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"

using namespace buildertest;

class BuilderEditTreeTest : public BuilderTest {};

TEST_F(BuilderEditTreeTest, NewAtTheRootAndUnderTheShownBuilder) {
    signIn(kDataEntry);   // data-entry users create builders with the toolbar's New
    auto& w = openEditor();
    // No builder shown yet: straight to the root question.
    script().answerMsgBox(forms::vbYes);
    w.tbar_ButtonClick("New");
    EXPECT_EQ(prompts(), (std::vector<std::string>{"Create a new Builder Entry?"}));
    const int32_t root = w.CurrentBuilder()->BuilderRegionID();
    ASSERT_GT(root, 25);
    EXPECT_EQ(stored(root, "BuilderRegionName"), "New Builder");
    EXPECT_EQ(stored(root, "BuilderRegionParentID"), "NULL");
    EXPECT_EQ(w.tvBuilder->SelectedItem()->Key(), "TVR" + std::to_string(root));
    EXPECT_EQ(w.txtName->Text(), "New Builder");
    EXPECT_FALSE(w.IsDirty());
    // Named and saved, then a child under it.
    w.txtName->setText("Lakeview Homes");
    w.tbar_ButtonClick("Save");
    script().clear();
    script().answerMsgBox(forms::vbYes);
    w.tbar_ButtonClick("New");
    EXPECT_EQ(prompts(), (std::vector<std::string>{"Create a new record under 'Lakeview Homes'?"}));
    const int32_t child = w.CurrentBuilder()->BuilderRegionID();
    EXPECT_EQ(stored(child, "BuilderRegionParentID"), std::to_string(root));
    EXPECT_EQ(w.tvBuilder->SelectedItem()->Parent()->Key(), "TVR" + std::to_string(root));
    // No to the child question asks the root question; No again creates nothing.
    script().clear();
    script().answerMsgBox(forms::vbNo).answerMsgBox(forms::vbNo);
    const long before = count("SELECT COUNT(*) FROM BuilderRegion");
    w.tbar_ButtonClick("New");
    EXPECT_EQ(prompts(), (std::vector<std::string>{"Create a new record under 'New Builder'?", "Create a new Builder Entry?"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegion"), before);
}

TEST_F(BuilderEditTreeTest, DeleteByTheDependencyWord) {
    // Builders of their own for each case; those with children get one.
    struct Case { const char* what; int32_t id; bool child; const char* setUp; bool deleted; };
    const Case cases[] = {
        {"nothing depends", 31, false, "", true},
        {"an address (&H800)", 32, false, "INSERT INTO CustomerAddresses (RegionID, RegionTypeCode) VALUES (32, 'B')", true},
        {"children (&H10000)", 33, true, "", true},
        {"children and retirement years (&H10800)", 35, true, "INSERT INTO BuilderRetire (BuilderRegionID) VALUES (35)", true},
        {"a retailer relation (&H2)", 21, false, "", false},
        {"actuals (&H20)", 37, false,
         "INSERT INTO BuilderActual (BuilderRegionID, BuilderAmtTypeID, ActualAmt, ActualDate) VALUES (37, 1, 5, '2026-01-01')",
         false},
    };
    for (const Case& c : cases) {
        if (c.id == 21) continue;
        addBuilder(c.id, 0, "Case " + std::to_string(c.id));
        if (c.child) addBuilder(c.id + 1, c.id, "Child of " + std::to_string(c.id));
        if (*c.setUp) run(c.setUp);
    }
    auto& w = openEditor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script().clear();
        clickNode(w.tvBuilder, "TVR" + std::to_string(c.id));
        const std::string name = w.txtName->Text();
        script().answerMsgBox(forms::vbYes);
        if (!c.deleted) script().answerMsgBox(forms::vbOK);
        w.tbar_ButtonClick("Delete");
        EXPECT_EQ(script().asked()[0].prompt, "Are you sure you wish to delete '" + name + "'?");
        EXPECT_EQ(script().asked()[0].title, "Confirm Delete");
        EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegion WHERE BuilderRegionID = " + std::to_string(c.id)), c.deleted ? 0 : 1);
        EXPECT_EQ(w.tvBuilder->findNode("TVR" + std::to_string(c.id)) == nullptr, c.deleted);
        if (c.child && c.deleted) {
            // The child is a root now, in the tree and in the table.
            EXPECT_EQ(w.tvBuilder->node("TVR" + std::to_string(c.id + 1))->Parent(), nullptr);
            EXPECT_EQ(stored(c.id + 1, "BuilderRegionParentID"), "NULL");
        }
        if (!c.deleted) {
            EXPECT_EQ(script().last().prompt, "Error deleting Builder: perhaps it has records associated with it?");
            EXPECT_EQ(script().last().title, "Delete Failed!");
            EXPECT_EQ(w.CurrentBuilder()->BuilderRegionID(), c.id);
        }
    }
    // The children of a deleted builder show under its parent.
    clickNode(w.tvBuilder, "TVR22");
    script().answerMsgBox(forms::vbYes);
    w.tbar_ButtonClick("Delete");
    EXPECT_EQ(w.tvBuilder->node("TVR25")->Parent()->Key(), "TVR21");
    EXPECT_EQ(stored(25, "BuilderRegionParentID"), "21");
}

TEST_F(BuilderEditTreeTest, CopyAndPasteMoveABuilder) {
    auto& w = openOn(23);
    w.mnuToolsCopyBuilder->trigger();
    EXPECT_EQ(w.CopiedBuilderID(), 23);
    // Onto another node: that node's child.
    clickNode(w.tvBuilder, "TVR24");
    script().answerMsgBox(forms::vbYes);
    w.mnuToolsPasteBuilder->trigger();
    EXPECT_EQ(script().last().prompt, "Are you sure you want to make Harbor Homes South a child of Summit Builders?");
    EXPECT_EQ(stored(23, "BuilderRegionParentID"), "24");
    EXPECT_EQ(w.tvBuilder->node("TVR23")->Parent()->Key(), "TVR24");
    // The panel keeps its builder, whose node is selected again.
    EXPECT_EQ(w.CurrentBuilder()->BuilderRegionID(), 24);
    EXPECT_EQ(w.tvBuilder->SelectedItem()->Key(), "TVR24");
    // Onto its own node: a root.
    clickNode(w.tvBuilder, "TVR23");
    script().answerMsgBox(forms::vbYes);
    w.mnuToolsPasteBuilder->trigger();
    EXPECT_EQ(script().last().prompt, "Are you sure you want to make Harbor Homes South an independent Builder?");
    EXPECT_EQ(stored(23, "BuilderRegionParentID"), "NULL");
    EXPECT_EQ(w.tvBuilder->node("TVR23")->Parent(), nullptr);
    // Under one of its own sub-builders: refused.
    clickNode(w.tvBuilder, "TVR21");
    w.mnuToolsCopyBuilder->trigger();
    clickNode(w.tvBuilder, "TVR25");
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsPasteBuilder->trigger();
    EXPECT_EQ(script().last().prompt, "A Builder cannot be moved under one of its own sub-Builders.");
    EXPECT_EQ(stored(21, "BuilderRegionParentID"), "NULL");
    EXPECT_EQ(nodes(w.tvBuilder).size(), 5u);
    // No answered: nothing moves.
    clickNode(w.tvBuilder, "TVR24");
    script().answerMsgBox(forms::vbNo);
    w.mnuToolsPasteBuilder->trigger();
    EXPECT_EQ(stored(21, "BuilderRegionParentID"), "NULL");
}

TEST_F(BuilderEditTreeTest, MovingTheShownBuilderIsNoOtherUsersChange) {
    // Harbor Homes South, shown with a location typed, made independent: the editor's own move
    // is no change of another user's, so the save stores the location and keeps the move.
    auto& w = openOn(23);
    ASSERT_NE(stored(23, "BuilderRegionParentID"), "NULL");
    w.txtLocation->setText("Mobile");
    w.mnuToolsCopyBuilder->trigger();
    script().answerMsgBox(forms::vbYes);
    w.mnuToolsPasteBuilder->trigger();
    EXPECT_EQ(stored(23, "BuilderRegionParentID"), "NULL");
    EXPECT_EQ(w.txtLocation->Text(), "Mobile");
    EXPECT_TRUE(w.IsDirty());
    script().clear();
    w.tbar_ButtonClick("Save");
    EXPECT_TRUE(script().asked().empty());
    EXPECT_EQ(stored(23, "BuilderRegionParentID"), "NULL");
    EXPECT_EQ(stored(23, "BuilderRegionDesc"), "Mobile");
    EXPECT_FALSE(w.IsDirty());
}

TEST_F(BuilderEditTreeTest, PasteBeforeAnyCopyDoesNothing) {
    auto& w = openOn(24);
    w.mnuToolsPasteBuilder->trigger();
    EXPECT_TRUE(script().asked().empty());
    EXPECT_EQ(stored(24, "BuilderRegionParentID"), "NULL");
}

TEST_F(BuilderEditTreeTest, DeleteAfterAPasteDeletesTheBuilderItNames) {
    auto& w = openOn(23);
    w.mnuToolsCopyBuilder->trigger();
    clickNode(w.tvBuilder, "TVR24");
    script().answerMsgBox(forms::vbYes);
    w.mnuToolsPasteBuilder->trigger();
    // The tree was read again: the selected node is still the shown builder's.
    ASSERT_EQ(w.tvBuilder->SelectedItem()->Key(), "TVR24");
    script().clear();
    script().answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    w.tbar_ButtonClick("Delete");
    EXPECT_EQ(script().asked()[0].prompt, "Are you sure you wish to delete 'Summit Builders'?");
    // Summit has a retailer relation: refused, and Harbor Homes (the first node) untouched.
    EXPECT_EQ(script().last().title, "Delete Failed!");
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegion WHERE BuilderRegionID IN (21, 24)"), 2);
    EXPECT_NE(w.tvBuilder->findNode("TVR21"), nullptr);
}
