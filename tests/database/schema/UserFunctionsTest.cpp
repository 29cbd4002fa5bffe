// The dependency and display-name functions, called from SQL as the program does.
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "database/dialect/Dialect.h"
#include "database/schema/UserFunctions.h"

using basic::Variant;

namespace {

class UdfFixture : public ::testing::Test {
protected:
    // SetUpTestSuite runs once, before the first test of this suite, so the functions are
    // registered before any session below calls them from SQL.
    static void SetUpTestSuite() { schema::registerUserFunctions(); }
    void SetUp() override {
        // Each test gets a new schema under the "udf_" prefix, so rows inserted by one test never
        // change the masks or counts another test reads.
        s = schematest::freshSchemaSession("udf_");
    }
    // The dependency functions return a bit mask or a row count, so the single value of the
    // one-row result is read as a long.
    long call(const std::string& expr) { return s->scalar("SELECT " + expr).toLong(); }
    // Returns the raw Variant so callers can test for SQL NULL as well as read text.
    Variant text(const std::string& expr) { return s->scalar("SELECT " + expr); }
    // As the program calls it: its statement read by the dialect, which passes each argument
    // in the parameter's type (a number given for a text becomes the text).
    Variant programText(const std::string& expr) {
        ado::Statement statement;
        statement.text = "SELECT dbo." + expr;
        // Unlike call and text, the statement is run through the dialect's Runner, so each
        // argument is passed in its parameter's type.
        ado::Outcome o = dialect::Runner().run(*s, statement);
        // A missing result set or an empty first result throws, so the test fails loudly instead
        // of reading a row that is not there.
        if (o.results.empty() || o.results[0].rows.empty()) throw std::runtime_error("no row from " + expr);
        return o.results[0].rows.get(0, 0);
    }
    std::unique_ptr<schematest::Session> s;
};

TEST_F(UdfFixture, RetailerDependenciesOneBitPerKind) {
    s->exec("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc) VALUES "
            "(1, NULL, 'Top'), (2, 1, 'Store'), (3, NULL, 'Bare'), (4, 4, 'Self')");
    // Region 3 has no rows anywhere that point at it, so every bit is clear.
    EXPECT_EQ(call("udf_RetailerRegionDependencies(3)"), 0);
    EXPECT_EQ(call("udf_RetailerRegionDependencies(4)"), 0);    // its own parent is no child
    // An id of zero or NULL matches no row and gives an empty mask rather than an error.
    EXPECT_EQ(call("udf_RetailerRegionDependencies(0)"), 0);
    EXPECT_EQ(call("udf_RetailerRegionDependencies(NULL)"), 0);
    // Region 2 names 1 as its parent, which sets the child bit 0x10000 and nothing else.
    EXPECT_EQ(call("udf_RetailerRegionDependencies(1)"), 0x10000);
    struct Case {
        const char* insert;
        long bit;
    } cases[] = {
        {"INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) VALUES (4, 3)", 0x1},
        {"INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID) VALUES (1, 3)", 0x2},
        {"INSERT INTO RetailerRegionPayment (RetailerRegionID) VALUES (3)", 0x4},
        {"INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID) VALUES (3)", 0x8},
        {"INSERT INTO AccrualHeaders (RegionID, RegionTypeCode) VALUES (3, 'R')", 0x10},
        {"INSERT INTO DistroRetailVolume (RetailerRegionID, ProjYear) VALUES (3, 2024)", 0x20},
        {"INSERT INTO RetailMillAlloc (RetailerRegionID, MillID) VALUES (3, 1)", 0x40},
        {"INSERT INTO TamberShipTo (RetailerName, ShipToID, RetailerRegionID) VALUES ('x', 1, 3)", 0x80},
        {"INSERT INTO RetailerRegionCoefficient (RetailerRegionID, CoefYear, ProductTypeID) VALUES (3, 2024, 1)", 0x100},
        {"INSERT INTO RetailerRetire (RetailerRegionID) VALUES (3)", 0x200},
        {"INSERT INTO RetailerRegion (RetailerRegionDesc, DivisionID) VALUES ('Div user', 3)", 0x400},
        {"INSERT INTO CustomerAddresses (RegionID, RegionTypeCode) VALUES (3, 'R')", 0x800},
        {"INSERT INTO RetailerRegion (RetailerRegionParentID, RetailerRegionDesc) VALUES (3, 'Kid')", 0x10000},
    };
    // Each insert adds one more dependency to region 3, so after the n-th case the mask is the OR
    // of the first n bits; for example, after three cases it is 0x1|0x2|0x4 = 0x7. The cases
    // therefore depend on their order, and one failed insert shifts every later expectation.
    long expected = 0;
    for (const auto& c : cases) {
        s->exec(c.insert);
        expected |= c.bit;
        EXPECT_EQ(call("udf_RetailerRegionDependencies(3)"), expected) << c.insert;
    }
    // An address of a builder with the same number is not the retailer's.
    EXPECT_EQ(call("udf_BuilderRegionDependencies(3)") & 0x800, 0);
}

TEST_F(UdfFixture, BuilderAndDistributorDependencies) {
    s->exec("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName) VALUES (1, 'B1'), (2, 'B2')");
    s->exec("INSERT INTO BuilderRegion (BuilderRegionParentID, BuilderRegionName) VALUES (1, 'B1 child')");
    s->exec("INSERT INTO CustomerAddresses (RegionID, RegionTypeCode) VALUES (1, 'B')");
    // Only allowed bits: the builder window lets the delete go ahead.
    long b1 = call("udf_BuilderRegionDependencies(1)");
    // 0x10800 is 0x10000 for the child row "B1 child" plus 0x800 for the builder address inserted
    // with type 'B'.
    EXPECT_EQ(b1, 0x10800);
    // Holds when b1 has no bit outside 0x10800.
    EXPECT_EQ(b1 | 0x10800, 0x10800);
    s->exec("INSERT INTO SturdonPlans (Name, RegionID) VALUES ('Plan', 2)");
    s->exec("INSERT INTO BuilderActual (BuilderRegionID, ActualAmt) VALUES (2, 1)");
    s->exec("INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID) VALUES (2, 99)");
    // Region 2 has no children, so only the three inserted rows count: 0x1000|0x20|0x8 = 0x1028.
    EXPECT_EQ(call("udf_BuilderRegionDependencies(2)"), 0x1000 | 0x20 | 0x8);

    // Distributor 4 already has a dependency in a new schema, before this test inserts anything.
    EXPECT_EQ(call("udf_DistributorRegionDependencies(4)"), 0x400);   // the KPX feed books to it
    s->exec("INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionName) VALUES (10, 'D')");
    s->exec("INSERT INTO CustomerAddresses (RegionID, RegionTypeCode) VALUES (10, 'D')");
    // The address of type 'D' sets 0x200; the coefficient row below adds 0x100, giving 0x300.
    EXPECT_EQ(call("udf_DistributorRegionDependencies(10)"), 0x200);
    s->exec("INSERT INTO DistributorCoefficient (DistributorRegionID, CoefYear, ProductTypeID) VALUES (10, 2024, 1)");
    EXPECT_EQ(call("udf_DistributorRegionDependencies(10)"), 0x300);
}

TEST_F(UdfFixture, RelationDependenciesCountRows) {
    s->exec("INSERT INTO RetailerRegionSales (DistroRetailID, RetailerRegionSalesAmt) VALUES (5, 1), (5, 2), (6, 3)");
    // Only rows whose DistroRetailID is 5 are counted, so the two rows give 2 and the row for 6 is
    // left out.
    EXPECT_EQ(call("udf_DistroRetailRegionDependencies(5)"), 2);
    EXPECT_EQ(call("udf_DistroRetailRegionDependencies(7)"), 0);
    s->exec("INSERT INTO BuilderActual (BuilderRetailID) VALUES (9)");
    EXPECT_EQ(call("udf_BuilderRetailRegionDependencies(9)"), 1);
    EXPECT_EQ(call("udf_BuilderRetailRegionDependencies(8)"), 0);
}

TEST_F(UdfFixture, ProperNameJoinsTheGivenParts) {
    struct Case {
        const char* args;
        const char* expected;   // nullptr = NULL
    } cases[] = {
        {"'Southeast', 'Florida', NULL, NULL, NULL", "Southeast - Florida"},
        {"NULL, 'Florida', NULL, NULL, NULL", "Florida"},
        {"NULL, NULL, 'Austin Store', 'TX', '0042'", "Austin Store, TX #0042"},
        {"NULL, NULL, 'Austin Store', '', NULL", "Austin Store"},
        {"NULL, NULL, 'Austin Store  ', 'TX ', 42", "Austin Store, TX #42"},
        {"NULL, NULL, NULL, NULL, NULL", nullptr},
        {"'', '', '', '', ''", nullptr},
    };
    // Parts one and two are joined with " - ", and state and number are added as ", TX #0042".
    // Trailing spaces are trimmed, an empty text counts as absent, and when all parts are absent
    // the result is NULL. The number 42 reaches the function as the text "42" only because
    // programText passes arguments in their parameters' types.
    for (const auto& c : cases) {
        Variant v = programText(std::string("udf_ProperName(") + c.args + ")");
        if (c.expected) EXPECT_EQ(v.toString(), c.expected) << c.args;
        else EXPECT_TRUE(v.isNull()) << c.args;
    }
}

TEST_F(UdfFixture, ProperNamesFromID) {
    s->exec("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, Attributes, "
            "RetailerStoreState, RetailerStoreNo) VALUES (1, NULL, 'Lumber Co', 0, 'TX', NULL), "
            "(2, 1, 'South', 0, NULL, NULL), (3, 2, 'Austin', 4, 'TX', '12'), (5, 6, 'A', 0, NULL, NULL), "
            "(6, 5, 'B', 0, NULL, NULL)");
    s->exec("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName, BuilderRegionState) VALUES (1, 'Homes', 'GA')");
    s->exec("INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionName, DistributorRegionLocation, "
            "DistributorRegionState) VALUES (10, 'Supply', 'Macon', 'GA'), (11, 'Plain', NULL, NULL)");
    EXPECT_EQ(text("udf_ProperNameFromID(1, 'R')").toString(), "Lumber Co");   // not a store: no state
    EXPECT_EQ(text("udf_ProperNameFromID(3, 'r')").toString(), "Austin, TX #12");
    EXPECT_EQ(text("udf_ProperNameFromID(1, 'B')").toString(), "Homes, GA");
    // A distributor with a location reads "Name - Location, State"; with neither location nor
    // state, row 11 gives the bare name.
    EXPECT_EQ(text("udf_ProperNameFromID(10, 'D')").toString(), "Supply - Macon, GA");
    EXPECT_EQ(text("udf_ProperNameFromID(11, 'D')").toString(), "Plain");
    // An unknown id, or a type other than R, B or D, gives SQL NULL, as the COALESCE below
    // confirms.
    EXPECT_TRUE(text("udf_ProperNameFromID(99, 'R')").isNull());
    EXPECT_TRUE(text("udf_ProperNameFromID(1, 'X')").isNull());
    EXPECT_EQ(text("COALESCE(udf_ProperNameFromID(99, 'B'), 'none')").toString(), "none");
    // The ancestors are joined top-down with " - ". With -1 the chain runs to the top; with 1 it
    // stops after one parent, which drops "Lumber Co".
    EXPECT_EQ(text("udf_ProperNamesFromID(3, 'R', -1)").toString(), "Lumber Co - South - Austin, TX #12");
    EXPECT_EQ(text("udf_ProperNamesFromID(3, 'R', 1)").toString(), "South - Austin, TX #12");
    // Regions 5 and 6 are each other's parent; the walk stops when it comes back round, so each
    // name appears once.
    EXPECT_EQ(text("udf_ProperNamesFromID(5, 'R', -1)").toString(), "B - A");   // a loop ends
    EXPECT_TRUE(text("udf_ProperNamesFromID(NULL, 'R', -1)").isNull());
}

}  // namespace
