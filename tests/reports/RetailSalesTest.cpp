// The retailer sales workbook on the shared customers: the sales procedure's rows, which
// workbook a run writes, the detail, summary and product pages as a reader sees them, the
// save step, and the builder sales detail.
#include "SalesReportsFixture.h"

#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/forms/Dialogs.h"
#include "reports/sales/Report_BuilderSales.h"
#include "reports/sales/Report_RetailSales.h"
#include "reports/sales/SalesWorkbook.h"

using basic::Variant;
using reporttest::cellText;
using Row = std::vector<std::string>;

namespace {

// Checks the retailer sales report built on the SalesTest fixture's customers: the rows
// RetailerSalesSummaryReport returns, how the option choosers pick an output, the detail, summary
// and product workbooks read back from disk, the save step and the builder sales report. SetUp
// adds eight sales through sale(). Four January rows in two regions of one tree are the ones a
// region-1 detail shows; the other rows test the filters. procedureRows reads a procedure result
// straight from the database. runReport answers the save dialog and then calls Report_RetailSales
// with the fixture's criteria, so each test sets criteria fields first and reopens the path it
// gets back.
class RetailSales : public salestest::SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        // Boston: two joist rows and one LVL row; Portland: one joist row; left out: a row
        // with an excluded bit, one of February and one of another customer's tree.
        sale(11, 4, 1, "05-Jan-2009", 100);
        sale(11, 4, 1, "06-Jan-2009", 50);
        sale(11, 4, 2, "07-Jan-2009", 25);
        sale(11, 6, 1, "08-Jan-2009", 10);
        // These two rows carry the extra argument the setup comment calls excluded; neither 999
        // nor 998 appears in any expected row or total.
        sale(11, 4, 1, "09-Jan-2009", 999, 0x1000);
        sale(11, 4, 1, "09-Jan-2009", 998, 0x4000);
        // The February row shows only where the range runs to the end of February, as the 500 of
        // the summary.
        sale(11, 4, 1, "02-Feb-2009", 500);
        // Another customer's tree: it appears as Toronto only when all customers are asked for.
        sale(16, 8, 1, "10-Jan-2009", 70);
    }
    // The procedure's rows: region, product, amount.
    std::vector<Row> procedureRows(const std::string& sql) {
        // Each row also carries the date as mm/dd/yyyy and the parent name; amounts are formatted
        // to two decimals so that text compares exactly.
        std::vector<Row> out;
        auto rs = gDB().DBExec()->ExecSimpleSQL(sql, false);
        while (!rs->EOF_()) {
            out.push_back({basic::CStr((*rs)("RetailerRegionDesc")), basic::CStr((*rs)("ProductDesc")),
                           basic::Format((*rs)("RetailerRegionSalesAmt"), "0.00"),
                           basic::Format((*rs)("RetailerRegionSalesDate"), "mm/dd/yyyy"),
                           basic::CStr((*rs)("RetailerParentName"))});
            rs->MoveNext();
        }
        return out;
    }
    std::string runReport(const std::string& file) {
        // The answer has no extension; the returned path is the name with .xlsx, as
        // SavedNamesEndInXlsx shows.
        script().answerSaveFile(out(file));
        Report_RetailSales report;
        return report.CreateReport(criteria.region, criteria.distributor, Variant(criteria.start),
                                   Variant(criteria.end), criteria.templates, criteria);
    }
};

TEST_F(RetailSales, ProcedureRowsByRegionProductAndDate) {
    // Region 1 for January gives exactly the four wanted rows, in date order within region and
    // product.
    EXPECT_EQ(procedureRows("EXEC RetailerSalesSummaryReport 1, 0, '01/01/2009', '01/31/2009 23:59:57', 0, 0, 0"),
              (std::vector<Row>{{"Boston", "Orlin-Joist Sales", "100.00", "01/05/2009", "Acme Lumber"},
                                {"Boston", "Orlin-Joist Sales", "50.00", "01/06/2009", "Acme Lumber"},
                                {"Boston", "Plomax-Lam", "25.00", "01/07/2009", "Acme Lumber"},
                                {"Portland", "Orlin-Joist Sales", "10.00", "01/08/2009", "Acme Lumber"}}));
    // All customers, product first: each product's rows come together.
    EXPECT_EQ(procedureRows("EXEC RetailerSalesSummaryReport 0, 0, '01/01/2009', '01/31/2009 23:59:57', 0, 0, -1"),
              (std::vector<Row>{{"Boston", "Orlin-Joist Sales", "100.00", "01/05/2009", "Acme Lumber"},
                                {"Boston", "Orlin-Joist Sales", "50.00", "01/06/2009", "Acme Lumber"},
                                {"Portland", "Orlin-Joist Sales", "10.00", "01/08/2009", "Acme Lumber"},
                                {"Toronto", "Orlin-Joist Sales", "70.00", "01/10/2009", "Bolt Supply"},
                                {"Boston", "Plomax-Lam", "25.00", "01/07/2009", "Acme Lumber"}}));
    // Summary: one row per region, distributor, product and month, dated the month's first day.
    EXPECT_EQ(procedureRows("EXEC RetailerSalesSummaryReport 4, 0, '01/01/2009', '02/28/2009 23:59:57', 0, -1, 0"),
              (std::vector<Row>{{"Boston", "Orlin-Joist Sales", "150.00", "01/01/2009", "Acme Lumber"},
                                {"Boston", "Orlin-Joist Sales", "500.00", "02/01/2009", "Acme Lumber"},
                                {"Boston", "Plomax-Lam", "25.00", "01/01/2009", "Acme Lumber"}}));
    // KPX only keeps the KPX distributor's sales; a distributor narrows to its relations.
    sale(4, 4, 3, "12-Jan-2009", 40);
    // With the fifth argument -1 only the sale just added is left, not any of the setup's rows.
    EXPECT_EQ(procedureRows("EXEC RetailerSalesSummaryReport 1, 0, '01/01/2009', '01/31/2009 23:59:57', -1, 0, 0"),
              (std::vector<Row>{{"Boston", "Plomax-Rim", "40.00", "01/12/2009", "Acme Lumber"}}));
    // Distributor 16 with no region gives a single row.
    EXPECT_EQ(procedureRows("EXEC RetailerSalesSummaryReport 0, 16, '01/01/2009', '01/31/2009 23:59:57', 0, 0, 1").size(), 1u);
}

TEST_F(RetailSales, OutputFollowsTheBoxesTheOptionShows) {
    // The fields follow the argument order of ChooseRetailSalesOutput.
    struct Case {
        int32_t region, distributor;
        int summary, exec;
        int32_t sort;
        RetailSalesOutput expected;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 0, RetailSalesOutput::Detail},
        {1, 0, 0, 0, 1, RetailSalesOutput::Detail},
        {1, 0, 1, 0, 0, RetailSalesOutput::Summary},
        {0, 11, 1, 0, 0, RetailSalesOutput::Summary},
        {0, 0, 1, 0, 0, RetailSalesOutput::Executive},
        {1, 0, 0, 1, -1, RetailSalesOutput::Executive},
        {1, 0, 0, 0, -1, RetailSalesOutput::ProductBlocks},
        // "Retail KPX Sales - By Product" hides both boxes: ticks left from another option
        // do not change its customer blocks.
        {1, 0, 1, 0, 4, RetailSalesOutput::Detail},
        {1, 0, 0, 1, 4, RetailSalesOutput::Detail},
        {1, 0, 1, 1, 4, RetailSalesOutput::Detail},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseRetailSalesOutput(c.region, c.distributor, c.summary, c.exec, c.sort), c.expected)
            << c.region << " " << c.distributor << " " << c.summary << " " << c.exec << " " << c.sort;
    // The first two arguments are region and distributor, so a summary or exec box with a region
    // picks a different variant than without one.
    EXPECT_EQ(ChooseExecSalesVariant(0, 0, 1, 0), ExecSalesVariant::MonthlySales);
    EXPECT_EQ(ChooseExecSalesVariant(1, 0, 1, 1), ExecSalesVariant::ExecutiveSummary);
    EXPECT_EQ(ChooseExecSalesVariant(0, 0, 0, 1), ExecSalesVariant::ExecutiveDetail);
    // The boolean true is written as -1 in the fifth slot, and both dates are quoted as given.
    EXPECT_EQ(RetailerSalesQuery(125, 0, "01/01/2009", "01/31/2009 23:59:57", true, false, 0),
              "EXEC RetailerSalesSummaryReport 125, 0, '01/01/2009', '01/31/2009 23:59:57', -1, 0, 0");
}

TEST_F(RetailSales, DetailPageHasProductSubtotalsCustomerTotalsAndAGrandTotalOverDetailRows) {
    criteria.region = 1;
    // The returned path is the saved workbook, with .xlsx added to the answer.
    const std::string path = runReport("detail");
    ASSERT_EQ(path, out("detail.xlsx"));
    auto ws = reopen(path);
    EXPECT_EQ(cellText(*ws, 1, 1), "Retailer Sales Detail Report");
    EXPECT_EQ(cellText(*ws, 2, 1), "Acme Lumber");
    EXPECT_EQ(cellText(*ws, 3, 1), "01/01/2009 to 01/31/2009");
    EXPECT_EQ(ws->PageSetup().CenterHeader(), "From 01/01/2009 to 01/31/2009");
    // Columns 1 to 4 and 7 hold region, number, state, distributor and product; amounts in column
    // 6 are checked on their own.
    auto texts = [&](int r) {
        Row row;
        for (int c : {1, 2, 3, 4, 7}) row.push_back(cellText(*ws, r, c));
        return row;
    };
    EXPECT_EQ(texts(6), (Row{"Boston", "12", "MA", "Ajax Wholesale", "Orlin-Joist Sales"}));
    // The second joist row repeats every shown value, so they are blanked, but its date in column
    // 5 is still written.
    EXPECT_EQ(texts(7), (Row{"", "", "", "", ""}));
    EXPECT_EQ(ws->Cells(7, 5).Text(), "01/06/2009");
    EXPECT_EQ(cellText(*ws, 8, 2), "Total for Orlin-Joist Sales");
    EXPECT_EQ(texts(9), (Row{"", "", "", "", "Plomax-Lam"}));
    EXPECT_EQ(cellText(*ws, 10, 2), "Total for Plomax-Lam");
    EXPECT_EQ(cellText(*ws, 11, 1), "Total for Boston");
    EXPECT_EQ(texts(12), (Row{"Portland", "7", "OR", "Ajax Wholesale", "Orlin-Joist Sales"}));
    EXPECT_EQ(cellText(*ws, 13, 2), "Total for Orlin-Joist Sales");
    EXPECT_EQ(cellText(*ws, 14, 1), "Total for Portland");
    EXPECT_EQ(cellText(*ws, 16, 4), "Grand Total:");
    // 100 + 50 = 150 for the joist subtotal, plus 25 of Plomax-Lam gives Boston 175; Portland adds
    // 10, so the grand total is 185.
    const std::pair<int, double> sums[] = {{6, 100}, {7, 50}, {8, 150}, {9, 25}, {10, 25}, {11, 175},
                                           {12, 10}, {13, 10}, {14, 10}, {16, 185}};
    for (const auto& [r, v] : sums) EXPECT_DOUBLE_EQ(number(*ws, r, 6), v) << r;
    // Totals sum column H, which only detail rows fill with a copy of F; subtotal rows leave H
    // empty. H6:H9 is therefore 100, 50, empty, 25 = 175, with no double counting.
    EXPECT_EQ(ws->Cells(11, 6).Formula(), "=SUM(H6:H9)");
    EXPECT_EQ(ws->Cells(16, 6).Formula(), "=SUM(H6:H15)");
    EXPECT_EQ(ws->Cells(6, 8).Formula(), "=F6");
    EXPECT_TRUE(ws->Cells(8, 8).Formula().empty());
    EXPECT_TRUE(ws->Cells(16, 4).Font().Bold());
    // The print area stops at the grand total row and column G.
    EXPECT_EQ(ws->PageSetup().PrintArea(), "$A$1:$G$16");
}

TEST_F(RetailSales, SummaryPageShowsDatesOnceAndNoProductSubtotals) {
    criteria.region = 4;
    criteria.summary = 1;
    // The range runs to the end of February so the 500 row is included.
    criteria.end = basic::DateSerial(2009, 2, 28);
    auto ws = reopen(runReport("summary"));
    EXPECT_EQ(cellText(*ws, 1, 1), "Retailer Sales Summary Report");
    // Boston's three monthly rows: January's two products share their date, shown once.
    EXPECT_EQ(ws->Cells(6, 5).Text(), "01/01/2009");
    EXPECT_EQ(ws->Cells(7, 5).Text(), "02/01/2009");
    EXPECT_EQ(ws->Cells(8, 5).Text(), "01/01/2009");
    EXPECT_EQ(cellText(*ws, 9, 1), "Total for Boston");
    // 150 + 500 + 25 = 675, and with one region the grand total is the same.
    EXPECT_DOUBLE_EQ(number(*ws, 9, 6), 675);
    EXPECT_EQ(cellText(*ws, 11, 4), "Grand Total:");
    EXPECT_DOUBLE_EQ(number(*ws, 11, 6), 675);
    EXPECT_EQ(ws->Cells(11, 4).HorizontalAlignment(), -4152);
}

TEST_F(RetailSales, ProductBlocksBreakPagesBetweenProducts) {
    criteria.region = 1;
    criteria.sort = -1;
    auto ws = reopen(runReport("products"));
    EXPECT_EQ(cellText(*ws, 1, 1), "Retailer Sales By Product");
    EXPECT_EQ(cellText(*ws, 6, 1), "Product: Orlin-Joist Sales");
    EXPECT_EQ(cellText(*ws, 7, 1), "Boston");
    EXPECT_EQ(cellText(*ws, 9, 1), "Portland");
    EXPECT_EQ(cellText(*ws, 10, 1), "Total for Product: Orlin-Joist Sales");
    // 100 + 50 + 10 = 160 across both regions for the joist product.
    EXPECT_DOUBLE_EQ(number(*ws, 10, 6), 160);
    // A manual break follows each product's total, but not the last one.
    EXPECT_EQ(ws->Rows(11).PageBreak(), workbook::xl::PageBreakManual);
    EXPECT_EQ(cellText(*ws, 12, 1), "Product: Plomax-Lam");
    EXPECT_EQ(cellText(*ws, 14, 1), "Total for Product: Plomax-Lam");
    EXPECT_NE(ws->Rows(15).PageBreak(), workbook::xl::PageBreakManual);
    // The grand total under the product blocks is the same 185 as on the detail page.
    EXPECT_DOUBLE_EQ(number(*ws, 17, 6), 185);
}

TEST_F(RetailSales, ASaveGivenUpOrCancelledNamesNoFile) {
    criteria.region = 1;
    // A folder that is not there: the save fails and the user gives up at the retry prompt.
    script().answerSaveFile((dir / "missing" / "sales.xlsx").string());
    // Cancel at the retry prompt ends the run with an empty path.
    script().answerMsgBox(forms::vbCancel);
    Report_RetailSales report;
    EXPECT_EQ(report.CreateReport(1, 0, Variant(criteria.start), Variant(criteria.end), criteria.templates, criteria),
              "");
    // A cancelled dialog: "Report cancelled." and no file.
    script().answerSaveFile("");
    script().answerMsgBox(forms::vbOK);
    EXPECT_EQ(Report_RetailSales().CreateReport(1, 0, Variant(criteria.start), Variant(criteria.end),
                                                criteria.templates, criteria),
              "");
    // Neither attempt creates the missing folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST_F(RetailSales, SavedNamesEndInXlsx) {
    criteria.region = 6;
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain.xlsx"}, {"old.xls", "old.xlsx"}, {"new.xlsx", "new.xlsx"}, {"two.parts", "two.parts.xlsx"}};
    for (const auto& [answer, written] : cases) {
        EXPECT_EQ(runReport(answer), out(written)) << answer;
        EXPECT_TRUE(std::filesystem::exists(out(written))) << answer;
    }
}

TEST_F(RetailSales, RepeatSuppressionTakesNullAsTheEmptyText) {
    reports::sales::ReportWorkbook book;
    book.Open(criteria.templates, "RetailerSalesDetail.xlt", "Retailer Sales", "");
    auto& ws = book.sheet();
    // The marker text shows whether SetCellValue wrote the cell; it is reset before each case.
    ws.Cells(20, 2).setValue(Variant(std::string("template")));
    struct Case {
        Variant value, previous;
        bool skipIfSame;
        std::string shown;       // the cell afterwards
        std::string remembered;  // the previous value afterwards
    };
    const Case cases[] = {
        {Variant::Null(), Variant(), true, "template", ""},             // equal to the empty start: not written
        {Variant::Null(), Variant(std::string("MA")), true, "", ""},   // a change to Null empties the cell
        {Variant(std::string("MA")), Variant(std::string("MA")), true, "template", "MA"},
        {Variant(std::string("NH")), Variant(std::string("MA")), true, "NH", "NH"},
        {Variant::Null(), Variant::Null(), false, "", ""},             // without suppression always written
    };
    for (const Case& c : cases) {
        ws.Cells(20, 2).setValue(Variant(std::string("template")));
        Variant previous = c.previous;
        // The previous value goes in by pointer and is updated only when the cell is written, as
        // the remembered column shows.
        book.SetCellValue(c.value, &previous, "", "", 20, 2, c.skipIfSame);
        EXPECT_EQ(cellText(ws, 20, 2), c.shown) << c.shown;
        EXPECT_EQ(reports::sales::CellText(previous, ""), c.remembered) << c.shown;
    }
}

TEST_F(RetailSales, BuilderSalesListsEveryLineWhateverTheHiddenSummaryBoxHolds) {
    // The report below is for region 21, and the February line falls outside the January range.
    run("INSERT INTO BuilderActual (BuilderRegionID, BuilderAmtTypeID, ActualAmt, ActualDate) VALUES (21, 1, 1200, '03-Jan-2009')");
    run("INSERT INTO BuilderActual (BuilderRegionID, BuilderAmtTypeID, ActualAmt, ActualDate) VALUES (25, 2, 0, '04-Jan-2009')");
    run("INSERT INTO BuilderActual (BuilderRegionID, BuilderAmtTypeID, ActualAmt, ActualDate) VALUES (22, 2, 0.5, '05-Jan-2009')");
    run("INSERT INTO BuilderActual (BuilderRegionID, BuilderAmtTypeID, ActualAmt, ActualDate) VALUES (24, 1, 77, '05-Jan-2009')");
    run("INSERT INTO BuilderActual (BuilderRegionID, BuilderAmtTypeID, ActualAmt, ActualDate) VALUES (21, 1, 88, '05-Feb-2009')");
    // The summary box does not matter to this report: both runs must give the same rows.
    for (int summary : {0, 1}) {
        criteria.summary = summary;
        const std::string file = "builder" + std::to_string(summary);
        script().answerSaveFile(out(file));
        const std::string path = Report_BuilderSales().CreateReport(21, Variant(criteria.start), Variant(criteria.end),
                                                                    criteria.templates, criteria);
        ASSERT_EQ(path, out(file + ".xlsx"));
        auto ws = reopen(path);
        EXPECT_EQ(cellText(*ws, 5, 1), "Harbor Homes");
        EXPECT_EQ(cellText(*ws, 2, 1), "01/01/2009 to 01/31/2009");
        EXPECT_EQ(ws->Cells(6, 2).Text(), "01/03/2009");
        // Only these three amounts appear; the 77 line and the February 88 are absent, and row 9
        // is blank.
        const std::pair<int, double> amounts[] = {{6, 1200}, {7, 0.5}, {8, 0}};
        for (const auto& [r, v] : amounts) EXPECT_DOUBLE_EQ(number(*ws, r, 3), v) << r;
        EXPECT_TRUE(cellText(*ws, 9, 2).empty());
        // The print area ends at the last listed line, in column D.
        EXPECT_EQ(ws->PageSetup().PrintArea(), "$A$1:$D$9");
    }
}

}  // namespace
