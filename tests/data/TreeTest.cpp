/*
 * Checks how the retailer, distributor and builder hierarchies are read through clsDB, each
 * against a few rows inserted by the test. A tree is read one generation per Execute call,
 * flattened into a preorder array of nodes, or joined into a comma list of IDs. A tree object
 * keeps a generation counter that a failed Execute leaves as it was, and each generation's query
 * nests the ID query of the generation above it inside an IN, as the exact SQL texts pinned here
 * show. Building a clsDB tree first sends an UPDATE that makes self-parented rows into roots, and
 * each layer an error passes through puts its bracketed tag in front of the error's source.
 */
#include "data/clsDB.h"

#include "DataTestDb.h"
#include "RecordingRunner.h"

using namespace datatest;
using basic::Variant;

// Fixture for the retailer trees: SetUp points the clsDB member at the test's connection string
// before any tree is built from it.
class TreeTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        db.setConnection(cs);
    }
    // Retailer 1 with divisions 2 (active) and 5 (inactive) and their stores; retailer 7 with
    // one store; 9 is its own parent; 10 is a store at the top.
    void fillRetailers() {
        // Columns are ID, parent, name, Attributes, state and store number; Attributes 4 marks a
        // store and 4096 an inactive row, the two bits the mask filters in
        // GenerationQueriesAreBuiltAsWritten test, while 0 is a plain region.
        const char* rows[] = {
            "(1, NULL, 'Acme', 0, NULL, NULL)",
            "(2, 1, 'Acme East', 0, NULL, NULL)",
            "(3, 2, 'Store A', 4, 'MA', '12')",
            "(4, 2, 'Store B', 4, 'NH', NULL)",
            "(5, 1, 'Acme West', 4096, NULL, NULL)",
            "(6, 5, 'Store C', 4, 'MA', '7')",
            "(7, NULL, 'Bolt', 0, NULL, NULL)",
            "(8, 7, 'Bolt Store', 4, 'MA', '1')",
            "(9, 9, 'Selfie', 0, NULL, NULL)",
            "(10, NULL, 'Lone Store', 4, 'MA', '3')",
        };
        for (const char* r : rows)
            run(std::string("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, "
                            "Attributes, RetailerStoreState, RetailerStoreNo) VALUES ") + r);
    }
    // Each call runs Execute once, reading the tree's next generation and moving its counter on,
    // and gathers one column of every row in order; an exhausted tree gives an empty vector, so
    // callers loop until empty.
    static std::vector<std::string> generation(clsDBTree& tree, const char* column = "RetailerRegionDesc") {
        auto rs = tree.Execute();
        std::vector<std::string> out;
        for (; !rs->EOF_(); rs->MoveNext()) out.push_back(basic::CStr(rs->Fields(Variant(column)).Value()));
        return out;
    }
    // Renders a traversal as names indented two spaces per depth level; a null traversal gives an
    // empty list, and the loop stops at the first empty slot because the node array holds more
    // slots than nodes.
    static std::vector<std::string> shown(const TreeTraversal& t) {
        std::vector<std::string> out;
        if (!t) return out;
        for (const auto& node : *t) {
            if (!node) break;
            out.push_back(std::string(static_cast<size_t>(node->Depth()) * 2, ' ') + basic::CStr(node->Value()));
        }
        return out;
    }
    clsDB db;
};

TEST_F(TreeTest, GenerationsOfTheWholeHierarchy) {
    fillRetailers();
    // Root 0 takes every root, mask -1 adds no attribute filter, false keeps full store names and
    // an empty state adds no state clause, as the cases below show.
    auto tree = db.GetRetailerRegionTree(0, -1, false, "");
    EXPECT_EQ(tree->Generation(), 0);
    // Roots carry their plain names, non-stores before stores, each by name.
    EXPECT_EQ(generation(*tree), (std::vector<std::string>{"Acme", "Bolt", "Selfie", "Lone Store"}));
    // Deeper stores show their state and number when they have them.
    EXPECT_EQ(generation(*tree), (std::vector<std::string>{"Acme East", "Acme West", "Bolt Store, MA #1"}));
    EXPECT_EQ(generation(*tree), (std::vector<std::string>{"Store A, MA #12", "Store B, NH", "Store C, MA #7"}));
    // Three generations hold rows; the fourth read is empty yet still counts, leaving the counter
    // at 4.
    EXPECT_TRUE(generation(*tree).empty());
    EXPECT_EQ(tree->Generation(), 4);
    EXPECT_TRUE(generation(*tree).empty());   // past the end: empty again, and the counter still goes up
    EXPECT_EQ(tree->Generation(), 5);
    // The self-parented row was repaired into a root.
    EXPECT_TRUE(scalar("SELECT RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionID = 9").isNull());
    // Rewinding the counter makes the next Execute read the roots again.
    tree->setGeneration(0);
    EXPECT_EQ(generation(*tree).size(), 4u);
}

TEST_F(TreeTest, ShortNamesCarryDivisionsBelowTheRoots) {
    fillRetailers();
    run("UPDATE RetailerRegion SET DivisionID = 42 WHERE RetailerRegionID = 5");
    // True gives short store names and adds DivisionID to every generation below the roots; root 1
    // limits the tree to Acme.
    auto tree = db.GetRetailerRegionTree(1, -1, true, "");
    auto roots = tree->Execute();
    EXPECT_EQ(roots->RecordCount(), 1);
    // The roots' recordset has no DivisionID column at all, so asking for it raises ItemNotFound
    // rather than giving Null.
    EXPECT_EQ(errorOf([&] { roots->Fields(Variant("DivisionID")); }).number(), ado::adoerr::ItemNotFound);
    // Below the roots each row brings its division number along.
    auto divisions = tree->Execute();
    std::vector<std::string> numbered;
    for (; !divisions->EOF_(); divisions->MoveNext()) {
        const Variant division = divisions->Fields(Variant("DivisionID")).Value();
        numbered.push_back(basic::CStr(divisions->Fields(Variant("RetailerRegionDesc")).Value()) + " " +
                           (division.isNull() ? "Null" : basic::CStr(division)));
    }
    // Acme East has no division and reads Null; Acme West got 42 above.
    EXPECT_EQ(numbered, (std::vector<std::string>{"Acme East Null", "Acme West 42"}));
    EXPECT_EQ(generation(*tree), (std::vector<std::string>{"Store A", "Store B", "Store C"}));
}

TEST_F(TreeTest, FiltersApplyToEveryGeneration) {
    fillRetailers();
    // Sizes are the row counts of the non-empty generations in order; a mask's low bits must be
    // set in Attributes, and 0x10000 asks for active rows only (bit 4096 clear).
    struct Case { int32_t root; int32_t mask; std::string state; std::vector<size_t> sizes; };
    const Case cases[] = {
        {0, -1, "", {4, 3, 3}},
        {0, 0, "", {4, 3, 3}},             // mask 0: every row passes
        {0, 0x10000, "", {4, 2, 2}},       // active only: the inactive division hides its store too
        {0, 0x10004, "", {1}},             // active stores: only the top-level store
        {0, 4, "MA", {1}},                 // stores in MA: the top-level one; the others hang below non-stores
        {0, -1, "MA", {1}},
        {0, -1, "MA' OR 'x' = 'x", {}},    // a hostile state code is a literal like any other
        {1, -1, "", {1, 2, 3}},
        {2, -1, "", {}},                   // a division is no root
        {99, -1, "", {}},
    };
    for (const auto& c : cases) {
        auto tree = db.GetRetailerRegionTree(c.root, c.mask, false, c.state);
        std::vector<size_t> sizes;
        // Reading stops at the first empty generation. With mask 0x10000, Acme West drops out of
        // generation 1, and Store C drops from generation 2 because its parent is no longer among
        // the IDs in the IN, giving {4, 2, 2}.
        for (auto rows = generation(*tree); !rows.empty(); rows = generation(*tree)) sizes.push_back(rows.size());
        EXPECT_EQ(sizes, c.sizes) << c.root << " " << c.mask << " " << c.state;
    }
}

TEST_F(TreeTest, PreorderAndFlatString) {
    fillRetailers();
    // Children follow the generation queries' order, non-stores first and then by name, each under
    // its parent.
    EXPECT_EQ(shown(db.GetRetailerRegionTreePreorderTraversal(false, 0)),
              (std::vector<std::string>{"Acme", "  Acme East", "    Store A, MA #12", "    Store B, NH", "  Acme West",
                                        "    Store C, MA #7", "Bolt", "  Bolt Store, MA #1", "Selfie", "Lone Store"}));
    // True goes through the tree ordered by state, as the error tags below show, and gives short
    // store names; root 1 keeps only Acme's subtree.
    auto byState = db.GetRetailerRegionTreePreorderTraversal(true, 1);
    EXPECT_EQ(shown(byState), (std::vector<std::string>{"Acme", "  Acme East", "    Store A", "    Store B", "  Acme West",
                                                        "    Store C"}));
    ASSERT_TRUE(byState);
    // Preorder index 2 is Store A: Acme at 0, Acme East at 1, Store A at 2.
    const auto& storeA = (*byState)[2];
    EXPECT_EQ(storeA->ID(), 3);
    EXPECT_EQ(storeA->ParentID(), Variant(int32_t{2}));
    EXPECT_EQ(storeA->Depth(), 2);
    EXPECT_TRUE((*byState)[0]->ParentID().isNull());

    // The preorder IDs joined with ", "; with these rows preorder meets the IDs in rising order,
    // from 1 Acme through 10 Lone Store.
    EXPECT_EQ(db.GetRetailerRegionTree_FlatString(0), "1, 2, 3, 4, 5, 6, 7, 8, 9, 10");
    EXPECT_EQ(db.GetRetailerRegionTree_FlatString(1), "1, 2, 3, 4, 5, 6");
    EXPECT_EQ(db.GetRetailerRegionTree_FlatString(9), "9");
    // A division is not a root, so root 2 gives an empty string and no traversal at all.
    EXPECT_EQ(db.GetRetailerRegionTree_FlatString(2), "");
    EXPECT_FALSE(db.GetRetailerRegionTreePreorderTraversal(false, 2));
}

TEST_F(TreeTest, NodeArrayKeepsEmptySlotsAfterTheLastNode) {
    struct Case { int roots; size_t slots; };
    // One and 25 roots both give 26 slots and 26 roots give 51, so the array grows in steps of 25
    // and in each case an empty slot follows the last node.
    const Case cases[] = {{1, 26}, {25, 26}, {26, 51}};
    for (const auto& c : cases) {
        run("DELETE FROM RetailerRegion");
        // Each row has no parent and is therefore a root with no children.
        for (int i = 0; i < c.roots; ++i) run("INSERT INTO RetailerRegion (RetailerRegionDesc) VALUES ('R" + std::to_string(i) + "')");
        auto t = db.GetRetailerRegionTreePreorderTraversal(false, 0);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->size(), c.slots) << c.roots;
        EXPECT_TRUE((*t)[static_cast<size_t>(c.roots) - 1]);
        EXPECT_FALSE((*t)[static_cast<size_t>(c.roots)]);
    }
}

TEST_F(TreeTest, AnEmptyHierarchyHasNoTraversal) {
    EXPECT_FALSE(db.GetRetailerRegionTreePreorderTraversal(false, 0));
    EXPECT_EQ(db.GetRetailerRegionTree_FlatString(0), "");
}

// Rows 20 and 21 name each other as parent and neither names itself, so no row is a root and the
// hand-built tree starts at 20.
TEST_F(TreeTest, ParentLinksThatLoopStopTheReading) {
    run("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc) VALUES (20, 21, 'Loop A')");
    run("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc) VALUES (21, 20, 'Loop B')");
    auto tree = std::make_shared<clsDBTree>();
    tree->setConnectString(cs);
    // Generation 0 uses BaseFieldQuery. A later generation wraps FieldQuery around RecurQuery,
    // nested once per step below it, with BaseQuery innermost; FieldQuery's own "(" and each
    // RecurQuery's added "(" close together at the end.
    tree->setBaseQuery(" SELECT RetailerRegionID FROM RetailerRegion WHERE RetailerRegionID = 20");
    tree->setBaseFieldQuery(" SELECT RetailerRegionID, RetailerRegionDesc, RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionID = 20");
    tree->setRecurQuery(" SELECT RetailerRegionID FROM RetailerRegion WHERE RetailerRegionParentID IN");
    tree->setFieldQuery(" SELECT RetailerRegionID, RetailerRegionDesc, RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionParentID IN (");
    EXPECT_EQ(tree->GenerationSQL(2),
              " SELECT RetailerRegionID, RetailerRegionDesc, RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionParentID IN ("
              " SELECT RetailerRegionID FROM RetailerRegion WHERE RetailerRegionParentID IN("
              " SELECT RetailerRegionID FROM RetailerRegion WHERE RetailerRegionID = 20))");

    clsDBTreePreorder flattener;
    flattener.setKeyFieldName("RetailerRegionID");
    flattener.setParentKeyFieldName("RetailerRegionParentID");
    flattener.setValueFieldName("RetailerRegionDesc");
    // Preorder reads 20, then 21, then 20 again at generation 2; the repeated ID raises
    // kTreeCycleError, with the flattener's tag before the tree's and 20 named in the text.
    auto e = errorOf([&] { flattener.Execute(*tree); });
    EXPECT_EQ(e.number(), kTreeCycleError);
    EXPECT_TRUE(startsWith(e.source(), "[clsDBTreePreorder_Execute][clsDBTree_Execute]")) << e.source();
    EXPECT_NE(e.description().find("20"), std::string::npos) << e.description();
    EXPECT_EQ(tree->Generation(), 2);   // the failed generation left the counter where it was

    // Read from the start again, generation by generation: the third one stops.
    tree->setGeneration(0);
    // After rewinding, generations 0 and 1 read normally, and the third read would return Loop A a
    // second time.
    EXPECT_EQ(generation(*tree), (std::vector<std::string>{"Loop A"}));
    EXPECT_EQ(generation(*tree), (std::vector<std::string>{"Loop B"}));
    EXPECT_EQ(errorOf([&] { tree->Execute(); }).number(), kTreeCycleError);
}

TEST_F(TreeTest, GenerationQueriesAreBuiltAsWritten) {
    // Pieces shared by the expected texts. The CASE in longName adds ", state" and " #number" only
    // to stores (bit 4) that have those values, so Store B with no number shows as "Store B, NH".
    const std::string activeStores = " (ISNULL(Attributes, 0) & 4) = 4 AND (ISNULL(Attributes, 0) & 4096) = 0 AND ";
    const std::string roots = " (RetailerRegionParentID IS NULL OR ISNULL(RetailerRegionParentID, 0) = RetailerRegionID) ";
    const std::string order = " ORDER BY (ISNULL(Attributes, 0) & 0x4), RetailerRegionDesc";
    const std::string longName =
        " SELECT RetailerRegionID, CASE WHEN (ISNULL(Attributes, 0) & 0x4) = 0x4 THEN RetailerRegionDesc + "
        "(CASE WHEN ISNULL(RetailerStoreState, '') = '' THEN '' ELSE ', ' + RetailerStoreState END) + "
        "(CASE WHEN ISNULL(RetailerStoreNo, '') = '' THEN '' ELSE ' #' + RetailerStoreNo END) "
        "ELSE RetailerRegionDesc END  AS RetailerRegionDesc, RetailerRegionParentID FROM RetailerRegion WHERE";
    struct Case { std::shared_ptr<clsDBTree> tree; int16_t generation; std::string expected; };
    // With root 12 and state MA, generation 0 ends its root test with the ID and state clauses; in
    // generation 2 every level repeats the filter and state, and only the innermost carries the
    // root test.
    const Case cases[] = {
        {db.GetRetailerRegionTree(0, -1, false, ""), 0,
         " SELECT RetailerRegionID, RetailerRegionDesc, RetailerRegionParentID FROM RetailerRegion WHERE" + roots + order},
        {db.GetRetailerRegionTree(0, -1, false, ""), 1,
         longName + " RetailerRegionParentID IN ( SELECT DISTINCT RetailerRegionID FROM RetailerRegion WHERE" + roots + ")" +
             order},
        {db.GetRetailerRegionTree(12, 0x10004, true, "MA"), 0,
         " SELECT RetailerRegionID, RetailerRegionDesc, RetailerRegionParentID FROM RetailerRegion WHERE" + activeStores +
             roots + "and RetailerRegionID = 12 AND RetailerStoreState = 'MA' " + order},
        {db.GetRetailerRegionTree(12, 0x10004, true, "MA"), 2,
         " SELECT RetailerRegionID, RetailerRegionDesc, RetailerRegionParentID, DivisionID FROM RetailerRegion WHERE" +
             activeStores + " RetailerStoreState = 'MA' AND  RetailerRegionParentID IN (" +
             " SELECT DISTINCT RetailerRegionID FROM RetailerRegion WHERE" + activeStores +
             " RetailerStoreState = 'MA' AND  RetailerRegionParentID IN (" +
             " SELECT DISTINCT RetailerRegionID FROM RetailerRegion WHERE" + activeStores + roots +
             "and RetailerRegionID = 12 AND RetailerStoreState = 'MA' ))" + order},
        {db.GetRetailerRegionTree(0, 0, false, ""), 0,
         " SELECT RetailerRegionID, RetailerRegionDesc, RetailerRegionParentID FROM RetailerRegion WHERE"
         " (ISNULL(Attributes, 0) & 0) = 0 AND " + roots + order},
        {db.GetRetailerRegionTree_OrderByState(0), 0,
         " SELECT RetailerRegionID, RetailerRegionDesc, RetailerRegionParentID FROM RetailerRegion WHERE" + roots +
             " ORDER BY RetailerStoreState, RetailerRegionDesc, RetailerStoreNo"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.tree->GenerationSQL(c.generation), c.expected) << c.generation;
}

TEST_F(TreeTest, ErrorsCarryEveryTagOnTheirWay) {
    // Broken has only a base field query, and it names a table that does not exist, so its Execute
    // fails while opening the recordset.
    auto broken = std::make_shared<clsDBTree>();
    broken->setConnectString(cs);
    broken->setBaseFieldQuery("SELECT Nothing FROM NoSuchTable");
    // Renaming the table makes the first statement of every clsDB tree call fail inside
    // SQLExec_ExecSimpleSQL.
    run("ALTER TABLE RetailerRegion RENAME TO RegionsElsewhere");
    struct Case { std::function<void()> call; std::string tags; };
    const Case cases[] = {
        {[&] { broken->Execute(); }, "[clsDBTree_Execute][SQLExec_RunSQLReturnRS_RW]"},
        {[&] { db.GetRetailerRegionTree(0, -1, false, ""); }, "[clsDB.GetRetailerRegionTree][SQLExec_ExecSimpleSQL]"},
        {[&] { db.GetRetailerRegionTree_OrderByState(0); },
         "[clsDB_GetRetailerRegionTree_OrderByState][clsDB.GetRetailerRegionTree][SQLExec_ExecSimpleSQL]"},
        {[&] { db.GetRetailerRegionTreePreorderTraversal(true, 0); },
         "[clsDB_GetRetailerRegionTreePreorderTraversal][clsDB_GetRetailerRegionTree_OrderByState][clsDB.GetRetailerRegionTree]"},
        {[&] { db.GetRetailerRegionTree_FlatString(0); },
         "[clsDB_GetRetailerRegionTree_FlatString][clsDB_GetRetailerRegionTreePreorderTraversal][clsDB.GetRetailerRegionTree]"},
    };
    for (const auto& c : cases) {
        auto e = errorOf(c.call);
        // Each layer puts its tag in front, so the outermost call's tag comes first; tags from
        // below may follow.
        EXPECT_TRUE(startsWith(e.source(), c.tags)) << e.source();
    }
    EXPECT_EQ(broken->Generation(), 0);   // a failed generation leaves the counter where it was
}

// ---- distributor and builder trees ----

class RegionTreeTest : public TreeTest {
protected:
    // Distributor 11 "Ajax" with branches 12 (location and state), 13 (state only), 14
    // (location only, inactive) and 15 (neither, below 12); 16 "Bolt", its own parent; and the
    // KPX distributor every database starts with.
    void fillDistributors() {
        // Attributes 2 is on 12, 13 and 15 and 4096 on 14; 16 names itself as parent.
        const char* rows[] = {
            "(11, NULL, 'Ajax', NULL, NULL, 0)",         "(12, 11, 'Ajax', 'Macon', 'GA', 2)",
            "(13, 11, 'Ajax', NULL, 'TX', 2)",           "(14, 11, 'Ajax', 'Reno', NULL, 4096)",
            "(15, 12, 'Depot', NULL, NULL, 2)",          "(16, 16, 'Bolt', 'Waco', 'TX', 0)",
        };
        for (const char* r : rows)
            run(std::string("INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionParentID, "
                            "DistributorRegionName, DistributorRegionLocation, DistributorRegionState, Attributes) VALUES ") + r);
    }
    // Builder 10 "Homes" with 11 "Alpha" (and its 13 "Zed") and 12 "Beta" (inactive); 20 "Acme".
    void fillBuilders() {
        // Attributes 1 is on 10, 11 and 13; Beta's 4097 is 4096 + 1, the bit together with the
        // inactive flag; Acme has neither.
        const char* rows[] = {"(10, NULL, 'Homes', 1)", "(11, 10, 'Alpha', 1)", "(12, 10, 'Beta', 4097)",
                              "(13, 11, 'Zed', 1)",     "(20, NULL, 'Acme', 0)"};
        for (const char* r : rows)
            run(std::string("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionParentID, BuilderRegionName, "
                            "Attributes) VALUES ") + r);
    }
};

TEST_F(RegionTreeTest, DistributorGenerationsShowBranchesWithLocationAndState) {
    fillDistributors();
    auto tree = db.GetDistributorTree(0, -1);
    EXPECT_EQ(generation(*tree, "DistributorRegionName"), (std::vector<std::string>{"Ajax", "Bolt", "KPX"}));
    // A branch's name is RTRIM(RTRIM(name + ' ' + location) + ', ' + state): for 14, "Ajax Reno" +
    // ", " + "" trims to "Ajax Reno,"; for 13, "Ajax " trims to "Ajax" and becomes "Ajax, TX".
    EXPECT_EQ(generation(*tree, "DistributorRegionName"),
              (std::vector<std::string>{"Ajax Macon, GA", "Ajax Reno,", "Ajax, TX"}));
    EXPECT_EQ(generation(*tree, "DistributorRegionName"), (std::vector<std::string>{"Depot,"}));
    EXPECT_TRUE(generation(*tree, "DistributorRegionName").empty());
    // Bolt named itself as parent; building the tree cleared that link, and Bolt was read as a
    // root.
    EXPECT_TRUE(scalar("SELECT DistributorRegionParentID FROM DistributorRegion WHERE DistributorRegionID = 16").isNull());

    // One root asked for, and a branch asked for as a root (an empty tree).
    EXPECT_EQ(generation(*db.GetDistributorTree(16, -1), "DistributorRegionName"), (std::vector<std::string>{"Bolt"}));
    // Branch 12 is not a root, so nothing is read.
    EXPECT_TRUE(generation(*db.GetDistributorTree(12, -1), "DistributorRegionName").empty());
    // Active only: the inactive branch and nothing else goes.
    auto active = db.GetDistributorTree(0, 0x10000);
    // Reads past the roots, since generation 1 is where this filter changes what is read.
    generation(*active, "DistributorRegionName");
    EXPECT_EQ(generation(*active, "DistributorRegionName"), (std::vector<std::string>{"Ajax Macon, GA", "Ajax, TX"}));
}

TEST_F(RegionTreeTest, BuilderFilterHidesAWholeSubtree) {
    fillBuilders();
    struct Case { int32_t root, filter; std::vector<std::vector<std::string>> generations; };
    // Root -5 with filter 0 reads like the full tree. Filter 0x10001 drops Acme (bit 1 clear) and
    // Beta (inactive), while Zed stays because its parent Alpha does.
    const Case cases[] = {
        {0, -1, {{"Acme", "Homes"}, {"Alpha", "Beta"}, {"Zed"}}},
        {-5, 0, {{"Acme", "Homes"}, {"Alpha", "Beta"}, {"Zed"}}},
        {0, 0x10000, {{"Acme", "Homes"}, {"Alpha"}, {"Zed"}}},
        {0, 0x10001, {{"Homes"}, {"Alpha"}, {"Zed"}}},
        {0, 1, {{"Homes"}, {"Alpha", "Beta"}, {"Zed"}}},
        {10, -1, {{"Homes"}, {"Alpha", "Beta"}, {"Zed"}}},
        {11, -1, {}},
    };
    for (const auto& c : cases) {
        auto tree = db.GetBuilderTree(c.root, c.filter);
        // After the expected generations one more read must be empty; for root 11, with none
        // expected, the first read already is.
        for (const auto& expected : c.generations) EXPECT_EQ(generation(*tree, "BuilderRegionName"), expected) << c.filter;
        EXPECT_TRUE(generation(*tree, "BuilderRegionName").empty()) << c.root << " " << c.filter;
    }
}

TEST_F(RegionTreeTest, DistributorAndBuilderQueriesAreSentAsWritten) {
    RecordingRunner log;
    auto distributors = db.GetDistributorTree(0, 0x10002);
    auto one = db.GetDistributorTree(7, -1);
    auto builders = db.GetBuilderTree(9, 1);
    // Building the three trees sends only the self-parent UPDATE, one per tree, and no generation
    // query.
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{
                  "UPDATE DistributorRegion SET DistributorRegionParentID = NULL WHERE DistributorRegionParentID = "
                  "DistributorRegionID AND DistributorRegionParentID IS NOT NULL",
                  "UPDATE DistributorRegion SET DistributorRegionParentID = NULL WHERE DistributorRegionParentID = "
                  "DistributorRegionID AND DistributorRegionParentID IS NOT NULL",
                  "UPDATE BuilderRegion SET BuilderRegionParentID = NULL WHERE BuilderRegionParentID = BuilderRegionID "
                  "AND BuilderRegionParentID IS NOT NULL"}));
    const std::string activeWith2 = " (ISNULL(Attributes, 0) & 2) = 2 AND (ISNULL(Attributes, 0) & 4096) = 0 AND ";
    const std::string distributorRoot =
        " (DistributorRegionParentID IS NULL OR ISNULL(DistributorRegionParentID, 0) = DistributorRegionID) ";
    // The pinned text carries two spaces before WHERE in this generation.
    EXPECT_EQ(distributors->GenerationSQL(0),
              " SELECT DistributorRegionID, DistributorRegionName, DistributorRegionParentID FROM DistributorRegion  WHERE" +
                  activeWith2 + distributorRoot + " ORDER BY DistributorRegionName");
    EXPECT_EQ(distributors->GenerationSQL(1),
              " SELECT DistributorRegionID, RTRIM(RTRIM(DistributorRegionName + ' ' + ISNULL(DistributorRegionLocation, ''))"
              " + ', ' + ISNULL(DistributorRegionState, '')) AS DistributorRegionName, DistributorRegionParentID FROM "
              "DistributorRegion WHERE" + activeWith2 + " DistributorRegionParentID IN ( SELECT DISTINCT DistributorRegionID "
              "FROM DistributorRegion WHERE" + activeWith2 + distributorRoot + ") ORDER BY DistributorRegionName");
    // With mask -1 there is no filter text, so WHERE is followed by two spaces, and the root test
    // ends in the clause for ID 7.
    EXPECT_EQ(one->GenerationSQL(0),
              " SELECT DistributorRegionID, DistributorRegionName, DistributorRegionParentID FROM DistributorRegion WHERE "
              " (DistributorRegionParentID IS NULL OR ISNULL(DistributorRegionParentID, 0) = DistributorRegionID) and "
              "DistributorRegionID = 7 ORDER BY DistributorRegionName");
    const std::string bit1 = " (ISNULL(Attributes, 0) & 1) = 1 AND ";
    const std::string builderRoot =
        " (BuilderRegionParentID IS NULL OR ISNULL(BuilderRegionParentID, 0) = BuilderRegionID) and BuilderRegionID = 9";
    EXPECT_EQ(builders->GenerationSQL(0), " SELECT BuilderRegionID, BuilderRegionName, BuilderRegionParentID FROM "
                                          "BuilderRegion WHERE" + bit1 + builderRoot + " ORDER BY BuilderRegionName");
    EXPECT_EQ(builders->GenerationSQL(2),
              " SELECT BuilderRegionID, BuilderRegionName, BuilderRegionParentID FROM BuilderRegion WHERE" + bit1 +
                  " BuilderRegionParentID IN ( SELECT DISTINCT BuilderRegionID FROM BuilderRegion WHERE" + bit1 +
                  " BuilderRegionParentID IN ( SELECT DISTINCT BuilderRegionID FROM BuilderRegion WHERE" + bit1 +
                  builderRoot + ")) ORDER BY BuilderRegionName");
}

TEST_F(RegionTreeTest, AFailedRepairStopsTheReaderWithTheGatewayTag) {
    run("ALTER TABLE DistributorRegion RENAME TO Elsewhere");
    run("ALTER TABLE BuilderRegion RENAME TO Elsewhere2");
    // With the table renamed, the self-parent UPDATE fails and stops the call, tagged by the
    // gateway method and then SQLExec.
    EXPECT_TRUE(startsWith(errorOf([&] { db.GetDistributorTree(0, -1); }).source(),
                           "[clsDB_GetDistributorTree][SQLExec_ExecSimpleSQL]"));
    EXPECT_TRUE(startsWith(errorOf([&] { db.GetBuilderTree(0, -1); }).source(),
                           "[clsDB_GetBuilderTree][SQLExec_ExecSimpleSQL]"));
}

TEST_F(RegionTreeTest, DistributorAndBuilderTraversalsIgnoreAttributes) {
    fillDistributors();
    fillBuilders();
    run("UPDATE BuilderRegion SET BuilderRegionParentID = 20 WHERE BuilderRegionID = 20");   // its own parent: a root
    RecordingRunner log;
    auto distributors = db.GetDistributorTreePreorderTraversal(0);
    // Preorder includes inactive Ajax Reno, since traversals apply no filter.
    EXPECT_EQ(shown(distributors), (std::vector<std::string>{"Ajax", "  Ajax Macon, GA", "    Depot,", "  Ajax Reno,",
                                                             "  Ajax, TX", "Bolt", "KPX"}));
    ASSERT_TRUE(distributors);
    const auto& depot = (*distributors)[2];
    EXPECT_EQ(depot->ID(), 15);
    EXPECT_EQ(depot->ParentID(), Variant(int32_t{12}));
    EXPECT_EQ(depot->Depth(), 2);
    EXPECT_TRUE((*distributors)[0]->ParentID().isNull());
    // Seven nodes fill slots 0 to 6, so slot 7 is empty.
    EXPECT_FALSE((*distributors)[7]);

    // Inactive builders too; the repair runs first, so 20 is read as a root.
    EXPECT_EQ(shown(db.GetBuilderTreePreorderTraversal(0)),
              (std::vector<std::string>{"Acme", "Homes", "  Alpha", "    Zed", "  Beta"}));
    EXPECT_TRUE(scalar("SELECT BuilderRegionParentID FROM BuilderRegion WHERE BuilderRegionID = 20").isNull());
    // Builder 11 is not a root, so its traversal is null and shows nothing.
    EXPECT_EQ(shown(db.GetBuilderTreePreorderTraversal(11)), std::vector<std::string>{});
    EXPECT_FALSE(db.GetBuilderTreePreorderTraversal(11));
    EXPECT_FALSE(db.GetDistributorTreePreorderTraversal(12));
    // No filter in any generation.
    for (const auto& text : log.texts()) EXPECT_EQ(text.find("Attributes"), std::string::npos) << text;
}

TEST_F(RegionTreeTest, BuilderFlatStringListsTheSubtreeInPreorder) {
    fillBuilders();
    struct Case { int32_t root; const char* ids; };
    // Root 0 and -1 both list every top builder, Acme (20) before Homes (10) by name, each
    // followed by its subtree in preorder.
    const Case cases[] = {{10, "10, 11, 13, 12"}, {20, "20"}, {0, "20, 10, 11, 13, 12"}, {-1, "20, 10, 11, 13, 12"}};
    for (const auto& c : cases) EXPECT_EQ(db.GetBuilderTree_FlatString(c.root), c.ids) << c.root;

    // A sub-builder, a builder that is not there, and no builder at all: no list to put in an IN.
    for (int32_t root : {11, 99}) {
        auto e = errorOf([&] { db.GetBuilderTree_FlatString(root); });
        EXPECT_EQ(e.number(), kGatewayArgumentError);
        // Equal, not just a prefix: the error is raised in the gateway method, so only its two
        // tags appear.
        EXPECT_EQ(e.source(), "[clsDB_GetBuilderTree_FlatString][clsDB.GetBuilderTree_FlatString]");
        EXPECT_EQ(e.description(), "Builder region " + std::to_string(root) + " is not a top-level builder.");
    }
    run("DELETE FROM BuilderRegion");
    // An empty table gives a separate message rather than an empty list.
    EXPECT_EQ(errorOf([&] { db.GetBuilderTree_FlatString(0); }).description(), "There is no builder.");

    run("ALTER TABLE BuilderRegion RENAME TO Gone");
    // The failure comes from the self-parent UPDATE inside GetBuilderTree, wrapped by the
    // traversal and then by the flat string.
    EXPECT_TRUE(startsWith(errorOf([&] { db.GetBuilderTree_FlatString(10); }).source(),
                           "[clsDB_GetBuilderTree_FlatString][clsDB_GetBuilderTreePreorderTraversal][clsDB_GetBuilderTree]"));
    run("ALTER TABLE DistributorRegion RENAME TO Gone2");
    EXPECT_TRUE(startsWith(errorOf([&] { db.GetDistributorTreePreorderTraversal(0); }).source(),
                           "[clsDB_GetDistributorTreePreorderTraversal][clsDB_GetDistributorTree]"));
}

TEST_F(RegionTreeTest, DeepChainsReadToTheBottomInEveryTree) {
    // Chains 24 levels deep, each region the parent of the next: the retailer, distributor and
    // builder trees each read every level, in order, whatever the depth. The builder chain
    // carries an inactive region at level 16, whose whole branch an active-only read hides.
    const int depth = 24, inactive = 16;
    struct Chain { const char* table; const char* columns; };
    const Chain chains[] = {
        {"RetailerRegion", "(RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, Attributes)"},
        {"DistributorRegion", "(DistributorRegionID, DistributorRegionParentID, DistributorRegionName, Attributes)"},
        {"BuilderRegion", "(BuilderRegionID, BuilderRegionParentID, BuilderRegionName, Attributes)"},
    };
    // Each chain uses IDs 1000 to 1023, each row the parent of the next.
    for (const auto& c : chains)
        for (int level = 0; level < depth; ++level) {
            const int id = 1000 + level;
            // Level 0 has no parent; only level 16 carries the inactive flag 4096.
            run(std::string("INSERT INTO ") + c.table + " " + c.columns + " VALUES (" + std::to_string(id) + ", " +
                (level == 0 ? std::string("NULL") : std::to_string(id - 1)) + ", 'L" + std::to_string(level) + "', " +
                (level == inactive ? "4096" : "0") + ")");
        }
    std::string expected;
    // Builds "1000, 1001, ..., 1023", with the separator before every ID except the first.
    for (int level = 0; level < depth; ++level) expected += (level ? ", " : "") + std::to_string(1000 + level);

    EXPECT_EQ(db.GetRetailerRegionTree_FlatString(1000), expected);
    // Flat strings take no filter, so the inactive level 16 and everything below it is listed too.
    EXPECT_EQ(db.GetBuilderTree_FlatString(1000), expected);
    auto distributors = db.GetDistributorTreePreorderTraversal(1000);
    ASSERT_TRUE(distributors);
    int count = 0;
    // In a straight chain each node's depth equals its place in the preorder, and its ID is 1000
    // plus that place.
    for (const auto& node : *distributors) {
        if (!node) break;
        EXPECT_EQ(node->Depth(), count);
        EXPECT_EQ(node->ID(), 1000 + count);
        ++count;
    }
    EXPECT_EQ(count, depth);

    // Generations 0 to 15 hold one row each; level 16 is filtered out, and level 17's parent is
    // then missing from the IN, so every later read is empty.
    auto active = db.GetBuilderTree(1000, 0x10000);
    for (int level = 0; level < inactive; ++level)
        EXPECT_EQ(generation(*active, "BuilderRegionName"), (std::vector<std::string>{"L" + std::to_string(level)}));
    EXPECT_TRUE(generation(*active, "BuilderRegionName").empty());
    EXPECT_TRUE(generation(*active, "BuilderRegionName").empty());
}
