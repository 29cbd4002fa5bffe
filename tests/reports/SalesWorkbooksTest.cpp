// The sales workbooks no Reports window option runs: the margin analysis, the retailer sales by
// state and the builder and retailer incentive workbooks, on the shared customers.
#include "SalesReportsFixture.h"

#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "reports/sales/IncentiveGenerators.h"
#include "reports/sales/Report_MarginAnalysis.h"
#include "reports/sales/clsReportRetailerSalesSummary.h"

using basic::Variant;
using reporttest::cellText;
using Row = std::vector<std::string>;

namespace {

// Uses only the shared fixture. MarginAnalysis and Incentives below add their own rows.
class SalesWorkbooks : public salestest::SalesTest {};

// ---- margin analysis ----

TEST_F(SalesWorkbooks, ManagerNamesGoIntoLikePatternsAsLiteralPrefixes) {
    // Each operand doubles the quote, puts '!' before '%', '_', '[' and '!', and appends an
    // unescaped '%'. For example, "100%_[x]!" becomes '100!%!_![x]!!%'.
    const std::pair<std::string, std::string> cases[] = {
        {"Rita", "'Rita%' ESCAPE '!'"},
        {"O'Neil", "'O''Neil%' ESCAPE '!'"},
        {"100%_[x]!", "'100!%!_![x]!!%' ESCAPE '!'"},
    };
    for (const auto& [name, operand] : cases) EXPECT_EQ(LikePrefixOperand(name), operand) << name;
    // The short name is the text before the first comma ("Sales, Rita" gives "Sales"), with
    // trailing spaces trimmed ("Rex Moss  " gives "Rex Moss").
    EXPECT_EQ(ManagerShortName("Sales, Rita"), "Sales");
    EXPECT_EQ(ManagerShortName("Rex Moss  "), "Rex Moss");
    // Run as the database runs it: an apostrophe, % and _ match only themselves.
    run("INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode) VALUES (50, 'O''Neil, Pat', 'R')");
    // Each near miss sits next to the name it must not match. Unescaped, '5%_%' would also match
    // '5abcoff'.
    run("INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode) VALUES (51, 'OxNeil', 'R')");
    run("INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode) VALUES (52, '5%_off', 'R')");
    run("INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode) VALUES (53, '5abcoff', 'R')");
    // Only 'O''Neil, Pat' starts with O'N. A count of 1 also shows the doubled quote survives
    // inside the SQL text.
    EXPECT_EQ(count("SELECT COUNT(*) FROM FieldTechnicalManagers WHERE ManagerName LIKE " + LikePrefixOperand("O'N")), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FieldTechnicalManagers WHERE ManagerName LIKE " + LikePrefixOperand("5%_")), 1);
}

class MarginAnalysis : public salestest::SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        // Manager 42 is a field manager ('F') with RSM_ID 41. Retailer region 7 and builder region
        // 21 are assigned to 42, so lines through them show O'Neil, Pat in the RSM columns.
        // Accrual header 1 for builder 21 has EWP_Average 2 and one 10 × 0.5 detail, which is what
        // the Builder Formulas check divides.
        fillManagers();
        for (const char* sql : {
                 // Two regional managers of one short name, and one of a name with an apostrophe.
                 "INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, Active) VALUES (40, 'Rita Sales, Jr', 'R', 'Y')",
                 "INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, Active) VALUES (41, 'O''Neil, Pat', 'R', 'Y')",
                 "INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, RSM_ID, Active) VALUES (42, 'Fred Field', 'F', 41, 'Y')",
                 "UPDATE RetailerRegion SET ManagerID = 31, Attributes = 8 WHERE RetailerRegionID = 1",
                 "UPDATE RetailerRegion SET ManagerID = 42 WHERE RetailerRegionID = 7",
                 "UPDATE BuilderRegion SET ManagerID = 42, Attributes = 8 WHERE BuilderRegionID = 21",
                 "INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID) VALUES (21, 4)",
                 "INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID) VALUES (24, 1)",
                 "INSERT INTO AccrualHeaders (ID, RegionID, RegionTypeCode, TimePeriod, EstimateDate, EWP_Average) "
                 "VALUES (1, 21, 'B', '2009', '01-Mar-2009', 2)",
                 "INSERT INTO AccrualDetails (HeaderID, TransactionAmount, TransactionFactor) VALUES (1, 10, 0.5)",
                 "INSERT INTO AccrualHeaders (ID, RegionID, RegionTypeCode, TimePeriod) VALUES (2, 1, 'R', '2009')",
                 "INSERT INTO AccrualDetails (HeaderID, TransactionAmount, TransactionFactor) VALUES (2, 100, 0.5)",
             })
            run(sql);
        // The February sale falls outside the default period, so the end is moved to 31 Dec 2009
        // to cover all three sales.
        sale(11, 4, 1, "05-Jan-2009", 100);
        sale(11, 6, 1, "05-Feb-2009", 400);
        sale(16, 8, 1, "05-Jan-2009", 70);
        criteria.end = basic::DateSerial(2009, 12, 31);
    }
};

TEST_F(MarginAnalysis, MasterLinesComeOutByDistributorRetailerAndBuilder) {
    // Runs the master procedure directly for period 2009. The @retval output parameter returns the
    // name of the work table it filled.
    const auto& db = gDB().DBExec();
    const std::string table = db->RunSPReturnString(
        "ReportMarginAnalysisMaster", {db->BuildParamArrayElement("@retval", ado::adVarChar, 20, std::string(), ado::adParamOutput),
                                       db->BuildParamArrayElement("@Period", ado::adInteger, 4, int32_t(2009), ado::adParamInput)});
    // The lines as they went in (the report's own reads order them the same way).
    auto rs = db->ExecSimpleSQL("SELECT Distributor, DistributorLocation, RetailerNational, RetailerLocal, "
                                "BuilderNational, BuilderLocal, R1_RSM, R2_RSM, B1_RSM, B2_RSM FROM " + table, false);
    // Each of the ten columns is read as formatted text, so a null column becomes "".
    std::vector<Row> lines;
    while (!rs->EOF_()) {
        Row row;
        for (int i = 0; i < 10; ++i) row.push_back(basic::Format((*rs)(int32_t(i)), ""));
        lines.push_back(row);
        rs->MoveNext();
    }
    // An empty column sorts before a name.
    EXPECT_EQ(lines, (std::vector<Row>{
                         {"Ajax Wholesale", "", "Acme Lumber", "", "", "Summit Builders", "Rita Sales", "", "", ""},
                         {"Ajax Wholesale", "", "Acme Lumber", "", "Harbor Homes", "", "Rita Sales", "", "O'Neil, Pat", ""},
                         {"Bolt Distribution", "Toledo", "", "Bolt Supply", "", "", "", "O'Neil, Pat", "", ""}}));
    // Nothing else drops this work table here, so the test drops it itself.
    db->ExecSimpleSQL("DROP TABLE " + table, false);
}

TEST_F(MarginAnalysis, ManagerSheetsAndTheFourNamedLists) {
    // The save dialog is answered with a name that has no extension, and the report writes
    // margin.xlsx.
    script().answerSaveFile(out("margin"));
    const std::string path = Report_MarginAnalysis().CreateReport(0, 0, Variant(criteria.start), Variant(criteria.end),
                                                                  criteria.templates, criteria);
    ASSERT_EQ(path, out("margin.xlsx"));
    opened.push_back(workbook::Workbook::open(path));
    auto& book = *opened.back();
    std::vector<std::string> sheets;
    for (const auto& ws : book.WorksheetList()) sheets.push_back(ws->Name());
    // Each copy goes directly behind Master, managers taken in descending name order; the
    // second "Rita Sales" gets " (2)"; an apostrophe is no sheet name's letter.
    EXPECT_EQ(sheets, (std::vector<std::string>{"Master", "O Neil", "Rita Sales (2)", "Rita Sales", "Retailer Formulas",
                                                "Builder Formulas"}));
    auto master = book.Worksheets("Master");
    // The repeated distributor and retailer cells are blanked.
    EXPECT_EQ(reporttest::rowTexts(*master, 6, 7), (Row{"", "Ajax Wholesale", "", "Acme Lumber", "", "", "Summit Builders"}));
    EXPECT_EQ(reporttest::rowTexts(*master, 7, 7), (Row{"", "", "", "", "", "Harbor Homes", ""}));
    EXPECT_EQ(reporttest::rowTexts(*master, 8, 7), (Row{"", "Bolt Distribution", "Toledo", "", "Bolt Supply", "", ""}));
    // The print area stops at row 8, the last line. O'Neil's sheet below stops at row 7 because
    // only two lines name him.
    EXPECT_EQ(master->PageSetup().PrintArea(), "$A$1:$G$8");
    // O'Neil sees the lines naming him and only his columns; the first line is whole.
    auto oneil = book.Worksheets("O Neil");
    EXPECT_EQ(oneil->PageSetup().PrintArea(), "$A$1:$G$7");
    EXPECT_EQ(reporttest::rowTexts(*oneil, 6, 7), (Row{"", "Ajax Wholesale", "", "", "", "Harbor Homes", ""}));
    EXPECT_EQ(reporttest::rowTexts(*oneil, 7, 7), (Row{"", "Bolt Distribution", "Toledo", "", "Bolt Supply", "", ""}));
    // Both Rita sheets show the same line; the second is filled right after the first and
    // still shows it whole.
    for (const char* sheet : {"Rita Sales", "Rita Sales (2)"})
        EXPECT_EQ(reporttest::rowTexts(*book.Worksheets(sheet), 6, 7),
                  (Row{"", "Ajax Wholesale", "", "Acme Lumber", "", "", ""}))
            << sheet;
    // The four lists, each under its name, an empty one on the row below its title and the next.
    auto name = [&](const std::string& n) { return book.findName(n)->RefersTo(); };
    EXPECT_EQ(name("Retailers_National"), "='Retailer Formulas'!$A$6:$B$6");
    EXPECT_EQ(name("Retailers_Local"), "='Retailer Formulas'!$A$11:$B$11");
    EXPECT_EQ(name("Builders_National"), "='Builder Formulas'!$B$5:$C$5");
    EXPECT_EQ(name("Builders_Local"), "='Builder Formulas'!$B$10:$C$13");
    auto retailers = book.Worksheets("Retailer Formulas");
    EXPECT_EQ(cellText(*retailers, 6, 1), "Acme Lumber");
    EXPECT_DOUBLE_EQ(number(*retailers, 6, 2), 0.1);
    EXPECT_EQ(cellText(*retailers, 11, 1), "Bolt Supply");
    auto builders = book.Worksheets("Builder Formulas");
    EXPECT_EQ(cellText(*builders, 5, 2), "Harbor Homes");
    EXPECT_DOUBLE_EQ(number(*builders, 5, 3), 5);   // 10 × 0.5 over 2 × 0.5
    // No work table stays behind.
    EXPECT_EQ(workTablesLeft(), 0);
}

// ---- sales by state ----

TEST_F(SalesWorkbooks, SalesByStateListsEachRootsStatesAndPrintVisibleProducts) {
    // Product 9 stops being print-visible, so its column is not shown and its 55 sale goes into no
    // total.
    run("UPDATE Product SET PrintVisible = 0 WHERE ProductTypeID = 9");
    sale(11, 4, 1, "05-Jan-2009", 100);
    sale(11, 4, 9, "05-Jan-2009", 55);   // not print-visible: not shown, not totalled
    sale(11, 6, 2, "06-Jan-2009", 25);
    sale(11, 1, 1, "07-Jan-2009", 10);   // the retailer itself, without a state
    sale(11, 4, 1, "07-Feb-2009", 999);  // outside the period
    script().answerSaveFile(out("states"));
    clsReportRetailerSalesSummary report;
    // The period is given as mm/dd/yyyy text and row 3 echoes it back.
    const std::string path = report.CreateReport("01/01/2009", "01/31/2009", criteria.templates, criteria);
    ASSERT_EQ(path, out("states.xlsx"));
    opened.push_back(workbook::Workbook::open(path));
    auto ws = opened.back()->Worksheets("Report");
    EXPECT_EQ(cellText(*ws, 3, 2), "01/01/2009 to 01/31/2009");
    EXPECT_EQ(cellText(*ws, 4, 4), "Orlin-Joist Sales");
    // Row 1 and column A are hidden. Row 1 carries the "1" above the first product column, and
    // column A holds the IDs shown in the expected lines.
    EXPECT_EQ(cellText(*ws, 1, 4), "1");
    EXPECT_EQ(cellText(*ws, 4, 12), "Total");
    EXPECT_TRUE(ws->Rows(1).Hidden());
    EXPECT_TRUE(ws->Columns(1).Hidden());
    // From row 5, each customer line holds its ID and name, followed by one line per state. The
    // customer line itself carries the sales made without a state, such as region 1's 10.
    const std::vector<Row> expected{{"1", "Acme Lumber", ""}, {"", "", "MA"}, {"", "", "NH"}, {"", "", "OR"},
                                    {"7", "Bolt Supply", ""}, {"", "", "CAD"}, {"9", "Cedar Home Center", ""}};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(reporttest::rowTexts(*ws, int(5 + i), 3), expected[i]) << i;
    EXPECT_DOUBLE_EQ(number(*ws, 5, 4), 10);
    EXPECT_DOUBLE_EQ(number(*ws, 6, 4), 100);
    EXPECT_DOUBLE_EQ(number(*ws, 8, 5), 25);
    // Column L totals each row. NH (row 7) and Cedar Home Center (row 11) had no sales in the
    // period and total 0. Row 6 stays 100 because the hidden product's 55 and the February 999 are
    // left out.
    const std::pair<int, double> totals[] = {{5, 10}, {6, 100}, {7, 0}, {8, 25}, {11, 0}};
    for (const auto& [r, v] : totals) EXPECT_DOUBLE_EQ(number(*ws, r, 12), v) << r;
    // The sum covers product columns D to K, and the print area ends at L11, the last customer
    // line.
    EXPECT_EQ(ws->Cells(5, 12).Formula(), "=sum(D5:K5)");
    EXPECT_EQ(ws->PageSetup().PrintArea(), "$A$1:$L$11");
}

TEST_F(SalesWorkbooks, SalesByStateWithoutProductsOrStatesWritesNoTotalFormula) {
    // With every product hidden, Total moves to column D, where the first product would have been,
    // and row 5 gets no sum formula.
    run("UPDATE Product SET PrintVisible = 0");
    script().answerSaveFile(out("bare"));
    const std::string path =
        clsReportRetailerSalesSummary().CreateReport("01/01/2009", "01/31/2009", criteria.templates, criteria);
    opened.push_back(workbook::Workbook::open(path));
    auto ws = opened.back()->Worksheets("Report");
    EXPECT_EQ(cellText(*ws, 4, 4), "Total");
    EXPECT_FALSE(ws->Cells(5, 4).HasFormula());
}

// ---- incentive workbooks ----

class Incentives : public salestest::SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        // Builder 26 has a two-line CRLF note and builder 24 is retired for 2008–2010. Builder 21
        // gets two rebate bases, and builder 22 a February payment with a May adjustment of −10.
        // Retailer 7 is retired for 2009, retailer 1 has a projected volume, and retailer 4 an
        // August payment.
        for (const char* sql : {
                 "INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName, BuilderRegionNote, ContractTerms) "
                 "VALUES (26, 'Acorn Homes', 'first line\r\nsecond line', 'Net 30')",
                 "INSERT INTO BuilderRetire (BuilderRegionID, StartYear, EndYear) VALUES (24, 2008, 2010)",
                 "INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID, BuilderRebateBaseValue) VALUES (21, 2, 12.5)",
                 "INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID, BuilderRebateBaseValue) VALUES (21, 1, 300)",
                 "INSERT INTO BuilderRegionPayment (BuilderRegionPaymentID, BuilderRegionID, BuilderRegionPaymentAmt, "
                 "PeriodEndDate) VALUES (1, 22, 100, '15-Feb-2009')",
                 "INSERT INTO BuilderRegionPaymentAdjust (BuilderRegionPaymentID, AdjDate, AdjAmt) VALUES (1, '20-May-2009', -10)",
                 "INSERT INTO RetailerRetire (RetailerRegionID, StartYear, EndYear) VALUES (7, 2009, 2009)",
                 "INSERT INTO DistroRetailVolume (RetailerRegionID, ProjYear, ProjVolume) VALUES (1, 2009, 5000)",
                 "INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentAmt, "
                 "PeriodEndDate) VALUES (1, 4, 200, '10-Aug-2009')",
             })
            run(sql);
        sale(11, 4, 1, "05-Jan-2009", 100);
    }
};

TEST_F(Incentives, BuilderWorkbookSkipsTheRetiredAndTotalsTheQuarters) {
    clsReportBuilderGenerator generator;
    script().answerSaveFile(out("builders"));
    // The run takes the year as a number. The saved name gets .xlsx added.
    const std::string path = generator.CreateReport(2009, criteria.templates, criteria);
    ASSERT_EQ(path, out("builders.xlsx"));
    EXPECT_FALSE(generator.HasErrors());
    opened.push_back(workbook::Workbook::open(path));
    auto ws = opened.back()->Worksheets("Report");
    EXPECT_DOUBLE_EQ(number(*ws, 1, 5), 2009);
    EXPECT_EQ(cellText(*ws, 4, 1), "Acorn Homes");
    // The CRLF in the note comes out as a single line feed.
    EXPECT_EQ(cellText(*ws, 4, 15), "first line\nsecond line");
    // A builder with no rebate base shows "$0/$0". Harbor Homes shows its two rebate base values
    // as "$12.5/$300".
    EXPECT_EQ(cellText(*ws, 4, 5), "$0/$0");
    EXPECT_EQ(cellText(*ws, 5, 1), "Harbor Homes");
    EXPECT_EQ(cellText(*ws, 5, 5), "$12.5/$300");
    EXPECT_EQ(cellText(*ws, 6, 1), "");   // Summit Builders is retired in 2009
    const std::pair<int, double> quarters[] = {{9, 100}, {10, -10}, {11, 0}, {12, 0}, {13, 90}};
    for (const auto& [c, v] : quarters) EXPECT_DOUBLE_EQ(number(*ws, 5, c), v) << c;
    EXPECT_EQ(ws->Cells(5, 13).Formula(), "=sum(I5:L5)");
    EXPECT_EQ(ws->Cells(5, 13).Borders(workbook::xl::EdgeTop).Weight(), workbook::xl::Thin);
    // The print area ends at row 5 because the retired builder's row is not written.
    EXPECT_EQ(ws->PageSetup().PrintArea(), "$A$1:$O$5");
}

TEST_F(Incentives, RetailWorkbookWritesTheAccrualAsCurrencyText) {
    run("INSERT INTO RetailerRegionAccrual (RetailerRegionID, RetailerRegionAccrualYear, RetailerRegionAccrualAmt) "
        "VALUES (1, 2009, 1234.5)");
    clsReportRetailGenerator generator;
    script().answerSaveFile(out("retail"));
    const std::string path = generator.CreateReport(2009, criteria.templates, criteria);
    ASSERT_EQ(path, out("retail.xlsx"));
    opened.push_back(workbook::Workbook::open(path));
    auto ws = opened.back()->Worksheets("Report");
    EXPECT_EQ(cellText(*ws, 4, 1), "Acme Lumber");
    EXPECT_DOUBLE_EQ(number(*ws, 4, 3), 5000);
    // Column E carries the accrual amount inserted above, column C the 5000 projected volume, and
    // columns J and L the 200 August payment.
    EXPECT_DOUBLE_EQ(number(*ws, 4, 5), 1234.5);
    EXPECT_DOUBLE_EQ(number(*ws, 4, 6), 100);
    EXPECT_DOUBLE_EQ(number(*ws, 4, 10), 200);
    EXPECT_DOUBLE_EQ(number(*ws, 4, 12), 200);
    EXPECT_EQ(cellText(*ws, 5, 1), "");   // Bolt Supply is retired in 2009
    // The print area ends at row 4 because the retired retailer's row is left out.
    EXPECT_EQ(ws->PageSetup().PrintArea(), "$A$1:$M$4");
}

TEST_F(Incentives, AFailedRunIsAMessageAndMessagesOutliveTheRun) {
    clsReportRetailGenerator generator;
    // A templates folder that does not exist makes the run return "" with exactly one message.
    const std::string missing = (dir / "no-templates").string();
    EXPECT_EQ(generator.CreateReport(2009, missing, criteria), "");
    ASSERT_EQ(generator.ErrorCount(), 1);
    EXPECT_TRUE(generator.ErrorMessages()[0].starts_with("Critical Error while Creating Report: [")) << generator.ErrorMessages()[0];
    // A second run keeps the first run's message in front.
    script().answerSaveFile("");
    script().answerMsgBox(forms::vbOK);
    EXPECT_EQ(generator.CreateReport(2009, criteria.templates, criteria), "");
    EXPECT_EQ(generator.ErrorCount(), 1);
    EXPECT_TRUE(generator.HasErrors());
}

}  // namespace
