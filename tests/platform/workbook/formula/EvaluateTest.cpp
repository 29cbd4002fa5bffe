// Formulas evaluated against a small workbook in memory.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/workbook/formula/Formula.h"
#include "platform/workbook/formula/TestHost.h"

using basic::Variant;
using formula::ErrorCode;
using formula::makeError;
using formula_test::MemoryHost;

namespace {

// Each test gets its own fixture object and so a fresh MemoryHost. Master holds one value of each
// kind the evaluator meets: doubles, an int32, text, a Boolean, currency, a date and formulas. The
// two monthly sheets each hold F5. Total is a workbook-wide name. Rate is scoped to Master, Other
// is scoped to Jan 2005, and Broken is defined as #REF!.
class FormulaEvaluate : public ::testing::Test {
protected:
    void SetUp() override {
        host.addSheet("Master");
        host.addSheet("Jan 2005");
        host.addSheet("Feb 2005");
        host.set("Master", "A1", 10.0);
        host.set("Master", "A2", 20.0);
        // A3 is stored as int32 rather than double, and SUM(A1:A3) = 60 shows the two storages add
        // alike.
        host.set("Master", "A3", int32_t{30});
        host.set("Master", "A4", "text");
        // A6 is never set, so it is the blank cell the cases use: "=A6" gives 0, "=A6&\"x\"" gives
        // "x", and A6 equals 0, "" and FALSE.
        host.set("Master", "A5", true);
        // A7 holds the text "5", not a number. Operators convert it ("=A7+1" is 6), but SUM(A7) is
        // 0 and "=A7=5" is false.
        host.set("Master", "A7", "5");
        host.set("Master", "B1", 1.5);
        host.set("Master", "B2", basic::Currency::fromRaw(-25000));  // -2.5
        host.set("Master", "B3", 0.0);
        host.set("Master", "C1", "WA");
        host.set("Master", "C2", "OR");
        // SUMIF matches criteria without regard to case, so "WA" takes C1, C3 and C4: D1+D3+D4 =
        // 1+3+4 = 8.
        host.set("Master", "C3", "wa");
        host.set("Master", "C4", "WA");
        for (int i = 1; i <= 4; ++i) host.set("Master", "D" + std::to_string(i), double(i));
        // E1's #DIV/0! carries through +, &, =, SUM, AND and IF, and only IFERROR stops it.
        host.set("Master", "E1", "=1/0");
        host.set("Master", "F1", "=A1+A2");
        // Dates take part in arithmetic as their serial number, so "=G1+1" gives 38062.
        host.set("Master", "G1", basic::Date(38061.0));  // 3/15/2004
        host.set("Jan 2005", "F5", 100.0);
        host.set("Feb 2005", "F5", 250.0);
        host.name("Total", "Master!$A$1:$A$3");
        host.name("Rate", "Master!$B$1", "Master");
        host.name("Other", "'Jan 2005'!$F$5", "Jan 2005");
        // A name defined as #REF! evaluates to #REF!, not #NAME?.
        host.name("Broken", "#REF!");
    }

    MemoryHost host;
};

// The formula text doubles as the trace label when a case fails.
struct EvalCase {
    const char* formula;
    Variant expected;
};

// The kind of the expected value picks the comparison. Doubles are compared within a relative
// tolerance, errors by their text, and anything else by Variant equality, so text, Booleans and
// empty must match exactly. A failed ASSERT returns only from this helper, so runCases goes on
// with the next case.
void expectValue(const Variant& actual, const Variant& expected, const std::string& what) {
    SCOPED_TRACE(what);
    if (const auto* d = std::get_if<double>(&expected.storage())) {
        const auto* a = std::get_if<double>(&actual.storage());
        ASSERT_NE(a, nullptr) << "not a number: " << actual.typeName()
                              << (formula::isError(actual) ? " " + formula::errorText(*formula::errorCodeOf(actual)) : "");
        // The tolerance is 1e-9 times max(1, |expected|): for 1500 it allows 1.5e-6, and near 0 it
        // allows 1e-9, which covers "=0.3-0.2-0.1".
        EXPECT_NEAR(*a, *d, 1e-9 * std::max(1.0, std::fabs(*d)));
    } else if (formula::isError(expected)) {
        ASSERT_TRUE(formula::isError(actual)) << actual.typeName();
        EXPECT_EQ(formula::errorText(*formula::errorCodeOf(actual)), formula::errorText(*formula::errorCodeOf(expected)));
    } else {
        EXPECT_TRUE(actual == expected) << actual.typeName();
    }
}

// The cases are evaluated as if standing in row 10, column 10 of Master, below the data. That
// position matters for a bare range: "=A1:A3" gives #VALUE! there but 21 from row 2 when 1 is
// added. All cases share one Calculation.
void runCases(MemoryHost& host, const std::vector<EvalCase>& cases, int row = 10, int col = 10) {
    formula::Calculation calc(host);
    for (const auto& c : cases) expectValue(calc.evaluate(c.formula, "Master", row, col), c.expected, c.formula);
}

TEST_F(FormulaEvaluate, OperatorsAndValues) {
    // "=2^3^2" = 64 shows ^ groups from the left, (2^3)^2, and "=-2^2" = 4 shows negation binds
    // tighter than ^. Text such as "1,234", "$5", "10%" and a date converts to a number in
    // arithmetic. Numbers joined to text carry at most 15 significant digits, as 1/3 shows.
    runCases(host, {
        {"=1+2*3", 7.0}, {"=(1+2)*3", 9.0}, {"=2^3^2", 64.0}, {"=-2^2", 4.0}, {"=10%", 0.1},
        {"=50%*A1", 5.0}, {"=+A1", 10.0}, {"=-A1", -10.0}, {"=7/2", 3.5}, {"= 1 + 2 ", 3.0},
        {"=1.5E3", 1500.0}, {"=.5*2", 1.0}, {"=B2*2", -5.0}, {"=G1+1", 38062.0},
        {"=A7+1", 6.0}, {"=A5+1", 2.0}, {"=A6+1", 1.0}, {"=A6", 0.0}, {"=\"1,234\"+1", 1235.0},
        {"=\"$5\"*2", 10.0}, {"=\"10%\"*1", 0.1}, {"=\"3/15/2004\"+0", 38061.0},
        {"=0.3-0.2-0.1", 0.0}, {"=F1*2", 60.0},
        // The shapes the report writers build: blanks around operators and before a bracket,
        // long sums of products, fractions of 15 digits.
        {"=A1* (A2-A3)", -100.0}, {"=(D1*D2+D3*D4)", 14.0}, {"=D1+D2+D3+D4", 10.0},
        {"=A1 * 0.123456789012345", 1.23456789012345}, {"=C4/0.1", makeError(ErrorCode::Value)},
        {"=A1/0.1", 100.0}, {"= A1 + A2 ", 30.0},
        {"=A6&\"x\"", "x"}, {"=\"a\"&\"b\"", "ab"}, {"=1&2", "12"}, {"=0.1+0.2&\"\"", "0.3"},
        {"=1/3&\"\"", "0.333333333333333"}, {"=1E+20&\"\"", "1E+20"}, {"=-1.5E-7&\"\"", "-1.5E-07"}, {"=TRUE&\"\"", "TRUE"}, {"=A4", "text"}, {"=\"say \"\"hi\"\"\"", "say \"hi\""},
        {"=TRUE", true}, {"=false", false},
    });
}

TEST_F(FormulaEvaluate, Comparisons) {
    // Numbers sort below text, and text sorts below TRUE. "=1=1=TRUE" is read left to right as
    // (1=1)=TRUE.
    runCases(host, {
        {"=A1=10", true}, {"=A1<>10", false}, {"=\"abc\"=\"ABC\"", true}, {"=\"a\"<\"b\"", true},
        {"=1<\"a\"", true}, {"=\"a\"<TRUE", true}, {"=A6=0", true}, {"=A6=\"\"", true}, {"=A6=FALSE", true},
        {"=0.1+0.2=0.3", true}, {"=A1>=10", true}, {"=A1<=9", false}, {"=A1>9", true}, {"=A1<11", true},
        {"=A7=5", false}, {"=1=1=TRUE", true},
    });
}

TEST_F(FormulaEvaluate, Errors) {
    // Unparsable input such as "=1+" or "=SUM(1" evaluates to #NAME?, and an overflowing product
    // gives #NUM!. A quoted "#DIV/0!" stays text.
    runCases(host, {
        {"=1/0", makeError(ErrorCode::Div0)}, {"=A1/B3", makeError(ErrorCode::Div0)}, {"=A1/A6", makeError(ErrorCode::Div0)},
        {"=A4+1", makeError(ErrorCode::Value)}, {"=-A4", makeError(ErrorCode::Value)}, {"=\"\"+1", makeError(ErrorCode::Value)},
        {"=#N/A", makeError(ErrorCode::NA)}, {"=#REF!+1", makeError(ErrorCode::Ref)}, {"=Nope", makeError(ErrorCode::Name)},
        {"=NOSUCH(1)", makeError(ErrorCode::Name)}, {"=E1+1", makeError(ErrorCode::Div0)}, {"=E1&\"x\"", makeError(ErrorCode::Div0)},
        {"=E1=1", makeError(ErrorCode::Div0)}, {"=A1:A3", makeError(ErrorCode::Value)}, {"=0^0", makeError(ErrorCode::Num)},
        {"=(-8)^0.5", makeError(ErrorCode::Num)}, {"=1E300*1E300", makeError(ErrorCode::Num)},
        {"=Broken", makeError(ErrorCode::Ref)}, {"=1+", makeError(ErrorCode::Name)}, {"=SUM(1", makeError(ErrorCode::Name)},
        {"=\"#DIV/0!\"", "#DIV/0!"},
    });
}

TEST_F(FormulaEvaluate, Functions) {
    // SUM over a range skips text and Booleans, so A1:A7 gives 60, but a TRUE or "4" given
    // directly counts. SUM(2:2) = A2 20 + B2 -2.5 + D2 2 = 19.5. For SUMIF(A5:A7,"",D3:D5), ""
    // takes only the blank A6, giving D4 = 4. "<>" takes A5 and A7, giving D3 + the empty D5 = 3.
    // ROUND goes half away from zero even for 2.675 and 1.005. COUNTA(D1:E4) = 5 counts the error
    // in E1.
    runCases(host, {
        {"=SUM(A1:A3)", 60.0}, {"=sum(A1:A7)", 60.0}, {"=Sum(A1,A2,5)", 35.0}, {"=SUM(A1:A3,TRUE)", 61.0},
        {"=SUM(\"4\",1)", 5.0}, {"=SUM(\"x\")", makeError(ErrorCode::Value)}, {"=SUM(E1,1)", makeError(ErrorCode::Div0)},
        {"=SUM(D1:E4)", makeError(ErrorCode::Div0)}, {"=SUM(A:A)", 60.0}, {"=SUM(2:2)", 19.5}, {"=SUM(A7)", 0.0},
        {"=SUM(A3:A1)", 60.0}, {"=SUM(A1,)", 10.0}, {"=SUM(Z100:Z200)", 0.0},
        {"=SUMIF(C1:C4,\"WA\",D1:D4)", 8.0}, {"=SUMIF(C1:C4,\"w*\",D1:D4)", 8.0}, {"=SUMIF(C1:C4,\"?R\",D1:D4)", 2.0},
        {"=SUMIF(D1:D4,\">2\")", 7.0}, {"=SUMIF(D1:D4,\"<>2\")", 8.0}, {"=SUMIF(D1:D4,\"<=2\")", 3.0},
        {"=SUMIF(D1:D4,2)", 2.0}, {"=SUMIF(D1:D4,\"=3\")", 3.0}, {"=SUMIF(C1:C4,\"OR\",D1)", 2.0},
        {"=SUMIF($C$1:$C$4,C2,$D$1:$D$4)", 2.0}, {"=SUMIF(A1:A7,\">=20\")", 50.0}, {"=SUMIF(C1:C4,\"x\",D1:D4)", 0.0},
        {"=SUMIF(A5:A7,\"\",D3:D5)", 4.0}, {"=SUMIF(A5:A7,\"<>\",D3:D5)", 3.0}, {"=SUMIF(1,1)", makeError(ErrorCode::Value)},
        {"=IF(A1>5,\"big\",\"small\")", "big"}, {"=if(B3 = 0, 0, (A1 - B3) / B3)", 0.0}, {"=IF(FALSE,1)", false},
        {"=IF(TRUE,,1)", 0.0}, {"=IF(A4,1,2)", makeError(ErrorCode::Value)}, {"=IF(\"true\",1,2)", 1.0},
        {"=IF(E1,1,2)", makeError(ErrorCode::Div0)}, {"=IF(A6,1,2)", 2.0}, {"=IF(B3=0,0,+A1/B3-1)", 0.0},
        {"=IF(A1=0,0,SUM(A1:A3)/A1)", 6.0}, {"=IF(1,A6)", 0.0},
        {"=AND(TRUE,1)", true}, {"=AND(TRUE,0)", false}, {"=OR(FALSE,A5)", true}, {"=AND(A4)", makeError(ErrorCode::Value)},
        {"=AND(A1:A5)", true}, {"=OR(B3,FALSE)", false}, {"=NOT(0)", true}, {"=not(A5)", false},
        {"=OR(\"x\")", makeError(ErrorCode::Value)}, {"=AND(E1)", makeError(ErrorCode::Div0)},
        {"=ROUND(2.675,2)", 2.68}, {"=ROUND(-2.5,0)", -3.0}, {"=ROUND(2.5,0)", 3.0}, {"=ROUND(1234.5,-2)", 1200.0},
        {"=ROUND(A1/3,2)", 3.33}, {"=ROUND(1.005,2)", 1.01}, {"=ROUND(A4,1)", makeError(ErrorCode::Value)},
        {"=ABS(-3)", 3.0}, {"=abs(B2)", 2.5},
        {"=MIN(A1:A3,B2)", -2.5}, {"=MAX(A1:A3)", 30.0}, {"=MAX(A4)", 0.0}, {"=Min(5,\"2\")", 2.0},
        {"=AVERAGE(A1:A3)", 20.0}, {"=AVERAGE(A4)", makeError(ErrorCode::Div0)}, {"=AVERAGE(A1:A3,90)", 37.5},
        {"=COUNT(A1:A7)", 3.0}, {"=COUNT(1,\"2\",\"x\",TRUE)", 3.0}, {"=COUNT(D1:E4)", 4.0},
        {"=COUNTA(A1:A7)", 6.0}, {"=COUNTA(1,\"\",\"x\")", 3.0}, {"=COUNTA(D1:E4)", 5.0},
        {"=IFERROR(1/0,\"none\")", "none"}, {"=IFERROR(A1,0)", 10.0}, {"=IFERROR(E1,-1)", -1.0}, {"=IFERROR(A6,1)", 0.0},
        {"=ISBLANK(A6)", true}, {"=ISBLANK(A1)", false}, {"=ISBLANK(\"\")", false}, {"=ISBLANK(F1)", false},
        {"=IsBlank(Z99)", true},
    });
}

TEST_F(FormulaEvaluate, SumifTellsEmptyCellsFromEmptyText) {
    // "=" takes only cells that are truly empty, "<>" every cell that is not; the empty
    // text of a formula is a value. "" alone takes both kinds of blank.
    host.set("Master", "P1", 5.0);
    host.set("Master", "P3", "=\"\"");
    host.set("Master", "P4", "x");
    // Q1..Q4 hold 1, 2, 4, 8 against P1 = 5, P2 empty, P3 = "", P4 = "x". So "<>" gives 1+4+8 =
    // 13, "=" gives 2, "" gives 2+4 = 6, "<>x" gives 1+2+4 = 7 and "=x" gives 8.
    for (int i = 1; i <= 4; ++i) host.set("Master", "Q" + std::to_string(i), double(1 << (i - 1)));
    runCases(host, {
        {"=SUMIF(P1:P4,\"<>\",Q1:Q4)", 13.0}, {"=SUMIF(P1:P4,\"=\",Q1:Q4)", 2.0}, {"=SUMIF(P1:P4,\"\",Q1:Q4)", 6.0},
        {"=SUMIF(P1:P4,\"<>x\",Q1:Q4)", 7.0}, {"=SUMIF(P1:P4,\"=x\",Q1:Q4)", 8.0},
    });
}

TEST_F(FormulaEvaluate, OtherSheetsAndNames) {
    // Sheet names and names match without regard to case, an unknown sheet gives #REF!, and Other
    // is unknown from Master. "=Rate*Total" gives #VALUE! because row 10 lies outside A1:A3.
    runCases(host, {
        {"='Jan 2005'!F5 + 'Feb 2005'!F5", 350.0}, {"='jan 2005'!F5", 100.0}, {"=SUM('Jan 2005'!F1:F10)", 100.0},
        {"='Mar 2005'!F5", makeError(ErrorCode::Ref)}, {"=Master!A1", 10.0}, {"=master!a1*2", 20.0},
        {"=SUM(Total)", 60.0}, {"=sum(TOTAL)", 60.0}, {"=Rate*2", 3.0}, {"='Jan 2005'!Other", 100.0},
        {"=Other", makeError(ErrorCode::Name)}, {"=Rate*Total", makeError(ErrorCode::Value)},
    });
    // A name of a range in a formula on one of its rows takes that row's cell.
    runCases(host, {{"=Total*2", 40.0}, {"=A1:A3+1", 21.0}}, 2, 10);
    // A sheet-scoped name is found only from its own sheet (or through it).
    formula::Calculation calc(host);
    // Other refers to Jan 2005's F5 = 100, so from its own sheet the result is 200.
    expectValue(calc.evaluate("=Other*2", "Jan 2005", 1, 1), 200.0, "Other from its sheet");
    expectValue(calc.evaluate("=Rate", "Jan 2005", 1, 1), makeError(ErrorCode::Name), "Rate from another sheet");
    // Unqualified references in a formula point at the sheet the formula stands on.
    expectValue(calc.evaluate("=F5*2", "feb 2005", 1, 1), 500.0, "F5 on Feb");
}

// value takes the row, then the column, both from 1: (2,8) is H2, (4,1) is A4. H2 = H1*2 =
// SUM(10,20,30)*2 = 120.
TEST_F(FormulaEvaluate, CellValuesAndRecalculation) {
    host.set("Master", "H1", "=SUM(A1:A3)");
    host.set("Master", "H2", "=H1*2");
    formula::Calculation calc(host);
    EXPECT_TRUE(calc.value("Master", 8, 8).isEmpty());
    EXPECT_TRUE(calc.value("Master", 4, 1) == Variant("text"));
    EXPECT_TRUE(calc.value("Master", 2, 2) == Variant(basic::Currency::fromRaw(-25000)));  // constants as stored
    expectValue(calc.value("Master", 2, 8), 120.0, "H2");
    host.set("Master", "A1", 110.0);
    // Values already computed are kept, so writing A1 changes nothing until invalidate. After it,
    // H1 = 110+20+30 = 160 and H2 = 320.
    expectValue(calc.value("Master", 2, 8), 120.0, "H2 remembered until invalidate");
    calc.invalidate();
    expectValue(calc.value("Master", 2, 8), 320.0, "H2 after write");
    // An empty formula text is an empty cell value.
    EXPECT_TRUE(calc.evaluate("", "Master", 1, 1).isEmpty());
    // A lone "=" is treated like empty text and gives an empty value, not a parse error.
    EXPECT_TRUE(calc.evaluate("=", "Master", 1, 1).isEmpty());
    // One-off evaluation
    expectValue(formula::evaluate("=H2+1", host, "Master", 1, 1), 321.0, "one-off");
}

TEST_F(FormulaEvaluate, CircularReferencesAreErrorsNotLoops) {
    // K1 and K2 refer to each other, and K3 refers to itself. K4 sums cells of those cycles, so it
    // takes #CIRCULAR! too, while K5's IFERROR turns it into 7.
    host.set("Master", "K1", "=K2+1");
    host.set("Master", "K2", "=K1+1");
    host.set("Master", "K3", "=K3");
    host.set("Master", "K4", "=SUM(K1:K3)");
    host.set("Master", "K5", "=IFERROR(K1,7)");
    // the total row of a block without lines sums itself and the row above
    host.set("Master", "K10", "=sum(K10:K9)");
    formula::Calculation calc(host);
    for (const char* cell : {"K1", "K2", "K3", "K4", "K10"}) {
        // parseAddress gives a 1-based row1 and col1 that feed value directly.
        auto a = formula::parseAddress(cell);
        expectValue(calc.value("Master", a->row1, a->col1), makeError(ErrorCode::Circular), cell);
    }
    expectValue(calc.value("Master", 5, 11), 7.0, "IFERROR over a cycle");
    EXPECT_EQ(formula::errorText(ErrorCode::Circular), "#CIRCULAR!");
}

TEST_F(FormulaEvaluate, LongChainsAreWorkedOffWithoutDeepRecursion) {
    // Each row adds one to the row above: far deeper than the evaluator follows on the stack.
    const int n = 20000;
    // Column L is column 12; each row adds one, so L20000 = 20000 and L1..L100 sum to 100*101/2 =
    // 5050.
    host.set("Master", "L1", 1.0);
    for (int r = 2; r <= n; ++r) host.set("Master", "L" + std::to_string(r), "=L" + std::to_string(r - 1) + "+1");
    formula::Calculation calc(host);
    expectValue(calc.value("Master", n, 12), double(n), "end of chain");
    expectValue(calc.evaluate("=SUM(L1:L100)", "Master", 1, 1), 5050.0, "sum of start");

    // A cycle far longer than the stack depth is still found.
    const int m = 2000;
    // M1 points to M2 and so on, and M2000 points back to M1, making one cycle of 2000 cells in
    // column 13.
    for (int r = 1; r <= m; ++r)
        host.set("Master", "M" + std::to_string(r), "=M" + std::to_string(r == m ? 1 : r + 1) + "+1");
    // The M cells were written after this Calculation computed values, so it is invalidated before
    // they are read.
    calc.invalidate();
    expectValue(calc.value("Master", 1, 13), makeError(ErrorCode::Circular), "long cycle");
    // Cell 1000 lies mid-cycle and must get the same error as the cycle's start.
    expectValue(calc.value("Master", m / 2, 13), makeError(ErrorCode::Circular), "long cycle, middle");
}

// Each of the eight codes turns into its text and back to the same code. An error Variant reports
// the type name "Error".
TEST(FormulaErrors, TextsAndValues) {
    for (auto code : {ErrorCode::Null, ErrorCode::Div0, ErrorCode::Value, ErrorCode::Ref, ErrorCode::Name, ErrorCode::Num,
                      ErrorCode::NA, ErrorCode::Circular}) {
        std::string text = formula::errorText(code);
        EXPECT_EQ(formula::errorFromText(text), code) << text;
        EXPECT_TRUE(makeError(code) == makeError(code));
        EXPECT_EQ(makeError(code).typeName(), "Error");
    }
    EXPECT_EQ(formula::errorText(ErrorCode::Div0), "#DIV/0!");
    EXPECT_EQ(formula::errorText(ErrorCode::Name), "#NAME?");
    EXPECT_EQ(formula::errorText(ErrorCode::NA), "#N/A");
    // errorFromText ignores case but needs the exact text: "#DIV/0" without "!" gives no code.
    EXPECT_EQ(formula::errorFromText("#div/0!"), ErrorCode::Div0);
    EXPECT_FALSE(formula::errorFromText("#DIV/0"));
    EXPECT_FALSE(makeError(ErrorCode::Div0) == makeError(ErrorCode::Ref));
    EXPECT_FALSE(formula::isError(Variant(1.0)));
    // Text that merely reads like an error is still text, not an error value.
    EXPECT_FALSE(formula::isError(Variant("#REF!")));
}

}  // namespace
