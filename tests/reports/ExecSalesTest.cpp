// The executive monthly path of the retailer sales workbook: the work table, the mill rows
// under each retailer, the trailer after each group, the monthly sales workbook's subtotals,
// and LibreOffice computing what the engine computes.
#include "SalesReportsFixture.h"

#include "data/RecordingRunner.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/workbook/formula/LibreOffice.h"
#include "reports/sales/Report_RetailSales.h"
#include "support/Soffice.h"

using basic::Variant;
using reporttest::cellText;
using Row = std::vector<std::string>;

namespace {

// Fixture that seeds three top retailers under the manager Rita Sales, three mills, a year's
// accrual plans and one allocated payment, then offers a runner and a row lister for the executive
// sales report.
class ExecSales : public salestest::SalesTest {
protected:
    // The base fixture's setup and the managers come first; every row added below is read from
    // that database.
    void SetUp() override {
        SalesTest::SetUp();
        fillManagers();
        // Acme Lumber and beta Yard (lower case, so the case-blind order and the exact name
        // tests disagree) under Rita Sales, not direct; Bolt Supply direct.
        addRetailer(40, 0, "beta Yard");
        // Retailer 41 hangs under beta Yard (40), so the 50 sold to it on 7 Jan shows as beta
        // Yard's January sales in the work table.
        addRetailer(41, 40, "Dover", 4, "DE", "1");
        relate(11, 41);
        for (const char* sql : {
                 "UPDATE RetailerRegion SET ManagerID = 31 WHERE RetailerRegionID IN (1, 7, 40)",
                 "UPDATE RetailerRegion SET Attributes = 2 WHERE RetailerRegionID = 7",
                 "INSERT INTO Mill (MillID, MillName, Attributes) VALUES (1, 'Cedar', 0)",
                 "INSERT INTO Mill (MillID, MillName, Attributes) VALUES (2, 'Aspen', 0)",
                 "INSERT INTO Mill (MillID, MillName, Attributes) VALUES (3, 'Paper', 1)",
                 // The year's plans: accruals 30, 5 and 8 on sales of 300, 50 and 80.
                 "INSERT INTO AccrualHeaders (ID, RegionID, RegionTypeCode, TimePeriod) VALUES (1, 1, 'R', '2009')",
                 "INSERT INTO AccrualHeaders (ID, RegionID, RegionTypeCode, TimePeriod) VALUES (2, 40, 'R', '2009')",
                 "INSERT INTO AccrualHeaders (ID, RegionID, RegionTypeCode, TimePeriod) VALUES (3, 8, 'R', '2009')",
                 "INSERT INTO AccrualDetails (HeaderID, TransactionAmount, TransactionFactor) VALUES (1, 1000, 0.03)",
                 "INSERT INTO AccrualDetails (HeaderID, TransactionAmount, TransactionFactor) VALUES (2, 10, 0.5)",
                 "INSERT INTO AccrualDetails (HeaderID, TransactionAmount, TransactionFactor) VALUES (3, 16, 0.5)",
                 "INSERT INTO AccrualAllocations (HeaderID, MillID, AccrualPercent) VALUES (1, 1, 0.6)",
                 "INSERT INTO AccrualAllocations (HeaderID, MillID, AccrualPercent) VALUES (1, 2, 0.4)",
                 "INSERT INTO AccrualAllocations (HeaderID, MillID, AccrualPercent) VALUES (2, 1, 1)",
                 "INSERT INTO AccrualAllocations (HeaderID, MillID, AccrualPercent) VALUES (3, 3, 1)",
                 // Acme's January payment to Cedar: 12 with two adjustments of 1 and 2.
                 "INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentAmt, "
                 "PeriodStartDate, PeriodEndDate) VALUES (1, 1, 15, '01-Jan-2009', '31-Jan-2009')",
                 "INSERT INTO RetailMillAllocPayment (RetailMillAllocPaymentID, RetailerRegionPaymentID, MillID, RebateAmt) "
                 "VALUES (1, 1, 1, 12)",
                 "INSERT INTO RetailMillAllocAdjust (RetailMillAllocPaymentID, AdjAmt) VALUES (1, 1)",
                 "INSERT INTO RetailMillAllocAdjust (RetailMillAllocPaymentID, AdjAmt) VALUES (1, 2)",
             })
            run(sql);
        // Acme's two sales (100 in January, 200 in February) go to two retailer ids that both roll
        // up to Acme Lumber, which gives the 300 this year in the work table.
        sale(11, 4, 1, "05-Jan-2009", 100);
        sale(11, 6, 2, "10-Feb-2009", 200);
        sale(11, 41, 1, "07-Jan-2009", 50);
        sale(16, 8, 1, "03-Mar-2009", 80);
        // The 2008 sale falls outside the report year and appears only as Bolt Supply's prior-year
        // amount of 60.
        sale(16, 8, 1, "03-Mar-2008", 60);   // the year before
        // The end of March limits the months to three; the procedure receives it as 03/31/2009
        // 23:59:57.
        criteria.end = basic::DateSerial(2009, 3, 31);
    }
    // Queues the answer to the save dialog first, because CreateReport asks for the file while it
    // runs, and returns the path it saved.
    std::string runReport(const std::string& file) {
        script().answerSaveFile(out(file));
        return Report_RetailSales().CreateReport(criteria.region, criteria.distributor, Variant(criteria.start),
                                                 Variant(criteria.end), criteria.templates, criteria);
    }
    // Rows of column A from `from` to `to` with their texts.
    std::vector<std::pair<int, std::string>> names(workbook::Worksheet& ws, int from, int to) {
        // Cells of column A with no text are skipped, so gaps between named rows do not show in
        // the result.
        std::vector<std::pair<int, std::string>> out;
        for (int r = from; r <= to; ++r)
            if (!cellText(ws, r, 1).empty()) out.push_back({r, cellText(ws, r, 1)});
        return out;
    }
};

// Calls the stored procedure directly, without the report, so the test must drop the work table
// itself at the end.
TEST_F(ExecSales, TheWorkTableHoldsOneRowPerTopRetailerInGroupAndNameOrder) {
    const auto& db = gDB().DBExec();
    const SQLExec::ParamList params{
        db->BuildParamArrayElement("@retval", ado::adVarChar, 20, std::string(), ado::adParamOutput),
        db->BuildParamArrayElement("@StartDate", ado::adVarChar, 10, std::string("01/01/2009"), ado::adParamInput),
        db->BuildParamArrayElement("@EndDate", ado::adVarChar, 19, std::string("03/31/2009 23:59:57"), ado::adParamInput),
        db->BuildParamArrayElement("@List_Options", ado::adInteger, 4, int32_t(0), ado::adParamInput),
        db->BuildParamArrayElement("@ReportOptions", ado::adInteger, 4, int32_t(0), ado::adParamInput)};
    // The output parameter @retval carries back the name of the work table the procedure filled.
    const std::string table = db->RunSPReturnString("Report_ExecRetailerSales", params);
    auto rs = db->ExecSimpleSQL("SELECT RetailerRegionDesc, rsmName, ftmName, Active, Direct, PercentAnnualAccrual, "
                                "Amount_PriorYear, Amount_ThisYear, Amount_Jan, Amount_Feb, Amount_Mar FROM " + table,
                                false);
    std::vector<Row> rows;
    while (!rs->EOF_()) {
        Row row;
        // Format with an empty pattern turns each field into its default text, so the whole row
        // compares as strings.
        for (int i = 0; i < 11; ++i) row.push_back(basic::Format((*rs)(int32_t(i)), ""));
        rows.push_back(row);
        rs->MoveNext();
    }
    // The "N" group sorts before the "Y" one; each accrual percent is 0.1, from 30/300, 5/50 and
    // 8/80. Direct holds the direct flag with the manager's name appended.
    EXPECT_EQ(rows, (std::vector<Row>{
                        {"Acme Lumber", "Rita Sales", "Ann Field", "Y", "NRita Sales", "0.1", "0", "300", "100", "200", "0"},
                        {"beta Yard", "Rita Sales", "Ann Field", "Y", "NRita Sales", "0.1", "0", "50", "50", "0", "0"},
                        {"Bolt Supply", "Rita Sales", "Ann Field", "Y", "YRita Sales", "0.1", "60", "80", "0", "0", "80"}}));
    // The work table is dropped here so nothing remains in the database for later tests.
    db->ExecSimpleSQL("DROP TABLE " + table, false);
}

TEST_F(ExecSales, ExecutiveDetailPutsMillRowsUnderEachRetailerAndATrailerAfterEachGroup) {
    criteria.exec = 1;
    const std::string path = runReport("exec");
    ASSERT_EQ(path, out("exec.xlsx"));
    auto ws = reopen(path);
    // Each retailer block and each trailer takes 15 rows, so positions below step by h.
    const int h = 15;   // rows of a block
    // Acme Lumber: its mills in name order, the Cedar payment (12 + 1 + 2, counted once).
    EXPECT_EQ(cellText(*ws, 8, 1), "Acme Lumber");
    EXPECT_EQ(basic::Format(ws->Cells(8, 19).Value(), "mm/dd/yyyy hh:nn:ss"), "03/31/2009 23:59:57");
    EXPECT_EQ(cellText(*ws, 10, 1), "Aspen");
    EXPECT_EQ(cellText(*ws, 11, 1), "Cedar");
    EXPECT_EQ(cellText(*ws, 15, 1), "Cedar Payments");
    EXPECT_DOUBLE_EQ(number(*ws, 15, 6), 15);
    EXPECT_EQ(cellText(*ws, 19, 1), "Cedar Remaining");
    // Accrual 100 × 10%, Aspen's share 40%, Cedar's 60%; the formulas name this block's row 9.
    EXPECT_DOUBLE_EQ(number(*ws, 9, 6), 10);
    EXPECT_DOUBLE_EQ(number(*ws, 10, 6), 4);
    EXPECT_DOUBLE_EQ(number(*ws, 11, 6), 6);
    // Remaining is Cedar's accrual of 6 less the 15 paid: -9.
    EXPECT_DOUBLE_EQ(number(*ws, 19, 6), -9);
    // beta Yard, written with the lower case its name has.
    EXPECT_EQ(cellText(*ws, 8 + h, 1), "beta Yard");
    EXPECT_EQ(cellText(*ws, 10 + h, 1), "Cedar");
    // The row reference is anchored to beta Yard's own accrual row (9 + h) and multiplied by the
    // mill's share in column E; 50 × 10% × 100% gives 5.
    EXPECT_EQ(ws->Cells(10 + h, 6).Formula(), "=F$" + std::to_string(9 + h) + "*$E" + std::to_string(10 + h));
    EXPECT_DOUBLE_EQ(number(*ws, 10 + h, 6), 5);
    // The group's trailer in the next block.
    const int t = 8 + 2 * h;
    EXPECT_EQ(cellText(*ws, t, 1), "Mill Accrual Allocations Rita Sales");
    EXPECT_EQ(cellText(*ws, t, 3), "NRita Sales");
    // The SUMIF keys on column C, which every row of the group shares with the trailer's own C
    // cell, so it takes in only rows of the same group above the trailer.
    EXPECT_EQ(ws->Cells(t, 6).Formula(), "=SUMIF($C8:$C" + std::to_string(t - 1) + ",$C" + std::to_string(t) + ",E8:E" +
                                             std::to_string(t - 1) + ")");
    // January's accruals of the group add to 10 + 5 = 15; February's 20 is Acme's 200 × 10%.
    EXPECT_DOUBLE_EQ(number(*ws, t, 6), 15);
    EXPECT_DOUBLE_EQ(number(*ws, t, 7), 20);
    EXPECT_EQ((names(*ws, t + 2, t + 3)), (std::vector<std::pair<int, std::string>>{{t + 2, "Aspen"}, {t + 3, "Cedar"}}));
    EXPECT_DOUBLE_EQ(number(*ws, t + 2, 6), 4);
    // Cedar's total of 11 is Acme's share of 6 plus beta Yard's 5; Aspen only receives Acme's 4.
    EXPECT_DOUBLE_EQ(number(*ws, t + 3, 6), 11);
    // The payment block's first sum row has no name: it does not add up the group's unnamed
    // cells (end dates among them), it keeps the block's zero.
    EXPECT_EQ(cellText(*ws, t + 5, 1), "");
    EXPECT_DOUBLE_EQ(number(*ws, t + 5, 6), 0);
    EXPECT_EQ(cellText(*ws, t + 7, 1), "Cedar Payments");
    EXPECT_DOUBLE_EQ(number(*ws, t + 7, 6), 15);
    EXPECT_EQ(cellText(*ws, t + 11, 1), "Cedar Remaining");
    // Bolt Supply in the direct group, then the last trailer lists every mill met.
    const int bolt = t + h;
    EXPECT_EQ(cellText(*ws, bolt, 1), "Bolt Supply");
    EXPECT_EQ(cellText(*ws, bolt + 2, 1), "Paper");
    const int last = bolt + h;
    EXPECT_EQ(cellText(*ws, last, 1), "Mill Accrual Allocations Rita Sales (Direct)");
    EXPECT_EQ((names(*ws, last + 2, last + 4)),
              (std::vector<std::pair<int, std::string>>{{last + 2, "Aspen"}, {last + 3, "Cedar"}, {last + 4, "Paper"}}));
    // Bolt Supply has no Aspen share, so Aspen is 0 here; Paper receives Bolt's March accrual, 80
    // × 10% × 100% = 8.
    EXPECT_DOUBLE_EQ(number(*ws, last + 2, 6), 0);
    EXPECT_DOUBLE_EQ(number(*ws, last + 4, 8), 8);
}

TEST_F(ExecSales, ExecutiveSummaryHasAllocationRowsOnly) {
    criteria.exec = 1;
    criteria.summary = 1;
    criteria.region = 1;   // changes nothing: every retailer is listed
    auto ws = reopen(runReport("summary"));
    // In the summary a block shrinks to seven rows because the payment and remaining rows are left
    // out.
    const int h = 7;       // retailer, accrual, four mills, the group row
    EXPECT_EQ(cellText(*ws, 8, 1), "Acme Lumber");
    EXPECT_EQ(cellText(*ws, 11, 1), "Cedar");
    EXPECT_EQ(cellText(*ws, 8 + h, 1), "beta Yard");
    const int t = 8 + 2 * h;
    EXPECT_EQ(cellText(*ws, t, 1), "Mill Accrual Allocations Rita Sales");
    EXPECT_EQ((names(*ws, t + 1, t + h - 1)),
              (std::vector<std::pair<int, std::string>>{{t + 1, "Accrual"}, {t + 2, "Aspen"}, {t + 3, "Cedar"}}));
    EXPECT_DOUBLE_EQ(number(*ws, t + 3, 6), 11);
    EXPECT_EQ(cellText(*ws, t + h, 1), "Bolt Supply");
    // The check runs down to the end of the direct group's block and proves that no payment row
    // was written in the summary.
    for (int r = 8; r <= t + 2 * h; ++r) EXPECT_EQ(cellText(*ws, r, 1).find("Payments"), std::string::npos) << r;
}

TEST_F(ExecSales, KPXOnlyKeepsTheKPXDistributorsSalesAndSendsNeitherRegionNorDistributor) {
    // Distributor 4 on Acme's retailer is the KPX sale; every other sale must be dropped from the
    // output.
    sale(4, 4, 1, "20-Jan-2009", 33);
    criteria.exec = 1;
    criteria.kpx = 1;
    criteria.region = 7;
    criteria.distributor = 16;
    // Records every statement sent to the database during the run so the call parameters can be
    // checked afterwards.
    datatest::RecordingRunner sent;
    auto ws = reopen(runReport("kpx"));
    bool called = false;
    for (const auto& s : sent.statements()) {
        if (s.text != "Report_ExecRetailerSales") continue;
        called = true;
        // ReportOptions 2 selects KPX only; List_Options stays 0 even though a region and a
        // distributor were set above.
        EXPECT_EQ(basic::CLng(s.parameter("@ReportOptions")), 2);
        EXPECT_EQ(basic::CLng(s.parameter("@List_Options")), 0);
        EXPECT_EQ(basic::CStr(s.parameter("@EndDate")), "03/31/2009 23:59:57");
    }
    EXPECT_TRUE(called);
    // Acme's KPX sale alone: one retailer block, then its group's trailer.
    EXPECT_EQ(cellText(*ws, 8, 1), "Acme Lumber");
    // Only the KPX sale of 33 remains in Acme's January column, and no other retailer gets a
    // block.
    EXPECT_DOUBLE_EQ(number(*ws, 8, 6), 33);
    EXPECT_EQ(cellText(*ws, 8 + 15, 1), "Mill Accrual Allocations Rita Sales");
}

TEST_F(ExecSales, AFailedRunLeavesNoWorkTable) {
    criteria.exec = 1;
    // A missing templates folder makes the report throw after it has built the work table, so the
    // test sees whether the error path drops that table.
    criteria.templates = (dir / "no-templates").string();
    EXPECT_THROW(Report_RetailSales().CreateReport(0, 0, Variant(criteria.start), Variant(criteria.end),
                                                   criteria.templates, criteria),
                 basic::Error);
    EXPECT_EQ(workTablesLeft(), 0);
}

TEST_F(ExecSales, MonthlySalesWorkbookSubtotalsEachGroup) {
    criteria.summary = 1;
    auto ws = reopen(runReport("monthly"));
    EXPECT_EQ(cellText(*ws, 1, 1), "Retailer Sales By Month");
    EXPECT_EQ(cellText(*ws, 7, 1), "Acme Lumber");
    EXPECT_EQ(cellText(*ws, 8, 1), "beta Yard");
    EXPECT_EQ(cellText(*ws, 9, 1), "Subtotal Rita Sales");
    EXPECT_EQ(cellText(*ws, 9, 5), "NRita Sales");
    // The subtotal sums column H of the two rows above whose column E carries the same group key.
    EXPECT_EQ(ws->Cells(9, 8).Formula(), "=SUMIF($E7:$E8,$E9,H7:H8)");
    // January gives Acme's 100 plus beta Yard's 50; the year's total in column G is 300 + 50 =
    // 350.
    EXPECT_DOUBLE_EQ(number(*ws, 9, 8), 150);
    EXPECT_DOUBLE_EQ(number(*ws, 9, 7), 350);
    EXPECT_TRUE(ws->Cells(9, 1).Font().Bold());
    EXPECT_EQ(cellText(*ws, 11, 1), "Bolt Supply");
    EXPECT_EQ(cellText(*ws, 12, 1), "Subtotal Rita Sales (Direct)");
    // The direct group's prior-year figure is Bolt's 2008 sale of 60.
    EXPECT_DOUBLE_EQ(number(*ws, 12, 6), 60);
}

TEST_F(ExecSales, LibreOfficeComputesWhatTheEngineComputes) {
    // Skips the test when no LibreOffice executable is found.
    LEDGRA_SOFFICE_OR_SKIP(soffice);
    criteria.exec = 1;
    auto book = workbook::Workbook::open(runReport("judged"));
    std::filesystem::create_directories(dir / "judge");
    // The end-date cells are typed dates, which LibreOffice writes formatted; the figures are
    // what is judged.
    book->Worksheets(1)->Columns(19).ClearContents();
    // The saved workbook is recalculated by LibreOffice in its own directory, and its results must
    // agree with the engine's on more than 100 cells.
    EXPECT_GT(formula_test::compareWithLibreOffice(*book, soffice, dir / "judge"), 100);
}

}  // namespace
