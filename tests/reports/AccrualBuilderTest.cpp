// The builder accrual report and the incentive request forms on the accrual fixture with
// builders added, run without the Reports window through a stand-in for its criteria, against
// the real templates; the saved workbooks are read back.
#include <gtest/gtest.h>

#include <filesystem>

#include "AccrualFixture.h"
#include "platform/basic/Strings.h"
#include "platform/workbook/formula/LibreOffice.h"
#include "reports/ExcelGeneric.h"
#include "reports/accruals/AccrualRules.h"
#include "reports/accruals/AccrualRuns.h"
#include "reports/accruals/clsReportIncentiveRequest.h"
#include "support/Soffice.h"

using basic::Variant;
using reporttest::cellText;
namespace fs = std::filesystem;

namespace {

// Builders of 2009: Harbor Homes (Ann Field; a plan of 330 on four groups, actual amounts,
// payments with adjustments and a credit, mill payments Alder 75 with two adjustments of 5 and
// birch 25, a program expiring mid-2011, a store below it), adams Homes (Cal Hill; 100 on
// group I, birch paid 40), Baker Build (Dee Park; a plan without lines) and Abbot Homes (Ann
// Field; 60 on group II).
class AccrualBuilder : public accrualtest::AccrualTest {
protected:
    void SetUp() override {
        AccrualTest::SetUp();
        for (const char* sql : {
                 "INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, RSM_ID) VALUES (36, 'Dee Park', 'F', 33)",
                 "UPDATE BuilderRegion SET ManagerID = 31 WHERE BuilderRegionID = 21",
                 "INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName, ManagerID) VALUES (22, 'adams Homes', 35)",
                 "INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName, ManagerID) VALUES (23, 'Baker Build', 36)",
                 "INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName, BuilderRegionParentID) VALUES (24, 'Harbor North', 21)",
                 "INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName, ManagerID) VALUES (25, 'Abbot Homes', 31)",
                 "UPDATE AccrualHeaders SET EWP_Average = 12 WHERE ID = 5",
                 "INSERT INTO AccrualDetails (HeaderID, GroupingID, TransactionAmount, TransactionFactor) VALUES (5, 6, 200, 0.5)",
                 "INSERT INTO AccrualDetails (HeaderID, GroupingID, TransactionAmount, TransactionFactor) VALUES (5, 7, 50, 3)",
                 "INSERT INTO AccrualDetails (HeaderID, GroupingID, TransactionAmount, TransactionFactor) VALUES (5, 8, 40, 2)",
                 "INSERT INTO AccrualHeaders (ID, Description, RegionID, RegionTypeCode, TimePeriod) VALUES (7, 'adams plan', 22, 'B', '2009')",
                 "INSERT INTO AccrualDetails (HeaderID, GroupingID, TransactionAmount, TransactionFactor) VALUES (7, 5, 1000, 0.1)",
                 "INSERT INTO AccrualAllocations (HeaderID, MillID, AccrualPercent) VALUES (7, 52, 1)",
                 "INSERT INTO AccrualHeaders (ID, Description, RegionID, RegionTypeCode, TimePeriod) VALUES (8, 'Baker plan', 23, 'B', '2009')",
                 "INSERT INTO AccrualHeaders (ID, Description, RegionID, RegionTypeCode, TimePeriod) VALUES (9, 'Abbot plan', 25, 'B', '2009')",
                 "INSERT INTO AccrualDetails (HeaderID, GroupingID, TransactionAmount, TransactionFactor) VALUES (9, 6, 600, 0.1)",
                 "INSERT INTO AccrualAllocations (HeaderID, MillID, AccrualPercent) VALUES (5, 51, 0)",
                 // Base types: 61 on group I, 62 on group III, 63 on none (group II).
                 "INSERT INTO BuilderRebateBaseType (BuilderRebateBaseTypeID, BuilderRebateBaseDesc, AccrualGroupingID) VALUES (61, 'Model', 5)",
                 "INSERT INTO BuilderRebateBaseType (BuilderRebateBaseTypeID, BuilderRebateBaseDesc, AccrualGroupingID) VALUES (62, 'Floor', 7)",
                 "INSERT INTO BuilderRebateBaseType (BuilderRebateBaseTypeID, BuilderRebateBaseDesc) VALUES (63, 'Other')",
                 "INSERT INTO BuilderActual (BuilderRegionID, BuilderAmtTypeID, ActualAmt, ActualDate, BuilderAmtFactor) VALUES (21, 61, 500, '10-Feb-2009', 0.1)",
                 "INSERT INTO BuilderActual (BuilderRegionID, BuilderAmtTypeID, ActualAmt, ActualDate, BuilderAmtFactor) VALUES (21, 61, 300, '05-May-2009', 0.2)",
                 "INSERT INTO BuilderActual (BuilderRegionID, BuilderAmtTypeID, ActualAmt, ActualDate, BuilderAmtFactor) VALUES (21, 62, 100, '01-Aug-2009', 0)",
                 "INSERT INTO BuilderActual (BuilderRegionID, BuilderAmtTypeID, ActualAmt, ActualDate, BuilderAmtFactor) VALUES (24, 63, 50, '01-Nov-2009', 1.25)",
                 "INSERT INTO BuilderActual (BuilderRegionID, BuilderAmtTypeID, ActualAmt, ActualDate, BuilderAmtFactor) VALUES (21, 61, 700, '01-Mar-2008', 0.1)",
                 // Harbor's payments: 75 in Q1 (payment 7 of the fixture), 25 in Q2, a credit of -10 in Q4.
                 "INSERT INTO BuilderRegionPayment (BuilderRegionPaymentID, BuilderRegionID, BuilderRegionPaymentAmt, "
                 "PeriodStartDate, PeriodEndDate) VALUES (8, 21, 25, '01-Apr-2009', '30-Jun-2009')",
                 "INSERT INTO BuilderRegionPayment (BuilderRegionPaymentID, BuilderRegionID, BuilderRegionPaymentAmt, "
                 "PeriodStartDate, PeriodEndDate) VALUES (9, 21, -10, '01-Oct-2009', '31-Dec-2009')",
                 "INSERT INTO BuilderRegionPaymentAdjust (BuilderRegionPaymentID, AdjDate, AdjAmt) VALUES (7, '15-Feb-2009', 40)",
                 "INSERT INTO BuilderRegionPaymentAdjust (BuilderRegionPaymentID, AdjDate, AdjAmt) VALUES (8, '20-May-2009', -5)",
                 "INSERT INTO BuilderMillAllocPayment (BuilderMillAllocPaymentID, BuilderRegionPaymentID, MillID, RebateAmt) VALUES (8, 8, 52, 25)",
                 "INSERT INTO BuilderMillAllocAdjust (BuilderMillAllocPaymentID, AdjAmt, AdjDate) VALUES (7, 5, '01-Apr-2009')",
                 "INSERT INTO BuilderMillAllocAdjust (BuilderMillAllocPaymentID, AdjAmt, AdjDate) VALUES (7, 5, '02-Apr-2009')",
                 "INSERT INTO BuilderRegionPayment (BuilderRegionPaymentID, BuilderRegionID, BuilderRegionPaymentAmt, "
                 "PeriodStartDate, PeriodEndDate) VALUES (10, 22, 40, '01-Jan-2009', '31-Mar-2009')",
                 "INSERT INTO BuilderMillAllocPayment (BuilderMillAllocPaymentID, BuilderRegionPaymentID, MillID, RebateAmt) VALUES (10, 10, 52, 40)",
                 "INSERT INTO RebatePrograms (RebateProgramID, RebateProgramName, RebateProgramTermDate, RegionTypeCode) "
                 "VALUES (42, 'Harbor program', '30-Jun-2011', 'B')",
                 "INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID, RebateProgramID) VALUES (21, 99, 42)",
                 "INSERT INTO CustomerAddresses (RegionID, RegionTypeCode, Contact, Address, City, State, Phone, Fax, Email) "
                 "VALUES (21, 'B', 'Hal Port', '1 Dock St', 'Macon', 'GA', '(478) 555-0101', '478-555-0102', 'hal@harbor.test')",
             })
            run(sql);
    }
    std::string runReport(accrualtest::Criteria& c, const std::string& answer) {
        script().answerSaveFile(out(answer));
        return reports::RunAccrualBuilder(c);
    }
    long workTables() {
        return count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'wt\\_%' ESCAPE '\\'");
    }
    static double number(workbook::Worksheet& ws, int r, int c) {
        const Variant v = ws.Cells(r, c).Value();
        return v.isEmpty() ? 0.0 : basic::CDbl(v);
    }
};

}  // namespace

namespace {

using Row = std::vector<std::string>;

class AccrualBuilderProcedures : public AccrualBuilder {
protected:
    std::vector<Row> rows(const std::string& sql) { return accrualtest::rowsOf(*gDB().DBExec()->ExecSimpleSQL(sql, false)); }
    std::vector<Row> quarterRows(const std::string& procedure, int region) {
        const auto& db = gDB().DBExec();
        return accrualtest::rowsOf(*db->RunSPReturnRS(
            procedure, {db->BuildParamArrayElement("@RegionID", ado::adInteger, 4, Variant(region), ado::adParamInput),
                        db->BuildParamArrayElement("@StartDate", ado::adVarChar, 8, std::string("1/1/2009"), ado::adParamInput),
                        db->BuildParamArrayElement("@EndDate", ado::adVarChar, 10, std::string("12/31/2009"), ado::adParamInput),
                        db->BuildParamArrayElement("@OrderBy", ado::adInteger, 4, Variant(0), ado::adParamInput)}));
    }
    std::vector<Row> accrual(int region, int manager, int summary, int orderBy) {
        const auto& db = gDB().DBExec();
        const std::string table = db->RunSPReturnString(
            "ReportBuilderAccrual",
            {db->BuildParamArrayElement("@retval", ado::adVarChar, 50, std::string(), ado::adParamOutput),
             db->BuildParamArrayElement("@RegionID", ado::adInteger, 4, Variant(region), ado::adParamInput),
             db->BuildParamArrayElement("@ManagerID", ado::adInteger, 4, Variant(manager), ado::adParamInput),
             db->BuildParamArrayElement("@StartDate", ado::adVarChar, 8, std::string("1/1/2009"), ado::adParamInput),
             db->BuildParamArrayElement("@EndDate", ado::adVarChar, 10, std::string("12/31/2009"), ado::adParamInput),
             db->BuildParamArrayElement("@Summary", ado::adInteger, 4, Variant(summary), ado::adParamInput),
             db->BuildParamArrayElement("@OrderBy", ado::adInteger, 4, Variant(orderBy), ado::adParamInput)});
        auto out = rows("SELECT ID, RegionName, FTM, RSM, EWP_Average, [Group I LineAmount], [Group I Factor], "
                        "[Group II LineAmount], [Group II Factor], [Group III LineAmount], [Group IV LineAmount], "
                        "[Group IV Factor], [Group Total] FROM " + table);
        db->ExecSimpleSQL("DROP TABLE " + table, false);
        return out;
    }
};

TEST_F(AccrualBuilderProcedures, TheAccrualWorkTableByLineOrByPlanInTheOrderAsked) {
    // Detail: a row per line (Harbor's four; Baker's plan without lines one row of zeros), by name
    // without regard to case.
    const auto detail = accrual(0, 0, 0, 0);
    std::vector<std::string> names;
    for (const auto& r : detail) names.push_back(r[1]);
    EXPECT_EQ(names, (std::vector<std::string>{"Abbot Homes", "adams Homes", "Baker Build", "Harbor Homes", "Harbor Homes",
                                               "Harbor Homes", "Harbor Homes"}));
    EXPECT_EQ(detail[2], (Row{"8", "Baker Build", "Dee Park", "Rita Sales", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(detail[6], (Row{"5", "Harbor Homes", "Ann Field", "Rita Sales", "12", "0", "0", "0", "0", "0", "40", "2", "80"}));
    // Summary: one row per plan, the plan's accrual; by accrual, largest first; a region's tree;
    // a manager's own and those under an RSM.
    const auto summary = accrual(21, 0, 1, 1);
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0], (Row{"5", "Harbor Homes", "Ann Field", "Rita Sales", "12", "100", "1", "200", "0.5", "50", "40", "2",
                               "330"}));
    std::vector<std::string> byAccrual;
    for (const auto& r : accrual(0, 0, 1, 1)) byAccrual.push_back(r[1]);
    EXPECT_EQ(byAccrual, (std::vector<std::string>{"Harbor Homes", "adams Homes", "Abbot Homes", "Baker Build"}));
    std::vector<std::string> byFtm;
    for (const auto& r : accrual(0, 33, 1, 4)) byFtm.push_back(r[2] + "/" + r[1]);
    EXPECT_EQ(byFtm, (std::vector<std::string>{"Ann Field/Abbot Homes", "Ann Field/Harbor Homes", "Dee Park/Baker Build"}));
}

TEST_F(AccrualBuilderProcedures, SalesByGroupAndQuarterAndPaymentsWithAdjustmentsAndCredits) {
    // Harbor and its store: group I 500 (10%) in Q1 and 300 (20%) in Q2; the store's 50 at 1.25
    // on a base type without grouping (II) in Q4; group III 100 in Q3; the year before's left out.
    EXPECT_EQ(quarterRows("ReportBuilderAccrualSales", 21),
              (std::vector<Row>{{"I", "500", "300", "0", "0", "0.1", "0.2", "0", "0"},
                                {"II", "0", "0", "0", "50", "0", "0", "0", "1.25"},
                                {"III", "0", "0", "100", "0", "0", "0", "0", "0"}}));
    EXPECT_EQ(quarterRows("ReportBuilderAccrualSales", 23), std::vector<Row>{});
    // Payments 75, 25 by period end; the credit of -10 stays out of them; adjustments by date.
    EXPECT_EQ(quarterRows("ReportBuilderAccrualPayment", 21),
              (std::vector<Row>{{"75", "25", "0", "0", "40", "-5", "0", "0", "0", "0", "0", "-10"}}));
}

TEST_F(AccrualBuilderProcedures, TheExecutiveRecordsetsMeetBuilderByBuilder) {
    const auto exec = rows("EXEC ReportExecBuilderAccrual '01/01/2009', '12/31/2009 23:59:57'");
    ASSERT_EQ(exec.size(), 4u);
    // Harbor: EWP 12, 700 the year before, 950 in the year (its store's 50 included), accrual
    // 330, payments 100 less the credit.
    EXPECT_EQ(exec[3], (Row{"Harbor Homes", "Ann Field", "Rita Sales", "12", "700", "950", "330", "90", "100", "1", "200",
                            "0.5", "50", "40", "2", "330"}));
    const auto accrued = rows("EXEC ReportBuilderMillAccruals '01/01/2009', '12/31/2009 23:59:57'");
    const auto paid = rows("EXEC ReportBuilderMillPayments '01/01/2009', '12/31/2009 23:59:57'");
    // The same builders in the same order, the same mills: Harbor's birch plan 330, adams' 100;
    // Alder paid 75 and its adjustments of 10 once, birch 25 and 40.
    EXPECT_EQ(accrued, (std::vector<Row>{{"Abbot Homes", "0", "0"}, {"adams Homes", "0", "100"}, {"Baker Build", "0", "0"},
                                         {"Harbor Homes", "0", "330"}}));
    EXPECT_EQ(paid, (std::vector<Row>{{"Abbot Homes", "0", "0"}, {"adams Homes", "0", "40"}, {"Baker Build", "0", "0"},
                                      {"Harbor Homes", "85", "25"}}));
}

}  // namespace
