// Each function and operator of the formula language in a workbook saved by the engine:
// the engine's values must equal LibreOffice's after it recalculates the file.
//
// The engine keeps to the other spreadsheet's rules where LibreOffice has its own, so these
// cases are left out here and held in the engine's own tests: a Boolean in a cell is not a
// number to SUM and COUNT over ranges, text typed into SUM/MIN's arguments is read as a
// number, text sorts below TRUE/FALSE, 0^0 is #NUM!, and 1E+20 joins text as "1E+20".
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/workbook/Workbook.h"
#include "platform/workbook/formula/LibreOffice.h"

namespace {

const char* const kFormulas[] = {
    // operators and values
    "=1+2*3", "=(1+2)*3", "=2^3^2", "=-2^2", "=10%", "=50%*A1", "=+A1", "=-A1", "=7/2", "=1.5E3", "=B2*2",
    "=A7+1", "=A5+1", "=A6+1", "=A6", "=\"1,234\"+1", "=\"10%\"*1", "=0.3-0.2-0.1", "=0.1+0.2",
    "=A6&\"x\"", "=1&2", "=0.1+0.2&\"\"", "=1/3&\"\"", "=A4", "=123456789012345&\"\"",
    // comparisons
    "=A1=10", "=A1<>10", "=\"abc\"=\"ABC\"", "=\"a\"<\"b\"", "=1<\"a\"", "=A6=0", "=A6=\"\"",
    "=0.1+0.2=0.3", "=A1>=10", "=A1<=9", "=A7=5", "=1=1=TRUE",
    // errors
    "=1/0", "=A1/B3", "=A4+1", "=-A4", "=\"\"+1", "=#N/A", "=E1+1", "=(-8)^0.5", "=A1:A3",
    // functions
    "=SUM(A1:A3)", "=sum(A1:A4)", "=SUM(A6:A7)", "=Sum(A1,A2,5)", "=SUM(A1:A3,TRUE)", "=SUM(\"x\")", "=SUM(E1,1)",
    "=SUM(B:B)", "=SUM(2:2)", "=SUM(A7)", "=SUM(A3:A1)", "=SUM(A1,)",
    "=SUMIF(C1:C4,\"WA\",D1:D4)", "=SUMIF(C1:C4,\"w*\",D1:D4)", "=SUMIF(C1:C4,\"?R\",D1:D4)", "=SUMIF(D1:D4,\">2\")",
    "=SUMIF(D1:D4,\"<>2\")", "=SUMIF(D1:D4,\"<=2\")", "=SUMIF(D1:D4,2)", "=SUMIF(D1:D4,\"=3\")",
    "=SUMIF(C1:C4,\"OR\",D1:D4)", "=SUMIF($C$1:$C$4,C2,$D$1:$D$4)", "=SUMIF(A1:A7,\">=20\")",
    "=SUMIF(C1:C4,\"x\",D1:D4)", "=SUMIF(A5:A7,\"\",D3:D5)", "=SUMIF(A5:A7,\"<>\",D3:D5)",
    "=IF(A1>5,\"big\",\"small\")", "=if(B3 = 0, 0, (A1 - B3) / B3)", "=IF(FALSE,1)", "=IF(TRUE,,1)", "=IF(A4,1,2)",
    "=IF(E1,1,2)", "=IF(A6,1,2)", "=IF(B3=0,0,+A1/B3-1)", "=IF(A1=0,0,SUM(A1:A3)/A1)", "=IF(1,A6)",
    "=AND(TRUE,1)", "=AND(TRUE,0)", "=OR(FALSE,A5)", "=AND(A1:A5)", "=OR(B3,FALSE)", "=NOT(0)", "=not(A5)",
    "=AND(E1)",
    "=ROUND(2.675,2)", "=ROUND(-2.5,0)", "=ROUND(2.5,0)", "=ROUND(1234.5,-2)", "=ROUND(A1/3,2)", "=ROUND(1.005,2)",
    "=ROUND(-1.005,2)", "=ROUND(A4,1)", "=ROUND(12345.6789,3)", "=ABS(-3)", "=abs(B2)",
    "=MIN(A1:A3,B2)", "=MAX(A1:A3)", "=MAX(A4)", "=AVERAGE(A1:A3)", "=AVERAGE(A4)",
    "=AVERAGE(A1:A3,90)", "=COUNT(A1:A4)", "=COUNT(A6:A7)", "=COUNT(1,\"2\",\"x\",TRUE)", "=COUNT(D1:E4)", "=COUNTA(A1:A7)",
    "=COUNTA(1,\"\",\"x\")", "=COUNTA(D1:E4)", "=IFERROR(1/0,\"none\")", "=IFERROR(A1,0)", "=IFERROR(E1,-1)",
    "=IFERROR(A6,1)", "=ISBLANK(A6)", "=ISBLANK(A1)", "=ISBLANK(\"\")", "=ISBLANK(F1)", "=IsBlank(Z99)",
    // other sheets and names
    "='Jan 2005'!F5 + 'Feb 2005'!F5", "='jan 2005'!F5", "=SUM('Jan 2005'!F1:F10)", "=Data!A1",
    "=SUM(Total)", "=sum(TOTAL)", "=Rate*2",
};

TEST(FormulaLanguage, SameValuesAsLibreOffice) {
    LEDGRA_SOFFICE_OR_SKIP(soffice);

    auto book = workbook::Workbook::create();
    auto data = book->Worksheets(1);
    data->setName("Data");
    data->Range("A1").setValue(10.0);
    data->Range("A2").setValue(20.0);
    data->Range("A3").setValue(30.0);
    data->Range("A4").setValue("text");
    data->Range("A5").setValue(true);
    data->Range("A7").setValue("'5");
    data->Range("B1").setValue(1.5);
    data->Range("B2").setValue(-2.5);
    data->Range("B3").setValue(0.0);
    data->Range("C1").setValue("WA");
    data->Range("C2").setValue("OR");
    data->Range("C3").setValue("wa");
    data->Range("C4").setValue("WA");
    for (int i = 1; i <= 4; ++i) data->Cells(i, 4).setValue(double(i));
    data->Range("E1").setFormula("=1/0");
    data->Range("F1").setFormula("=A1+A2");
    book->AddName("Total", "=Data!$A$1:$A$3");
    data->AddName("Rate", "=$B$1");
    auto jan = book->AddWorksheet(nullptr, "Jan 2005");
    auto feb = book->AddWorksheet(nullptr, "Feb 2005");
    jan->Range("F5").setValue(100.0);
    feb->Range("F5").setValue(250.0);

    // The formulas stand on the data sheet from row 20 down, well away from the data.
    int row = 20;
    for (const char* f : kFormulas) data->Cells(row++, 8).setFormula(f);

    int compared = formula_test::compareWithLibreOffice(*book, soffice, formula_test::freshTestDir("formulas_vs_libreoffice"));
    EXPECT_GE(compared, int(std::size(kFormulas)));
}

// Structural edits of sheets whose names hold an apostrophe, SUMIF's criteria for empty
// cells, and whole columns written with row numbers. Each case builds a sheet or two,
// edits them, and says what the formulas must read and give afterwards; the saved
// workbook is then recalculated by LibreOffice, which must agree on every value.
struct EditCase {
    const char* what;
    std::function<void(workbook::Workbook&)> buildAndEdit;
    struct Expected {
        const char* sheet;
        const char* cell;
        const char* formula;
        basic::Variant value;
    };
    std::vector<Expected> expected;
};

TEST(FormulaLanguage, EditsAndCriteriaAsLibreOfficeHasThem) {
    using workbook::Workbook;
    const EditCase cases[] = {
        {"sheet names with an apostrophe follow inserts, deletes, copies, renames and removal",
         [](Workbook& wb) {
             auto main = wb.Worksheets(1);
             main->setName("Main");
             auto bob = wb.AddWorksheet(nullptr, "Bob's");
             auto its = wb.AddWorksheet(nullptr, "It's 2005");
             auto ann = wb.AddWorksheet(nullptr, "Ann's");
             bob->Range("A4").setValue(40.0);
             bob->Range("A5").setValue(50.0);
             bob->Range("A9").setValue(7.0);
             its->Range("B1").setValue(3.0);
             ann->Range("C1").setValue(1.0);
             main->Range("A1").setFormula("='Bob''s'!A5");
             main->Range("A2").setFormula("=SUM('Bob''s'!A4:A9)");
             main->Range("A3").setFormula("='It''s 2005'!B1*2");
             main->Range("A4").setFormula("='Ann''s'!C1");
             main->Range("A5").setFormula("=SUM('bob''s'!A1:A3)");
             bob->Rows(1).Insert();            // A5 → A6
             bob->Range("A1:A2").Insert(workbook::xl::Down);  // cells within the column: A6 → A8
             bob->Rows(3).Delete();            // A8 → A7
             main->Range("A1").Copy(main->Range("B1"));
             its->setName("It's 2006");
             ann->Delete();
         },
         {{"Main", "A1", "='Bob''s'!A7", 50.0},
          {"Main", "A2", "=SUM('Bob''s'!A6:A11)", 97.0},
          {"Main", "B1", "='Bob''s'!B7", 0.0},
          {"Main", "A3", "='It''s 2006'!B1*2", 6.0},
          {"Main", "A4", "=#REF!", formula::makeError(formula::ErrorCode::Ref)},
          {"Main", "A5", "=SUM('bob''s'!A3:A5)", 0.0}}},
        {"SUMIF's \"=\" takes truly empty cells only, \"<>\" every other cell",
         [](Workbook& wb) {
             auto ws = wb.AddWorksheet(nullptr, "Criteria");
             ws->Range("A1").setValue(5.0);
             ws->Range("A3").setFormula("=\"\"");
             ws->Range("A4").setValue("x");
             for (int r = 1; r <= 4; ++r) ws->Cells(r, 2).setValue(double(1 << (r - 1)));
             ws->Range("C1").setFormula("=SUMIF(A1:A4,\"<>\",B1:B4)");
             ws->Range("C2").setFormula("=SUMIF(A1:A4,\"=\",B1:B4)");
             ws->Range("C3").setFormula("=SUMIF(A1:A4,\"\",B1:B4)");
         },
         {{"Criteria", "C1", "=SUMIF(A1:A4,\"<>\",B1:B4)", 13.0},
          {"Criteria", "C2", "=SUMIF(A1:A4,\"=\",B1:B4)", 2.0},
          {"Criteria", "C3", "=SUMIF(A1:A4,\"\",B1:B4)", 6.0}}},
        {"a range over the whole column written with row numbers stays whole",
         [](Workbook& wb) {
             auto ws = wb.AddWorksheet(nullptr, "Columns");
             for (int r = 1; r <= 3; ++r) ws->Cells(r, 1).setValue(double(r));
             ws->Range("B1").setFormula("=SUM(A1:A1048576)");
             ws->Range("C1").setFormula("=SUM(A1:A3)");
             ws->Rows(1).Insert();
             ws->Range("A1").setValue(10.0);
         },
         {{"Columns", "B2", "=SUM(A1:A1048576)", 16.0}, {"Columns", "C2", "=SUM(A2:A4)", 6.0}}},
    };

    auto book = workbook::Workbook::create();
    for (const auto& c : cases) c.buildAndEdit(*book);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : c.expected) {
            auto cell = book->Worksheets(e.sheet)->Range(e.cell);
            EXPECT_EQ(cell.Formula(), e.formula) << e.sheet << "!" << e.cell;
            EXPECT_TRUE(cell.Value2() == e.value) << e.sheet << "!" << e.cell << " " << cell.Text();
        }
    }

    LEDGRA_SOFFICE_OR_SKIP(soffice);
    int compared = formula_test::compareWithLibreOffice(*book, soffice, formula_test::freshTestDir("edits_vs_libreoffice"));
    EXPECT_GE(compared, 11);
}

}  // namespace
