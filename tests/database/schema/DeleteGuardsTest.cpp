// Reference rows that other rows still use: deleting them is refused with a message naming
// both tables and leaves the row; once nothing names them any more they go.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TestDatabase.h"

using basic::Variant;

namespace {

// One reference table that the delete guards protect: its name, its key column, and an insert that
// adds a fresh row whose key comes back as the session identity.
struct Guarded {
    const char* table;
    const char* key;
    const char* insert;   // a new row of the table
};

const Guarded kMill{"Mill", "MillID", "INSERT INTO Mill (MillName) VALUES ('Guarded Mill')"};
const Guarded kProduct{"Product", "ProductTypeID", "INSERT INTO Product (ProductDesc, PrintVisible) VALUES ('Guarded', 1)"};
// RSM_ID 0 means "no manager" here, so the new manager refers to no other manager and cannot
// itself block a delete.
const Guarded kManager{"FieldTechnicalManagers", "ManagerID",
                       "INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode, RSM_ID) VALUES ('Guard, Ann', 'R', 0)"};
const Guarded kRebateType{"RetailRebateType", "RetailRebateTypeID",
                          "INSERT INTO RetailRebateType (RetailRebateTypeDesc) VALUES ('Guarded Co-op')"};
const Guarded kProgram{"RebatePrograms", "RebateProgramID",
                       "INSERT INTO RebatePrograms (RebateProgramName, RebateProgramTermDate, RegionTypeCode) "
                       "VALUES ('Guarded Program', '2024-12-31', 'R')"};

// guarded binds to one of the k constants above; they have static storage, so the reference stays
// valid for the whole table of cases.
struct Case {
    const Guarded& guarded;
    const char* dependent;   // the referring table
    const char* column;      // its referring column
    std::string insert;      // a referring row; {id} stands for the guarded row's key
};

// Every reference the schema guards, kept here apart from the schema's own text: a rule dropped
// or added shows up in GuardsExactlyTheseReferences.
const Case kCases[] = {
    {kMill, "AccrualAllocations", "MillID", "INSERT INTO AccrualAllocations (HeaderID, MillID) VALUES (1, {id})"},
    {kMill, "MillDistributor", "MillID", "INSERT INTO MillDistributor (DistributorRegionID, MillID) VALUES (4, {id})"},
    {kMill, "RetailMillAlloc", "MillID", "INSERT INTO RetailMillAlloc (RetailerRegionID, MillID) VALUES (7, {id})"},
    {kMill, "RetailMillAllocPayment", "MillID",
     "INSERT INTO RetailMillAllocPayment (RetailerRegionPaymentID, MillID, RebateAmt) VALUES (3, {id}, 10)"},
    {kMill, "BuilderMillAllocPayment", "MillID",
     "INSERT INTO BuilderMillAllocPayment (BuilderRegionPaymentID, MillID, RebateAmt) VALUES (3, {id}, 10)"},
    {kMill, "BuilderKestrinMillAlloc", "MillID", "INSERT INTO BuilderKestrinMillAlloc (BuilderKestrinID, MillID) VALUES (2, {id})"},

    {kProduct, "RetailerRegionCoefficient", "ProductTypeID",
     "INSERT INTO RetailerRegionCoefficient (RetailerRegionID, CoefYear, ProductTypeID, Coefficient) VALUES (7, 2024, {id}, 0.5)"},
    {kProduct, "DistributorCoefficient", "ProductTypeID",
     "INSERT INTO DistributorCoefficient (DistributorRegionID, CoefYear, ProductTypeID, Coefficient) VALUES (4, 2024, {id}, 0.5)"},
    {kProduct, "BuilderCoefficient", "ProductTypeID",
     "INSERT INTO BuilderCoefficient (BuilderRegionID, CoefYear, ProductTypeID, Coefficient) VALUES (5, 2024, {id}, 0.5)"},
    {kProduct, "RetailerRegionSales", "ProductTypeID",
     "INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesAmt) VALUES (1, {id}, 100)"},
    {kProduct, "DistributorSales", "ProductTypeID",
     "INSERT INTO DistributorSales (DistributorRegionID, ProductTypeID, DistributorSalesAmt) VALUES (4, {id}, 100)"},
    {kProduct, "RetailMillAllocByProduct", "ProductTypeID",
     "INSERT INTO RetailMillAllocByProduct (RetailMillAllocID, ProductTypeID) VALUES (1, {id})"},
    {kProduct, "KPXProduct", "ProductTypeID", "INSERT INTO KPXProduct (MajorMinorID, KPXProductDesc, ProductTypeID) VALUES (1203, 'Rim', {id})"},
    {kProduct, "ROVProduct", "ProductTypeID", "INSERT INTO ROVProduct (MajorMinorID, ProductDesc, ProductTypeID) VALUES (1204, 'Rim', {id})"},
    {kProduct, "TamberProduct", "ProductTypeID",
     "INSERT INTO TamberProduct (MajorMinorID, TamberProductDesc, ProductTypeID) VALUES (1205, 'Rim', {id})"},

    {kManager, "RetailerRegion", "ManagerID", "INSERT INTO RetailerRegion (RetailerRegionDesc, ManagerID) VALUES ('Acme Lumber', {id})"},
    {kManager, "BuilderRegion", "ManagerID", "INSERT INTO BuilderRegion (BuilderRegionName, ManagerID) VALUES ('Oak Homes', {id})"},
    {kManager, "FieldTechnicalManagers", "RSM_ID",
     "INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode, RSM_ID) VALUES ('Field, Fay', 'F', {id})"},

    {kRebateType, "RetailerRegionOtherRebateInfo", "RetailRebateTypeID",
     "INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID, RetailRebateTypeID, OtherRebatePercent) VALUES (7, {id}, 0.01)"},
    {kRebateType, "RetailerRegionPaymentDetail", "RetailRebateTypeID",
     "INSERT INTO RetailerRegionPaymentDetail (RetailerRegionPaymentID, RetailerRegionID, RetailRebateTypeID) VALUES (3, 7, {id})"},
    {kRebateType, "RetailerRegionPaymentAdjust", "RebateAmountTypeID",
     "INSERT INTO RetailerRegionPaymentAdjust (RetailerRegionPaymentID, AdjAmt, RebateAmountTypeID) VALUES (3, 5, {id})"},
    {kRebateType, "RetailMillAllocPayment", "RebateAmountTypeID",
     "INSERT INTO RetailMillAllocPayment (RetailerRegionPaymentID, MillID, RebateAmountTypeID) VALUES (3, 0, {id})"},
    {kRebateType, "RetailMillAllocAdjust", "RebateAmountTypeID",
     "INSERT INTO RetailMillAllocAdjust (RetailMillAllocPaymentID, AdjAmt, RebateAmountTypeID) VALUES (2, 5, {id})"},
    {kRebateType, "AccrualDetails", "RebateBaseTypeID",
     "INSERT INTO AccrualDetails (HeaderID, RebateBaseTypeID) VALUES (101, {id})"},   // header 101 is a retailer plan

    {kProgram, "RebateTieredAmt", "RebateProgramID", "INSERT INTO RebateTieredAmt (RebateProgramID, RebateFactor) VALUES ({id}, 0.02)"},
    {kProgram, "RebateProgramNotes", "RebateProgramID",
     "INSERT INTO RebateProgramNotes (RegionID, RebateProgramID, RegionTypeCode, Note1) VALUES (7, {id}, 'R', 'note')"},
    {kProgram, "BuilderRebateBaseAmt", "RebateProgramID",
     "INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID, RebateProgramID) VALUES (5, 99, {id})"},
    {kProgram, "RetailerRegionOtherRebateInfo", "RebateProgramID",
     "INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID, RetailRebateTypeID, RebateProgramID) VALUES (7, 99, {id})"},
    {kProgram, "AccrualDetails", "RebateProgramID", "INSERT INTO AccrualDetails (HeaderID, RebateProgramID) VALUES (102, {id})"},
    {kProgram, "RebatePaymentTrans", "RebateProgramID",
     "INSERT INTO RebatePaymentTrans (RegionPaymentID, RegionID, RebateProgramID, RebatePaymentAmt) VALUES (3, 5, {id}, 10)"},
};

// Replaces only the first "{id}" (4 characters), and each insert in kCases has exactly one. For
// example, "VALUES (1, {id})" with id 12 becomes "VALUES (1, 12)". Text without the marker comes
// back unchanged.
std::string withId(std::string sql, long long id) {
    auto at = sql.find("{id}");
    return at == std::string::npos ? sql : sql.replace(at, 4, std::to_string(id));
}

class DeleteGuards : public ::testing::Test {
protected:
    // Each test gets a fresh schema session. Header 101 is a retailer plan ('R') and 102 a builder
    // plan ('B'); the AccrualDetails cases use them to show that the guard depends on the header's
    // type.
    void SetUp() override {
        s = schematest::freshSchemaSession("guards_");
        s->exec("INSERT INTO AccrualHeaders (ID, RegionID, RegionTypeCode, TimePeriod) VALUES (101, 7, 'R', '2024')");
        s->exec("INSERT INTO AccrualHeaders (ID, RegionID, RegionTypeCode, TimePeriod) VALUES (102, 5, 'B', '2024')");
    }
    // Returns the new row's key by reading the session identity right after the insert, so nothing
    // may run between those two steps.
    long long add(const Guarded& g) {
        s->exec(g.insert);
        return s->identity().toLong();
    }
    // Returns 1 while the row exists and 0 once it is gone; the key is bound as a 32-bit
    // parameter.
    long long countOf(const Guarded& g, long long id) {
        return s->scalar(std::string("SELECT COUNT(*) FROM ") + g.table + " WHERE " + g.key + " = ?",
                         {Variant(int32_t(id))})
            .toLong();
    }
    // The error text of the delete, or "" when it went through.
    std::string deleteRow(const Guarded& g, long long id) {
        // Only std::runtime_error is caught, the form the session reports errors in; any other
        // exception propagates and fails the test.
        try {
            s->exec(std::string("DELETE FROM ") + g.table + " WHERE " + g.key + " = " + std::to_string(id));
            return "";
        } catch (const std::runtime_error& e) {
            return e.what();
        }
    }
    std::unique_ptr<schematest::Session> s;
};

// Each case adds its own guarded row, so keys differ between cases. The refusal must name the
// guarded table, the referring table and the column, for example "Cannot delete this Mill row:
// AccrualAllocations rows still refer to it through MillID.", and it must leave the row in place.
TEST_F(DeleteGuards, RefusesWhileARowNamesItAndDeletesOnceNoneDoes) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.guarded.table) + " <- " + c.dependent + "." + c.column);
        long long id = add(c.guarded);
        s->exec(withId(c.insert, id));
        EXPECT_EQ(deleteRow(c.guarded, id), std::string("Cannot delete this ") + c.guarded.table + " row: " + c.dependent +
                                                " rows still refer to it through " + c.column + ".");
        EXPECT_EQ(countOf(c.guarded, id), 1);
        // The referring row goes.
        s->exec(std::string("DELETE FROM ") + c.dependent + " WHERE " + c.column + " = " + std::to_string(id));
        EXPECT_EQ(deleteRow(c.guarded, id), "");
        EXPECT_EQ(countOf(c.guarded, id), 0);
    }
}

// Builds guard names such as "td_mill_accrualallocations_millid" from the cases. Set equality
// fails on a guard the schema has that the table lacks, and on one the table lists that the schema
// lacks. RetailerRegionOtherRebateInfo and AccrualDetails each appear twice, with different
// guarded tables and columns, so they yield distinct names.
TEST_F(DeleteGuards, GuardsExactlyTheseReferences) {
    std::set<std::string> expected;
    for (const auto& c : kCases)
        expected.insert(basic::LCase(std::string("TD_") + c.guarded.table + "_" + c.dependent + "_" + c.column));
    EXPECT_EQ(schematest::DeleteGuardsOf(*s), expected);
}

// Checks the values and rows that a guard must ignore: 0, -1 and NULL in a referring column, a row
// naming some other key, a manager naming himself, and a detail line under a builder header.
TEST_F(DeleteGuards, NoneOtherRowsAndOwnNamesDoNotKeepARow) {
    long long mill = add(kMill), other = add(kMill);
    // 0, -1 and Null mean "no mill"; a row naming another mill keeps only that one.
    s->exec("INSERT INTO AccrualAllocations (HeaderID, MillID) VALUES (1, 0), (1, NULL)");
    // Together with the preceding insert, these rows use 0, NULL and -1; none of them names either
    // mill, so the first mill still goes.
    s->exec("INSERT INTO BuilderMillAllocPayment (BuilderRegionPaymentID, MillID) VALUES (3, 0)");
    s->exec("INSERT INTO RetailMillAllocPayment (RetailerRegionPaymentID, MillID, RebateAmountTypeID) VALUES (3, -1, 0)");
    // This row names the second mill only, so that delete is refused while the first one succeeds.
    s->exec("INSERT INTO RetailMillAlloc (RetailerRegionID, MillID) VALUES (7, " + std::to_string(other) + ")");
    EXPECT_EQ(deleteRow(kMill, mill), "");
    EXPECT_NE(deleteRow(kMill, other), "");

    // A manager who is his own regional sales manager can still go.
    long long manager = add(kManager);
    // A self-reference through RSM_ID does not count as a referring row.
    s->exec("UPDATE FieldTechnicalManagers SET RSM_ID = ManagerID WHERE ManagerID = " + std::to_string(manager));
    EXPECT_EQ(deleteRow(kManager, manager), "");

    // A builder plan's line holds a builder base type, not a retail rebate type of the same number.
    long long type = add(kRebateType);
    // Header 102 is the builder plan, so this RebateBaseTypeID is not taken as the new retail
    // rebate type even though the numbers match. The same column under header 101 is guarded in
    // kCases.
    s->exec("INSERT INTO AccrualDetails (HeaderID, RebateBaseTypeID) VALUES (102, " + std::to_string(type) + ")");
    EXPECT_EQ(deleteRow(kRebateType, type), "");
}

// One refused row refuses the whole statement: the unreferenced product is kept too, so the count
// before and after is the same.
TEST_F(DeleteGuards, ARefusedDeleteOfSeveralRowsKeepsThemAll) {
    long long kept = add(kProduct), free = add(kProduct);
    s->exec("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID) VALUES (1, " + std::to_string(kept) + ")");
    long long before = s->scalar("SELECT COUNT(*) FROM Product").toLong();
    EXPECT_THROW(s->exec("DELETE FROM Product WHERE ProductTypeID IN (" + std::to_string(kept) + ", " +
                         std::to_string(free) + ")"),
                 std::runtime_error);
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM Product").toLong(), before);
}

// In the table text, "refers BID to B where AID > 2" gives a reference with a column, a target
// table and a condition; one reference yields one guard.
TEST(SchemaModel, ReadsReferencesAndRefusesOnesItCannotGuard) {
    auto t = schema::parseTables("table A\n  AID id\n  BID int\n  refers BID to B where AID > 2\n"
                                 "table B\n  BID id\n",
                                 "x");
    ASSERT_EQ(t[0].references.size(), 1u);
    EXPECT_EQ(t[0].references[0].column, "BID");
    EXPECT_EQ(t[0].references[0].table, "B");
    EXPECT_EQ(t[0].references[0].where, "AID > 2");
    EXPECT_EQ(schema::sqliteDeleteGuards(t).size(), 1u);
    // A reference line without "to", or without a column, is rejected while parsing.
    EXPECT_THROW(schema::parseTables("table A\n  BID int\n  refers BID B\n", "x"), std::invalid_argument);
    EXPECT_THROW(schema::parseTables("table A\n  BID int\n  refers to B\n", "x"), std::invalid_argument);
    // A reference to a table or column that is not there, or to a table without a key.
    for (const char* text : {"table A\n  BID int\n  refers BID to C\ntable B\n  BID id\n",
                             "table A\n  BID int\n  refers XID to B\ntable B\n  BID id\n",
                             "table A\n  BID int\n  refers BID to B\ntable B\n  BID int\n"})
        EXPECT_THROW(schema::sqliteDeleteGuards(schema::parseTables(text, "x")), std::invalid_argument) << text;
}

}  // namespace
