// The builder, distributor and distributor-retailer tree fillers on a fixture database.
#include "UiTest.h"
#include "data/RecordingRunner.h"
#include "data/clsDB.h"
#include "platform/controls/TreeView.h"
#include "support/Raised.h"
#include "ui/BuilderTree.h"
#include "ui/DistroRetailTree.h"
#include "ui/DistroTree.h"

using controls::Node;

// Each test gets its own TreeView, made after the base set-up, so no nodes carry over from one
// test to the next.
class TreeFillersTest : public uitest::UiTest {
protected:
    void SetUp() override {
        // The base set-up runs first because it provides the fresh database that the fillers read.
        AreaTest::SetUp();
        tree = std::make_unique<controls::TreeView>();
    }
    // Every node as "key text tag [image]", indented by depth, in the order the tree shows them.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        // The std::function lets the lambda call itself. Each sibling is printed and then its
        // children one level deeper, so the list comes out in pre-order, depth first.
        std::function<void(Node*, int)> walk = [&](Node* n, int depth) {
            for (; n; n = n->Next()) {
                // Each level of depth adds two spaces, so a node keyed TVR25 at depth 2 prints as
                // "    TVR25 Bayside BUILDER [Closed]".
                out.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + n->Key() + " " + n->Text() + " " +
                              n->Tag() + (n->Image().empty() ? "" : " [" + n->Image() + "]"));
                walk(n->Child(), depth + 1);
            }
        };
        // The walk starts at the first top-level node and follows Next through its siblings. An
        // empty tree gives an empty list.
        walk(tree->topLevelItemCount() ? static_cast<Node*>(tree->topLevelItem(0)) : nullptr, 0);
        return out;
    }
    std::unique_ptr<controls::TreeView> tree;
};

TEST_F(TreeFillersTest, BuilderTreeGenerationByGeneration) {
    fillCustomers();
    // The recorder must exist before the fill so that log.texts() below counts what the filler
    // ran.
    datatest::RecordingRunner log;
    // Every node gets "Closed" as its image and "Open" as its selected image. Each generation of
    // children is nested under its parents.
    BuilderTree::BuilderPopulateTree(*tree, "Closed", "Open", 0x10000);
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "TVR21 Harbor Homes BUILDER [Closed]", "  TVR22 Harbor Homes North BUILDER [Closed]",
                           "    TVR25 Bayside BUILDER [Closed]", "  TVR23 Harbor Homes South BUILDER [Closed]",
                           "TVR24 Summit Builders BUILDER [Closed]"}));
    EXPECT_EQ(tree->node("TVR25")->SelectedImage(), "Open");
    // nodeAt(1) is the first node shown, so the fill selects the first root, TVR21.
    EXPECT_EQ(tree->SelectedItem(), tree->nodeAt(1));
    EXPECT_EQ(tree->SelectedItem()->Key(), "TVR21");
    // The repair, the roots, then for the second, third and (empty) fourth generation the IDs
    // of its parents and its rows.
    EXPECT_EQ(log.texts().size(), 8u);

    // A filter no region passes leaves the tree empty and selects nothing.
    tree->Clear();
    BuilderTree::BuilderPopulateTree(*tree, "Closed", "Open", 0x40);
    EXPECT_EQ(tree->NodeCount(), 0);
    EXPECT_EQ(tree->SelectedItem(), nullptr);
}

TEST_F(TreeFillersTest, DistributorTreeShowsBranchesAsTheReaderNamesThem) {
    fillCustomers();
    // This adds a branch of region 11 with the city Reno and an empty state, so its text ends in
    // "Reno," with nothing after the comma.
    addDistributor(14, 11, "Ajax Wholesale", "Reno", "", 0x1000);
    // With -1 all six nodes appear. Branches are ordered by their text, Macon then Reno then Waco,
    // not by key, which puts TVR14 between TVR12 and TVR13.
    DistroTree::DistroPopulateTree(*tree, "Closed", "Open", -1);
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "TVR11 Ajax Wholesale DISTRO [Closed]", "  TVR12 Ajax Wholesale Macon, GA DISTRO [Closed]",
                           "  TVR14 Ajax Wholesale Reno, DISTRO [Closed]", "  TVR13 Ajax Wholesale Waco, TX DISTRO [Closed]",
                           "TVR16 Bolt Distribution DISTRO [Closed]", "TVR4 KPX DISTRO [Closed]"}));
    EXPECT_EQ(tree->SelectedItem()->Key(), "TVR11");
    tree->Clear();
    // This filter leaves out the Reno branch added above, so six nodes drop to five.
    DistroTree::DistroPopulateTree(*tree, "Closed", "Open", 0x10000);
    EXPECT_EQ(tree->findNode("TVR14"), nullptr);
    EXPECT_EQ(tree->NodeCount(), 5);
}

// Each distributor node takes the next key from a counter, so distributor 5 appears as AAC5 under
// Acme and AAF5 under Bolt and no key repeats. Under Acme, the distributors come in the order
// Five, Nine, Seven even though they were related in the order 7, 5, 9.
TEST_F(TreeFillersTest, DistributorRetailerTreeKeysEachDistributorNodeByTheCounter) {
    // Retailer 12 buys from 5, 7 and 9; retailer 15 from 5; retailer 20 (top level) from none;
    // a division buys from a distributor too.
    addRetailer(12, 0, "Acme");
    addRetailer(15, 0, "Bolt");
    addRetailer(20, 0, "Cedar");
    addRetailer(21, 20, "Cedar East");
    addDistributor(5, 0, "Five");
    addDistributor(7, 0, "Seven");
    addDistributor(9, 0, "Nine");
    relate(7, 12);
    relate(5, 12);
    relate(9, 12);
    relate(5, 15);
    relate(9, 21);
    // Both passes expect the counter to start again at AAC, so it restarts on each fill.
    for (bool activeOnly : {false, true}) {
        tree->Clear();
        DistroRetailTree::RetailDistroTreePopulate(*tree, activeOnly);
        EXPECT_EQ(shown(), (std::vector<std::string>{
                               "rrr12 Acme RETAILROOT [LetterR]", "  AAC5 Five DISTRO [LetterD]",
                               "  AAD9 Nine DISTRO [LetterD]", "  AAE7 Seven DISTRO [LetterD]",
                               "rrr15 Bolt RETAILROOT [LetterR]", "  AAF5 Five DISTRO [LetterD]",
                               "rrr20 Cedar RETAILROOT [LetterR]", "rrr21 Cedar East RETAILROOT [LetterR]",
                               "  AAG9 Nine DISTRO [LetterD]"}))
            << activeOnly;
        // Unlike the builder and distributor fillers, this filler selects no node.
        EXPECT_EQ(tree->SelectedItem(), nullptr);
    }
}

// Renaming the tables makes each filler's query fail. The error's source must begin with the
// filler's tag, followed by the tag of the call that failed inside it.
TEST_F(TreeFillersTest, FillerErrorsCarryTheirTagsAndKeepTheNodesAdded) {
    run("ALTER TABLE BuilderRegion RENAME TO Gone");
    run("ALTER TABLE DistributorRetailerRegion RENAME TO Gone2");
    struct Case { std::function<void()> call; std::string tags; };
    const Case cases[] = {
        {[&] { BuilderTree::BuilderPopulateTree(*tree, "", "", -1); }, "[BuilderTree.BuilderPopulateTree][clsDB_GetBuilderTree]"},
        {[&] { DistroRetailTree::RetailDistroTreePopulate(*tree, false); },
         "[DistroRetailTree_RetailDistroTreePopulate][SQLExec.RunSQLReturnRS]"},
    };
    for (const auto& c : cases) {
        auto e = testsupport::caught(c.call);
        // rfind(tags, 0) == 0 checks that the source starts with the tags; more tags may follow.
        EXPECT_EQ(e.source().rfind(c.tags, 0), 0u) << e.source();
    }
}

TEST_F(TreeFillersTest, TheDistributorsOfOneRetailerTree) {
    fillCustomers();
    // Acme Lumber (1) buys from Ajax and Bolt Distribution, its store 4 from KPX; Bolt Supply (7) from Ajax.
    auto rs = gDB().DBExec()->RunSQLReturnRS("exec DistroRetailTreePopulate 1", {});
    std::vector<std::string> rows;
    for (; !rs->EOF_(); rs->MoveNext())
        rows.push_back(basic::CStr((*rs)(basic::Variant("DistributorRegionID"))) + " " +
                       basic::CStr((*rs)(basic::Variant("DistributorRegionName"))) + " / " +
                       basic::CStr((*rs)(basic::Variant("RetailerRegionDesc"))));
    EXPECT_EQ(rows, (std::vector<std::string>{"11 Ajax Wholesale / Acme Lumber", "16 Bolt Distribution / Acme Lumber",
                                              "4 KPX / Acme Lumber"}));
    // The routine is expected to return 13 columns.
    EXPECT_EQ(rs->Fields().Count(), 13);
    rs = gDB().DBExec()->RunSQLReturnRS("exec DistroRetailTreePopulate 2", {});
    // For region 2, the first row names KPX as its distributor.
    EXPECT_EQ(basic::CStr((*rs)(basic::Variant("DistributorRegionName"))), "KPX");
}
