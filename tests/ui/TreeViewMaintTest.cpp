// Node keys, the tree routines, relation trees built from path rows, and the relation node
// state the relation trees keep.
#include "UiTest.h"
#include "platform/controls/TreeView.h"
#include "support/Raised.h"
#include "ui/TreeViewMaint.h"
#include "ui/clsCustomerRelation.h"

using namespace TreeViewMaint;
using basic::Variant;
using controls::Node;
using testsupport::caught;

// Each test gets a fresh TreeView, made after the window set-up.
class TreeViewMaintTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        tree = std::make_unique<controls::TreeView>();
    }
    // Every node as "key text tag", indented by depth, in the order the tree shows them.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        std::function<void(Node*, int)> walk = [&](Node* n, int depth) {
            for (; n; n = n->Next()) {
                out.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + n->Key() + " " + n->Text() +
                              (n->Tag().empty() ? "" : " " + n->Tag()));
                walk(n->Child(), depth + 1);
            }
        };
        walk(tree->topLevelItemCount() ? static_cast<Node*>(tree->topLevelItem(0)) : nullptr, 0);
        return out;
    }
    std::unique_ptr<controls::TreeView> tree;
};

TEST_F(TreeViewMaintTest, KeySchemesAndTheIDsTheyCarry) {
    // The flag chooses the prefix: true gives "TVR" plus the ID and false gives "TVP" plus the ID.
    // ID 0 is kept as TVR0.
    EXPECT_EQ(GetKeyString(0, true), "TVR0");
    EXPECT_EQ(GetKeyString(12, false), "TVP12");
    EXPECT_EQ(GetStringKeySpecial(5, "rrr"), "rrr5");
    // The prefix must be exactly three characters, so "rr" raises ErrKeyPrefix with this source
    // and description.
    auto e = caught([] { GetStringKeySpecial(5, "rr"); });
    EXPECT_EQ(e.number(), ErrKeyPrefix);
    EXPECT_EQ(e.source(), "[TreeViewMaint_GetStringKeySpecial][TreeViewMaint.GetStringKeySpecial]");
    EXPECT_EQ(e.description(), "KeyPrefix must have length = 3");

    struct Case { const char* key; const char* type; int32_t id; };
    // With no type, the number after the first segment's letters is returned: TVR12 gives 12,
    // AAC57 gives 57 and D57.R12 gives 57. With a type, R12.D57 gives 57 for D and D57.R88.R12
    // gives 88 for R. B5.R12.D57 gives 0 for D, "R12." gives 0 for D, and type B gives 0 in every
    // case, even for B5.
    const Case cases[] = {
        {"TVR12", "", 12}, {"rrr7", "", 7}, {"AAC57", "", 57}, {"R12", "", 12}, {"D57.R12", "", 57},
        {"D57.R12", "D", 57}, {"R12.D57", "D", 57}, {"R12", "D", 0}, {"B5.R12.D57", "D", 0},
        {"D57.R12", "R", 12}, {"R88.R12", "R", 88}, {"D57.R88.R12", "R", 88}, {"D57.R12", "B", 0}, {"B5", "B", 0},
        {"R12.", "D", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GetNodeKey(c.key, c.type), c.id) << c.key << " " << c.type;
    // A key whose ID part is no number.
    for (const char* key : {"TVRx", "R", "R.5", "R12.D"}) {
        auto error = caught([&] { GetNodeKey(key, key == std::string("R12.D") ? "D" : ""); });
        EXPECT_EQ(error.number(), basic::err::TypeMismatch) << key;
        EXPECT_EQ(error.source().rfind("[TreeViewMaint_GetNodeKey]", 0), 0u) << key;
    }
}

TEST_F(TreeViewMaintTest, NodesAddedFoundAndClimbed) {
    Node* root = TreeViewAddRoot(*tree, "Acme", GetKeyString(1, false), "Closed", "Open");
    AddTreeChild(*tree, "TVP1", "East", "TVP2", "Closed", "");   // one image only: none set
    Node* store = AddTreeChild(*tree, "TVP2", "Boston", "TVP4", "Closed", "Open");
    EXPECT_EQ(root->Image(), "Closed");
    EXPECT_EQ(tree->node("TVP2")->Image(), "");
    EXPECT_EQ(store->SelectedImage(), "Open");
    // GetRootKeySimple climbs to the top node and reads its ID. TVP4 sits under TVP2, which sits
    // under TVP1, so it gives 1. The root itself also gives 1, and a null node gives 0.
    EXPECT_EQ(GetRootKeySimple(store), 1);
    EXPECT_EQ(GetRootKeySimple(root), 1);
    EXPECT_EQ(GetRootKeySimple(nullptr), 0);
    EXPECT_EQ(TreeViewGetNode(*tree, "TVP4"), store);
    EXPECT_EQ(TreeViewGetNode(*tree, "TVP99"), nullptr);
    // A parent key that is not in the tree raises an error whose source is AddTreeChild's tag
    // followed by "TreeView".
    EXPECT_EQ(caught([&] { AddTreeChild(*tree, "TVP99", "x", "TVP5", "", ""); }).source(),
              "[TreeViewMaint.AddTreeChild]TreeView");
    // Adding a root under a key already in the tree fails with the number checked here.
    EXPECT_EQ(caught([&] { TreeViewAddRoot(*tree, "x", "TVP4", "", ""); }).number(), 35602);
}

TEST_F(TreeViewMaintTest, PartialKeysFindAPathByItsFirstSegment) {
    // An empty tree gives an empty string.
    EXPECT_EQ(TreeViewFindPartialKey(*tree, "R12"), "");
    TreeViewAddRoot(*tree, "Top", "R1", "", "");
    AddTreeChild(*tree, "R1", "Mid", "R12.R5.R1", "", "");
    AddTreeChild(*tree, "R1", "Other", "R12", "", "");
    // Only a whole first segment matches. "R12" finds R12.R5.R1 before the later plain R12, while
    // "R12.R5" is not a first segment and finds nothing. "R1" finds R1, not R12.
    EXPECT_EQ(TreeViewFindPartialKey(*tree, "R12"), "R12.R5.R1");   // first in order of adding
    EXPECT_EQ(TreeViewFindPartialKey(*tree, "R12.R5"), "");
    EXPECT_EQ(TreeViewFindPartialKey(*tree, "R12.R5.R1"), "R12.R5.R1");
    EXPECT_EQ(TreeViewFindPartialKey(*tree, "R1"), "R1");
}

TEST_F(TreeViewMaintTest, CheckBoxesAndSorting) {
    SetTreeViewCheckboxes(*tree);
    EXPECT_TRUE(tree->Checkboxes());
    EXPECT_FALSE(IsTreeViewAnySelected(*tree));
    TreeViewAddRoot(*tree, "Zed", "R2", "", "");
    TreeViewAddRoot(*tree, "Alpha", "R1", "", "");
    AddTreeChild(*tree, "R2", "Pine", "R4.R2", "", "");
    Node* oak = AddTreeChild(*tree, "R2", "Oak", "R3.R2", "", "");
    // Adding nodes checks none of them.
    EXPECT_FALSE(IsTreeViewAnySelected(*tree));
    oak->setChecked(true);
    EXPECT_TRUE(IsTreeViewAnySelected(*tree));
    // Clearing unchecks Oak, the only checked node.
    TreeViewClearSelection(*tree);
    EXPECT_FALSE(IsTreeViewAnySelected(*tree));
    // With false, Oak's siblings are sorted so Oak comes before Pine, and the top level keeps the
    // order it was added in: Zed, then Alpha.
    TreeViewReSort(*tree, oak, false);
    EXPECT_EQ(shown(), (std::vector<std::string>{"R2 Zed", "  R3.R2 Oak", "  R4.R2 Pine", "R1 Alpha"}));
    // With true and a top-level node, the top level is sorted, which puts Alpha first.
    TreeViewReSort(*tree, tree->node("R1"), true);
    EXPECT_EQ(shown().front(), "R1 Alpha");
}

TEST_F(TreeViewMaintTest, ChildrenOfADeletedNodeMoveUpWithTheirSubtrees) {
    // Under a parent: the three children follow the parent's other children.
    TreeViewAddRoot(*tree, "Top", "TVR1", "", "");
    AddTreeChild(*tree, "TVR1", "Gone", "TVR2", "", "");
    AddTreeChild(*tree, "TVR1", "Stays", "TVR3", "", "");
    for (int id : {4, 5, 6}) AddTreeChild(*tree, "TVR2", "Child " + std::to_string(id), "TVR" + std::to_string(id), "", "");
    AddTreeChild(*tree, "TVR5", "Grandchild", "TVR7", "", "");
    // TreeViewFixParentPointersForDelete is called while TVR2 is still in the tree; Remove
    // follows.
    TreeViewFixParentPointersForDelete(*tree, tree->node("TVR2"));
    tree->Remove("TVR2");
    // TVR4 to TVR6 keep their order and follow TVR3 under TVR1, and TVR7 stays under TVR5.
    EXPECT_EQ(shown(), (std::vector<std::string>{"TVR1 Top", "  TVR3 Stays", "  TVR4 Child 4", "  TVR5 Child 5",
                                                 "    TVR7 Grandchild", "  TVR6 Child 6"}));

    // A top-level node: its children become top-level nodes with their keys, tags and images.
    tree->Clear();
    TreeViewAddRoot(*tree, "Other", "R9", "", "");
    Node* top = TreeViewAddRoot(*tree, "Top", "R1", "LetterR", "LetterR");
    top->setTag("RETAILROOT");
    Node* a = AddTreeChild(*tree, "R1", "A", "D5.R1", "LetterD", "LetterD");
    a->setTag("DISTRO");
    AddTreeChild(*tree, "D5.R1", "A1", "B8.D5.R1", "", "")->setTag("BUILDER");
    AddTreeChild(*tree, "R1", "B", "R6.R1", "", "")->setTag("RETAIL");
    TreeViewFixParentPointersForDelete(*tree, top);
    tree->Remove(top);
    // The moved children follow R9 at the top level and keep their keys and tags, and the builder
    // grandchild stays under its distributor.
    EXPECT_EQ(shown(), (std::vector<std::string>{"R9 Other", "D5.R1 A DISTRO", "  B8.D5.R1 A1 BUILDER", "R6.R1 B RETAIL"}));
    EXPECT_EQ(tree->node("D5.R1")->Image(), "LetterD");
    // No node is left under the key NEWCHILD.
    EXPECT_EQ(TreeViewGetNode(*tree, "NEWCHILD"), nullptr);
}

// Path rows of the relation trees: groups of text, ID, type letter and active flag.
std::shared_ptr<ado::Recordset> pathRows(const std::vector<std::vector<Variant>>& rows) {
    std::vector<std::string> columns;
    // This makes twelve columns, Text0, ID0, Type0 and Active0 and then the same for groups 1 and
    // 2, one for each of the twelve values in a row.
    for (int g = 0; g < 3; ++g)
        for (const char* c : {"Text", "ID", "Type", "Active"}) columns.push_back(c + std::to_string(g));
    return uitest::MemoryRecordset(columns, rows);
}

TEST_F(TreeViewMaintTest, RelationTreeFromPathRows) {
    const Variant null = Variant::Null();
    auto rs = pathRows({
        {"Acme", 12, "R", "Y", "Ajax", 57, "D", "Y", null, null, null, null},
        {"Acme", 12, "R", "Y", "Ajax", 57, "D", "Y", "Harbor", 3, "B", "N"},   // Ajax again: once
        {"Acme", 12, "R", "Y", "East", 88, "R", "y", "", null, null, null},
        {"Acme", 40, "R", null, "Bolt", 61, "D", "", null, null, null, null},  // same name, another region
        {"Zed", 7, "R", "N", null, null, null, null, null, null, null, null},
        {"Acme", 12, "R", "Y", "Stray", 59, "D", "Y", null, null, null, null},  // its top again, later
    });
    // With false in this argument, the recordset is closed and the caller's pointer is reset. True
    // keeps it open, as checked below.
    PopulateTreeFromRecordset(*tree, rs, 4, false, "", 0);
    EXPECT_EQ(rs, nullptr);   // closed and let go
    // Rows that share a top ID join one node, and a repeated group such as Ajax 57 is added once.
    // A Null or empty text ends the path. Acme 12 returning in the last row still gains Stray
    // under its existing node, while Acme 40 gets a node of its own. Each key is the type letter
    // and ID followed by the parent's key, as in B3.D57.R12. A top R is tagged RETAILROOT and a
    // lower R is tagged RETAIL.
    EXPECT_EQ(shown(), (std::vector<std::string>{"R12 Acme RETAILROOT", "  D57.R12 Ajax DISTRO",
                                                 "    B3.D57.R12 Harbor BUILDER", "  R88.R12 East RETAIL",
                                                 "  D59.R12 Stray DISTRO", "R40 Acme RETAILROOT", "  D61.R40 Bolt DISTRO",
                                                 "R7 Zed RETAILROOT"}));
    // Inactive groups are red; a flag of "y", empty or Null is not "Y" only when given.
    struct Colour { const char* key; forms::OleColor colour; };
    // A flag other than exactly "Y" turns the node red when it is present: "N" and lower-case "y"
    // do. A Null flag (R40) and an empty flag (D61) keep the window text colour.
    const Colour colours[] = {{"R12", forms::vbWindowText}, {"B3.D57.R12", forms::vbRed}, {"R88.R12", forms::vbRed},
                              {"R40", forms::vbWindowText}, {"D61.R40", forms::vbWindowText}, {"R7", forms::vbRed}};
    for (const auto& c : colours) EXPECT_EQ(tree->node(c.key)->ForeColor(), c.colour) << c.key;
    EXPECT_EQ(tree->node("R12")->Image(), "LetterR");
    EXPECT_EQ(tree->node("D57.R12")->SelectedImage(), "LetterD");

    // Kept open on request; an empty recordset adds nothing.
    tree->Clear();
    auto empty = pathRows({});
    // With true, the empty recordset stays open and no node is added.
    PopulateTreeFromRecordset(*tree, empty, 4, true, "", 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->State(), ado::adStateOpen);
    EXPECT_EQ(tree->NodeCount(), 0);
}

TEST_F(TreeViewMaintTest, RelationStatesOnePerNodeKey) {
    basic::Collection states;
    AddRelationToCollection(states, "D7.R12", 2, basic::Currency::fromInt(1), "", "");
    AddRelationToCollection(states, "D7.R12", 3, basic::Currency::fromInt(5), "other", "");
    AddRelationToCollection(states, "B3", 0, basic::Currency::fromInt(1), "note", "terms");
    // The second call for D7.R12 changes nothing: the count stays 2, and status 2 and allocation 1
    // from the first call remain.
    ASSERT_EQ(states.Count(), 2);
    // Items are found by node key, and the IDs come from parsing it: D7.R12 gives distributor 7
    // and retailer 12.
    auto first = states.Item(Variant("D7.R12")).as<clsCustomerRelation>();
    EXPECT_EQ(first->DistributorRegionID(), 7);
    EXPECT_EQ(first->RetailerRegionID(), 12);
    EXPECT_EQ(first->SelectStatus(), 2);
    EXPECT_EQ(first->Allocation(), basic::Currency::fromInt(1));
    // Allocation with no index gives the 1 that was passed, while slot 0 stays zero.
    EXPECT_EQ(first->Allocation(0), basic::Currency());
    EXPECT_TRUE(first->IsDirty());
    auto builder = states.Item(Variant("B3")).as<clsCustomerRelation>();
    EXPECT_EQ(builder->BuilderRegionID(), 3);
    EXPECT_EQ(builder->Notes(), "note");
    // Slot 0 of the terms is empty even though "terms" was passed.
    EXPECT_EQ(builder->Terms(0), "");
}

TEST(CustomerRelation, KeysStatusesAndDirtiness) {
    clsCustomerRelation r;
    struct Key { const char* key; int32_t b, r, d; };
    // Each segment sets the ID of its letter. R5.R12 gives retailer 5, the first R segment, and
    // B3.D7.R12 fills all three IDs. An empty key or a bare R leaves all three at zero.
    const Key keys[] = {{"R5.R12", 0, 5, 0}, {"D7.R12", 0, 12, 7}, {"B3", 3, 0, 0}, {"R", 0, 0, 0}, {"", 0, 0, 0},
                        {"B3.D7.R12", 3, 12, 7}};
    for (const auto& k : keys) {
        r.setNodeKey(k.key);
        EXPECT_EQ(r.NodeKey(), k.key);
        EXPECT_EQ(r.BuilderRegionID(), k.b) << k.key;
        EXPECT_EQ(r.RetailerRegionID(), k.r) << k.key;
        EXPECT_EQ(r.DistributorRegionID(), k.d) << k.key;
    }
    // A segment with no number, as in R.5, raises TypeMismatch.
    EXPECT_EQ(caught([&] { r.setNodeKey("R.5"); }).number(), basic::err::TypeMismatch);

    struct Status { int32_t from, set, to; };
    // Setting does not always replace the status. From 3, -2 leaves 1, and from 1, 2 leaves 3; -1
    // leaves 0 and 2 as they were. 5 and -3 are stored as given.
    const Status statuses[] = {{3, -2, 1}, {1, 2, 3}, {0, -1, 0}, {2, -1, 2}, {3, 5, 5}, {0, 3, 3}, {2, -3, -3}};
    for (const auto& s : statuses) {
        clsCustomerRelation x;
        x.setSelectStatus(s.from);
        x.setSelectStatus(s.set);
        EXPECT_EQ(x.SelectStatus(), s.to) << s.from << " then " << s.set;
    }

    // A new relation is not dirty; a status of 1 or 2 on its own makes it dirty.
    clsCustomerRelation clean;
    EXPECT_FALSE(clean.IsDirty());
    for (int32_t status : {1, 2}) {
        clsCustomerRelation x;
        x.setSelectStatus(status);
        EXPECT_TRUE(x.IsDirty()) << status;
    }
    clsCustomerRelation stored;
    stored.setSelectStatus(3);
    stored.setNotes(0, "Net 30");
    stored.setNotes(1, "Net 30");
    // With status 3 and the same notes in slots 0 and 1, the relation is not dirty.
    EXPECT_FALSE(stored.IsDirty());
    stored.setNotes("net 30");   // letter case counts
    EXPECT_TRUE(stored.IsDirty());
    // Only slots 0 and 1 exist: index 2 of the notes and index -1 of the allocation both raise
    // SubscriptOutOfRange.
    EXPECT_EQ(caught([&] { stored.Notes(2); }).number(), basic::err::SubscriptOutOfRange);
    EXPECT_EQ(caught([&] { stored.setAllocation(-1, basic::Currency()); }).number(), basic::err::SubscriptOutOfRange);
}
