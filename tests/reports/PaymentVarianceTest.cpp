// The two reports the Reports window runs itself, on a fixture database: the payment
// variance workbook (judged by LibreOffice too) and the reduction header export.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ReportEngineSupport.h"
#include "data/RecordingRunner.h"
#include "platform/workbook/formula/LibreOffice.h"
#include "platform/basic/Strings.h"
#include "reports/ReportRuns.h"
#include "support/Soffice.h"

using basic::Variant;
using reporttest::cellText;
using reporttest::rowTexts;
using Row = std::vector<std::string>;
namespace fs = std::filesystem;

using reporttest::libreOfficeRows;

// Seeds three retailers and two builders whose payments each test one rule of the variance report.
// Every test here reads the same rows, so changing one amount moves several expected tables.
class PaymentReports : public reporttest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Worked through: retailer 1 pays 100+50 less the 10 adjustment, so 140 against 80+50=130
        // allocated, a difference of 10. Retailer 2's 200 against 199.99 differs by 0.01. Its 300
        // against 300 plus a 0.004 adjustment is not listed. Builder 10's 500 against 400 gives
        // 100, with its -100 adjustment ignored. Builder 11 balances at 250.
        for (const char* sql : {
                 "INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc) VALUES (1, 'Acme Lumber')",
                 "INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc) VALUES (2, 'beta Supply')",
                 "INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc) VALUES (3, 'Zeta Yard')",
                 "INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName, BuilderRegionState) VALUES (10, 'Carter Homes', 'TX')",
                 "INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName) VALUES (11, 'Dunn Builders')",
                 // Two payments of one date are pooled with their adjustment: 140 paid, 130 allocated.
                 "INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentDate, "
                 "RetailerRegionPaymentAmt, PeriodStartDate, PeriodEndDate) VALUES (1, 1, '15-Jan-2009', 100, '01-Dec-2008', '31-Dec-2008')",
                 "INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentDate, "
                 "RetailerRegionPaymentAmt) VALUES (2, 1, '15-Jan-2009', 50)",
                 "INSERT INTO RetailerRegionPaymentAdjust (RetailerRegionPaymentID, RetailerRegionID, AdjDate, AdjAmt) "
                 "VALUES (1, 1, '20-Jan-2009', -10)",
                 "INSERT INTO RetailMillAllocPayment (RetailerRegionPaymentID, MillID, RebateDate, RebateAmt) VALUES (1, 1, '15-Jan-2009', 80)",
                 "INSERT INTO RetailMillAllocPayment (RetailerRegionPaymentID, MillID, RebateDate, RebateAmt) VALUES (2, 1, '15-Jan-2009', 50)",
                 // A difference of exactly 0.01 is listed; one of 0.004 is not.
                 "INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentDate, "
                 "RetailerRegionPaymentAmt) VALUES (3, 2, '20-Jan-2009', 200)",
                 "INSERT INTO RetailMillAllocPayment (RetailerRegionPaymentID, MillID, RebateDate, RebateAmt) VALUES (3, 1, '20-Jan-2009', 199.99)",
                 "INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentDate, "
                 "RetailerRegionPaymentAmt) VALUES (4, 2, '25-Jan-2009', 300)",
                 "INSERT INTO RetailMillAllocPayment (RetailMillAllocPaymentID, RetailerRegionPaymentID, MillID, RebateDate, RebateAmt) "
                 "VALUES (4, 4, 1, '25-Jan-2009', 300)",
                 "INSERT INTO RetailMillAllocAdjust (RetailMillAllocPaymentID, AdjDate, AdjAmt) VALUES (4, '26-Jan-2009', 0.004)",
                 // The period's last day counts; the next month does not.
                 "INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentDate, "
                 "RetailerRegionPaymentAmt) VALUES (5, 3, '31-Jan-2009', 40)",
                 "INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentDate, "
                 "RetailerRegionPaymentAmt) VALUES (6, 3, '01-Feb-2009', 75)",
                 // Builders pool their payments alone: the adjustment takes no part.
                 "INSERT INTO BuilderRegionPayment (BuilderRegionPaymentID, BuilderRegionID, BuilderRegionPaymentDate, "
                 "BuilderRegionPaymentAmt, PeriodStartDate, PeriodEndDate) VALUES (7, 10, '10-Jan-2009', 500, '01-Oct-2008', '31-Dec-2008')",
                 "INSERT INTO BuilderRegionPaymentAdjust (BuilderRegionPaymentID, AdjDate, AdjAmt) VALUES (7, '11-Jan-2009', -100)",
                 "INSERT INTO BuilderMillAllocPayment (BuilderRegionPaymentID, MillID, RebateDate, RebateAmt) VALUES (7, 1, '10-Jan-2009', 400)",
                 "INSERT INTO BuilderRegionPayment (BuilderRegionPaymentID, BuilderRegionID, BuilderRegionPaymentDate, "
                 "BuilderRegionPaymentAmt) VALUES (8, 11, '12-Jan-2009', 250)",
                 "INSERT INTO BuilderMillAllocPayment (BuilderRegionPaymentID, MillID, RebateDate, RebateAmt) VALUES (8, 1, '12-Jan-2009', 250)",
             })
            run(sql);
    }
    // This covers the whole of January 2009. The engine sends the end as 23:59:57 on the 31st, as
    // the expected EXEC text shows, so the 31-Jan payment counts and the 01-Feb one does not.
    const basic::Date january = basic::DateSerial(2009, 1, 1), endOfJanuary = basic::DateSerial(2009, 1, 31);
    const std::string templates = LEDGRA_TEMPLATES_BUILT;
};

TEST_F(PaymentReports, RetailAndBuilderVarianceWorkbooks) {
    datatest::RecordingRunner sent;
    // The answer has no ending, and the run returns it with .xlsx added. The builder's answer
    // below ends in .xls and still comes back as .xlsx, so that ending is replaced rather than
    // kept.
    script().answerSaveFile(out("retail"));
    // R picks the retailer variance. The returned string is the path the workbook was saved to.
    const std::string retail = reports::RunPaymentVariance("R", january, endOfJanuary, templates, nullptr);
    EXPECT_EQ(retail, out("retail.xlsx"));
    script().answerSaveFile(out("builder.xls"));
    const std::string builder = reports::RunPaymentVariance("B", january, endOfJanuary, templates, nullptr);
    EXPECT_EQ(builder, out("builder.xlsx"));
    // The same query; the engine alone puts the region type in.
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{
                                "EXEC PaymentVarianceReport R, '01/01/2009', '01/31/2009 23:59:57'",
                                "EXEC PaymentVarianceReport B, '01/01/2009', '01/31/2009 23:59:57'"}));

    // reopen keeps each workbook alive in the fixture, so the sheet pointers stay usable to the
    // end of the test.
    auto ws = reopen(retail);
    EXPECT_EQ(ws->Name(), "Payment Variance");
    EXPECT_EQ(cellText(*ws, 1, 1), "Retailer Payment Variance");
    EXPECT_EQ(ws->PageSetup().CenterHeader(), "From 01/01/2009 to 01/31/2009");
    EXPECT_EQ(rowTexts(*ws, 3, 6), (Row{"Customer ID", "Customer", "Payment Date", "Payments", "Mill Allocations", "Difference"}));
    // The totals trace to the rows above: 140+200+40=380 paid, 130+199.99+0=329.99 allocated and
    // 10+0.01+40=50.01 difference. The 0.004 payment and the February payment are absent, which
    // leaves the total on row 7.
    const Row expected[] = {{"1", "Acme Lumber", "1/15/2009", "140", "130", "10"},
                            {"2", "beta Supply", "1/20/2009", "200", "199.99", "0.01"},
                            {"3", "Zeta Yard", "1/31/2009", "40", "0", "40"},
                            {"", "Total", "", "380", "329.99", "50.01"}};
    for (int r = 0; r < 4; ++r) EXPECT_EQ(rowTexts(*ws, 4 + r, 6), expected[r]) << "row " << 4 + r;
    // The total is a live SUM over exactly the three data rows, so LibreOffice recomputes it in
    // the next test.
    EXPECT_EQ(ws->Cells(7, 4).Formula(), "=SUM(D4:D6)");
    // cellText reads the stored value (1/15/2009), while Text gives the displayed form: a
    // zero-padded date and money with a dollar sign.
    EXPECT_EQ(ws->Cells(4, 3).Text(), "01/15/2009");
    EXPECT_EQ(ws->Cells(5, 5).Text(), "$199.99");
    EXPECT_EQ(ws->PageSetup().PrintArea(), "$A$1:$F$7");

    auto bs = reopen(builder);
    EXPECT_EQ(cellText(*bs, 1, 1), "Builder Payment Variance");
    // Builder rows join the region's state to its name after a comma. Dunn Builders balances at
    // 250 and is left out, so the total follows on row 5.
    EXPECT_EQ(rowTexts(*bs, 4, 6), (Row{"10", "Carter Homes, TX", "1/10/2009", "500", "400", "100"}));
    EXPECT_EQ(rowTexts(*bs, 5, 6), (Row{"", "Total", "", "500", "400", "100"}));
}

// Converts the saved workbook with LibreOffice, recalculating every formula, and checks that the
// same rows come out of a program other than the one that wrote them.
TEST_F(PaymentReports, TheVarianceWorkbookOpensInLibreOfficeWithTheSameValues) {
    LEDGRA_SOFFICE_OR_SKIP(soffice);
    script().answerSaveFile(out("judged.xlsx"));
    const std::string path = reports::RunPaymentVariance("R", january, endOfJanuary, templates, nullptr);
    const auto rows = libreOfficeRows(soffice, path, dir / "judge");
    // rows is zero-based, so sheet rows 4 to 7 are rows[3] to rows[6]. Seven rows at least keep
    // those reads in range.
    ASSERT_GE(rows.size(), 7u);
    EXPECT_EQ(rows[0][0], "Retailer Payment Variance");
    const Row expected[] = {{"1", "Acme Lumber", "01/15/2009", "140", "130", "10"},
                            {"2", "beta Supply", "01/20/2009", "200", "199.99", "0.01"},
                            {"3", "Zeta Yard", "01/31/2009", "40", "0", "40"},
                            {"", "Total", "", "380", "329.99", "50.01"}};
    for (size_t r = 0; r < 4; ++r) {
        // A CSV row may hold fewer than six cells. Taking at most six and padding with resize
        // keeps the comparison to six columns. The replacements below turn "$199.99" into 199.99
        // and "$140.00" into 140.
        Row got(rows[3 + r].begin(), rows[3 + r].begin() + std::min<size_t>(6, rows[3 + r].size()));
        got.resize(6);
        // Money as LibreOffice writes it unformatted or as shown: compare its digits.
        for (auto& cell : got) cell = basic::Replace(basic::Replace(basic::Replace(cell, "$", ""), ",", ""), ".00", "");
        EXPECT_EQ(got, expected[r]) << "row " << 4 + r;
    }
}

// A 2001 period matches no payment, so nothing is inserted. The template's blank detail row stays
// at row 4 and its total row at row 6, where each SUM over empty cells shows 0.
TEST_F(PaymentReports, AnEmptyPeriodLeavesTheTemplatesRowsAndZeroTotals) {
    script().answerSaveFile(out("empty.xlsx"));
    auto ws = reopen(reports::RunPaymentVariance("R", basic::DateSerial(2001, 1, 1), basic::DateSerial(2001, 1, 31),
                                                 templates, nullptr));
    EXPECT_EQ(rowTexts(*ws, 4, 6), (Row{"", "", "", "", "", ""}));
    EXPECT_EQ(rowTexts(*ws, 6, 6), (Row{"", "Total", "", "0", "0", "0"}));
}

// The export lists every payment of the period with no variance filter, so payment 4 and builder 8
// appear although they balance.
TEST_F(PaymentReports, TheReductionExportWritesThePeriodsPaymentsAndDropsItsTable) {
    datatest::RecordingRunner sent;
    script().answerSaveFile(out("reduction"));
    const std::string path = reports::RunReductionExport(january, endOfJanuary, templates, nullptr);
    EXPECT_EQ(path, out("reduction.csv"));
    EXPECT_EQ(script().last().title, "Create Reduction Header File");
    // Text is quoted, while numbers and dates are not. A missing period date is an empty quoted
    // string. Lines end in CR LF, retailers precede builders, and the February payment is absent.
    EXPECT_EQ(testsupport::ReadFileText(path),
              "\"RegionTypeCode\",\"RegionID\",\"RegionName\",\"PaymentID\",\"PaymentDate\",\"PeriodStartDate\","
              "\"PeriodEndDate\",\"Amount\"\r\n"
              "\"R\",1,\"Acme Lumber\",1,1/15/2009,12/1/2008,12/31/2008,100\r\n"
              "\"R\",1,\"Acme Lumber\",2,1/15/2009,\"\",\"\",50\r\n"
              "\"R\",2,\"beta Supply\",3,1/20/2009,\"\",\"\",200\r\n"
              "\"R\",2,\"beta Supply\",4,1/25/2009,\"\",\"\",300\r\n"
              "\"R\",3,\"Zeta Yard\",5,1/31/2009,\"\",\"\",40\r\n"
              "\"B\",10,\"Carter Homes, TX\",7,1/10/2009,10/1/2008,12/31/2008,500\r\n"
              "\"B\",11,\"Dunn Builders\",8,1/12/2009,\"\",\"\",250\r\n");
    // Three statements, in order: the export procedure with named parameters, a read of the table
    // it filled, and the drop of that table.
    const auto statements = sent.statements();
    ASSERT_EQ(statements.size(), 3u);
    EXPECT_EQ(statements[0].text, "KHVBatchExport");
    // The period goes as short dates without a time of day.
    EXPECT_EQ(statements[0].parameter("@StartDate"), Variant("1/1/2009"));
    EXPECT_EQ(statements[0].parameter("@EndDate"), Variant("1/31/2009"));
    // The table's name is taken from the select itself, since the test does not fix it. It is then
    // bounded to 20 characters and matched in the drop.
    const std::string table = statements[1].text.substr(std::string("Select * from ").size());
    EXPECT_EQ(statements[1].text, "Select * from " + table);
    EXPECT_LE(table.size(), 20u);
    EXPECT_EQ(statements[2].text, "DROP TABLE " + table);
    // Once dropped, the table cannot be queried, so it does not outlive the run.
    EXPECT_ANY_THROW(run("SELECT COUNT(*) FROM " + table));

    // A cancelled dialog writes nothing, asks nothing more and still drops the table.
    sent.clear();
    script().answerSaveFile("");
    EXPECT_EQ(reports::RunReductionExport(january, endOfJanuary, templates, nullptr), "");
    const auto again = sent.texts();
    // There are still three statements, the last a drop, so the filled table is removed whether or
    // not a file is written.
    ASSERT_EQ(again.size(), 3u);
    // rfind at position 0 tests only the prefix, since the table name is not fixed.
    EXPECT_EQ(again[2].rfind("DROP TABLE ", 0), 0u);
}
