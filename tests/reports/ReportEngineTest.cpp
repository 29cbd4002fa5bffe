// The template report engine on small templates built in the test, filled from a fixture
// database and read back from the saved workbook.
#include <gtest/gtest.h>

#include <fstream>

#include "ReportEngineSupport.h"
#include "data/RecordingRunner.h"
#include "platform/workbook/Workbook.h"
#include "reports/Report_Simple.h"
#include "support/Raised.h"

using basic::Variant;
using reporttest::cellText;
using reporttest::rowTexts;
using testsupport::caught;
using Row = std::vector<std::string>;

namespace {

// A one-row detail block from column A to the last column, named both Customer_Area and
// Copy_Area, on row 4 of a sheet titled in A1.
void simpleBlock(workbook::Worksheet& ws, const std::string& lastColumn) {
    // Report_Name marks the title cell. The engine puts Retailer or Builder before its text, as
    // the Flow test shows.
    ws.Cells(1, 1).setValue(Variant("Title"));
    ws.AddName("Report_Name", "=$A$1");
    // Customer_Area and Copy_Area cover the same single row, so each record takes one row and
    // blocks stack straight down.
    ws.AddName("Customer_Area", "=$A$4:$" + lastColumn + "$4");
    ws.AddName("Copy_Area", "=$A$4:$" + lastColumn + "$4");
}

}  // namespace

// Each test writes its own tables and templates into the test's folder and reads the saved
// workbook back. The overloads below share the save-dialog answer and the period 1/1/2005 to
// 3/31/2005.
class ReportEngine : public reporttest::EngineTest {
protected:
    // Runs one report on a new engine, answering the save dialog with `file`.
    std::string report(Report_Simple& engine, const std::string& templateName, const std::string& a,
                       const std::string& b = "", const std::string& c = "", bool deleteEmptyRows = false,
                       const std::string& regionType = "R") {
        // A fresh name each time: the dialog would ask before replacing a file.
        std::filesystem::remove(out(templateName + ".xlsx"));
        script().answerSaveFile(out(templateName + ".xlsx"));
        // The template is named with .xlt although makeTemplate wrote .xltx. The b and c queries
        // and the empty-row switch go in through designated initializers, with every other option
        // at its default.
        return engine.CreateReport(regionType, templateName + ".xlt", "", Variant("1/1/2005"), Variant("3/31/2005"),
                                   dir.string(), nullptr, a,
                                   {.QuerySQLb = b, .QuerySQLc = c, .bDeleteEmptyRows = deleteEmptyRows});
    }
    // Makes a throwaway engine per call, because an engine that has run one report refuses a
    // second (see the reuse test).
    std::string report(const std::string& templateName, const std::string& a, const std::string& b = "",
                       const std::string& c = "") {
        Report_Simple engine;
        return report(engine, templateName, a, b, c);
    }
};

// One recordset fills B4:E4, whose D4 holds a formula. The fields go to B, C and E, so the first
// row reads 1, One, 3, 1.5, where 3 is D4's =E4*2 on 1.5.
TEST_F(ReportEngine, OneRecordsetFlowsAroundTheTemplatesOwnCells) {
    native("CREATE TABLE P (K INT, N VARCHAR(20), V MONEY)");
    native("INSERT INTO P VALUES (1, 'One', 1.5), (2, 'Two', 2.5), (3, 'Three', 3.5)");
    makeTemplate("Flow", [](workbook::Worksheet& ws) {
        ws.Cells(1, 1).setValue(Variant("Title"));
        ws.AddName("Report_Name", "=$A$1");
        ws.AddName("Customer_Area", "=$B$4:$E$4");
        ws.AddName("Copy_Area", "=$B$4:$E$4");
        ws.Cells(4, 4).setFormula("=E4*2");
        // The [Report Period] placeholder in the header is replaced by the period, written as From
        // 01/01/2005 to 03/31/2005.
        ws.PageSetup().setCenterHeader("Sales [Report Period]");
    });
    const std::string path = report("Flow", "SELECT K, N, V FROM P ORDER BY K");
    EXPECT_EQ(path, out("Flow.xlsx"));
    EXPECT_EQ(script().last().title, "Save Report");
    auto ws = reopen(path);
    EXPECT_EQ(cellText(*ws, 1, 1), "Retailer Title");
    EXPECT_EQ(rowTexts(*ws, 4, 5), (Row{"", "1", "One", "3", "1.5"}));
    // Row 6 holds the third record. Its copied formula reads E6, giving 3.5*2=7.
    EXPECT_EQ(rowTexts(*ws, 6, 5), (Row{"", "3", "Three", "7", "3.5"}));
    EXPECT_EQ(ws->Cells(6, 4).Formula(), "=E6*2");
    EXPECT_EQ(rowTexts(*ws, 7, 5), (Row{"", "", "", "", ""}));   // the spare block is gone
    EXPECT_EQ(ws->PageSetup().CenterHeader(), "Sales From 01/01/2005 to 03/31/2005");
    // The print area reaches row 7, although that row was cleared.
    EXPECT_EQ(ws->PageSetup().PrintArea(), "$A$1:$E$7");

    // Exactly "B" makes a builder report.
    Report_Simple builder;
    script().answerSaveFile(out("FlowB.xlsx"));
    // No b or c query is given, and every option is left at its default.
    builder.CreateReport("B", "Flow.xlt", "", Variant("1/1/2005"), Variant("3/31/2005"), dir.string(), nullptr,
                         "SELECT K FROM P WHERE K = 1");
    EXPECT_EQ(cellText(*reopen(out("FlowB.xlsx")), 1, 1), "Builder Title");
}

// The keys differ in case, and P2's has a trailing space, yet all three recordsets line up.
// Matching follows the column's case-insensitive collation, and the parent's spelling of each key
// is the one written.
TEST_F(ReportEngine, RecordsetsMergeOnKeysAsTheDatabaseComparesThem) {
    native("CREATE TABLE P1 (K VARCHAR(20) COLLATE SSCI, A INT)");
    native("CREATE TABLE P2 (K VARCHAR(20) COLLATE SSCI, B INT)");
    native("CREATE TABLE P3 (K VARCHAR(20) COLLATE SSCI, C INT)");
    native("INSERT INTO P1 VALUES ('Abbot', 1), ('adams', 2), ('Baker', 3)");
    native("INSERT INTO P2 VALUES ('ABBOT ', 10), ('Adams', 20), ('baker', 30)");
    native("INSERT INTO P3 VALUES ('abbot', 100), ('ADAMS', 200), ('Baker', 300)");
    makeTemplate("Merge", [](workbook::Worksheet& ws) { simpleBlock(ws, "D"); });
    const std::string path = report("Merge", "SELECT K, A FROM P1 ORDER BY K", "SELECT K, B FROM P2 ORDER BY K",
                                    "SELECT K, C FROM P3 ORDER BY K");
    auto ws = reopen(path);
    EXPECT_EQ(rowTexts(*ws, 4, 4), (Row{"Abbot", "1", "10", "100"}));
    EXPECT_EQ(rowTexts(*ws, 5, 4), (Row{"adams", "2", "20", "200"}));
    EXPECT_EQ(rowTexts(*ws, 6, 4), (Row{"Baker", "3", "30", "300"}));
    EXPECT_EQ(rowTexts(*ws, 7, 4), (Row{"", "", "", ""}));
    EXPECT_EQ(script().asked().size(), 1u);   // the save dialog alone: no mismatch warning
}

TEST_F(ReportEngine, ChildrenOutOfStepAreWarnedAboutOnce) {
    makeTemplate("Step", [](workbook::Worksheet& ws) { simpleBlock(ws, "D"); });
    const std::string warning = "Warning.  The child recordsets do not match the parent.";
    {   // As text 10 sorts before 9: the child's row leads, its key first, its fields after it.
        native("CREATE TABLE Q1 (K INT, A VARCHAR(5))");
        native("CREATE TABLE Q2 (K INT, B VARCHAR(5))");
        // There is no ORDER BY and the keys do not match. Compared as text, 10 comes before 9, so
        // the child's row is written first, with b10 in column B right after its key. The parent's
        // 9, a9 follows on the next row.
        native("INSERT INTO Q1 VALUES (9, 'a9')");
        native("INSERT INTO Q2 VALUES (10, 'b10')");
        // Queues OK for the mismatch warning, which is asked before the save dialog.
        script().answerMsgBox(forms::vbOK);
        auto ws = reopen(report("Step", "SELECT K, A FROM Q1", "SELECT K, B FROM Q2"));
        EXPECT_EQ(rowTexts(*ws, 4, 3), (Row{"10", "b10", ""}));
        EXPECT_EQ(rowTexts(*ws, 5, 3), (Row{"9", "a9", ""}));
        EXPECT_EQ(script().asked()[0].prompt, warning);
        EXPECT_EQ(script().asked()[0].style, forms::vbCritical);
        // Two prompts: the single warning and the save dialog.
        EXPECT_EQ(script().asked().size(), 2u);
    }
    script().clear();
    {   // The child ends first: one warning, and later rows carry the parent alone.
        native("CREATE TABLE R1 (K VARCHAR(5), A INT)");
        native("CREATE TABLE R2 (K VARCHAR(5), B INT)");
        native("INSERT INTO R1 VALUES ('a', 1), ('b', 2), ('c', 3)");
        // The child has only key a, so b and c find no partner. The warning is still asked once,
        // not once per unmatched row.
        native("INSERT INTO R2 VALUES ('a', 10)");
        script().answerMsgBox(forms::vbOK);
        auto ws = reopen(report("Step", "SELECT K, A FROM R1 ORDER BY K", "SELECT K, B FROM R2"));
        EXPECT_EQ(rowTexts(*ws, 4, 3), (Row{"a", "1", "10"}));
        EXPECT_EQ(rowTexts(*ws, 5, 3), (Row{"b", "2", ""}));
        EXPECT_EQ(rowTexts(*ws, 6, 3), (Row{"c", "3", ""}));
        EXPECT_EQ(script().asked().size(), 2u);
        EXPECT_EQ(script().asked()[0].prompt, warning);
    }
}

TEST_F(ReportEngine, DatabaseTextThatLooksLikeAFormulaStaysText) {
    // A key (written as typed) and a field (written as it comes) that begin with "=".
    native("CREATE TABLE T1 (K VARCHAR(9), N VARCHAR(9))");
    native("CREATE TABLE T2 (K VARCHAR(9), M VARCHAR(9))");
    native("INSERT INTO T1 VALUES ('b', '=1+1')");
    // The child key '=2*3' sorts ahead of the parent's 'b', so it leads its own row. Both that key
    // and the parent's '=1+1' field must land as text, not as formulas.
    native("INSERT INTO T2 VALUES ('=2*3', 'x')");
    makeTemplate("Text", [](workbook::Worksheet& ws) { simpleBlock(ws, "C"); });
    script().answerMsgBox(forms::vbOK);   // the child leads a row of its own
    auto ws = reopen(report("Text", "SELECT K, N FROM T1", "SELECT K, M FROM T2"));
    EXPECT_EQ(rowTexts(*ws, 4, 3), (Row{"=2*3", "x", ""}));
    EXPECT_EQ(rowTexts(*ws, 5, 3), (Row{"b", "=1+1", ""}));
    EXPECT_FALSE(ws->Cells(4, 1).HasFormula());
    EXPECT_FALSE(ws->Cells(5, 2).HasFormula());
}

// With offset direction 1, the three-row Copy_Area stacks the recordsets. O1 goes on the block's
// first row with its key, O2's one field on the second row and O3's two fields on the third,
// without repeating the key. k2's block starts at row 7, and row 10 stays empty.
TEST_F(ReportEngine, OffsetDirectionPutsEachRecordsetOnARowOfItsOwn) {
    native("CREATE TABLE O1 (K VARCHAR(5), A INT, B INT)");
    native("CREATE TABLE O2 (K VARCHAR(5), C INT)");
    native("CREATE TABLE O3 (K VARCHAR(5), D INT, E INT)");
    native("INSERT INTO O1 VALUES ('k1', 1, 2), ('k2', 3, 4)");
    native("INSERT INTO O2 VALUES ('k1', 10), ('k2', 30)");
    native("INSERT INTO O3 VALUES ('k1', 100, 101), ('k2', 300, 301)");
    makeTemplate("Offset", [](workbook::Worksheet& ws) {
        ws.AddName("Customer_Area", "=$A$4:$C$4");
        ws.AddName("Copy_Area", "=$A$4:$C$6");
    });
    Report_Simple engine;
    engine.setOffsetDirection(1);
    auto ws = reopen(report(engine, "Offset", "SELECT K, A, B FROM O1 ORDER BY K", "SELECT K, C FROM O2 ORDER BY K",
                            "SELECT K, D, E FROM O3 ORDER BY K"));
    const Row expected[] = {{"k1", "1", "2"}, {"10", "", ""}, {"100", "101", ""},
                            {"k2", "3", "4"}, {"30", "", ""}, {"300", "301", ""}, {"", "", ""}};
    for (int r = 0; r < 7; ++r) EXPECT_EQ(rowTexts(*ws, 4 + r, 3), expected[r]) << "row " << 4 + r;
}

TEST_F(ReportEngine, SkippedHiddenAndVirtualFields) {
    native("CREATE TABLE S1 (K VARCHAR(5), A INT, Extra INT)");
    native("CREATE TABLE S2 (K VARCHAR(5), B INT)");
    native("INSERT INTO S1 VALUES ('a', 1, 99)");
    native("INSERT INTO S2 VALUES ('a', 10), ('b', 20)");
    // Two-row blocks: the leading key goes in the block's first row, the fields in the second;
    // Customer_Name's font goes to each fresh block's first cell.
    makeTemplate("Hidden", [](workbook::Worksheet& ws) {
        ws.AddName("Customer_Area", "=$A$4:$D$5");
        ws.AddName("Copy_Area", "=$A$4:$D$5");
        ws.Cells(2, 1).setValue(Variant("Name style"));
        ws.Cells(2, 1).Font().setBold(true);
        ws.Cells(2, 1).Font().setSize(14);
        ws.Rows(2).setRowHeight(30);
        ws.AddName("Customer_Name", "=$A$2");
    });
    Report_Simple engine;
    // Recordset 1 drops one field, Extra, its last. Recordset 2's hidden and virtual counts put
    // its B beside the parent's A on row 5, and on the child-only block they leave column A blank
    // with B in column B.
    engine.setSkipFields(1, 1);
    engine.setHiddenFields(2, 2);
    engine.setVirtualFields(2, 1);
    script().answerMsgBox(forms::vbOK);   // the row led by the child
    auto ws = reopen(report(engine, "Hidden", "SELECT K, A, Extra FROM S1 ORDER BY K", "SELECT K, B FROM S2 ORDER BY K"));
    EXPECT_EQ(rowTexts(*ws, 4, 4), (Row{"a", "", "", ""}));
    EXPECT_EQ(rowTexts(*ws, 5, 4), (Row{"a", "1", "10", ""}));   // S1's Extra is skipped
    EXPECT_EQ(rowTexts(*ws, 6, 4), (Row{"b", "", "", ""}));      // the key, then one position with no field
    EXPECT_EQ(rowTexts(*ws, 7, 4), (Row{"", "20", "", ""}));
    // A rule under each block's detail row; the fresh blocks' first cells took Customer_Name's font.
    EXPECT_EQ(ws->Cells(5, 2).Borders(workbook::xl::EdgeBottom).LineStyle(), workbook::xl::Continuous);
    EXPECT_EQ(ws->Cells(7, 1).Borders(workbook::xl::EdgeBottom).LineStyle(), workbook::xl::Continuous);
    EXPECT_TRUE(ws->Cells(6, 1).Font().Bold());
    EXPECT_EQ(ws->Cells(6, 1).Font().Size(), 14);
    // Row 6 starts the second block, so its first cell and row height copy Customer_Name's
    // 14-point bold font and 30-point row.
    EXPECT_EQ(ws->Rows(6).RowHeight(), 30);

    // The recordset index is checked: both 4 and 0 raise SubscriptOutOfRange.
    EXPECT_EQ(testsupport::errorNumber([&] { engine.setSkipFields(4, 1); }), basic::err::SubscriptOutOfRange);
    EXPECT_EQ(testsupport::errorNumber([&] { engine.setHiddenFields(0, 1); }), basic::err::SubscriptOutOfRange);
}

// The test expects B3's "Sales [Report Period]" to become the two field names SalesJan and
// SalesFeb. That pushes C3's "Qty x" one column right, as Qty, and the data row follows the same
// four columns.
TEST_F(ReportEngine, HeadingCellsBecomeFieldNames) {
    native("CREATE TABLE H (Name VARCHAR(10), SalesJan INT, SalesFeb INT, Qty INT)");
    native("INSERT INTO H VALUES ('Ann', 1, 2, 3)");
    makeTemplate("Headings", [](workbook::Worksheet& ws) {
        ws.Cells(3, 1).setValue(Variant("Name"));
        ws.Cells(3, 2).setValue(Variant("Sales [Report Period]"));
        ws.Cells(3, 3).setValue(Variant("Qty x"));
        ws.Cells(3, 2).Font().setBold(true);
        ws.AddName("Custom_Headings_1", "=$B$3");
        ws.AddName("Custom_Headings_2", "=$C$3");
        ws.AddName("Customer_Area", "=$A$4:$C$4");
        ws.AddName("Copy_Area", "=$A$4:$C$4");
    });
    auto ws = reopen(report("Headings", "SELECT Name, SalesJan, SalesFeb, Qty FROM H"));
    EXPECT_EQ(rowTexts(*ws, 3, 5), (Row{"Name", "SalesJan", "SalesFeb", "Qty", ""}));
    EXPECT_EQ(rowTexts(*ws, 4, 5), (Row{"Ann", "1", "2", "3", ""}));

    // With two recordsets, recordset k's heading set takes its fields from HiddenFields − VirtualFields.
    native("CREATE TABLE H2 (Name VARCHAR(10), Q1 INT, Q2 INT)");
    native("INSERT INTO H2 VALUES ('Ann', 7, 8)");
    makeTemplate("Headings2", [](workbook::Worksheet& ws) {
        ws.Cells(3, 1).setValue(Variant("Name"));
        ws.Cells(3, 2).setValue(Variant("Sales"));
        ws.Cells(3, 3).setValue(Variant("Quarter"));
        ws.AddName("Custom_Headings_2", "=$C$3");
        ws.AddName("Customer_Area", "=$A$4:$C$4");
        ws.AddName("Copy_Area", "=$A$4:$C$4");
    });
    // Custom_Headings_2 at C3 belongs to the second recordset. Its "Quarter" gives way to H2's Q1
    // and Q2, while the unnamed "Sales" in B3 stays. The shared key Name yields one row.
    auto two = reopen(report("Headings2", "SELECT Name, SalesJan FROM H", "SELECT Name, Q1, Q2 FROM H2"));
    EXPECT_EQ(rowTexts(*two, 3, 4), (Row{"Name", "Sales", "Q1", "Q2"}));
    EXPECT_EQ(rowTexts(*two, 4, 4), (Row{"Ann", "1", "7", "8"}));

    // A heading of one recordset without a blank after its prefix is refused.
    makeTemplate("Headings3", [](workbook::Worksheet& ws) {
        ws.Cells(3, 2).setValue(Variant("Sales"));
        ws.AddName("Custom_Headings_1", "=$B$3");
        ws.AddName("Customer_Area", "=$A$4:$C$4");
        ws.AddName("Copy_Area", "=$A$4:$C$4");
    });
    Report_Simple engine;
    const auto refused = caught([&] {
        engine.CreateReport("R", "Headings3.xlt", "", Variant("1/1/2005"), Variant("1/31/2005"), dir.string(), nullptr,
                            "SELECT Name, SalesJan FROM H");
    });
    // The error is raised inside PopulateReportDetail, and its source lists the outer CreateReport
    // first, so the whole call path shows.
    EXPECT_EQ(refused.number(), basic::err::InvalidProcedureCall);
    EXPECT_EQ(refused.source().rfind("[Report_Simple_CreateReport][Report_Simple_PopulateReportDetail]", 0), 0u);
}

// Three records fill the block row plus the template's blank row 5, so one row is inserted. The
// total drops to row 7 with its SUM widened to B4:B6 (1+2+4=7), and Report_Total and the merged
// note below each move down one row.
TEST_F(ReportEngine, InsertModeKeepsTheTotalsRightUnderTheLastRow) {
    native("CREATE TABLE T (K VARCHAR(5), V INT)");
    native("INSERT INTO T VALUES ('a', 1), ('b', 2), ('c', 4)");
    makeTemplate("Total", [](workbook::Worksheet& ws) {
        simpleBlock(ws, "C");
        ws.Range("A1:C1").Merge();
        ws.Cells(6, 1).setValue(Variant("Total"));
        ws.Cells(6, 2).setFormula("=SUM(B4:B5)");
        ws.AddName("Report_Total", "=$A$6:$C$6");
        ws.Cells(8, 1).setValue(Variant("Note"));
        ws.Range("A8:C8").Merge();   // a merged area below, within the block's columns
    });
    auto ws = reopen(report("Total", "SELECT K, V FROM T ORDER BY K"));
    EXPECT_EQ(rowTexts(*ws, 6, 2), (Row{"c", "4"}));
    EXPECT_EQ(rowTexts(*ws, 7, 2), (Row{"Total", "7"}));
    EXPECT_EQ(ws->Cells(7, 2).Formula(), "=SUM(B4:B6)");
    EXPECT_EQ(ws->Range("Report_Total").Address(false, false), "A7:C7");
    EXPECT_EQ(ws->Cells(9, 1).MergeArea().Address(false, false), "A9:C9");

    // Report_Total or a merged area below reaching past Copy_Area's columns is refused.
    for (const auto& [name, make] : std::vector<std::pair<std::string, std::function<void(workbook::Worksheet&)>>>{
             {"WideTotal", [](workbook::Worksheet& ws) {
                  simpleBlock(ws, "C");
                  ws.AddName("Report_Total", "=$A$6:$D$6");
              }},
             {"WideMerge", [](workbook::Worksheet& ws) {
                  simpleBlock(ws, "C");
                  ws.Cells(8, 2).setValue(Variant("Signed"));
                  ws.Range("B8:D8").Merge();
              }}}) {
        makeTemplate(name, make);
        Report_Simple engine;
        const auto refused = caught([&] {
            engine.CreateReport("R", name + ".xlt", "", Variant("1/1/2005"), Variant("1/31/2005"), dir.string(), nullptr,
                                "SELECT K, V FROM T");
        });
        EXPECT_EQ(refused.number(), kReportTemplateLayout) << name;
        EXPECT_NE(refused.description().find(name + ".xltx"), std::string::npos) << refused.description();
        EXPECT_NE(refused.description().find(name == "WideTotal" ? "Report_Total A6:D6" : "merged area B8:D8"),
                  std::string::npos)
            << refused.description();
    }
    // Only the first report's save dialog was asked, so the refused runs stop before any dialog.
    EXPECT_EQ(script().asked().size(), 1u);
}

TEST_F(ReportEngine, BlankRowsCollapseAndGreenBarRules) {
    native("CREATE TABLE B (Seq INT, K INT, V INT)");
    // Seq fixes the order. In rows 2 to 4, K and V read 0 and 0 or 0 and NULL, which count as
    // blank. (3, 0) has a key and is kept.
    native("INSERT INTO B VALUES (1, 1, 5), (2, 0, 0), (3, 0, NULL), (4, 0, 0), (5, 2, 7), (6, 3, 0), (7, 4, 1)");
    makeTemplate("Blank", [](workbook::Worksheet& ws) { simpleBlock(ws, "B"); });
    Report_Simple engine;
    engine.setUseGreenBarOutput(true);
    // The final true turns on the collapse of empty rows.
    auto ws = reopen(report(engine, "Blank", "SELECT K, V FROM B ORDER BY Seq", "", "", true));
    // Three blank rows (zeros count as blank) before a data row leave one.
    const Row expected[] = {{"1", "5"}, {"0", "0"}, {"2", "7"}, {"3", "0"}, {"4", "1"}, {"", ""}};
    for (int r = 0; r < 6; ++r) EXPECT_EQ(rowTexts(*ws, 4 + r, 2), expected[r]) << "row " << 4 + r;

    // Without the collapse: a rule under every third one-row block.
    Report_Simple plain;
    plain.setUseGreenBarOutput(true);
    auto rules = reopen(report(plain, "Blank", "SELECT K, V FROM B ORDER BY Seq"));
    // Seven one-row blocks fill rows 4 to 10. A rule falls under rows 6 and 9, the third and sixth
    // blocks, and none under row 10, the seventh.
    for (int r = 4; r <= 10; ++r)
        EXPECT_EQ(rules->Cells(r, 1).Borders(workbook::xl::EdgeBottom).LineStyle() == workbook::xl::Continuous,
                  r == 6 || r == 9)
            << "row " << r;
}

// The blank first query takes no recordset slot, so the second is the only one. @RegionTypeCode is
// replaced even inside quotes. Bare @StartDate and @EndDate become quoted dates, with the end at
// 23:59:57. A quoted '@StartDate' is left alone.
TEST_F(ReportEngine, QueriesGetTheRegionTypeAndTheQuotedPeriod) {
    native("CREATE TABLE Q (K VARCHAR(5))");
    native("INSERT INTO Q VALUES ('x')");
    makeTemplate("Query", [](workbook::Worksheet& ws) { simpleBlock(ws, "B"); });
    datatest::RecordingRunner sent;
    auto ws = reopen(report("Query", "  ",
                            "SELECT K, '@RegionTypeCode' AS T FROM Q WHERE @StartDate <= @EndDate OR '@StartDate' = ''"));
    std::vector<std::string> texts = sent.texts();
    ASSERT_EQ(texts.size(), 1u);   // the blank query takes no slot
    EXPECT_EQ(texts[0],
              "SELECT K, 'R' AS T FROM Q WHERE '01/01/2005' <= '03/31/2005 23:59:57' OR '@StartDate' = ''");
    EXPECT_EQ(rowTexts(*ws, 4, 2), (Row{"x", "R"}));
}

// bNoClose leaves the workbook open, and the run returns no path. The engine's state and format
// objects then let the caller aim more detail at other sheets before CloseWorkBook saves.
TEST_F(ReportEngine, AWorkbookKeptOpenIsFilledFurtherAndClosedByTheCaller) {
    native("CREATE TABLE K (K VARCHAR(5))");
    native("INSERT INTO K VALUES ('x'), ('y')");
    makeTemplate("Open", [](workbook::Worksheet& ws) { simpleBlock(ws, "B"); });
    Report_Simple engine;
    EXPECT_EQ(engine.CreateReport("R", "Open.xlt", "", Variant("1/1/2005"), Variant("1/31/2005"), dir.string(), nullptr,
                                  "SELECT K FROM K ORDER BY K", {.bNoClose = true}),
              "");
    ASSERT_TRUE(engine.GenStateObject());
    auto book = engine.GenStateObject()->ResultWorkBook();
    ASSERT_TRUE(book);
    // Two records filled rows 4 and 5, so the state's row is 6.
    EXPECT_EQ(engine.GenStateObject()->LastRow(), 6);
    auto first = engine.TargetWorksheet();

    auto second = book->AddWorksheet(nullptr, "Second");
    second->AddName("Customer_Area", "=$A$10:$C$11");
    second->AddName("Copy_Area", "=$A$10:$C$11");
    auto third = book->AddWorksheet(nullptr, "Third");
    third->AddName("Customer_Area", "=$B$2:$B$2");
    third->AddName("Copy_Area", "=$B$2:$B$2");
    // Switching sheets moves the state to that sheet's Customer_Area: row 10, three columns wide,
    // for Second.
    engine.setAlternateWorkSheet(second);
    EXPECT_EQ(engine.GenStateObject()->LastRow(), 10);
    EXPECT_EQ(engine.GenStateObject()->LastColumn(), 3);
    engine.setAlternateWorkSheet(third);
    EXPECT_EQ(engine.GenFormatObject()->TargetWorksheet(), third);
    // Third's area is B2, so the single record's key y lands there.
    engine.PopulateReportDetail("SELECT K FROM K WHERE K = 'y'", "", "", "", false, 1);
    EXPECT_EQ(cellText(*third, 2, 2), "y");
    // Restoring the default sheet puts the state back at its Customer_Area row 4, not at row 6
    // where filling stopped. The saved print area below ends at that row, though y sits in row 5.
    engine.RestoreDefaultWorkSheet();
    EXPECT_EQ(engine.TargetWorksheet(), first);
    EXPECT_EQ(engine.GenStateObject()->LastRow(), 4);

    script().answerSaveFile(out("open"));
    // The answer open gets .xlsx added. Closing saves the workbook and drops both engine objects.
    EXPECT_EQ(engine.CloseWorkBook(nullptr), out("open.xlsx"));
    EXPECT_FALSE(engine.GenStateObject());
    EXPECT_FALSE(engine.GenFormatObject());
    auto back = workbook::Workbook::open(out("open.xlsx"));
    EXPECT_EQ(cellText(*back->Worksheets("Third"), 2, 2), "y");
    EXPECT_EQ(cellText(*back->Worksheets(1), 5, 1), "y");
    EXPECT_EQ(back->Worksheets(1)->PageSetup().PrintArea(), "$A$1:$B$4");   // the default sheet's Customer_Area row
}

TEST_F(ReportEngine, CancelledOrFailedSavesReportNoFile) {
    native("CREATE TABLE C (K VARCHAR(5))");
    makeTemplate("Cancel", [](workbook::Worksheet& ws) { simpleBlock(ws, "B"); });
    {
        Report_Simple engine;
        // The empty answer cancels the save dialog, and OK answers the "Report cancelled." message
        // that follows.
        script().answerSaveFile("").answerMsgBox(forms::vbOK);
        EXPECT_EQ(engine.CreateReport("R", "Cancel.xlt", "", Variant("1/1/2005"), Variant("1/31/2005"), dir.string(),
                                      nullptr, "SELECT K FROM C"),
                  "");
        ASSERT_EQ(script().asked().size(), 2u);
        EXPECT_EQ(script().asked()[1].prompt, "Report cancelled.");
        EXPECT_EQ(script().asked()[1].title, "Cancelled Operation");
        EXPECT_FALSE(engine.GenStateObject());
    }
    script().clear();
    {   // The file cannot be written and the user cancels the Retry box: no path comes back.
        Report_Simple engine;
        // The folder does not exist, so the save fails. The Retry box names the path and the
        // system error, and Cancel there gives up with no path returned.
        script().answerSaveFile(out("missing/folder/r.xlsx")).answerMsgBox(forms::vbCancel);
        EXPECT_EQ(engine.CreateReport("R", "Cancel.xlt", "", Variant("1/1/2005"), Variant("1/31/2005"), dir.string(),
                                      nullptr, "SELECT K FROM C"),
                  "");
        EXPECT_EQ(script().last().prompt, "Cannot save file.  It may be is use by another program.\r\n\r\n"
                                          "Cannot save the workbook \"" + out("missing/folder/r.xlsx") +
                                              "\": No such file or directory.");
    }
    script().clear();
    {   // A name typed without its ending where that workbook exists: asked before it is replaced.
        // A file holding the plain text kept takes the name that the answer below expands to.
        // Answering No to the replace prompt brings the dialog back, which is then cancelled, and
        // the file is left untouched.
        std::ofstream(out("kept.xlsx")) << "kept";
        Report_Simple engine;
        script().answerSaveFile(out("kept")).answerMsgBox(forms::vbNo).answerSaveFile("").answerMsgBox(forms::vbOK);
        EXPECT_EQ(engine.CreateReport("R", "Cancel.xlt", "", Variant("1/1/2005"), Variant("1/31/2005"), dir.string(),
                                      nullptr, "SELECT K FROM C"),
                  "");
        ASSERT_GE(script().asked().size(), 2u);
        EXPECT_EQ(script().asked()[1].prompt, out("kept.xlsx") + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(testsupport::ReadFileText(out("kept.xlsx")), "kept");
    }
}

TEST_F(ReportEngine, ARunIsRefusedItsSecondReportHooksInListModeAndAPeriodWithoutDates) {
    native("CREATE TABLE D (K VARCHAR(5))");
    makeTemplate("Once", [](workbook::Worksheet& ws) { simpleBlock(ws, "B"); });
    Report_Simple engine;
    script().answerSaveFile(out("once.xlsx"));
    engine.CreateReport("R", "Once.xlt", "", Variant("1/1/2005"), Variant("1/31/2005"), dir.string(), nullptr, "SELECT K FROM D");
    const auto again = caught([&] {
        engine.CreateReport("R", "Once.xlt", "", Variant("1/1/2005"), Variant("1/31/2005"), dir.string(), nullptr,
                            "SELECT K FROM D");
    });
    // An engine that has run a report refuses another with kReportEngineReused, raised from
    // CreateReport itself.
    EXPECT_EQ(again.number(), kReportEngineReused);
    EXPECT_EQ(again.source().rfind("[Report_Simple_CreateReport]", 0), 0u);

    reporttest::QuietHooks hooks;
    Report_Simple list;
    // A parent object, even one that changes nothing, is refused in list mode.
    list.setParentObject(&hooks);
    EXPECT_EQ(testsupport::errorNumber([&] {
                  list.CreateReport("B", "X.xlt", "", Variant("1/1/2005"), Variant("1/31/2005"), dir.string(), nullptr,
                                    "SELECT K FROM D", {.bSimpleListReport = true});
              }),
              kReportHooksInListMode);

    // A start that is no date stops the run before any query.
    Report_Simple undated;
    datatest::RecordingRunner sent;
    EXPECT_EQ(testsupport::errorNumber([&] {
                  // "soon" is no date, so the run fails with TypeMismatch, and the recorder shows
                  // that no query was sent.
                  undated.CreateReport("R", "Once.xlt", "", Variant("soon"), Variant("1/31/2005"), dir.string(), nullptr,
                                       "SELECT K FROM D");
              }),
              basic::err::TypeMismatch);
    EXPECT_TRUE(sent.texts().empty());
}

TEST_F(ReportEngine, ListModeWritesTheRowsAsCsv) {
    native("CREATE TABLE L (ID INT, Name VARCHAR(30), Amount MONEY, Paid DATETIME)");
    // Row 1 has a quote inside text and a date at midnight. Row 2 has NULLs, which are written as
    // empty quoted fields.
    native("INSERT INTO L VALUES (1, 'Joist 11-7/8\" deep', 12.5, '2009-01-15 00:00:00'), (2, NULL, 3, NULL)");
    struct Case { std::string answer, written; };
    // A bare name gets .csv, an ending in any case is kept as typed, and trailing blanks are
    // dropped before .csv is added.
    const Case cases[] = {{out("list"), out("list.csv")}, {out("upper.CSV"), out("upper.CSV")},
                          {out("blanks") + "  ", out("blanks.csv")}};
    for (const auto& c : cases) {
        Report_Simple engine;
        script().answerSaveFile(c.answer);
        // A b query is given, yet only the first query's header and rows are written.
        EXPECT_EQ(engine.CreateReport("B", "ReductionHdrExport.xlt", "", Variant("1/1/2009"), Variant("1/31/2009"),
                                      dir.string(), nullptr, "SELECT * FROM L ORDER BY ID",
                                      {.QuerySQLb = "SELECT nothing", .bSimpleListReport = true}),
                  c.written);
        EXPECT_FALSE(engine.GenStateObject());   // no workbook was opened
        EXPECT_EQ(testsupport::ReadFileText(c.written),
                  "\"ID\",\"Name\",\"Amount\",\"Paid\"\r\n"
                  "1,\"Joist 11-7/8\"\" deep\",12.5,1/15/2009\r\n"
                  "2,\"\",3,\"\"\r\n");
    }
    EXPECT_EQ(script().last().title, "Create Reduction Header File");
    // No rows, or no query at all: an empty file.
    for (const std::string query : {"SELECT * FROM L WHERE ID = 0", ""}) {
        Report_Simple engine;
        std::filesystem::remove(out("empty.csv"));
        script().answerSaveFile(out("empty.csv"));
        EXPECT_EQ(engine.CreateReport("B", "X.xlt", "", Variant("1/1/2009"), Variant("1/31/2009"), dir.string(), nullptr,
                                      query, {.bSimpleListReport = true}),
                  out("empty.csv"));
        EXPECT_EQ(testsupport::ReadFileText(out("empty.csv")), "");
    }
    // A cancelled dialog writes nothing and says nothing.
    Report_Simple cancelled;
    script().answerSaveFile("");
    const size_t asked = script().asked().size();
    EXPECT_EQ(cancelled.CreateReport("B", "X.xlt", "", Variant("1/1/2009"), Variant("1/31/2009"), dir.string(), nullptr,
                                     "SELECT * FROM L", {.bSimpleListReport = true}),
              "");
    // Only the dialog itself was asked: list mode shows no "Report cancelled." message.
    EXPECT_EQ(script().asked().size(), asked + 1);
}

// 300 records in a one-row block force many insertions. The data grows from the template's rows 4
// and 5 to rows 4 through 303, so everything below shifts by 298: the total to row 304, A7's 5 to
// row 305 and B9's formula to row 307. That is why the used range ends at C307.
TEST_F(ReportEngine, InsertModeWithoutHooksEndsAsOneInsertPerBlockDoes) {
    // Enough rows for room to be made several times over, and formulas that read the block,
    // the template's blank row and the totals from above, inside and below.
    native("CREATE TABLE M (K INT, V INT)");
    std::string values;
    // Builds (1, 1), (2, 2), and so on with V = k % 7, so the values repeat every seven rows.
    for (int k = 1; k <= 300; ++k) values += (k > 1 ? ", (" : "(") + std::to_string(k) + ", " + std::to_string(k % 7) + ")";
    native("INSERT INTO M VALUES " + values);
    // The first block formula reads its own row, and the second reads the row under it, which
    // after insertion is the next record.
    for (const std::string block : {"=B4*2", "=B5*2"}) {   // the second reads below its block
        makeTemplate("Room", [&](workbook::Worksheet& ws) {
            ws.AddName("Customer_Area", "=$A$4:$C$4");
            ws.AddName("Copy_Area", "=$A$4:$C$4");
            ws.Cells(2, 2).setFormula("=SUM(B4:B5)");
            ws.Cells(4, 3).setFormula(block);
            ws.Range("B4:C5").setNumberFormat("0.0");
            ws.Cells(6, 1).setValue(Variant("Total"));
            ws.Cells(6, 2).setFormula("=SUM(B4:B5)");
            ws.Cells(6, 3).setFormula("=COUNTA(A5:A5)+A7");
            ws.AddName("Report_Total", "=$A$6:$C$6");
            ws.Cells(7, 1).setValue(5.0);
            ws.Cells(9, 2).setFormula("=B6+B2");
        });
        std::vector<std::shared_ptr<workbook::Worksheet>> sheets;
        // One run has no hooks and one has hooks that change nothing. The loop below requires the
        // two sheets to match cell by cell in formula and displayed text.
        for (bool hooked : {false, true}) {
            // A hook object that changes nothing leaves the sheet as no hooks do.
            reporttest::QuietHooks quiet;
            Report_Simple engine;
            if (hooked) engine.setParentObject(&quiet);
            sheets.push_back(reopen(report(engine, "Room", "SELECT K, V FROM M ORDER BY K")));
        }
        auto& quick = *sheets[0];
        auto& stepwise = *sheets[1];
        ASSERT_EQ(quick.UsedRange().Address(), stepwise.UsedRange().Address()) << block;
        EXPECT_EQ(quick.UsedRange().Address(false, false), "A2:C307") << block;
        for (int r = 1; r <= 310; ++r)
            for (int c = 1; c <= 4; ++c) {
                auto a = quick.Cells(r, c), b = stepwise.Cells(r, c);
                ASSERT_EQ(a.Formula(), b.Formula()) << block << " " << a.Address(false, false);
                ASSERT_EQ(a.Text(), b.Text()) << block << " " << a.Address(false, false);
            }
        // The total's SUM grew from B4:B5 to cover all 300 data rows.
        EXPECT_EQ(quick.Cells(304, 2).Formula(), "=SUM(B4:B303)");
        EXPECT_EQ(quick.Range("Report_Total").Address(), stepwise.Range("Report_Total").Address());
    }
}
