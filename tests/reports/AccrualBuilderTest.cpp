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

namespace {

TEST_F(AccrualBuilder, DetailBlocksAreNumberedOnePerPageForNoneOneAndThreePlans) {
    struct Case {
        int region, manager;
        std::vector<std::string> names;
    };
    const Case cases[] = {{9999, 0, {}}, {22, 0, {"adams Homes"}}, {0, 33, {"Abbot Homes", "Baker Build", "Harbor Homes"}}};
    for (const auto& c : cases) {
        accrualtest::Criteria criteria;
        criteria.region = c.region;
        criteria.manager = c.manager;
        const std::string name = "builder" + std::to_string(c.names.size());
        const std::string path = runReport(criteria, name);
        // The detail workbook keeps the name as chosen (as a workbook).
        ASSERT_EQ(path, out(name + ".xlsx"));
        auto ws = reopen(path);
        EXPECT_EQ(ws->Name(), "Builder");
        EXPECT_EQ(ws->PageSetup().CenterHeader(), "From 1/1/2009 to 12/31/2009");
        // Harbor's four plan lines take a row more than the block prepares.
        std::vector<int32_t> starts, breaks;
        int row = 4;
        for (const auto& n : c.names) {
            starts.push_back(row);
            row += n == "Harbor Homes" ? 15 : 14;
        }
        for (size_t i = 1; i < starts.size(); ++i) breaks.push_back(starts[i]);
        EXPECT_EQ(ws->HPageBreaks(), breaks) << c.names.size();
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(cellText(*ws, starts[i], 1), c.names[i]);
            const int last = (i + 1 < starts.size() ? starts[i + 1] : row) - 1;
            EXPECT_EQ(number(*ws, last, 1), double(i + 1)) << c.names[i];
        }
        EXPECT_EQ(cellText(*ws, row, 1), "");
        // The print area ends four columns before the block's last; none without a plan.
        EXPECT_EQ(ws->PageSetup().PrintArea(), c.names.empty() ? "" : "$A$1:$M$" + std::to_string(row - 1));
        EXPECT_EQ(workTables(), 0);
    }
}

TEST_F(AccrualBuilder, ADetailBlockShowsSalesPaymentsMillsAndPlanLines) {
    accrualtest::Criteria criteria;
    criteria.region = 21;
    auto ws = reopen(runReport(criteria, "harbor.xlsx"));
    EXPECT_EQ(cellText(*ws, 4, 1), "Harbor Homes");
    EXPECT_EQ(cellText(*ws, 6, 1), "Ann Field");
    EXPECT_EQ(cellText(*ws, 7, 1), "Rita Sales");
    EXPECT_EQ(cellText(*ws, 8, 1), "Harbor plan");
    EXPECT_EQ(ws->Cells(4, 11).Text(), "06/30/2011");
    // Payments down the quarters (the credit stays out), their total the base of the shares.
    const double payments[] = {75, 25, 0, 0};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(number(*ws, 6 + k, 3), payments[k]) << k;
    EXPECT_EQ(number(*ws, 10, 3), 100);
    // Sales by group: I with its factors as percentages, II's 1.25 in dollars, III without factor.
    EXPECT_EQ(number(*ws, 6, 4), 500);
    EXPECT_EQ(ws->Cells(6, 5).Text(), "10.0%");
    EXPECT_EQ(ws->Cells(7, 5).Text(), "20.0%");
    EXPECT_EQ(number(*ws, 9, 6), 50);
    EXPECT_EQ(ws->Cells(9, 7).Text(), "$1.25");
    EXPECT_EQ(number(*ws, 8, 8), 100);
    EXPECT_EQ(cellText(*ws, 8, 9), "");
    // Mills: Alder paid 75 with two adjustments of 5, each payment counted once (85 of 100);
    // birch 25; the plan percent is not shown in the detail.
    EXPECT_EQ(cellText(*ws, 6, 12), "Alder Mill");
    EXPECT_EQ(ws->Cells(6, 13).Text(), "85.0%");
    EXPECT_EQ(cellText(*ws, 7, 12), "birch Mill");
    EXPECT_EQ(ws->Cells(7, 13).Text(), "25.0%");
    EXPECT_EQ(cellText(*ws, 8, 12), "");
    // The plans' EWP average and the year before's actual amounts of the builder itself.
    EXPECT_EQ(number(*ws, 11, 3), 12);
    EXPECT_EQ(number(*ws, 12, 3), 700);
    // The plan lines, the fourth in a row of its own; totals that match the template stay black.
    EXPECT_EQ(reporttest::rowTexts(*ws, 15, 10), (std::vector<std::string>{"", "", "100", "1", "", "", "", "", "", "100"}));
    EXPECT_EQ(ws->Cells(16, 6).Text(), "50.0%");
    EXPECT_EQ(number(*ws, 17, 7), 50);
    EXPECT_EQ(number(*ws, 18, 8), 40);
    EXPECT_EQ(number(*ws, 18, 9), 2);
    for (int r = 15; r <= 18; ++r) {
        EXPECT_NE(ws->Cells(r, 10).Font().Color(), 255) << r;
        EXPECT_NE(number(*ws, r, 10), 0) << r;
    }
    EXPECT_EQ(number(*ws, 18, 1), 1);
}

}  // namespace

namespace {

TEST_F(AccrualBuilder, TheSummaryFillsPagesAndEndsWithTheReportSummary) {
    accrualtest::Criteria criteria;
    criteria.summary = 1;
    const std::string path = runReport(criteria, "summary");
    ASSERT_EQ(path, out("summary.xlsx"));
    auto ws = reopen(path);
    EXPECT_EQ(ws->Name(), "Builder Summary");
    EXPECT_EQ(ws->Cells(1, 4).NumberFormat(), ";;;");
    // Three blocks to a page: Harbor starts the second page, the summary follows it.
    const std::pair<int, std::string> names[] = {
        {6, "Abbot Homes"}, {22, "adams Homes"}, {38, "Baker Build"}, {54, "Harbor Homes"}, {70, "Report Summary"}};
    for (const auto& [row, name] : names) EXPECT_EQ(cellText(*ws, row, 1), name) << row;
    EXPECT_EQ(ws->HPageBreaks(), (std::vector<int32_t>{54}));
    EXPECT_EQ(ws->PageSetup().PrintArea(), "$A$1:$L$84");
    // Harbor's group line: the fourth group's amount times its factor among the positive ones.
    EXPECT_EQ(number(*ws, 54, 4), 100);
    EXPECT_EQ(cellText(*ws, 54, 5), "1");
    EXPECT_EQ(number(*ws, 54, 9), 80);
    EXPECT_EQ(number(*ws, 54, 11), 330);
    // Its quarters: the groups III and IV as accruals (a factor of 0 counting as 1), the
    // adjustments and credits by sign on the first quarter's row, the payments down.
    EXPECT_EQ(number(*ws, 59, 8), 100);
    EXPECT_EQ(number(*ws, 57, 10), 40);
    EXPECT_EQ(number(*ws, 57, 11), -15);
    EXPECT_EQ(number(*ws, 57, 12), 75);
    EXPECT_EQ(number(*ws, 61, 12), 100);
    EXPECT_EQ(number(*ws, 62, 12), 230);
    // Its mills with their plan percent, and their working formulas.
    EXPECT_EQ(cellText(*ws, 62, 1), "Alder Mill");
    EXPECT_EQ(ws->Cells(62, 2).Text(), "85.0%");
    EXPECT_EQ(cellText(*ws, 63, 1), "birch Mill");
    EXPECT_EQ(ws->Cells(63, 3).Text(), "100.0%");

    // The summary: sums over every block, a weighted factor, the payments by quarter, and each
    // mill met in the run with its share of the payments and of the accruals.
    EXPECT_EQ(ws->Cells(70, 4).Formula(), "=SUM(N6:N69)");
    EXPECT_EQ(number(*ws, 70, 4), 1100);
    EXPECT_EQ(ws->Cells(70, 5).Formula(), "=IF(D70=0,0,SUM(O6:O69)/D70)");
    EXPECT_NEAR(number(*ws, 70, 5), 200.0 / 1100, 1e-9);
    EXPECT_EQ(number(*ws, 70, 11), 490);
    EXPECT_EQ(number(*ws, 71, 2), 12);
    EXPECT_EQ(number(*ws, 72, 2), 700);
    EXPECT_EQ(number(*ws, 73, 4), 500);
    EXPECT_EQ(number(*ws, 73, 12), 115);
    EXPECT_EQ(number(*ws, 77, 12), 140);
    EXPECT_EQ(cellText(*ws, 78, 1), "birch Mill");
    EXPECT_EQ(cellText(*ws, 79, 1), "Alder Mill");
    EXPECT_EQ(ws->Cells(78, 2).Formula(), "=SUM(BO6:BO69)/(L70-L78)");
    EXPECT_NEAR(number(*ws, 78, 2), 65.0 / 140, 1e-9);
    EXPECT_NEAR(number(*ws, 79, 2), 85.0 / 140, 1e-9);
    EXPECT_NEAR(number(*ws, 78, 3), 430.0 / 490, 1e-9);
    EXPECT_EQ(workTables(), 0);
}

TEST_F(AccrualBuilder, AnEmptySummaryWritesNoBlockAndStillDropsItsTable) {
    accrualtest::Criteria criteria;
    criteria.summary = 1;
    criteria.region = 9999;
    auto ws = reopen(runReport(criteria, "empty.xlsx"));
    EXPECT_EQ(cellText(*ws, 6, 1), "");
    EXPECT_EQ(cellText(*ws, 22, 1), "");
    EXPECT_EQ(ws->Cells(1, 4).NumberFormat(), ";;;");
    // The cursors as if the summary began at row 0.
    EXPECT_EQ(ws->PageSetup().PrintArea(), "$A$1:$L$14");
    EXPECT_EQ(workTables(), 0);
}

TEST_F(AccrualBuilder, SortedByFtmEachGroupGoesToAWorkbookOfItsOwn) {
    accrualtest::Criteria criteria;
    criteria.summary = 1;
    criteria.sort = 1;
    fs::create_directories(out("my.reports"));
    const std::string path = runReport(criteria, "my.reports/accruals");
    // Three FTMs, three workbooks under the one name chosen, the last returned; a dot in the
    // folder changes nothing.
    EXPECT_EQ(path, out("my.reports/accruals Dee Park.xlsx"));
    for (const auto& [file, first] : {std::pair{"accruals Ann Field.xlsx", "Abbot Homes"},
                                      std::pair{"accruals Cal Hill.xlsx", "adams Homes"},
                                      std::pair{"accruals Dee Park.xlsx", "Baker Build"}}) {
        ASSERT_TRUE(fs::exists(out(std::string("my.reports/") + file))) << file;
        auto ws = reopen(out(std::string("my.reports/") + file));
        EXPECT_EQ(cellText(*ws, 6, 1), first) << file;
    }
    // Ann Field's: Abbot and Harbor, then their summary; the mills met so far in the later ones.
    auto ann = reopen(out("my.reports/accruals Ann Field.xlsx"));
    EXPECT_EQ(cellText(*ann, 22, 1), "Harbor Homes");
    EXPECT_EQ(cellText(*ann, 38, 1), "Report Summary");
    auto dee = reopen(out("my.reports/accruals Dee Park.xlsx"));
    EXPECT_EQ(cellText(*dee, 22, 1), "Report Summary");
    EXPECT_EQ(cellText(*dee, 30, 1), "Alder Mill");
    EXPECT_EQ(cellText(*dee, 31, 1), "birch Mill");
    size_t dialogs = 0;
    for (const auto& asked : script().asked()) dialogs += asked.title == "Save Report";
    EXPECT_EQ(dialogs, 1u);
    EXPECT_EQ(workTables(), 0);
}

}  // namespace

namespace {

TEST_F(AccrualBuilder, TheExecutiveSummariesMeetEachBuilderUnderItsKey) {
    accrualtest::Criteria criteria;
    criteria.exec = 1;
    criteria.summary = 1;
    criteria.region = 21;   // no part of the executive forms
    auto ws = reopen(runReport(criteria, "exec.xlsx"));
    EXPECT_EQ(cellText(*ws, 1, 1), "Builder Accrual Executive Summary");
    // Three lines per builder, names in mixed case each with its own figures and mills; no
    // warning that the recordsets do not match.
    for (const auto& asked : script().asked()) EXPECT_EQ(asked.prompt.find("do not match"), std::string::npos);
    const std::string builders[] = {"Abbot Homes", "adams Homes", "Baker Build", "Harbor Homes"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cellText(*ws, 5 + 3 * i, 1), builders[i]) << i;
    EXPECT_EQ(reporttest::rowTexts(*ws, 14, 8),
              (std::vector<std::string>{"Harbor Homes", "Ann Field", "Rita Sales", "12", "700", "950", "330", "90"}));
    EXPECT_EQ(cellText(*ws, 14, 9), "");
    EXPECT_EQ(cellText(*ws, 4, 10), "Alder Mill");
    EXPECT_EQ(cellText(*ws, 4, 11), "birch Mill");
    EXPECT_EQ(number(*ws, 15, 11), 330);
    EXPECT_EQ(number(*ws, 16, 10), 85);
    EXPECT_EQ(number(*ws, 10, 11), 40);
    // The print area reaches six rows below the last line.
    EXPECT_EQ(ws->PageSetup().PrintArea().substr(ws->PageSetup().PrintArea().rfind('$') + 1), "22");

    // The accrual summary: one line each, the group columns and both mill sets along it, the
    // row under the mills' heading filled right.
    criteria.summary = 0;
    auto line = reopen(runReport(criteria, "exec-accrual.xlsx"));
    EXPECT_EQ(workTables(), 0);
    for (const auto& asked : script().asked()) EXPECT_EQ(asked.prompt.find("do not match"), std::string::npos);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cellText(*line, 4 + i, 1), builders[i]) << i;
    EXPECT_EQ(reporttest::rowTexts(*line, 7, 21),
              (std::vector<std::string>{"Harbor Homes", "Ann Field", "Rita Sales", "12", "700", "950", "330", "90", "100",
                                        "1", "200", "0.5", "50", "40", "2", "330", "0", "330", "85", "25", ""}));
    const auto headings = reporttest::rowTexts(*line, 3, 21);
    EXPECT_EQ(std::vector<std::string>(headings.begin() + 15, headings.end()),
              (std::vector<std::string>{"Group total", "Alder Mill", "birch Mill", "Alder Mill", "birch Mill", ""}));
}


TEST_F(AccrualBuilder, TheExecutiveSummariesPrintEveryMillTheyList) {
    // Nine mills in the period: Alder, birch and seven more on Abbot's plan.
    for (int i = 1; i <= 7; ++i) {
        run("INSERT INTO Mill (MillID, MillName, Attributes) VALUES (" + std::to_string(60 + i) + ", 'Mill " +
            std::to_string(i) + "', 0)");
        run("INSERT INTO AccrualAllocations (HeaderID, MillID, AccrualPercent) VALUES (9, " + std::to_string(60 + i) +
            ", 0.1)");
    }
    accrualtest::Criteria criteria;
    criteria.exec = 1;
    criteria.summary = 1;
    // The executive summary: the mills from J to R, past the seven columns the template prepares.
    auto ws = reopen(runReport(criteria, "exec-nine.xlsx"));
    EXPECT_EQ(cellText(*ws, 4, 18), "Mill 7");
    const std::string area = ws->PageSetup().PrintArea();
    EXPECT_EQ(area.substr(0, area.rfind('$')), "$A$1:$R");
    // The executive accrual summary: accrued to the nine from Q to Y, paid from Z to AH.
    criteria.summary = 0;
    auto line = reopen(runReport(criteria, "exec-accrual-nine.xlsx"));
    EXPECT_EQ(cellText(*line, 3, 34), "Mill 7");
    const std::string lineArea = line->PageSetup().PrintArea();
    EXPECT_EQ(lineArea.substr(0, lineArea.rfind('$')), "$A$1:$AH");
}

}  // namespace

// ---- the incentive request forms ----

namespace {

class IncentiveForms : public AccrualBuilder {
protected:
    // The forms a run files below the test's folder, as relative paths.
    std::vector<std::string> forms() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.path().extension() == ".xlsx") out.push_back(fs::relative(entry.path(), dir).string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Harbor Homes' builder form for 2010, as saved.
    std::shared_ptr<workbook::Worksheet> harborForm() {
        accrualtest::Criteria criteria;
        criteria.region = 21;
        criteria.year = basic::DateSerial(2010, 1, 1);
        script().answerSaveFile(out("Forms.xls"));
        reports::RunIncentiveRequest(1, criteria);
        book_ = workbook::Workbook::open(out("Rita Sales/Ann Field/Forms Harbor Homes.xlsx"));
        return book_->Worksheets("Builder");
    }
    std::shared_ptr<workbook::Workbook> book_;
};

TEST_F(IncentiveForms, OneFormPerQualifyingCustomerInItsManagersFolders) {
    struct Case {
        int mode, region, manager;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        // Every top-level builder with a plan of the year before; a manager without an RSM adds one level.
        {1, 0, 0, {"Cal Hill/Forms adams Homes.xlsx", "Rita Sales/Ann Field/Forms Abbot Homes.xlsx",
                   "Rita Sales/Ann Field/Forms Harbor Homes.xlsx", "Rita Sales/Dee Park/Forms Baker Build.xlsx"}},
        {1, 21, 0, {"Rita Sales/Ann Field/Forms Harbor Homes.xlsx"}},
        {1, 24, 0, {}},   // not at the root of its tree
        {2, 0, 35, {"Cal Hill/Forms Bolt Supply.xlsx"}},
        {2, 101, 31, {"Rita Sales/Ann Field/Forms Acme Lumber.xlsx"}},
    };
    for (const auto& c : cases) {
        for (const auto& f : forms()) fs::remove(dir / f);
        accrualtest::Criteria criteria;
        criteria.region = c.region;
        criteria.manager = c.manager;
        criteria.year = basic::DateSerial(2010, 1, 1);
        if (!c.files.empty()) script().answerSaveFile(out("Forms"));
        EXPECT_EQ(reports::RunIncentiveRequest(c.mode, criteria), "");
        EXPECT_EQ(forms(), c.files) << c.mode << "/" << c.region << "/" << c.manager;
    }
}

TEST_F(IncentiveForms, AFormShowsTheCustomerItsSplitNumbersAndItsMillsShares) {
    accrualtest::Criteria criteria;
    criteria.region = 21;
    criteria.year = basic::DateSerial(2010, 6, 1);
    script().answerSaveFile(out("Forms.xls"));
    reports::RunIncentiveRequest(1, criteria);
    auto book = workbook::Workbook::open(out("Rita Sales/Ann Field/Forms Harbor Homes.xlsx"));
    // The retailers' sheet is gone; the form is dated today.
    EXPECT_EQ(book->WorksheetCount(), 1);
    auto ws = book->Worksheets("Builder");
    EXPECT_EQ(ws->Cells(1, 1).Value(), Variant(basic::Date::today()));
    EXPECT_EQ(cellText(*ws, 3, 1), "2010 Builder Incentive Request");
    EXPECT_EQ(cellText(*ws, 5, 3), "Harbor Homes");
    EXPECT_EQ(cellText(*ws, 6, 3), "Hal Port");
    EXPECT_EQ(cellText(*ws, 9, 3), "GA");
    EXPECT_EQ(cellText(*ws, 10, 3), "478");
    EXPECT_EQ(cellText(*ws, 10, 5), "555-0101");
    EXPECT_EQ(cellText(*ws, 11, 5), "555-0102");
    EXPECT_EQ(cellText(*ws, 12, 3), "hal@harbor.test");
    // Alder's allocation payment of 75 with two adjustments of 5 counts once: 85 of 110.
    EXPECT_EQ(cellText(*ws, 16, 1), "Alder Mill");
    EXPECT_EQ(ws->Cells(16, 8).Text(), "77%");
    EXPECT_EQ(cellText(*ws, 17, 1), "birch Mill");
    EXPECT_EQ(ws->Cells(17, 8).Text(), "23%");
    EXPECT_EQ(cellText(*ws, 18, 1), "");
}

TEST_F(IncentiveForms, TheSplitNumbersStayTextsAndTheAreaCodeShowsInBrackets) {
    run("UPDATE CustomerAddresses SET Fax = '478.555.0100' WHERE RegionID = 21");
    auto ws = harborForm();
    // The area code's cell keeps its text format, which a spreadsheet shows as "(478)" for a
    // text; a number it shows bare.
    for (int row : {10, 11}) {
        EXPECT_TRUE(ws->Cells(row, 3).Value().isString()) << row;
        EXPECT_EQ(cellText(*ws, row, 3), "478") << row;
        EXPECT_EQ(ws->Cells(row, 3).NumberFormat(), "\"(\"@\")\"") << row;
        EXPECT_TRUE(ws->Cells(row, 5).Value().isString()) << row;
    }
    EXPECT_EQ(ws->Cells(10, 5).Text(), "555-0101");
    EXPECT_EQ(ws->Cells(11, 5).Text(), "555.0100");
}

TEST_F(IncentiveForms, MoreMillsThanTheListHoldsGrowTheFormAndKeepTheNote) {
    // Fourteen listed mills for a list of twelve rows: Alder, birch, eleven without payments and
    // "zz Mill", paid 110 on Harbor's first payment.
    for (int m = 1; m <= 11; ++m)
        run("INSERT INTO Mill (MillID, MillName, Attributes) VALUES (" + std::to_string(70 + m) + ", 'bz Mill " +
            (m < 10 ? "0" : "") + std::to_string(m) + "', 0)");
    run("INSERT INTO Mill (MillID, MillName, Attributes) VALUES (90, 'zz Mill', 0)");
    run("INSERT INTO BuilderMillAllocPayment (BuilderMillAllocPaymentID, BuilderRegionPaymentID, MillID, RebateAmt) "
        "VALUES (20, 7, 90, 110)");
    auto ws = harborForm();
    EXPECT_EQ(cellText(*ws, 16, 1), "Alder Mill");
    EXPECT_EQ(cellText(*ws, 28, 1), "bz Mill 11");
    EXPECT_EQ(cellText(*ws, 29, 1), "zz Mill");
    // Every mill has its share, the ones in the rows the form grew by too: 85, 25 and 110 of 220.
    EXPECT_EQ(ws->Cells(16, 8).Text(), "39%");
    EXPECT_EQ(ws->Cells(17, 8).Text(), "11%");
    EXPECT_EQ(ws->Cells(29, 8).Text(), "50%");
    EXPECT_EQ(ws->Cells(29, 8).HorizontalAlignment(), ws->Cells(16, 8).HorizontalAlignment());
    // The note kept its blank row above it and moved down with it.
    EXPECT_EQ(cellText(*ws, 30, 1), "");
    EXPECT_EQ(cellText(*ws, 31, 1), "Please confirm the mills above and return this form with your request.");
}

TEST(IncentiveRules, PhoneNumbersAndFormNames) {
    struct Phone {
        std::string text, area, number;
    };
    const Phone phones[] = {
        {"(478) 555-0101", "478", "555-0101"}, {"478-555-0101", "478", "555-0101"}, {"555-0101", "", "555-0101"},
        {"5550101", "", "555-0101"},           {"478.555.0101", "478", "555.0101"}, {"4785550101", "", ""},
        {"", "", ""},                          {"478-555-0101 x12", "", ""},        {"555 010", "", ""},
    };
    for (const auto& p : phones) {
        std::string area = "x", number = "x";
        clsReportIncentiveRequest::SplitPhoneNumber(p.text, area, number);
        EXPECT_EQ(area, p.area) << p.text;
        EXPECT_EQ(number, p.number) << p.text;
    }
    struct Name {
        std::string kept, rsm, ftm, customer, saved;
    };
    const Name names[] = {
        {"/f/Forms.xls", "Rita Sales", "Ann Field", "Harbor Homes", "/f/Rita Sales/Ann Field/Forms Harbor Homes.xls"},
        {"/f/Forms.xls", "", "Cal Hill", "adams", "/f/Cal Hill/Forms adams.xls"},
        {"/my.f/Forms.xls", "R", "F", "", "/my.f/R/F/Forms.xls"},
        {"/f/Forms.xls", "..", ".", "A", "/f/Forms A.xls"},
    };
    for (const auto& n : names)
        EXPECT_EQ(clsReportIncentiveRequest::FormFileName(n.kept, n.rsm, n.ftm, n.customer), n.saved) << n.kept;
}

TEST(AccrualBuilderRules, SummaryOffsetsAndTheAlternateFormats) {
    const int32_t offsets[] = {10, 21, 22, 21, 30, 38, 46, 54, 54};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(accruals::BuilderSubtotalAuxOffset(k), offsets[k]) << k;
    auto book = workbook::Workbook::create();
    auto ws = book->Worksheets(1);
    struct Case {
        Variant value;
        std::string decimal, text, format;
    };
    const Case cases[] = {
        {Variant(0.035), "", "3.5%", "#.0#%"},
        {Variant(2.0), "", "2", "General"},
        {Variant(0.0), "", "", "General"},
        {Variant(1.25), "$#,##0.0#;[Red]$#,##0.0#", "$1.25", "$#,##0.0#;[Red]$#,##0.0#"},
        {Variant(1.25), "", "1", "#,###"},
    };
    int row = 1;
    for (const auto& c : cases) {
        auto cell = ws->Cells(row++, 1);
        EXPECT_EQ(ExcelGeneric::SetRangeAlternateFormat(cell, c.value, "#,###", "#.0#%", c.decimal), c.text) << c.text;
        EXPECT_EQ(cell.NumberFormat(), c.format) << c.text;
    }
}

// ---- LibreOffice as judge ----

TEST_F(AccrualBuilder, LibreOfficeComputesWhatTheEngineComputesOnASavedSummary) {
    LEDGRA_SOFFICE_OR_SKIP(soffice);
    accrualtest::Criteria criteria;
    criteria.summary = 1;
    auto book = workbook::Workbook::open(runReport(criteria, "judged.xlsx"));
    // The expiration dates are no computed values, and LibreOffice writes them as text.
    auto ws = book->Worksheets("Builder Summary");
    for (int32_t r = 1; r <= ws->UsedRange().LastRow(); ++r)
        if (std::holds_alternative<basic::Date>(ws->Cells(r, 3).Value().storage())) ws->Cells(r, 3).ClearContents();
    fs::create_directories(dir / "judge");
    EXPECT_GT(formula_test::compareWithLibreOffice(*book, soffice, dir / "judge"), 100);
}

}  // namespace
