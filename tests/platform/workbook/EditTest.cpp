// Edits that move cells: insert, delete, copy, fill, clear, sort and find.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/workbook/Workbook.h"
#include "WorkbookTestSupport.h"

using namespace workbook;
using basic::Variant;

namespace {

// A small report: detail rows 5..7 in B..D, a total row 9 summing them, names on both.
struct Report {
    std::shared_ptr<Workbook> wb = Workbook::create();
    std::shared_ptr<Worksheet> ws = wb->Worksheets(1);
    Report() {
        for (int r = 5; r <= 7; ++r) {
            ws->Cells(r, 2).setValue("row " + std::to_string(r));
            ws->Cells(r, 3).setValue(double(r));
            ws->Cells(r, 4).setFormula("=C" + std::to_string(r) + "*2");
        }
        ws->Range("C9").setFormula("=SUM(C5:C8)");
        ws->Range("A9").setValue("outside");
        wb->AddName("Report_Total", "=Sheet1!$B$9:$D$9");
        wb->AddName("Copy_Area", "=Sheet1!$B$5:$D$5");
        ws->Range("B10").setValue("Notes");
        ws->Range("B10:D10").Merge();
        ws->Range("C5:C8").setNumberFormat("0.00");
    }
};

}  // namespace

TEST(WorkbookEdit, InsertCellsDownMovesCellsNamesFormulasAndMerges) {
    Report t;
    // Three rows of cells in B..D at row 8, as InsertRange does with a block three high.
    t.ws->Range("B8:D10").Insert(xl::Down);
    EXPECT_EQ(t.ws->Range("Report_Total").Address(), "$B$12:$D$12");
    EXPECT_EQ(t.ws->Range("C12").Formula(), "=SUM(C5:C11)");
    EXPECT_EQ(t.ws->Range("C12").Value(), Variant(18.0));
    EXPECT_TRUE(t.ws->Range("C13").MergeCells());
    EXPECT_EQ(t.ws->Range("C13").MergeArea().Address(), "$B$13:$D$13");
    // Column A is outside the inserted columns and stays.
    EXPECT_EQ(t.ws->Range("A9").Value(), Variant("outside"));
    // New cells take the formats of the cells above them.
    EXPECT_EQ(t.ws->Range("C8").NumberFormat(), "0.00");
    EXPECT_TRUE(t.ws->Range("C8").Value().isEmpty());
}

TEST(WorkbookEdit, InsertEntireRowMovesEverythingBelow) {
    Report t;
    t.ws->Rows(9).setPageBreak(xl::PageBreakManual);
    t.ws->Rows(9).setRowHeight(25);
    t.ws->Rows(6).EntireRow().Insert();
    EXPECT_EQ(t.ws->Range("A10").Value(), Variant("outside"));
    EXPECT_EQ(t.ws->Range("Report_Total").Row(), 10);
    EXPECT_EQ(t.ws->Range("D8").Formula(), "=C8*2");
    EXPECT_EQ(t.ws->Range("C10").Formula(), "=SUM(C5:C9)");
    EXPECT_EQ(t.ws->HPageBreaks(), (std::vector<int32_t>{10}));
    EXPECT_DOUBLE_EQ(t.ws->Range("A10").RowHeight(), 25);
}

TEST(WorkbookEdit, InsertColumnShiftsRight) {
    Report t;
    t.ws->Columns(3).Insert();
    EXPECT_EQ(t.ws->Range("D5").Value(), Variant(5.0));
    EXPECT_EQ(t.ws->Range("E5").Formula(), "=D5*2");
    EXPECT_EQ(t.ws->Range("Report_Total").Address(), "$B$9:$E$9");
}

TEST(WorkbookEdit, DeleteChoosesTheDirectionByShape) {
    Report t;
    // A wide block goes up.
    t.ws->Range("B5:D5").Delete();
    EXPECT_EQ(t.ws->Range("B5").Value(), Variant("row 6"));
    EXPECT_EQ(t.ws->Range("Report_Total").Row(), 8);
    EXPECT_EQ(t.ws->Range("C8").Formula(), "=SUM(C5:C7)");
    EXPECT_EQ(t.ws->Range("A9").Value(), Variant("outside"));
    // A tall block goes left.
    t.ws->Range("B5:B6").Delete();
    EXPECT_EQ(t.ws->Range("B5").Value(), Variant(6.0));
    EXPECT_EQ(t.ws->Range("B6").Value(), Variant(7.0));
    EXPECT_TRUE(t.ws->Range("B7").Value().isEmpty());
    // Deleting a referenced cell leaves #REF!.
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    ws->Range("A1").setValue(1.0);
    ws->Range("A3").setFormula("=A1+1");
    ws->Rows(1).Delete();
    EXPECT_EQ(ws->Range("A2").Formula(), "=#REF!+1");
    EXPECT_EQ(ws->Range("A2").Text(), "#REF!");
}

TEST(WorkbookEdit, MergedCellsAreNotSplit) {
    Report t;
    EXPECT_THROW(t.ws->Range("C6:C7").Insert(xl::Down), basic::Error);
    EXPECT_THROW(t.ws->Range("B9").Delete(xl::Up), basic::Error);
    EXPECT_EQ(t.ws->Range("C9").Formula(), "=SUM(C5:C8)");
}

// Formulas naming the rows an edit moves follow them wherever they stand: above the edit,
// below it, on another sheet; formulas naming only rows above the edit stay as they are.
TEST(WorkbookEdit, FormulasNamingMovedRowsFollowThemFromAnywhere) {
    struct Case {
        const char* edit;
        std::function<void(Worksheet&)> apply;
        const char* above;       // Sheet1!A2
        const char* below;       // where Sheet1!A12 went
        const char* belowText;
        const char* elsewhere;   // Data!A1
        const char* edge;        // Sheet1!A5, reading the first row the edit moves or drops
    };
    const Case cases[] = {
        {"entire rows 6:7 inserted", [](Worksheet& ws) { ws.Rows(6, 7).Insert(); }, "=SUM(C5:C11)", "A14", "=C3+C10",
         "=Sheet1!C10+C8", "=C8"},
        {"cells A6:D6 inserted down", [](Worksheet& ws) { ws.Range("A6:D6").Insert(xl::Down); }, "=SUM(C5:C10)", "A13",
         "=C3+C9", "=Sheet1!C9+C8", "=C7"},
        {"entire row 7 deleted", [](Worksheet& ws) { ws.Rows(7).Delete(); }, "=SUM(C5:C8)", "A11", "=C3+C7",
         "=Sheet1!C7+C8", "=C6"},
        {"cells A6:D6 deleted up", [](Worksheet& ws) { ws.Range("A6:D6").Delete(xl::Up); }, "=SUM(C5:C8)", "A11",
         "=C3+C7", "=Sheet1!C7+C8", "=#REF!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        auto wb = Workbook::create();
        auto ws = wb->Worksheets(1);
        auto data = wb->AddWorksheet(nullptr, "Data");
        for (int r = 3; r <= 9; ++r) ws->Cells(r, 3).setValue(double(r));
        ws->Range("A2").setFormula("=SUM(C5:C9)");
        ws->Range("A3").setFormula("=C3*2");
        ws->Range("A12").setFormula("=C3+C8");
        ws->Range("A5").setFormula("=C6");
        data->Range("A1").setFormula("=Sheet1!C8+C8");
        data->Range("A2").setFormula("=Sheet1!C3");
        c.apply(*ws);
        EXPECT_EQ(ws->Range("A2").Formula(), c.above);
        EXPECT_EQ(ws->Range("A3").Formula(), "=C3*2");
        EXPECT_EQ(ws->Range(c.below).Formula(), c.belowText);
        EXPECT_EQ(data->Range("A1").Formula(), c.elsewhere);
        EXPECT_EQ(ws->Range("A5").Formula(), c.edge);
        EXPECT_EQ(data->Range("A2").Formula(), "=Sheet1!C3");
        EXPECT_EQ(ws->Range(c.below).Value(), Variant(3.0 + 8));
    }
}

// Cells moved past the last row are dropped; cells outside the moved columns stay.
TEST(WorkbookEdit, CellsPushedPastTheLastRowAreDropped) {
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    ws->Cells(MaxRows, 1).setValue(1.0);
    ws->Cells(MaxRows, 2).setValue(2.0);
    ws->Cells(MaxRows - 1, 2).setValue(3.0);
    ws->Range("B10").Insert(xl::Down);
    EXPECT_EQ(ws->Cells(MaxRows, 1).Value(), Variant(1.0));
    EXPECT_EQ(ws->Cells(MaxRows, 2).Value(), Variant(3.0));
    EXPECT_TRUE(ws->Cells(MaxRows - 1, 2).Value().isEmpty());
    EXPECT_EQ(ws->UsedRange().Address(), "$A$1048576:$B$1048576");
    ws->Range("A1").Delete(xl::Up);
    EXPECT_EQ(ws->Cells(MaxRows - 1, 1).Value(), Variant(1.0));
    EXPECT_TRUE(ws->Cells(MaxRows, 1).Value().isEmpty());
    ws->Rows(2).Insert();
    EXPECT_EQ(ws->Cells(MaxRows, 1).Value(), Variant(1.0));
    EXPECT_TRUE(ws->Cells(MaxRows, 2).Value().isEmpty());
    EXPECT_EQ(ws->UsedRange().Address(), "$A$1048576");
}

// A long run of edits that move cells, with formulas put in between, leaves every formula
// as the same run does when the engine has to look at every formula afresh at each move
// (a formula put into another workbook before each edit makes it do so).
TEST(WorkbookEdit, MovesAmongFreshFormulasMatchAFullLook) {
    struct Step { int kind, sheet, r1, c1, r2, c2, r3, c3; };
    std::vector<Step> steps;
    uint32_t seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(n));
    };
    for (int i = 0; i < 400; ++i) {
        Step s{next(8), next(2), 1 + next(30), 1 + next(6), 0, 0, 1 + next(30), 1 + next(6)};
        s.r2 = s.r1 + next(3);
        s.c2 = s.c1 + next(3);
        steps.push_back(s);
    }
    auto reference = [&](const Step& s) {
        std::string sheet = s.sheet ? "" : "Other!";
        return sheet + "$" + std::string(1, char('A' + s.c3 - 1)) + std::to_string(s.r3) + ":" +
               std::string(1, char('A' + s.c2 - 1)) + std::to_string(s.r2 + 5);
    };
    auto run = [&](bool lookAfresh) {
        auto wb = Workbook::create();
        wb->Worksheets(1)->setName("Main");
        wb->AddWorksheet(nullptr, "Other");
        wb->AddName("Block", "=Main!$B$4:$C$9");
        auto elsewhere = Workbook::create();
        for (const auto& s : steps) {
            if (lookAfresh) elsewhere->Worksheets(1)->Range("A1").setFormula("=1");
            auto ws = wb->Worksheets(s.sheet + 1);
            auto block = ws->Range(ws->Cells(s.r1, s.c1), ws->Cells(s.r2, s.c2));
            switch (s.kind) {
            case 0: ws->Cells(s.r1, s.c1).setFormula("=SUM(" + reference(s) + ")+Block"); break;
            case 1: block.setFormula("=" + std::string(1, char('A' + s.c3 - 1)) + std::to_string(s.r3) + "*2"); break;
            case 2: block.Insert(xl::Down); break;
            case 3: block.Delete(xl::Up); break;
            case 4: ws->Rows(s.r1, s.r2).Insert(); break;
            case 5: ws->Rows(s.r1, s.r2).Delete(); break;
            case 6: block.Copy(wb->Worksheets(2 - s.sheet)->Cells(s.r3, s.c3)); break;
            default: (s.r3 % 2 ? block.Insert(xl::ToRight) : block.ClearContents()); break;
            }
        }
        std::vector<std::string> formulas;
        for (int k = 1; k <= 2; ++k)
            for (int r = 1; r <= 60; ++r)
                for (int c = 1; c <= 12; ++c) formulas.push_back(wb->Worksheets(k)->Cells(r, c).Formula());
        for (const auto& name : wb->Names()) formulas.push_back(name.RefersTo());
        return formulas;
    };
    const auto kept = run(false), fresh = run(true);
    ASSERT_EQ(kept.size(), fresh.size());
    size_t withFormula = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i], fresh[i]) << "cell " << i;
        withFormula += !kept[i].empty();
    }
    EXPECT_GT(withFormula, 50u);
}

TEST(WorkbookEdit, CopyBlockWithFormulasFormatsAndMerges) {
    Report t;
    t.ws->Range("B5").Font().setBold(true);
    t.ws->Range("E5:F5").Merge();
    // CopyRange: the block at row 5 onto row 12.
    t.ws->Range("B5:F5").Copy(t.ws->Range("B12"));
    EXPECT_EQ(t.ws->Range("B12").Value(), Variant("row 5"));
    EXPECT_EQ(t.ws->Range("D12").Formula(), "=C12*2");
    EXPECT_TRUE(t.ws->Range("B12").Font().Bold());
    EXPECT_EQ(t.ws->Range("C12").NumberFormat(), "0.00");
    EXPECT_EQ(t.ws->Range("E12").MergeArea().Address(), "$E$12:$F$12");
    // Absolute parts stay; copying onto itself shifted by one overwrites.
    t.ws->Range("G5").setFormula("=$C$5+C5");
    t.ws->Range("G5").Copy(t.ws->Range("H6"));
    EXPECT_EQ(t.ws->Range("H6").Formula(), "=$C$5+D6");
    // Entire rows carry their heights.
    t.ws->Rows(5).setRowHeight(33);
    t.ws->Rows(5).Copy(t.ws->Rows(20));
    EXPECT_DOUBLE_EQ(t.ws->Range("A20").RowHeight(), 33);
    // Into another workbook the formats come along too.
    auto other = Workbook::create();
    t.ws->Range("B5:D5").Copy(other->Worksheets(1)->Range("A1"));
    EXPECT_EQ(other->Worksheets(1)->Range("A1").Value(), Variant("row 5"));
    EXPECT_TRUE(other->Worksheets(1)->Range("A1").Font().Bold());
    EXPECT_EQ(other->Worksheets(1)->Range("B1").NumberFormat(), "0.00");
}

TEST(WorkbookEdit, FillDownAndRight) {
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    ws->Range("A1:A4").setValue(2.0);
    ws->Range("B1").setFormula("=A1*10");
    ws->Range("B1:B4").FillDown();
    EXPECT_EQ(ws->Range("B4").Formula(), "=A4*10");
    ws->Range("C1").setFormula("=B1+1");
    ws->Range("C1:E1").FillRight();
    EXPECT_EQ(ws->Range("E1").Formula(), "=D1+1");
    EXPECT_EQ(ws->Range("E1").Value(), Variant(23.0));
}

TEST(WorkbookEdit, ClearContentsKeepsFormatsClearDropsBoth) {
    Report t;
    t.ws->Range("C5:C7").ClearContents();
    EXPECT_TRUE(t.ws->Range("C5").Value().isEmpty());
    EXPECT_EQ(t.ws->Range("C5").NumberFormat(), "0.00");
    EXPECT_EQ(t.ws->Range("C9").Value(), Variant(0.0));
    t.ws->Range("B5:D7").Clear();
    EXPECT_EQ(t.ws->Range("C5").NumberFormat(), "General");
    EXPECT_TRUE(t.ws->Range("B5").Value().isEmpty());
}

TEST(WorkbookEdit, SortOneColumn) {
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    const Variant input[] = {Variant("pear"), Variant(10.0), Variant(), Variant("Apple"), Variant(2.0), Variant(true)};
    for (int i = 0; i < 6; ++i) ws->Cells(i + 1, 1).setValue(input[i]);
    ws->Range("A1:A6").Sort();
    const Variant expected[] = {Variant(2.0), Variant(10.0), Variant("Apple"), Variant("pear"), Variant(true), Variant()};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ws->Cells(i + 1, 1).Value(), expected[i]) << i;
}

TEST(WorkbookEdit, FindWholeAndPart) {
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    ws->Range("A4").setValue("Total");
    ws->Range("C4").setValue("Prior Year");
    ws->Range("D4").setValue(" Total");
    auto whole = ws->Rows(4).Find("TOTAL", xl::Whole);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->Address(false, false), "A4");
    auto part = ws->Range("B4:D4").Find("year");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->Address(false, false), "C4");
    EXPECT_EQ(ws->Rows(4).Find("Total", xl::Whole, true)->Address(false, false), "A4");
    EXPECT_FALSE(ws->Rows(4).Find("TOTAL", xl::Whole, true));
    EXPECT_FALSE(ws->Rows(5).Find("Total"));
}

TEST(WorkbookEdit, WholeColumnsInsertCopyDelete) {
    // Expanding a heading column into one column per field.
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    ws->Range("B1").setValue("Heading");
    ws->Range("B2").setFormula("=SUM(B3:B4)");
    ws->Columns(2).setColumnWidth(17);
    ws->Range("C1").setValue("After");
    ws->Columns(3).Insert();
    ws->Columns(2).Copy(ws->Columns(3));
    EXPECT_EQ(ws->Range("C1").Value(), Variant("Heading"));
    EXPECT_EQ(ws->Range("C2").Formula(), "=SUM(C3:C4)");
    EXPECT_DOUBLE_EQ(ws->Range("C1").ColumnWidth(), 17);
    EXPECT_EQ(ws->Range("D1").Value(), Variant("After"));
    ws->Columns(2).Delete();
    EXPECT_EQ(ws->Range("C1").Value(), Variant("After"));
    EXPECT_EQ(ws->Range("B2").Formula(), "=SUM(B3:B4)");
}

TEST(WorkbookEdit, PrintAreaSheetNamesAndBreaksFollowRowEdits) {
    Report t;
    t.ws->PageSetup().setPrintArea("A1:F20");
    t.ws->AddName("Report_Footer", "=$B$15");
    t.ws->Rows(12).setPageBreak(xl::PageBreakManual);
    // Cells inserted within B..D only: the row-wide print area and breaks stay, the
    // names inside those columns move.
    t.ws->Range("B8:D9").Insert(xl::Down);
    EXPECT_EQ(t.ws->PageSetup().PrintArea(), "$A$1:$F$20");
    EXPECT_EQ(t.ws->HPageBreaks(), (std::vector<int32_t>{12}));
    EXPECT_EQ(t.ws->Range("Report_Footer").Address(), "$B$17");
    EXPECT_EQ(t.ws->Range("Report_Total").Address(), "$B$11:$D$11");
    // Entire rows inserted: the print area grows, the break and every name move.
    t.ws->Rows(3).Resize(2, 0).EntireRow().Insert();
    EXPECT_EQ(t.ws->PageSetup().PrintArea(), "$A$1:$F$22");
    EXPECT_EQ(t.ws->Range("Print_Area").Address(), "$A$1:$F$22");
    EXPECT_EQ(t.ws->HPageBreaks(), (std::vector<int32_t>{14}));
    EXPECT_EQ(t.ws->Range("Report_Footer").Address(), "$B$19");
    EXPECT_EQ(t.ws->Range("Report_Total").Address(), "$B$13:$D$13");
    // Entire rows deleted above them: everything comes back up.
    t.ws->Rows(3, 4).Delete();
    EXPECT_EQ(t.ws->PageSetup().PrintArea(), "$A$1:$F$20");
    EXPECT_EQ(t.ws->HPageBreaks(), (std::vector<int32_t>{12}));
    EXPECT_EQ(t.ws->Range("Report_Footer").Address(), "$B$17");
    // A deleted named row leaves the name pointing nowhere: reading it raises.
    t.ws->Rows(17).Delete();
    EXPECT_THROW(t.ws->Range("Report_Footer"), basic::Error);
    EXPECT_FALSE(t.ws->NameExists("Report_Footer"));
}

TEST(WorkbookEdit, DeletedBlocksTakeTheirMergesAlongAndPullUpWhatLiesBelow) {
    Report t;
    t.ws->Range("E5:F5").Merge();
    t.ws->Range("E7:F7").Merge();
    t.ws->Rows(12).setPageBreak(xl::PageBreakManual);
    // DeleteRange with a block of one row, B..F: goes up, its merge with it.
    t.ws->Range("B5:F5").Delete();
    EXPECT_FALSE(t.ws->Range("E5").MergeCells());
    EXPECT_EQ(t.ws->Range("E6").MergeArea().Address(), "$E$6:$F$6");
    EXPECT_EQ(t.ws->Range("B9").MergeArea().Address(), "$B$9:$D$9");   // the notes below
    EXPECT_EQ(t.ws->HPageBreaks(), (std::vector<int32_t>{12}));          // cells only: rows stay
    // Entire rows: the break comes up too.
    t.ws->Rows(5).Delete();
    EXPECT_EQ(t.ws->HPageBreaks(), (std::vector<int32_t>{11}));
    EXPECT_EQ(t.ws->Range("E5").MergeArea().Address(), "$E$5:$F$5");
    EXPECT_EQ(t.ws->Range("C7").Formula(), "=SUM(C5:C6)");
}
