// The views on a small fixture: every row of their tables appears, with the derived columns
// the readers use.
#include <gtest/gtest.h>

#include <map>

#include "TestDatabase.h"

using basic::Variant;

namespace {

class ViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A new schema under the "views_" prefix for each test, so the row counts asserted below
        // see only that test's inserts.
        s = schematest::freshSchemaSession("views_");
    }
    std::unique_ptr<schematest::Session> s;
};

TEST_F(ViewFixture, RetailersViewKeepsEveryRegionWithItsTop) {
    // 1 retailer > 2 division > 3 store (inactive); 4 names itself as parent; 5 has a parent
    // that does not exist; 6 and 7 are each other's parent; 8 sits below a store.
    s->exec("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, Attributes, "
            "RetailerStoreState, RetailerStoreNo) VALUES "
            "(1, NULL, 'Lumber Co', 0, NULL, NULL), (2, 1, 'South', 0, NULL, NULL), (3, 2, 'Austin', 4100, 'TX', '12'), "
            "(4, 4, 'Self', 0, NULL, NULL), (5, 99, 'Orphan', 0, NULL, NULL), (6, 7, 'Loop A', 0, NULL, NULL), "
            "(7, 6, 'Loop B', 0, NULL, NULL), (8, 3, 'Deep', 0, NULL, NULL)");
    // The checks below address these columns by position: 0 id, 1 parent, 2 parent's description,
    // 3 top id, 4 top description, 5 level, 6 Active, 7 type, 8 state.
    auto rows = s->rows("SELECT RetailerRegionID, RetailerRegionParentID, ParentRetailerRegionDesc, TopLevelParentID, "
                        "TopLevelRetailerRegionDesc, TreeLevel, Active, RegionTypeCode, RetailerStoreState "
                        "FROM Retailers_V ORDER BY RetailerRegionID");
    // All eight rows are expected, including those whose parent links are broken or circular, so
    // the view never drops a region for its tree.
    ASSERT_EQ(rows.size(), 8u);
    std::map<long, std::vector<Variant>> by;
    // Indexing by id keeps the checks independent of row order.
    for (auto& r : rows) by[r[0].toLong()] = r;
    // A region with no parent is its own top, at level 1.
    EXPECT_TRUE(by[1][1].isNull());
    EXPECT_EQ(by[1][3].toLong(), 1);
    EXPECT_EQ(by[1][5].toLong(), 1);
    EXPECT_EQ(by[2][2].toString(), "Lumber Co");
    EXPECT_EQ(by[2][5].toLong(), 2);
    EXPECT_EQ(by[3][1].toLong(), 2);            // the direct parent
    EXPECT_EQ(by[3][3].toLong(), 1);            // the top
    EXPECT_EQ(by[3][4].toString(), "Lumber Co");
    // Levels count from the top as 1: retailer 1, division 2, store 3.
    EXPECT_EQ(by[3][5].toLong(), 3);
    // Attributes 4100 is 0x1004, which includes 0x1000.
    EXPECT_EQ(by[3][6].toString(), "N");        // bit 0x1000
    EXPECT_EQ(by[3][7].toString(), "R");
    EXPECT_EQ(by[3][8].toString(), "TX");
    EXPECT_EQ(by[4][3].toLong(), 4);            // own parent = top level
    EXPECT_TRUE(by[4][2].isNull());
    EXPECT_EQ(by[4][5].toLong(), 1);
    EXPECT_EQ(by[5][3].toLong(), 5);            // missing parent = top level
    // In the loop each region reports the other as its top: 6 gives 7 and 7 gives 6.
    EXPECT_EQ(by[6][3].toLong(), 7);
    EXPECT_EQ(by[7][3].toLong(), 6);
    EXPECT_EQ(by[8][3].toLong(), 1);
    // Region 8 is below store 3, so it gets the store's top, 1, and level 4.
    EXPECT_EQ(by[8][5].toLong(), 4);
    // Attributes 0 has no 0x1000 bit. Seven of the eight rows are "Y", which the text filter below
    // counts.
    EXPECT_EQ(by[1][6].toString(), "Y");
    // The filter readers write: Active compared as text.
    // (On the server the dialect compares texts by their keys.)
    EXPECT_EQ(s->scalar(s->onServer() ? "SELECT COUNT(*) FROM Retailers_V WHERE srv_ssci(Active) = srv_ssci('y')"
                                      : "SELECT COUNT(*) FROM Retailers_V WHERE Active = 'y'")
                  .toLong(),
              7);
}

TEST_F(ViewFixture, BuildersAndDistributorsViews) {
    s->exec("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionParentID, BuilderRegionName, Attributes) VALUES "
            "(1, NULL, 'Homes Inc', 0), (2, 1, 'Homes North', 4096), (3, 3, 'Solo', NULL)");
    auto b = s->rows("SELECT BuilderRegionID, TopLevelParentID, Active, RegionTypeCode FROM Builders_V "
                     "ORDER BY BuilderRegionID");
    ASSERT_EQ(b.size(), 3u);
    // Attributes 4096 is exactly 0x1000, so region 2 is inactive, and its top is its parent, 1.
    EXPECT_EQ(b[1][1].toLong(), 1);
    EXPECT_EQ(b[1][2].toString(), "N");
    // A region that is its own parent is its own top, and NULL Attributes still reads as active.
    EXPECT_EQ(b[2][1].toLong(), 3);
    EXPECT_EQ(b[2][2].toString(), "Y");
    EXPECT_EQ(b[0][3].toString(), "B");
    s->exec("INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionParentID, DistributorRegionName) "
            "VALUES (10, 10, 'Self'), (11, 10, 'Child')");
    auto d = s->rows("SELECT DistributorRegionID, DistributorRegionParentID FROM Distributors_V "
                     "WHERE DistributorRegionID >= 10 ORDER BY 1");
    ASSERT_EQ(d.size(), 2u);
    // The view shows NULL, not 10, for a distributor that is its own parent, while its child keeps
    // 10.
    EXPECT_TRUE(d[0][1].isNull());
    EXPECT_EQ(d[1][1].toLong(), 10);
    // The two rows inserted here plus the one the new schema already has.
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM Distributors_V").toLong(), 3);   // and the KPX distributor
}

TEST_F(ViewFixture, PaymentsViewsPoolRowsUnderTheirPaymentDate) {
    s->exec("INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentDate, "
            "RetailerRegionPaymentAmt) VALUES (1, 50, '2024-03-31', 100)");
    s->exec("INSERT INTO RetailerRegionPaymentAdjust (RetailerRegionPaymentID, RetailerRegionID, AdjDate, AdjAmt) "
            "VALUES (1, 50, '2024-04-15', -5), (NULL, 50, '2024-05-01', 2)");
    s->exec("INSERT INTO RetailMillAllocPayment (RetailMillAllocPaymentID, RetailerRegionPaymentID, MillID, RebateDate, "
            "RebateAmt, RegionID) VALUES (7, 1, 1, '2024-04-02', 60, 0), (8, 1, 2, '2024-04-02', 35, 50)");
    s->exec("INSERT INTO RetailMillAllocAdjust (RetailMillAllocPaymentID, AdjDate, AdjAmt) VALUES (7, '2024-04-20', 0.5)");
    auto r = s->rows("SELECT TranType, RetailerRegionPaymentDate, SUM(RetailerRegionPaymentAmt), COUNT(*) "
                     "FROM RetailerPayments_V WHERE RetailerRegionID = 50 GROUP BY TranType, RetailerRegionPaymentDate "
                     "ORDER BY TranType, RetailerRegionPaymentDate");
    // Five groups in TranType text order: MA, MP, P, and two PA groups. The total of 6 rows is 1
    // payment + 2 adjustments + 2 mill rows + 1 mill adjustment.
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0][0].toString(), "MA");
    EXPECT_EQ(r[0][1].toString(), "2024-03-31 00:00:00.000");
    EXPECT_EQ(r[1][0].toString(), "MP");
    // Mill row 7 has RegionID 0, yet both mill rows appear under retailer 50 and under the
    // payment's date, 2024-03-31, rather than their own 2024-04-02.
    EXPECT_EQ(r[1][3].toLong(), 2);
    EXPECT_EQ(r[1][1].toString(), "2024-03-31 00:00:00.000");
    EXPECT_EQ(r[2][0].toString(), "P");
    // The adjustment dated 2024-04-15 that belongs to payment 1 is grouped under the payment's
    // date, 2024-03-31.
    EXPECT_EQ(r[3][0].toString(), "PA");       // the adjustment of payment 1, under its date
    EXPECT_EQ(r[3][1].toString(), "2024-03-31 00:00:00.000");
    EXPECT_EQ(r[4][1].toString(), "2024-05-01 00:00:00.000");   // no payment: its own date, not dropped
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM RetailerPayments_V").toLong(), 6);

    s->exec("INSERT INTO BuilderRegionPayment (BuilderRegionPaymentID, BuilderRegionID, BuilderRegionPaymentDate, "
            "BuilderRegionPaymentAmt) VALUES (3, 20, '2024-06-30', 80)");
    s->exec("INSERT INTO BuilderRegionPaymentAdjust (BuilderRegionPaymentID, AdjDate, AdjAmt) VALUES (3, '2024-07-01', 1)");
    s->exec("INSERT INTO BuilderMillAllocPayment (BuilderMillAllocPaymentID, BuilderRegionPaymentID, MillID, RebateAmt) "
            "VALUES (4, 3, 1, 80)");
    s->exec("INSERT INTO BuilderMillAllocAdjust (BuilderMillAllocPaymentID, AdjAmt, AdjDate) VALUES (4, 2, '2024-08-01')");
    // The adjustments dated 2024-07-01 and 2024-08-01 must appear under the payment's date,
    // 2024-06-30, for the filter to return all four kinds.
    auto b = s->rows("SELECT TranType, BuilderRegionPaymentAmt FROM BuilderPayments_V WHERE BuilderRegionID = 20 AND "
                     "BuilderRegionPaymentDate = '2024-06-30 00:00:00.000' ORDER BY TranType");
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0][0].toString(), "MA");
    EXPECT_EQ(b[3][0].toString(), "PA");
}

TEST_F(ViewFixture, LedgerCodeViews) {
    s->exec("INSERT INTO Mill (MillName, BusinessUnit) VALUES ('Alder', '1100'), ('Birch', NULL)");
    s->exec("INSERT INTO GLCodes (CodeKind, Code, Description) VALUES ('Account', '400100', 'Rebates'), "
            "('Product', '000210', 'Joists'), ('Affiliate', '00', 'None')");
    auto bu = s->rows("SELECT GLBusinessUnit, MillName FROM GLBusinessUnits_V");
    // Birch has a NULL BusinessUnit, so only Alder is listed.
    ASSERT_EQ(bu.size(), 1u);
    EXPECT_EQ(bu[0][1].toString(), "Alder");
    // The Account code's description is read from the column the view names GLProductDesc.
    EXPECT_EQ(s->scalar("SELECT GLProductDesc FROM GLAccountNumber_V").toString(), "Rebates");
    EXPECT_EQ(s->scalar("SELECT GLProduct FROM GLProduct_V").toString(), "000210");
    // The view name is bracket-quoted only off the server.
    EXPECT_EQ(s->scalar("SELECT GLAffiliateDesc FROM " + std::string(s->onServer() ? "GLAffiliate_V" : "[GLAffiliate_V]")).toString(), "None");
}

TEST_F(ViewFixture, TheViewsTextsCompareWithTheTablesTexts) {
    // Rows in every view whose texts the view makes itself, and table rows to compare them with.
    s->exec("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc) VALUES (1, 'Lumber Co')");
    s->exec("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName) VALUES (1, 'Hill Homes')");
    s->exec("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentAmt) VALUES (1, 10)");
    s->exec("INSERT INTO BuilderRegionPayment (BuilderRegionID, BuilderRegionPaymentAmt) VALUES (1, 20)");
    // One header per type, so each region view's RegionTypeCode matches exactly one row.
    s->exec("INSERT INTO AccrualHeaders (RegionID, RegionTypeCode) VALUES (1, 'R'), (1, 'B'), (4, 'D')");
    s->exec("INSERT INTO FieldTechnicalManagers (ManagerName, Active) VALUES ('Ann', 'Y')");
    // A mill named "P" is there only to match the TranType of the one payment row in each payments
    // view.
    s->exec("INSERT INTO Mill (MillName) VALUES ('P')");
    struct Join { const char* view; const char* column; const char* table; const char* tableColumn; };
    const Join joins[] = {
        {"Retailers_V", "RegionTypeCode", "AccrualHeaders", "RegionTypeCode"},
        {"Builders_V", "RegionTypeCode", "AccrualHeaders", "RegionTypeCode"},
        {"Distributors_V", "RegionTypeCode", "AccrualHeaders", "RegionTypeCode"},
        {"Retailers_V", "Active", "FieldTechnicalManagers", "Active"},
        {"Builders_V", "Active", "FieldTechnicalManagers", "Active"},
        {"Distributors_V", "Active", "FieldTechnicalManagers", "Active"},
        {"RetailerPayments_V", "TranType", "Mill", "MillName"},
        {"BuilderPayments_V", "TranType", "Mill", "MillName"},
    };
    for (const Join& j : joins) {
        SCOPED_TRACE(std::string(j.view) + "." + j.column);
        const std::string join = std::string("SELECT COUNT(*) FROM ") + j.view + " AS v INNER JOIN " + j.table +
                                 " AS t ON t." + j.tableColumn + " = v." + j.column;
        // Starting at -1 makes the count check fail as well when the query throws, instead of
        // passing on an old value.
        long found = -1;
        // A failing join is recorded and the loop goes on, so one run reports every view that
        // fails.
        EXPECT_NO_THROW(found = s->scalar(join).toLong());
        EXPECT_EQ(found, 1);
    }
    // Every text column of every view keeps the collation of the tables' texts on the server.
    if (s->onServer()) {
        // Lists every view column whose collation is set and is not 'C'; each row found is
        // reported as its own failure, naming view, column and collation.
        auto other = s->rows("SELECT c.table_name || '.' || c.column_name || ' ' || c.collation_name "
                             "FROM information_schema.columns AS c JOIN information_schema.views AS v "
                             "ON v.table_schema = c.table_schema AND v.table_name = c.table_name "
                             "WHERE c.table_schema = current_schema() AND c.collation_name IS NOT NULL "
                             "AND c.collation_name <> 'C'");
        for (const auto& row : other) ADD_FAILURE() << row[0].toString();
    }
}

}  // namespace
