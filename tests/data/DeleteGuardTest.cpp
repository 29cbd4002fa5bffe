// The dependency words that guard the deletes of the three region records and the
// builder-retailer relation, on real dependent rows: the kinds a delete takes care of let it
// go ahead (the delete removes those rows and hangs the children under the region's parent),
// any other kind, and a dependency query that fails, refuse it as false with no delete sent.
#include "RecordFixture.h"
#include "RecordingRunner.h"
#include "data/clsBuilderRegion.h"
#include "data/clsBuilderRetailerRegion.h"
#include "data/clsDistributorRegion.h"
#include "data/clsRetailerRegion.h"
#include "platform/basic/Strings.h"

using namespace datatest;

// Runs one table-driven guard check per region table through check<Record>, so the three tables
// share one path: insert a parent and a region, add dependants, ask for the word, delete, then
// look at what the database holds.
class DeleteGuardTest : public RecordTest {
protected:
    // Names of the region table's key, parent and name columns and of its dependency function, so
    // the same SQL builders in check serve every region table.
    struct Tree {
        std::string table, key, parent, name, function, typeCode;
        std::vector<std::string> owned;   // tables of the rows the delete removes, each "Table WHERE … = {R}"
    };
    // One guard case: dependants are insert texts with {R} and {P} placeholders, word is what
    // Dependencies must return, and deleted is what DeleteRow must return.
    struct Case {
        const char* name;
        std::vector<std::string> dependants;   // {R} the region, {P} its parent
        int32_t word;
        bool deleted;
    };

    // The parent is passed as SQL text, so "NULL" makes a root. The new ID is read back as MAX of
    // the key, which holds only while the newest row has the largest key.
    int32_t insertRegion(const Tree& tree, const std::string& name, const std::string& parent) {
        run("INSERT INTO " + tree.table + " (" + tree.name + ", " + tree.parent + ") VALUES ('" + name + "', " + parent + ")");
        return static_cast<int32_t>(count("SELECT MAX(" + tree.key + ") FROM " + tree.table));
    }

    // Each case: a region R under a parent P, the case's dependants of R, then R's record asked
    // for its dependency word and deleted.
    template <class Record> void check(const Tree& tree, const std::vector<Case>& cases) {
        // Each case builds its own parent and region. Rows from earlier cases stay in the tables,
        // but every check below filters on this case's IDs.
        for (const auto& c : cases) {
            const std::string p = std::to_string(insertRegion(tree, "P", "NULL"));
            const std::string r = std::to_string(insertRegion(tree, "R", p));
            // Replaces {R} before {P}. With r "7" and p "6", "VALUES ('C', {R})" becomes "VALUES
            // ('C', 7)".
            auto fill = [&](std::string sql) { return basic::Replace(basic::Replace(sql, "{R}", r), "{P}", p); };
            for (const auto& sql : c.dependants) run(fill(sql));
            // The region is read back into a Record from its stored row, so the record carries R's
            // real ID.
            auto record = loaded<Record>("SELECT * FROM " + tree.table + " WHERE " + tree.key + " = " + r);

            // A query prefix that is completed with a parent ID; it counts the direct children of
            // that parent.
            const std::string children = "SELECT COUNT(*) FROM " + tree.table + " WHERE " + tree.parent + " = ";
            // The count is taken before the delete. In "a child", R has two children, so
            // childCount is 2; after the delete R is gone and both children count under P, giving
            // 2 again.
            const long childCount = count(children + r);
            // The statements the record sends are read through sent, so the test can tell whether
            // a delete followed the dependency query.
            RecordingRunner sent;
            // Dependencies is asked first. DeleteRow runs the dependency query again itself, which
            // is why a refused delete ends on that query.
            EXPECT_EQ(record->Dependencies(), c.word) << tree.table << ": " << c.name;
            EXPECT_EQ(record->DeleteRow(), c.deleted) << tree.table << ": " << c.name;
            const std::string regionRow = "SELECT COUNT(*) FROM " + tree.table + " WHERE " + tree.key + " = " + r;
            // On a refusal the last statement is the dependency query, which shows that no delete
            // followed it.
            if (!c.deleted) {
                EXPECT_EQ(sent.last(), "SELECT dbo." + tree.function + "(" + r + ")") << tree.table << ": " << c.name;
                EXPECT_EQ(count(regionRow), 1) << tree.table << ": " << c.name;
                continue;
            }
            // An allowed delete goes through the table's DeleteRow procedure, for example "exec
            // RetailerRegionDeleteRow 7".
            EXPECT_EQ(sent.last(), "exec " + tree.table + "DeleteRow " + r) << tree.table << ": " << c.name;
            EXPECT_EQ(count(regionRow), 0) << tree.table << ": " << c.name;
            // Each owned entry is filled and put after SELECT COUNT(*) FROM; every owned table
            // must hold no row for R.
            for (const auto& owned : tree.owned)
                EXPECT_EQ(count("SELECT COUNT(*) FROM " + fill(owned)), 0) << tree.table << ": " << c.name << ", " << owned;
            // Children now hang under the deleted region's parent.
            EXPECT_EQ(count(children + r), 0) << tree.table << ": " << c.name;
            // P's children must now equal R's former count, because R itself has left P's list.
            EXPECT_EQ(count(children + p), childCount) << tree.table << ": " << c.name;
        }

        // A dependency query that fails refuses the delete.
        {
            // A root region with no dependants, so only the failing query can refuse the delete.
            const std::string r = std::to_string(insertRegion(tree, "R", "NULL"));
            auto record = loaded<Record>("SELECT * FROM " + tree.table + " WHERE " + tree.key + " = " + r);
            RecordingRunner failing;
            // Every statement that starts with this text is made to fail.
            failing.failWhen("SELECT dbo." + tree.function);
            // When the query fails, Dependencies returns this fixed word instead of raising.
            EXPECT_EQ(record->Dependencies(), static_cast<int32_t>(0x80040000u)) << tree.table;
            EXPECT_FALSE(record->DeleteRow()) << tree.table;
            EXPECT_EQ(count("SELECT COUNT(*) FROM " + tree.table + " WHERE " + tree.key + " = " + r), 1) << tree.table;
        }

        // A region never stored sends no delete when nothing depends on ID 0.
        RecordingRunner sent;
        // A record that was never read or added keeps ID 0; it is only given the connection.
        Record fresh;
        fresh.setConnectString(cs);
        EXPECT_TRUE(fresh.DeleteRow()) << tree.table;
        // Exactly one statement is sent, the dependency query for ID 0, and no delete.
        EXPECT_EQ(sent.texts(), (std::vector<std::string>{"SELECT dbo." + tree.function + "(0)"})) << tree.table;
    }
};

// Each string inserts one dependant of R. The cases combine them, and the insert order inside a
// case matters.
TEST_F(DeleteGuardTest, RetailerRegion) {
    const std::string child = "INSERT INTO RetailerRegion (RetailerRegionDesc, RetailerRegionParentID) VALUES ('C', {R})";
    const std::string retire = "INSERT INTO RetailerRetire (RetailerRegionID, StartYear) VALUES ({R}, 2009)";
    const std::string option = "INSERT INTO RetailerRebateVisualOption (RetailerRebateVisualOptionTypeID, RetailerRegionID) "
                               "VALUES (2, {R})";
    const std::string address = "INSERT INTO CustomerAddresses (RegionID, RegionTypeCode) VALUES ({R}, 'R')";
    const std::string market = "INSERT INTO RegionMarkets (RegionID, RegionTypeCode, MarketID) VALUES ({R}, 'R', 1)";
    const std::string relation = "INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) VALUES (4, {R})";
    // Links to the newest relation through MAX(DistroRetailID), so within a case it must come
    // after relation.
    const std::string sales = "INSERT INTO RetailerRegionSales (DistroRetailID, RetailerRegionID, DistributorRegionID) "
                              "VALUES ((SELECT MAX(DistroRetailID) FROM DistributorRetailerRegion), {R}, 4)";
    const std::string coefficient = "INSERT INTO RetailerRegionCoefficient (RetailerRegionID, CoefYear, ProductTypeID) "
                                    "VALUES ({R}, 2009, 1)";
    // In the combined cases 0x10A00 equals 0x200 | 0x800 | 0x10000, the single-kind words
    // together, and 0x10A01 adds the 0x1 that comes with the relation row. Any case that includes
    // a relation or coefficients is refused.
    check<clsRetailerRegion>(
        {"RetailerRegion", "RetailerRegionID", "RetailerRegionParentID", "RetailerRegionDesc",
         "udf_RetailerRegionDependencies", "R",
         {"RetailerRetire WHERE RetailerRegionID = {R}", "RetailerRebateVisualOption WHERE RetailerRegionID = {R}",
          "CustomerAddresses WHERE RegionTypeCode = 'R' AND RegionID = {R}",
          "RegionMarkets WHERE RegionTypeCode = 'R' AND RegionID = {R}"}},
        {{"nothing", {}, 0, true},
         {"a retirement range", {retire}, 0x200, true},
         {"a workbook option", {option}, 0x200, true},
         {"an address", {address}, 0x800, true},
         {"a market", {market}, 0x800, true},
         {"a child", {child, child}, 0x10000, true},
         {"every kind the delete takes", {retire, option, address, market, child}, 0x10A00, true},
         {"a relation carrying sales", {relation, sales}, 0x21, false},
         {"a relation besides the kinds the delete takes", {relation, retire, address, child}, 0x10A01, false},
         {"coefficients", {coefficient}, 0x100, false}});
}

// For builder regions a retirement range yields 0x800, the same word as an address or a market,
// and the delete removes BuilderRetire rows as well.
TEST_F(DeleteGuardTest, BuilderRegion) {
    check<clsBuilderRegion>(
        {"BuilderRegion", "BuilderRegionID", "BuilderRegionParentID", "BuilderRegionName", "udf_BuilderRegionDependencies", "B",
         {"CustomerAddresses WHERE RegionTypeCode = 'B' AND RegionID = {R}",
          "RegionMarkets WHERE RegionTypeCode = 'B' AND RegionID = {R}", "BuilderRetire WHERE BuilderRegionID = {R}"}},
        {{"nothing", {}, 0, true},
         {"an address", {"INSERT INTO CustomerAddresses (RegionID, RegionTypeCode) VALUES ({R}, 'B')"}, 0x800, true},
         {"a market", {"INSERT INTO RegionMarkets (RegionID, RegionTypeCode, MarketID) VALUES ({R}, 'B', 1)"}, 0x800, true},
         {"a retirement range", {"INSERT INTO BuilderRetire (BuilderRegionID) VALUES ({R})"}, 0x800, true},
         {"children", {"INSERT INTO BuilderRegion (BuilderRegionName, BuilderRegionParentID) VALUES ('C', {R})"}, 0x10000,
          true},
         {"an actual", {"INSERT INTO BuilderActual (BuilderRegionID, ActualAmt) VALUES ({R}, 5)"}, 0x20, false},
         {"a retailer relation", {"INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID) VALUES ({R}, 1)"},
          0x2, false}});
}

// For distributor regions an address and a market together yield 0x200. Only a retailer relation
// or coefficients refuse the delete.
TEST_F(DeleteGuardTest, DistributorRegion) {
    check<clsDistributorRegion>(
        {"DistributorRegion", "DistributorRegionID", "DistributorRegionParentID", "DistributorRegionName",
         "udf_DistributorRegionDependencies", "D",
         {"CustomerAddresses WHERE RegionTypeCode = 'D' AND RegionID = {R}",
          "RegionMarkets WHERE RegionTypeCode = 'D' AND RegionID = {R}"}},
        {{"nothing", {}, 0, true},
         {"an address and a market",
          {"INSERT INTO CustomerAddresses (RegionID, RegionTypeCode) VALUES ({R}, 'D')",
           "INSERT INTO RegionMarkets (RegionID, RegionTypeCode, MarketID) VALUES ({R}, 'D', 1)"},
          0x200, true},
         {"branches",
          {"INSERT INTO DistributorRegion (DistributorRegionName, DistributorRegionParentID) VALUES ('C', {R})"}, 0x10000,
          true},
         {"a retailer relation",
          {"INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) VALUES ({R}, 1)"}, 0x1, false},
         {"coefficients",
          {"INSERT INTO DistributorCoefficient (DistributorRegionID, CoefYear, ProductTypeID) VALUES ({R}, 2009, 1)"},
          0x100, false}});
}

// Children of a deleted top-level region become roots, also where the region named itself as
// its parent.
TEST_F(DeleteGuardTest, ChildrenOfADeletedRootBecomeRoots) {
    // In a fresh database this first row is expected to get ID 1, the ID the inserts below name.
    run("INSERT INTO RetailerRegion (RetailerRegionDesc) VALUES ('Top')");
    // Top is the only row so far, so this update makes Top alone its own parent.
    run("UPDATE RetailerRegion SET RetailerRegionParentID = RetailerRegionID");
    run("INSERT INTO RetailerRegion (RetailerRegionDesc, RetailerRegionParentID) VALUES ('Division', 1)");
    // Store hangs under Division (ID 2), one level below the region being deleted.
    run("INSERT INTO RetailerRegion (RetailerRegionDesc, RetailerRegionParentID) VALUES ('Store', 2)");
    auto top = loaded<clsRetailerRegion>("SELECT * FROM RetailerRegion WHERE RetailerRegionID = 1");
    EXPECT_TRUE(top->DeleteRow());
    // Division's parent was the deleted root, so it becomes NULL instead of moving to a parent.
    EXPECT_EQ(text("SELECT RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionDesc = 'Division'"), "NULL");
    // Only direct children are moved: Store still points at Division.
    EXPECT_EQ(count("SELECT RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionDesc = 'Store'"), 2);
}

TEST_F(DeleteGuardTest, BuilderRetailerRelationDetachesItsActualsFirst) {
    // afterwards lists each remaining actual as "retailer/distributor/relation;", with {B}
    // standing for the relation's ID.
    struct Case {
        const char* name;
        const char* relationDistributor;            // the relation's own distributor, or NULL
        std::vector<std::string> actuals;           // (RetailerRegionID, DistributorRegionID) of each linked actual
        int32_t word;
        bool deleted;
        const char* afterwards;                     // the actuals' retailer/distributor/relation, in ID order
    };
    // Worked case: the relation has distributor 3 and its actual has neither value, so after the
    // delete the actual reads 12/3/NULL. It is filled from the relation and unlinked. With no
    // distributor to give, the actual keeps its link {B} and the word is 1.
    const Case cases[] = {
        {"no actuals", "NULL", {}, 0, true, ""},
        {"an actual completed from the relation", "3", {"NULL, NULL"}, 0, true, "12/3/NULL;"},
        {"an actual that has both already", "NULL", {"12, 5"}, 0, true, "12/5/NULL;"},
        {"an actual the relation cannot complete", "NULL", {"NULL, NULL"}, 1, false, "12/NULL/{B};"},
        {"two of them", "NULL", {"NULL, NULL", "NULL, NULL"}, 2, false, "12/NULL/{B};12/NULL/{B};"},
        // A relation without a distributor leaves the distributor an actual has in place.
        {"an actual with a distributor and no retailer", "NULL", {"NULL, 5"}, 0, true, "12/5/NULL;"},
    };
    for (const auto& c : cases) {
        // Only the actuals are cleared; earlier relations stay, so the new relation's ID is read
        // back through MAX.
        run("DELETE FROM BuilderActual");
        // The relation is builder 7 and retailer 12, and its distributor is the case's SQL text
        // ("NULL" or "3").
        run(std::string("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID, DistributorRegionID) "
                        "VALUES (7, 12, ") + c.relationDistributor + ")");
        const std::string id = std::to_string(count("SELECT MAX(BuilderRetailID) FROM BuilderRetailerRegion"));
        // Each actual is builder 7, the case's retailer and distributor pair, and the new
        // relation's ID.
        for (const auto& actual : c.actuals)
            run("INSERT INTO BuilderActual (BuilderRegionID, RetailerRegionID, DistributorRegionID, BuilderRetailID) "
                "VALUES (7, " + actual + ", " + id + ")");
        auto relation = loaded<clsBuilderRetailerRegion>("SELECT * FROM BuilderRetailerRegion WHERE BuilderRetailID = " + id);
        // DeleteRow comes first, so Dependencies sees the state after the detach step: 0 once the
        // relation is gone, otherwise the number of actuals that are still linked.
        EXPECT_EQ(relation->DeleteRow(), c.deleted) << c.name;
        EXPECT_EQ(relation->Dependencies(), c.deleted ? 0 : c.word) << c.name;
        EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRetailerRegion WHERE BuilderRetailID = " + id), c.deleted ? 0 : 1)
            << c.name;
        std::string rows;
        // Ordered by retailer, then distributor descending, so the text is stable across the
        // two-actual case.
        auto rs = row("SELECT RetailerRegionID, DistributorRegionID, BuilderRetailID FROM BuilderActual ORDER BY 1, 2 DESC");
        for (; !rs->EOF_(); rs->MoveNext()) {
            for (int i = 0; i < 3; ++i) {
                basic::Variant v = rs->Fields(basic::Variant(int32_t{i})).Value();
                // Null values print as NULL, to match the afterwards text.
                rows += (i ? "/" : "") + (v.isNull() ? std::string("NULL") : basic::CStr(v));
            }
            rows += ";";
        }
        // {B} is replaced with this case's relation ID before the compare.
        EXPECT_EQ(rows, basic::Replace(c.afterwards, "{B}", id)) << c.name;
    }

    // A dependency count that cannot be read refuses the delete; the actuals stay re-pointed.
    run("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID, DistributorRegionID) VALUES (7, 14, 3)");
    // A relation whose distributor is 3, so the detach step can fill and unlink its actual before
    // the count query fails.
    const std::string id = std::to_string(count("SELECT MAX(BuilderRetailID) FROM BuilderRetailerRegion"));
    // Builder 8 marks this actual so it can be found after the failed delete.
    run("INSERT INTO BuilderActual (BuilderRegionID, BuilderRetailID) VALUES (8, " + id + ")");
    auto relation = loaded<clsBuilderRetailerRegion>("SELECT * FROM BuilderRetailerRegion WHERE BuilderRetailID = " + id);
    RecordingRunner sent;
    sent.failWhen("SELECT dbo.udf_BuilderRetailRegionDependencies");
    EXPECT_FALSE(relation->DeleteRow());
    // The failing dependency query is the last statement sent, so no delete followed it.
    EXPECT_EQ(sent.last(), "SELECT dbo.udf_BuilderRetailRegionDependencies(" + id + ")");
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRetailerRegion WHERE BuilderRetailID = " + id), 1);
    // The unlink made before the failed query is not reversed by the refusal.
    EXPECT_EQ(text("SELECT BuilderRetailID FROM BuilderActual WHERE BuilderRegionID = 8"), "NULL");
}
