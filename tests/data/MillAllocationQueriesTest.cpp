// The gateway's mill allocation queries: the allocated mills and their definitions as records,
// the tests of the method a region uses, and the deletes, each all or nothing.
#include "GatewayFixture.h"
#include "data/clsRetailMillAlloc.h"
#include "data/clsRetailMillAllocCriteria.h"
#include "database/procedures/Procedures.h"

using namespace datatest;
using basic::Variant;

// The gateway db under test reads rows that GatewayTest provides, and the tests here only change
// or delete those rows.
class MillAllocationQueriesTest : public GatewayTest {
protected:
    // Counts the rows of one definition in a criterion or percent table, which lets a test see
    // what a delete kept or removed.
    long criteria(const std::string& table, int32_t allocation) {
        return count("SELECT COUNT(*) FROM " + table + " WHERE RetailMillAllocID = " + std::to_string(allocation));
    }
};

// RecordingRunner keeps every statement sent while it lives, so each test checks both the results
// and the exact calls made.
TEST_F(MillAllocationQueriesTest, AllocatedMillsAndTheirCriteria) {
    RecordingRunner sent;
    // The rows come back ordered by mill name, not by mill or definition ID.
    EXPECT_EQ(rows(db.GetRetailMillAllocRecordset(7), {"MillID", "MillName", "RetailMillAllocID"}),
              (std::vector<std::string>{"1|North Mill|3", "5|Pine Mill|5", "2|South Mill|4"}));
    // The mills the mill list offers (active or always included) that have no definition yet.
    EXPECT_EQ(rows(db.GetUnAllocatedMills(1), {"MillID", "MillName"}),
              (std::vector<std::string>{"4|Always Mill", "5|Pine Mill"}));
    // Region 6 has no definitions, so every mill on offer comes back, ordered by name.
    EXPECT_EQ(column(db.GetUnAllocatedMills(6), "MillName"),
              (std::vector<std::string>{"Always Mill", "North Mill", "Pine Mill", "South Mill"}));
    EXPECT_EQ(column(db.GetRetailMillAllocProducts(3), "ProductTypeID"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec GetRetailMillAlloc 7", "exec GetUnAllocatedMills 1",
                                                      "exec GetUnAllocatedMills 6", "exec GetRetailMillAllocProducts 3"}));

    // Product 1 and state WA stand in two definitions of retailer 7; its retailer criterion in one.
    sent.clear();
    // A duplicate is a criterion value that two definitions of the same region both hold; region 1
    // has none for products.
    EXPECT_TRUE(db.RetailMillAllocByProductHasDuplicates(7));
    EXPECT_TRUE(db.RetailMillAllocByStateHasDuplicates(7));
    EXPECT_FALSE(db.RetailMillAllocbyRetailerRegionHasDuplicates(7));
    EXPECT_FALSE(db.RetailMillAllocByProductHasDuplicates(1));
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec CheckDuplicates_RetailMillAllocByProduct 7",
                                                      "exec CheckDuplicates_RetailMillAllocByState 7",
                                                      "exec CheckDuplicates_RetailMillAllocByRetailerRegion 7",
                                                      "exec CheckDuplicates_RetailMillAllocByProduct 1"}));
    // One more retailer criterion row, under definition 5, turns the retailer check for region 7
    // true.
    run("INSERT INTO RetailMillAllocByRetailerRegion (RetailerRegionID, RetailMillAllocID) VALUES (7, 5)");
    EXPECT_TRUE(db.RetailMillAllocbyRetailerRegionHasDuplicates(7));

    sent.clear();
    // This check is a direct SELECT, not a procedure, and it is true when region 1 already has a
    // definition for that mill.
    EXPECT_TRUE(db.IsRetailMillAllocDefined(1, 1));
    EXPECT_FALSE(db.IsRetailMillAllocDefined(1, 5));
    EXPECT_EQ(sent.texts().front(), "SELECT RetailMillAllocID FROM RetailMillAlloc WHERE RetailerRegionID = 1 and MillID = 1");
}

TEST_F(MillAllocationQueriesTest, DefinitionsAndPercentRecords) {
    RecordingRunner sent;
    // Looks the definition up by region and mill and loads its product, state and retailer
    // criteria with it.
    auto north = db.GetRetailMillAllocObject(7, 1);
    ASSERT_TRUE(north);
    EXPECT_EQ(sent.texts().front(), "exec GetRetailMillAllocByRetailMill 7, 1");
    EXPECT_EQ(north->RetailMillAllocID(), 3);
    EXPECT_EQ(north->RetailerRegionID(), 7);
    // Loaded with its criteria.
    EXPECT_EQ(north->Products()->Count(), 2);
    EXPECT_EQ(north->States()->Count(), 1);
    EXPECT_EQ(north->Retailers()->Count(), 0);
    // Region 6 has no definition for mill 1, so the result is empty.
    EXPECT_FALSE(db.GetRetailMillAllocObject(6, 1));

    // The argument is a definition ID; region 1's two definitions hold 0.6 and 0.4 of the
    // allocation.
    auto percent = db.GetRetailMillAllocByPercent(1);
    EXPECT_EQ(percent->RetailMillAllocByPercentID(), 1);
    EXPECT_DOUBLE_EQ(percent->AllocPercent(), 0.6);
    auto byMill = db.GetRetailMillAllocPercentByMill(1, 2);
    EXPECT_EQ(byMill->RetailMillAllocByPercentID(), 2);
    EXPECT_DOUBLE_EQ(byMill->AllocPercent(), 0.4);
    // None stored: the factory's new, unsaved record.
    for (const auto& none : {db.GetRetailMillAllocByPercent(3), db.GetRetailMillAllocPercentByMill(7, 1),
                             db.GetRetailMillAllocPercentByMill(6, 1)}) {
        // Even when nothing is stored, a record is returned with IDs 0, so callers can fill it and
        // save it without a null check.
        ASSERT_TRUE(none);
        EXPECT_EQ(none->RetailMillAllocByPercentID(), 0);
        EXPECT_EQ(none->RetailMillAllocID(), 0);
    }
    sent.clear();
    db.GetRetailMillAllocPercentByMill(1, 2);
    // The lookup by mill is a single joined SELECT over the percent and definition tables, with
    // the region and mill placed inline.
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"select * FROM RetailMillAllocByPercent p, RetailMillAlloc a Where "
                                                      "p.RetailMillAllocID = a.RetailMillAllocID AND a.RetailerRegionID = "
                                                      "1 AND a.MillID = 2"}));
}

// Replaces a procedure for the life of the object, then puts the original back.
class ProcedureStandIn {
public:
    // Copies the procedure registered under that name, which must exist because Find's result is
    // dereferenced, then registers one with the same name and parameters but the given body.
    ProcedureStandIn(const std::string& name, procedures::Body body) : original_(*procedures::Find(name)) {
        procedures::Register({original_.name, original_.parameters, std::move(body)});
    }
    // Registering the saved copy puts the original back when the object leaves scope, even if an
    // assertion ended the test early.
    ~ProcedureStandIn() { procedures::Register(original_); }

private:
    procedures::Procedure original_;
};

TEST_F(MillAllocationQueriesTest, CollectionOfDefinitionsKeyedByID) {
    // Region 7 has three definitions; the collection indexes them from 1 and also keys each as "K"
    // plus its ID.
    auto all = db.GetRetailMillAllocCollection(7);
    ASSERT_EQ(all->Count(), 3);
    EXPECT_EQ(all->Item(1)->RetailMillAllocID(), 3);   // in the order of the mill names
    EXPECT_EQ(all->Item(2)->RetailMillAllocID(), 5);
    EXPECT_EQ(all->Item(3)->RetailMillAllocID(), 4);
    EXPECT_EQ(all->Item("K4")->Products()->Count(), 1);
    EXPECT_EQ(all->Item("K5")->States()->Count(), 1);
    // A region with no definitions gives an empty collection, not an error.
    EXPECT_EQ(db.GetRetailMillAllocCollection(6)->Count(), 0);

    // A mill listed whose definition is not found (gone in between) is an object not set.
    ProcedureStandIn gone("GetRetailMillAllocByRetailMill", [](procedures::Call& call) {
        // The body returns the expected columns but no rows, so the lookup for each listed mill
        // finds nothing.
        call.returnRows("SELECT RetailMillAllocID, CreationDate, RetailerRegionID, MillID FROM RetailMillAlloc WHERE 1 = 0");
    });
    // Building the collection then fails with ObjectVariableNotSet under its own tag, rather than
    // holding an unset item.
    auto e = errorOf([&] { db.GetRetailMillAllocCollection(7); });
    EXPECT_EQ(e.number(), basic::err::ObjectVariableNotSet);
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_GetRetailMillAllocCollection]")) << e.source();
}

TEST_F(MillAllocationQueriesTest, MethodOfARegion) {
    RecordingRunner sent;
    // Only the newest rebate row, taken by CreationDate in descending order, decides the answer.
    EXPECT_FALSE(db.IsRetailerRebateAdvanced(1));   // an older row marked advanced does not count
    EXPECT_TRUE(db.IsRetailerRebateAdvanced(7));
    EXPECT_FALSE(db.IsRetailerRebateAdvanced(6));   // the newest row's flag is Null
    EXPECT_FALSE(db.IsRetailerRebateAdvanced(4));   // no rebate information
    EXPECT_EQ(sent.texts().front(), "SELECT RebateTypeAdvanced FROM RetailerRegionRebateInfo WHERE RetailerRegionID = 1 "
                                    "ORDER BY CreationDate Desc");

    // A region's method counts as defined when its definition for that mill has at least one
    // product, state or retailer criterion.
    struct Case { int32_t region, mill; bool defined; };
    for (const Case& c : {Case{7, 1, true}, Case{7, 2, true}, Case{7, 5, true},   // one state row is enough
                          Case{1, 1, false}}) {
        EXPECT_EQ(db.IsRetailerRebateAdvancedDefined(c.region, c.mill), c.defined) << c.region << " " << c.mill;
    }
    sent.clear();
    // With no definition for region 6 and mill 1, only the lookup is sent and no criterion query
    // follows.
    EXPECT_FALSE(db.IsRetailerRebateAdvancedDefined(6, 1));
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec GetRetailMillAllocByRetailMill 6, 1"}));
    sent.clear();
    db.IsRetailerRebateAdvancedDefined(7, 5);
    // The criterion check for a definition is one UNION across the three criterion tables, each
    // filtered by the definition's ID.
    EXPECT_EQ(sent.last(), "select RetailMillAllocID FROM RetailMillAllocByProduct WHERE RetailMillAllocID = 5 UNION "
                           "select RetailMillAllocID FROM RetailMillAllocByState WHERE RetailMillAllocID = 5 UNION "
                           "select RetailMillAllocID FROM RetailMillAllocByRetailerRegion WHERE RetailMillAllocID = 5");
}

// The simple delete clears percent rows and the advanced delete clears the three criterion tables;
// both leave the definitions in place.
TEST_F(MillAllocationQueriesTest, DeletesOfOneMethodKeepTheDefinitions) {
    RecordingRunner sent;
    // Each delete first collects the region's definition IDs, then sends one DELETE with those IDs
    // in an IN list.
    db.DeleteRetailMillAllocSimple(1);
    db.DeleteRetailMillAllocAdvanced(7);
    EXPECT_EQ(sent.texts(),
              (std::vector<std::string>{"SELECT RetailMillAllocID FROM RetailMillAlloc WHERE RetailerRegionID = 1",
                                        "DELETE RetailMillAllocByPercent WHERE RetailMillAllocID IN (1,2)",
                                        "SELECT RetailMillAllocID FROM RetailMillAlloc WHERE RetailerRegionID = 7",
                                        "DELETE RetailMillAllocByProduct WHERE RetailMillAllocID IN (3,4,5)",
                                        "DELETE RetailMillAllocByRetailerRegion WHERE RetailMillAllocID IN (3,4,5)",
                                        "DELETE RetailMillAllocByState WHERE RetailMillAllocID IN (3,4,5)"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocByPercent"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocByProduct") + count("SELECT COUNT(*) FROM RetailMillAllocByState") +
                  count("SELECT COUNT(*) FROM RetailMillAllocByRetailerRegion"),
              0);
    // All five definitions remain after both deletes.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAlloc"), 5);

    // A region without definitions: only the question is sent.
    sent.clear();
    // With no IDs found, no DELETE is sent, so an empty IN list never reaches the database.
    db.DeleteRetailMillAllocSimple(6);
    db.DeleteRetailMillAllocAdvanced(6);
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"SELECT RetailMillAllocID FROM RetailMillAlloc WHERE RetailerRegionID = 6",
                                                      "SELECT RetailMillAllocID FROM RetailMillAlloc WHERE RetailerRegionID = 6"}));
}

TEST_F(MillAllocationQueriesTest, DeletesOfDefinitions) {
    RecordingRunner sent;
    db.DeleteRetailMillAllocByRetailMill(1, 2);
    db.DeleteRetailMillAllocData(7);
    db.DeleteRetailMillAllocData(6);
    // Definitions are deleted one exec per ID, in the order the IDs were read, and region 6 stops
    // after its empty query.
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{
                                "SELECT RetailMillAllocID FROM RetailMillAlloc WHERE RetailerRegionID = 1 AND MillID = 2",
                                "exec RetailMillAllocDeleteRow 2",
                                "SELECT RetailMillAllocID FROM RetailMillAlloc WHERE RetailerRegionID = 7",
                                "exec RetailMillAllocDeleteRow 3", "exec RetailMillAllocDeleteRow 4",
                                "exec RetailMillAllocDeleteRow 5",
                                "SELECT RetailMillAllocID FROM RetailMillAlloc WHERE RetailerRegionID = 6"}));
    // The definitions went with their rows; retailer 1's other mill stays.
    EXPECT_EQ(column(db.GetRetailMillAllocRecordset(1), "RetailMillAllocID"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAlloc WHERE RetailerRegionID = 7"), 0);
    // Definition 2's percent row and definition 3's product rows went with their definitions.
    EXPECT_EQ(criteria("RetailMillAllocByPercent", 2) + criteria("RetailMillAllocByProduct", 3), 0);
    // Definition 1 was not touched, so its percent row is still there.
    EXPECT_EQ(criteria("RetailMillAllocByPercent", 1), 1);
}

// A failure part way through a delete leaves the region's allocation as it was: the earlier
// statements of the same method are undone with it.
TEST_F(MillAllocationQueriesTest, AFailedDeleteLeavesTheAllocationWhole) {
    {
        RecordingRunner sent;
        // Fails the state delete, which is the last of the three advanced deletes.
        sent.failWhen("DELETE RetailMillAllocByState");
        auto e = errorOf([&] { db.DeleteRetailMillAllocAdvanced(7); });
        EXPECT_TRUE(startsWith(e.source(), "[clsDB_DeleteRetailMillAllocAdvanced][clsDB_DeleteRetailMillAllocAdvancedByRMAID]"))
            << e.source();
        // Four statements ran: the ID query, the product and retailer deletes, and the state
        // delete that failed.
        EXPECT_EQ(sent.count(), 4u);   // the two deletes before it ran, and were undone
    }
    // The product rows of definitions 3 and 4 are back, three in all, just as before the delete.
    EXPECT_EQ(criteria("RetailMillAllocByProduct", 3) + criteria("RetailMillAllocByProduct", 4), 3);
    EXPECT_EQ(criteria("RetailMillAllocByRetailerRegion", 4), 1);
    EXPECT_EQ(criteria("RetailMillAllocByState", 3) + criteria("RetailMillAllocByState", 5), 2);
    {
        RecordingRunner sent;
        // Fails the second of region 7's three definition deletes.
        sent.failWhen("exec RetailMillAllocDeleteRow 4");
        auto e = errorOf([&] { db.DeleteRetailMillAllocData(7); });
        EXPECT_TRUE(startsWith(e.source(), "[clsDB_DeleteRetailMillAllocData]")) << e.source();
    }
    // All three definitions remain, still in mill-name order, so the delete of definition 3 that
    // ran first was undone too.
    EXPECT_EQ(column(db.GetRetailMillAllocRecordset(7), "RetailMillAllocID"), (std::vector<std::string>{"3", "5", "4"}));
    EXPECT_EQ(criteria("RetailMillAllocByProduct", 3), 2);
    // Nothing is left open: the next delete runs and commits.
    db.DeleteRetailMillAllocData(7);
    // After both failures no transaction is left open, so this delete commits and region 7 ends
    // with no definitions.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAlloc WHERE RetailerRegionID = 7"), 0);
}
