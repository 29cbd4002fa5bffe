// The accrual reports' procedures on the fixture, as their callers read them.
#include <gtest/gtest.h>

#include "AccrualFixture.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"

using basic::Variant;
using Row = std::vector<std::string>;

namespace {

// Calls the accrual stored procedures straight on the fixture's data and flattens their results to
// text rows, so each test compares whole rows or single columns.
class AccrualProcedures : public accrualtest::AccrualTest {
protected:
    static std::vector<Row> rowsOf(ado::Recordset& rs) { return accrualtest::rowsOf(rs); }
    std::vector<Row> rows(const std::string& sql) { return rowsOf(*gDB().DBExec()->ExecSimpleSQL(sql, false)); }
    // ReportRetailerAccrual's work table, read and dropped.
    std::vector<Row> accrual(int region, int manager, int summary, int orderBy) {
        const auto& db = gDB().DBExec();
        // ReportRetailerAccrual fills a work table and returns its name in the output @retval. The
        // period is always calendar 2009, and its start "1/1/2009" fills the declared length of 8
        // exactly.
        const std::string table = db->RunSPReturnString(
            "ReportRetailerAccrual",
            {db->BuildParamArrayElement("@retval", ado::adVarChar, 50, std::string(), ado::adParamOutput),
             db->BuildParamArrayElement("@RegionID", ado::adInteger, 4, Variant(region), ado::adParamInput),
             db->BuildParamArrayElement("@ManagerID", ado::adInteger, 4, Variant(manager), ado::adParamInput),
             db->BuildParamArrayElement("@StartDate", ado::adVarChar, 8, std::string("1/1/2009"), ado::adParamInput),
             db->BuildParamArrayElement("@EndDate", ado::adVarChar, 10, std::string("12/31/2009"), ado::adParamInput),
             db->BuildParamArrayElement("@Summary", ado::adInteger, 4, Variant(summary), ado::adParamInput),
             db->BuildParamArrayElement("@OrderBy", ado::adInteger, 4, Variant(orderBy), ado::adParamInput)});
        // Columns are named in a fixed order so that the tests' indexes stay stable: 2 is the
        // region name, 3 the field manager, 12 the group III amount and 15 the group total.
        auto out = rows("SELECT ID, RegionID, RegionName, FTM, RSM, Description, Direct, Country_Code, "
                        "[Group I LineAmount], [Group I Factor], [Group II LineAmount], [Group II Factor], "
                        "[Group III LineAmount], [Group IV LineAmount], [Group IV Factor], [Group Total] FROM " + table);
        db->ExecSimpleSQL("DROP TABLE " + table, false);
        return out;
    }
    static std::vector<std::string> column(const std::vector<Row>& rows, size_t i) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r[i]);
        return out;
    }
};

TEST_F(AccrualProcedures, TheAccrualWorkTableHasALinePerPlanLineOrAPlanPerRow) {
    // Detail: a row per plan line, a plan without lines one row of zeros; by name.
    const auto detail = accrual(0, 0, 0, 0);
    // Plan 1 has three lines, so its ID appears three times; the 2007 plan 6 falls outside the
    // period and is absent.
    EXPECT_EQ(column(detail, 0), (std::vector<std::string>{"1", "1", "1", "2", "3", "4"}));
    EXPECT_EQ(detail[0], (Row{"1", "101", "Acme Lumber", "Ann Field", "Rita Sales", "Acme plan", "N", "US", "1000", "0.05",
                              "0", "0", "0", "0", "0", "50"}));
    EXPECT_EQ(detail[1][12], "200");   // group III: the amount, whatever its factor
    EXPECT_EQ(detail[1][15], "200");
    EXPECT_EQ(detail[2][13], "400");
    EXPECT_EQ(detail[2][14], "0.25");
    // Region 102's manager 35 has RSM_ID 0, so the RSM column is empty; its 2000 x 0.1 = 200 sits
    // in group II.
    EXPECT_EQ(detail[3], (Row{"2", "102", "Bolt Supply", "Cal Hill", "", "Bolt plan", "Y", "US", "0", "0", "2000", "0.1",
                              "0", "0", "0", "200"}));
    // Region 103 has state 'ON' in CustomerAddresses and comes out as CA; its plan has no lines
    // and totals 0.
    EXPECT_EQ(detail[4][7], "CA");
    EXPECT_EQ(detail[4][15], "0");
    EXPECT_EQ(detail[5][10], "300");   // no grouping counts as group II
    EXPECT_EQ(detail[5][15], "150");

    // Summary: a row per plan, the country and direct status before the name; by accrual.
    EXPECT_EQ(column(accrual(0, 0, 1, 2), 2),
              (std::vector<std::string>{"Cedar Yard", "Acme Lumber", "Dover Depot", "Bolt Supply"}));
    // Orders 2 and 1 give the same list here: CA region 103 first, then the non-direct US regions
    // 101 (350) and 105 (150), and direct 102 last.
    const auto byAccrual = accrual(0, 0, 1, 1);
    EXPECT_EQ(column(byAccrual, 2), (std::vector<std::string>{"Cedar Yard", "Acme Lumber", "Dover Depot", "Bolt Supply"}));
    EXPECT_EQ(byAccrual[1][15], "350");
    EXPECT_EQ(column(accrual(0, 0, 1, 4), 3), (std::vector<std::string>{"Ann Field", "Ann Field", "Ann Field", "Cal Hill"}));

    // A region takes its tree; a manager the regions it manages or is the regional manager of.
    EXPECT_EQ(column(accrual(101, 0, 1, 2), 2), (std::vector<std::string>{"Acme Lumber"}));
    // Manager 33 manages no region directly but is the RSM of manager 31, so it gets regions 101,
    // 103 and 105: plan 1's three lines, then plans 3 and 4, and not region 102.
    EXPECT_EQ(column(accrual(0, 33, 0, 0), 0), (std::vector<std::string>{"1", "1", "1", "3", "4"}));
    EXPECT_EQ(column(accrual(0, 35, 1, 0), 2), (std::vector<std::string>{"Bolt Supply"}));
}

TEST_F(AccrualProcedures, PaymentsAndSalesComeByQuarterOfTheRegionsTree) {
    // Region 101 with its store 104 gives twelve columns. The first four are positive payments by
    // quarter (300, 100 and the store's 50), the next four are adjustments (-20, 30), and the last
    // four are credits, where the Q4 -40 appears.
    EXPECT_EQ(rows("exec ReportRetailerAccrualPayment 101, '1/1/2009', '12/31/2009', 0"),
              (std::vector<Row>{{"300", "100", "50", "0", "-20", "30", "0", "0", "0", "0", "0", "-40"}}));
    // Always one row; the excluded sale and the year before stay out.
    EXPECT_EQ(rows("exec ReportRetailerAccrualSales 101, '1/1/2009', '12/31/2009', 0"),
              (std::vector<Row>{{"1000", "500", "0", "200"}}));
    EXPECT_EQ(rows("exec ReportRetailerAccrualSales 101, '1/1/2008', '12/31/2008', 0"),
              (std::vector<Row>{{"800", "0", "0", "0"}}));
    // Region 102 has no distributor link, so no sale matches and its row is all zeros.
    EXPECT_EQ(rows("exec ReportRetailerAccrualSales 102, '1/1/2009', '12/31/2009', 0"),
              (std::vector<Row>{{"0", "0", "0", "0"}}));
}

// Summary 0 gives each mill 210 + 150 = 360 for 51 and 140 plus the builder's 100 for 52, and
// shows 53 with zeros. Summary 1 groups mill payments by the month of the period's end, so payment
// 1 (January to March) lands in month 3 and payment 2 (April to June) in month 6.
TEST_F(AccrualProcedures, TheMillAccrualsAndTheMillPaymentsByMonth) {
    // 350 of Acme's plan split 60/40, Dover's 150 all on Alder; the builder's 100 on birch.
    EXPECT_EQ(rows("exec ReportMillAccrual 0, 0, '1/1/2009', '12/31/2009', 0"),
              (std::vector<Row>{{"Alder Mill", "360", "0"}, {"birch Mill", "140", "100"}, {"Cedar Mill", "0", "0"}}));
    // Each allocation payment's adjustments count once, however many there are.
    EXPECT_EQ(rows("exec ReportMillAccrual 0, 0, '1/1/2009', '12/31/2009', 1"),
              (std::vector<Row>{{"Alder Mill", "3", "180", "20"}, {"Alder Mill", "6", "100", "0"},
                                {"birch Mill", "3", "120", "0"}, {"Cedar Mill", "3", "50", "0"}}));
    EXPECT_EQ(rows("exec ReportMillAccrual 0, 0, '1/1/2009', '12/31/2009', 2"),
              (std::vector<Row>{{"Alder Mill", "3", "75", "0"}}));
}

TEST_F(AccrualProcedures, TheExecutiveSummaryHasALinePerRetailerDirectOnesLast) {
    const auto& db = gDB().DBExec();
    const std::string table = db->RunSPReturnString(
        "Report_ExecRetailerAccrual",
        {db->BuildParamArrayElement("@retval", ado::adVarChar, 20, std::string(), ado::adParamOutput),
         db->BuildParamArrayElement("@StartDate", ado::adVarChar, 8, std::string("1/1/2009"), ado::adParamInput),
         db->BuildParamArrayElement("@EndDate", ado::adVarChar, 10, std::string("12/31/2009"), ado::adParamInput)});
    EXPECT_LE(table.size(), 20u);
    // For region 101, prior-year sales are the 800 of February 2008, and sales are 1000 + 500 +
    // 200 = 1700, without the excluded 5000. Payments are 300 + 100 + 50 - 40 = 410, without the
    // adjustments. Non-direct regions come by name, and direct 102 comes last.
    EXPECT_EQ(rows("SELECT * FROM " + table),
              (std::vector<Row>{{"Acme Lumber", "Ann Field", "Rita Sales", "N", "800", "1700", "350", "410"},
                                {"Cedar Yard", "Ann Field", "Rita Sales", "N", "0", "0", "0", "0"},
                                {"Dover Depot", "Ann Field", "Rita Sales", "N", "0", "0", "150", "0"},
                                {"Bolt Supply", "Cal Hill", "", "Y", "0", "0", "200", "0"}}));
}

// The executive summary's prior year is the same days a year before; a period ending on
// 29 February compares with one ending on 28 February, not on 1 March.
TEST_F(AccrualProcedures, TheExecutiveSummarysPriorYearOfAPeriodEndingOn29February) {
    run("INSERT INTO AccrualHeaders (ID, Description, RegionID, RegionTypeCode, TimePeriod) VALUES (7, 'Acme 2008', 101, 'R', '2008')");
    const std::string acme = text("SELECT DistroRetailID FROM DistributorRetailerRegion WHERE RetailerRegionID = 101");
    for (const char* values : {"'31-Jan-2007', 1", "'01-Feb-2007', 10", "'28-Feb-2007', 20", "'01-Mar-2007', 40",
                               "'29-Feb-2008', 5", "'01-Mar-2008', 7"})
        run("INSERT INTO RetailerRegionSales (DistroRetailID, RetailerRegionSalesDate, RetailerRegionSalesAmt, Attributes) "
            "VALUES (" + acme + ", " + values + ", 0)");
    // For 2/1–2/29/2008 the prior period is 2/1–2/28/2007, so prior-year sales are 10 + 20 = 30,
    // leaving out 31 January and 1 March; sales are 800 + 5 = 805, without the 7 of 1 March 2008.
    // Starting at 1/1/2008 adds the 1 of 31 January 2007, giving 31.
    struct Case { const char* start; const char* end; const char* prior; const char* sales; };
    // The fixture's 800 of 10 February 2008 is in both periods.
    const Case cases[] = {{"2/1/2008", "2/29/2008", "30", "805"}, {"1/1/2008", "2/29/2008", "31", "805"}};
    const auto& db = gDB().DBExec();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.end);
        const std::string table = db->RunSPReturnString(
            "Report_ExecRetailerAccrual",
            {db->BuildParamArrayElement("@retval", ado::adVarChar, 20, std::string(), ado::adParamOutput),
             db->BuildParamArrayElement("@StartDate", ado::adVarChar, 10, std::string(c.start), ado::adParamInput),
             db->BuildParamArrayElement("@EndDate", ado::adVarChar, 10, std::string(c.end), ado::adParamInput)});
        EXPECT_EQ(rows("SELECT RetailerName, PriorYearSales, Sales FROM " + table),
                  (std::vector<Row>{{"Acme Lumber", c.prior, c.sales}}));
        db->ExecSimpleSQL("DROP TABLE " + table, false);
    }
}

}  // namespace
