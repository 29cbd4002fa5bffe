#include "data/clsDB.h"

#include "DataTestDb.h"

using namespace datatest;
using basic::Variant;

class TreeTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        db.setConnection(cs);
    }
    // Retailer 1 with divisions 2 (active) and 5 (inactive) and their stores; retailer 7 with
    // one store; 9 is its own parent; 10 is a store at the top.
    void fillRetailers() {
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
    static std::vector<std::string> generation(clsDBTree& tree, const char* column = "RetailerRegionDesc") {
        auto rs = tree.Execute();
        std::vector<std::string> out;
        for (; !rs->EOF_(); rs->MoveNext()) out.push_back(basic::CStr(rs->Fields(Variant(column)).Value()));
        return out;
    }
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
    auto tree = db.GetRetailerRegionTree(0, -1, false, "");
    EXPECT_EQ(tree->Generation(), 0);
    // Roots carry their plain names, non-stores before stores, each by name.
    EXPECT_EQ(generation(*tree), (std::vector<std::string>{"Acme", "Bolt", "Selfie", "Lone Store"}));
    // Deeper stores show their state and number when they have them.
    EXPECT_EQ(generation(*tree), (std::vector<std::string>{"Acme East", "Acme West", "Bolt Store, MA #1"}));
    EXPECT_EQ(generation(*tree), (std::vector<std::string>{"Store A, MA #12", "Store B, NH", "Store C, MA #7"}));
    EXPECT_TRUE(generation(*tree).empty());
    EXPECT_EQ(tree->Generation(), 4);
    EXPECT_TRUE(generation(*tree).empty());   // past the end: empty again, and the counter still goes up
    EXPECT_EQ(tree->Generation(), 5);
    // The self-parented row was repaired into a root.
    EXPECT_TRUE(scalar("SELECT RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionID = 9").isNull());
    tree->setGeneration(0);
    EXPECT_EQ(generation(*tree).size(), 4u);
}

TEST_F(TreeTest, ShortNamesCarryDivisionsBelowTheRoots) {
    fillRetailers();
    run("UPDATE RetailerRegion SET DivisionID = 42 WHERE RetailerRegionID = 5");
    auto tree = db.GetRetailerRegionTree(1, -1, true, "");
    auto roots = tree->Execute();
    EXPECT_EQ(roots->RecordCount(), 1);
    EXPECT_EQ(errorOf([&] { roots->Fields(Variant("DivisionID")); }).number(), ado::adoerr::ItemNotFound);
    // Below the roots each row brings its division number along.
    auto divisions = tree->Execute();
    std::vector<std::string> numbered;
    for (; !divisions->EOF_(); divisions->MoveNext()) {
        const Variant division = divisions->Fields(Variant("DivisionID")).Value();
        numbered.push_back(basic::CStr(divisions->Fields(Variant("RetailerRegionDesc")).Value()) + " " +
                           (division.isNull() ? "Null" : basic::CStr(division)));
    }
    EXPECT_EQ(numbered, (std::vector<std::string>{"Acme East Null", "Acme West 42"}));
    EXPECT_EQ(generation(*tree), (std::vector<std::string>{"Store A", "Store B", "Store C"}));
}

TEST_F(TreeTest, FiltersApplyToEveryGeneration) {
    fillRetailers();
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
        for (auto rows = generation(*tree); !rows.empty(); rows = generation(*tree)) sizes.push_back(rows.size());
        EXPECT_EQ(sizes, c.sizes) << c.root << " " << c.mask << " " << c.state;
    }
}

TEST_F(TreeTest, PreorderAndFlatString) {
    fillRetailers();
    EXPECT_EQ(shown(db.GetRetailerRegionTreePreorderTraversal(false, 0)),
              (std::vector<std::string>{"Acme", "  Acme East", "    Store A, MA #12", "    Store B, NH", "  Acme West",
                                        "    Store C, MA #7", "Bolt", "  Bolt Store, MA #1", "Selfie", "Lone Store"}));
    auto byState = db.GetRetailerRegionTreePreorderTraversal(true, 1);
    EXPECT_EQ(shown(byState), (std::vector<std::string>{"Acme", "  Acme East", "    Store A", "    Store B", "  Acme West",
                                                        "    Store C"}));
    ASSERT_TRUE(byState);
    const auto& storeA = (*byState)[2];
    EXPECT_EQ(storeA->ID(), 3);
    EXPECT_EQ(storeA->ParentID(), Variant(int32_t{2}));
    EXPECT_EQ(storeA->Depth(), 2);
    EXPECT_TRUE((*byState)[0]->ParentID().isNull());

    EXPECT_EQ(db.GetRetailerRegionTree_FlatString(0), "1, 2, 3, 4, 5, 6, 7, 8, 9, 10");
    EXPECT_EQ(db.GetRetailerRegionTree_FlatString(1), "1, 2, 3, 4, 5, 6");
    EXPECT_EQ(db.GetRetailerRegionTree_FlatString(9), "9");
    EXPECT_EQ(db.GetRetailerRegionTree_FlatString(2), "");
    EXPECT_FALSE(db.GetRetailerRegionTreePreorderTraversal(false, 2));
}

TEST_F(TreeTest, NodeArrayKeepsEmptySlotsAfterTheLastNode) {
    struct Case { int roots; size_t slots; };
    const Case cases[] = {{1, 26}, {25, 26}, {26, 51}};
    for (const auto& c : cases) {
        run("DELETE FROM RetailerRegion");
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

TEST_F(TreeTest, ParentLinksThatLoopStopTheReading) {
    run("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc) VALUES (20, 21, 'Loop A')");
    run("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc) VALUES (21, 20, 'Loop B')");
    auto tree = std::make_shared<clsDBTree>();
    tree->setConnectString(cs);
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
    auto e = errorOf([&] { flattener.Execute(*tree); });
    EXPECT_EQ(e.number(), kTreeCycleError);
    EXPECT_TRUE(startsWith(e.source(), "[clsDBTreePreorder_Execute][clsDBTree_Execute]")) << e.source();
    EXPECT_NE(e.description().find("20"), std::string::npos) << e.description();
    EXPECT_EQ(tree->Generation(), 2);   // the failed generation left the counter where it was

    // Read from the start again, generation by generation: the third one stops.
    tree->setGeneration(0);
    EXPECT_EQ(generation(*tree), (std::vector<std::string>{"Loop A"}));
    EXPECT_EQ(generation(*tree), (std::vector<std::string>{"Loop B"}));
    EXPECT_EQ(errorOf([&] { tree->Execute(); }).number(), kTreeCycleError);
}

TEST_F(TreeTest, GenerationQueriesAreBuiltAsWritten) {
    const std::string activeStores = " (ISNULL(Attributes, 0) & 4) = 4 AND (ISNULL(Attributes, 0) & 4096) = 0 AND ";
    const std::string roots = " (RetailerRegionParentID IS NULL OR ISNULL(RetailerRegionParentID, 0) = RetailerRegionID) ";
    const std::string order = " ORDER BY (ISNULL(Attributes, 0) & 0x4), RetailerRegionDesc";
    const std::string longName =
        " SELECT RetailerRegionID, CASE WHEN (ISNULL(Attributes, 0) & 0x4) = 0x4 THEN RetailerRegionDesc + "
        "(CASE WHEN ISNULL(RetailerStoreState, '') = '' THEN '' ELSE ', ' + RetailerStoreState END) + "
        "(CASE WHEN ISNULL(RetailerStoreNo, '') = '' THEN '' ELSE ' #' + RetailerStoreNo END) "
        "ELSE RetailerRegionDesc END  AS RetailerRegionDesc, RetailerRegionParentID FROM RetailerRegion WHERE";
    struct Case { std::shared_ptr<clsDBTree> tree; int16_t generation; std::string expected; };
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
    auto broken = std::make_shared<clsDBTree>();
    broken->setConnectString(cs);
    broken->setBaseFieldQuery("SELECT Nothing FROM NoSuchTable");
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
        EXPECT_TRUE(startsWith(e.source(), c.tags)) << e.source();
    }
    EXPECT_EQ(broken->Generation(), 0);   // a failed generation leaves the counter where it was
}
