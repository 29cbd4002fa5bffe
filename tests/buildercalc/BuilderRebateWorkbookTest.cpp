// The builder rebate workbook written from stub sources: where each block lands, its formulas,
// the mill pairs summed, the save dialog, and LibreOffice opening the file written.
#include "reports/ReportEngineSupport.h"

#include "areas/buildercalc/BuilderCalcRules.h"
#include "areas/buildercalc/clsBuilderRebateGenerator.h"
#include "data/clsBuilderMillAllocPayment.h"
#include "data/clsBuilderRegion.h"
#include "data/clsBuilderRegionPayment.h"
#include "platform/basic/Strings.h"

using basic::Currency;
using buildercalc::MoneyText;
using reporttest::cellText;
using reporttest::libreOfficeRows;
using Row = std::vector<std::string>;

namespace workbooktest {

// Wraps Currency::fromDouble so the stub builders below can take plain doubles for amounts, rates,
// rebates and mill payments.
Currency money(double v) { return Currency::fromDouble(v); }

// One object serves as both the rebate source and the mill allocation source. Lines are handed out
// in the order added, and adjustments and mills are kept as singly linked lists whose heads are
// returned as they are.
struct StubCalculator : IBuilderRebate, IBuilderRebateMillAlloc {
    std::vector<BuilderRebateLine> lines;
    // Index of the next line to hand out. It is never reset, so a stub's lines can be read through
    // only once.
    size_t next = 0;
    std::shared_ptr<clsBuilderRegionPaymentAdjust> adjustments;
    std::shared_ptr<clsBuilderMillAllocPayment> mills;

    // Copies out the line at `next` and advances. It returns false once every added line has been
    // given out.
    bool GetRebateInformation(BuilderRebateLine& line) override {
        if (next >= lines.size()) return false;
        line = lines[next++];
        return true;
    }
    // Index 0 gives the start date and 1 the end date, which the first test reads from DateRange
    // and the cell to its right. Any other index gives the third date.
    std::string GetDate(int32_t index) override { return index == 0 ? "06/01/2009" : index == 1 ? "06/30/2009" : "07/02/2009"; }
    std::shared_ptr<clsBuilderRegionPaymentAdjust> GetPaymentAdjustmentList() override { return adjustments; }
    std::shared_ptr<clsBuilderMillAllocPayment> GetMillAllocList() override { return mills; }

    // The description fills both of the first two fields and the region goes last. The amount
    // becomes text through a Variant, while rate and rebate go through MoneyText.
    void line(const std::string& region, const std::string& desc, double amount, double rate, double rebate) {
        lines.push_back({desc, desc, basic::CStr(basic::Variant(money(amount))), MoneyText(money(rate)),
                         MoneyText(money(rebate)), region});
    }
    // Appends at the tail so the list keeps insertion order, walking from the head on each call.
    void adjustment(const std::string& builder, const std::string& type, const std::string& note, double amount) {
        auto a = std::make_shared<clsBuilderRegionPaymentAdjust>();
        a->setBuilderName(builder);
        a->setRebateAmountTypeName(type);
        a->setAdjNote(note);
        a->setAdjAmt(money(amount));
        if (!adjustments) adjustments = a;
        else {
            auto last = adjustments;
            while (last->NextAdjustment()) last = last->NextAdjustment();
            last->setNextAdjustment(a);
        }
    }
    // Same tail append as for adjustments. Repeated (mill, type) pairs are left as separate nodes
    // for the generator to combine.
    void mill(int32_t millID, int32_t type, double amount) {
        auto m = std::make_shared<clsBuilderMillAllocPayment>();
        m->setMillID(millID);
        m->setRebateAmountType(type);
        m->setRebateAmt(money(amount));
        if (!mills) mills = m;
        else {
            auto last = mills;
            while (last->NextAllocation()) last = last->NextAllocation();
            last->setNextAllocation(m);
        }
    }
};

class BuilderRebateWorkbook : public reporttest::EngineTest {
protected:
    // Names mills 1 and 2 so the allocation block can show "North Mill" and "South Mill" for the
    // IDs the stubs use.
    void SetUp() override {
        EngineTest::SetUp();
        fillCustomers();
        run("INSERT INTO Mill (MillID, MillName) VALUES (1, 'North Mill'), (2, 'South Mill')");
    }
    // Writes the workbook for builder 21 and opens it again.
    std::shared_ptr<workbook::Worksheet> write(StubCalculator& stub, const std::string& name) {
        script().answerSaveFile(out(name + ".xls"));
        // The same stub is passed for both source interfaces.
        path = generator.CreateReport(LEDGRA_TEMPLATES_BUILT, *gDB().GetBuilderRegion(21), stub, stub, nullptr);
        // On a mismatch, the first error message is printed, if there is one, to show why.
        EXPECT_EQ(path, out(name + ".xlsx")) << (generator.HasErrors() ? generator.ErrorMessages()[0] : "");
        return reopen(path);
    }
    // Lower-casing lets the expected formulas be written as "=sum(e8:e9)" whatever case the cell
    // references come back in.
    static std::string formula(workbook::Worksheet& ws, int row, int col) {
        return basic::LCase(ws.Cells(row, col).Formula());
    }
    // The rows from `first` that hold anything in columns A to F, by row number.
    static std::vector<int> usedRows(workbook::Worksheet& ws, int first, int last) {
        // A row counts when any of its first six columns has a non-empty Formula().
        std::vector<int> rows;
        for (int r = first; r <= last; ++r)
            for (int c = 1; c <= 6; ++c)
                if (!ws.Cells(r, c).Formula().empty()) {
                    rows.push_back(r);
                    // Stops at the first such column so each row is added only once.
                    break;
                }
        return rows;
    }

    clsBuilderRebateGenerator generator;
    std::string path;
};

}  // namespace workbooktest

using workbooktest::BuilderRebateWorkbook;
using workbooktest::StubCalculator;

TEST_F(BuilderRebateWorkbook, OneBuilderWithTwoLinesAndAnAdjustment) {
    StubCalculator stub;
    stub.line("Harbor Homes", "Model", 100, 0.05, 10);
    stub.line("Harbor Homes", "Unit", 1, 0.125, 0.12);
    stub.adjustment("Harbor Homes", "Model (R)", "Late lot", 2.5);
    stub.mill(1, 1, 12.62);
    auto ws = write(stub, "one");
    EXPECT_EQ(ws->Name(), "Report");
    EXPECT_EQ(cellText(*ws, 3, 2), "Harbor Homes");
    EXPECT_EQ(ws->Range("DateRange").Text(), "06/01/2009");
    EXPECT_EQ(ws->Range("DateRange").Offset(0, 1).Text(), "06/30/2009");
    EXPECT_EQ(reporttest::rowTexts(*ws, 8, 5), (Row{"Harbor Homes", "Model", "100", "0.05", "10"}));
    EXPECT_EQ(reporttest::rowTexts(*ws, 9, 5), (Row{"Harbor Homes", "Unit", "1", "0.13", "0.12"}));
    EXPECT_EQ(formula(*ws, 8, 6), "");
    EXPECT_EQ(formula(*ws, 9, 6), "=sum(e8:e9)");
    EXPECT_EQ(cellText(*ws, 12, 4), "Total Rebate:");
    EXPECT_TRUE(ws->Cells(12, 4).Font().Bold());
    EXPECT_EQ(formula(*ws, 12, 5), "=sum(e8:e11)");
    EXPECT_EQ(cellText(*ws, 14, 2), "Adjustments:");
    EXPECT_EQ(reporttest::rowTexts(*ws, 14, 5), (Row{"Harbor Homes", "Adjustments:", "Model (R)", "Late lot", "2.5"}));
    EXPECT_EQ(cellText(*ws, 15, 2), "Adjustment Total:");
    EXPECT_EQ(formula(*ws, 15, 5), "=sum(e14:e14)");
    EXPECT_EQ(cellText(*ws, 17, 4), "TOTAL REBATE:");
    EXPECT_EQ(formula(*ws, 17, 5), "=e12+e15");
    EXPECT_EQ(cellText(*ws, 17, 5), "12.62");
    EXPECT_EQ(cellText(*ws, 19, 4), "Mill Allocation");
    EXPECT_EQ(reporttest::rowTexts(*ws, 20, 5), (Row{"", "", "", "Mill", "Amount"}));
    EXPECT_EQ(reporttest::rowTexts(*ws, 21, 5), (Row{"", "", "Model", "North Mill", "12.62"}));
    EXPECT_EQ(cellText(*ws, 23, 4), "Total Allocation:");
    EXPECT_EQ(formula(*ws, 23, 5), "=sum(e21:e22)");
    EXPECT_EQ(ws->Cells(12, 5).Text(), "$10.12");
    EXPECT_FALSE(generator.HasErrors());
}

// With no adjustments, the mill title moves up to row 16, four rows after the total in 12.
// Headings follow in 17, the single mill in 18 and the allocation total in 20, with the blank row
// 19 inside its sum.
TEST_F(BuilderRebateWorkbook, WithoutAdjustmentsTheMillsFollowTheTotal) {
    StubCalculator stub;
    stub.line("Harbor Homes", "Model", 100, 0.05, 10);
    stub.line("Harbor Homes", "Unit", 1, 0.125, 0.12);
    stub.mill(1, 1, 10.12);
    auto ws = write(stub, "noadjust");
    EXPECT_EQ(cellText(*ws, 12, 4), "Total Rebate:");
    EXPECT_EQ(cellText(*ws, 16, 4), "Mill Allocation");
    EXPECT_EQ(usedRows(*ws, 8, 30), (std::vector<int>{8, 9, 12, 16, 17, 18, 20}));
}

// With no lines at all, the adjustment is left out and no rebate total is written, so the mill
// block starts at row 11.
TEST_F(BuilderRebateWorkbook, NoLinesOrOnlyZeroLines) {
    StubCalculator none;
    none.adjustment("Harbor Homes", "Model (R)", "kept out", 5);
    none.mill(1, 1, 5);
    auto ws = write(none, "none");
    // No total and no adjustment block; the mills from row 11.
    EXPECT_EQ(usedRows(*ws, 8, 30), (std::vector<int>{11, 12, 13, 15}));
    EXPECT_EQ(cellText(*ws, 11, 4), "Mill Allocation");
    EXPECT_EQ(cellText(*ws, 13, 4), "North Mill");

    StubCalculator zeros;
    // The all-zero Model line is dropped, while Unit keeps its row through its rate alone. The
    // total therefore lands three rows after row 8.
    zeros.line("Harbor Homes", "Model", 0, 0, 0);
    zeros.line("Harbor Homes", "Unit", 0, 0.5, 0);   // a factor alone still makes a row
    auto zs = write(zeros, "zeros");
    EXPECT_EQ(reporttest::rowTexts(*zs, 8, 5), (Row{"Harbor Homes", "Unit", "0", "0.5", "0"}));
    EXPECT_EQ(cellText(*zs, 11, 4), "Total Rebate:");

    StubCalculator allZero;
    allZero.line("Harbor Homes", "Model", 0, 0, 0);
    // A single all-zero line still yields a total in row 10, summing the two empty rows 8 and 9.
    // With no mills, nothing follows it.
    auto as = write(allZero, "allzero");
    EXPECT_EQ(usedRows(*as, 8, 30), (std::vector<int>{10}));
    EXPECT_EQ(formula(*as, 10, 5), "=sum(e8:e9)");
}

TEST_F(BuilderRebateWorkbook, EachRunOfABuildersLinesHasItsSubtotal) {
    StubCalculator stub;
    stub.line("Harbor Homes", "Model", 10, 1, 10);
    stub.line("Harbor Homes", "Unit", 2, 1, 2);
    stub.line("Harbor Homes North", "Model", 3, 1, 3);
    stub.line("Harbor Homes", "Floor", 4, 1, 4);
    auto ws = write(stub, "two");
    EXPECT_EQ(formula(*ws, 8, 6), "");
    EXPECT_EQ(formula(*ws, 9, 6), "=sum(e8:e9)");
    EXPECT_EQ(formula(*ws, 10, 6), "=sum(e10:e10)");
    EXPECT_EQ(formula(*ws, 11, 6), "=sum(e11:e11)");
    EXPECT_EQ(cellText(*ws, 9, 6), "12");
    EXPECT_EQ(cellText(*ws, 14, 5), "19");
}

// Pairs combine as follows: (1,1) 100 + 50 = 150, (1,2) = 20, (2,1) 10 − 10 = 0 and is dropped,
// (2,0) = 5 with a blank type name. The allocation total is 150 + 20 + 5 = 175, two rows below the
// last mill row.
TEST_F(BuilderRebateWorkbook, MillPaymentsAreSummedByMillAndType) {
    StubCalculator stub;
    stub.line("Harbor Homes", "Model", 10, 1, 10);
    stub.mill(1, 1, 100);
    stub.mill(2, 1, 10);
    stub.mill(1, 2, 20);
    stub.mill(1, 1, 50);    // the same pair as the first: one line
    stub.mill(2, 1, -10);   // sums to 0: no line
    stub.mill(2, 0, 5);     // the blank amount type
    auto ws = write(stub, "mills");
    // No adjustments: the total in row 11, the mill title in 15, the headings in 16.
    EXPECT_EQ(cellText(*ws, 15, 4), "Mill Allocation");
    EXPECT_EQ(reporttest::rowTexts(*ws, 17, 5), (Row{"", "", "Model", "North Mill", "150"}));
    EXPECT_EQ(reporttest::rowTexts(*ws, 18, 5), (Row{"", "", "Unit", "North Mill", "20"}));
    EXPECT_EQ(reporttest::rowTexts(*ws, 19, 5), (Row{"", "", "", "South Mill", "5"}));
    EXPECT_EQ(cellText(*ws, 21, 4), "Total Allocation:");
    EXPECT_EQ(cellText(*ws, 21, 5), "175");

    StubCalculator zeroPairs;
    zeroPairs.mill(1, 1, 10);
    zeroPairs.mill(1, 1, -10);
    auto zs = write(zeroPairs, "zeropairs");
    // Mill pairs that cancel to zero leave only the title, the headings and a total over the one
    // empty row 13.
    EXPECT_EQ(usedRows(*zs, 8, 30), (std::vector<int>{11, 12, 14}));
    EXPECT_EQ(formula(*zs, 14, 5), "=sum(e13:e13)");
}

TEST_F(BuilderRebateWorkbook, ACancelledSaveWritesNothingAndSaysSo) {
    StubCalculator stub;
    stub.line("Harbor Homes", "Model", 10, 1, 10);
    // An empty save answer stands for the cancelled dialog, and the OK answer closes the message
    // it raises. CreateReport then returns an empty path.
    script().answerSaveFile("").answerMsgBox(forms::vbOK);
    EXPECT_EQ(generator.CreateReport(LEDGRA_TEMPLATES_BUILT, *gDB().GetBuilderRegion(21), stub, stub, nullptr), "");
    EXPECT_EQ(script().last().prompt, "Export cancelled.");
    EXPECT_EQ(script().last().title, "Cancelled Operation");
    // A template folder without the template: one message, nothing saved.
    EXPECT_EQ(generator.CreateReport(out("nowhere"), *gDB().GetBuilderRegion(21), stub, stub, nullptr), "");
    ASSERT_TRUE(generator.HasErrors());
    EXPECT_EQ(generator.ErrorCount(), 1);
    // rfind from position 0 returning 0 checks that the message starts with the prefix.
    EXPECT_EQ(generator.ErrorMessages()[0].rfind("Critical Error while Creating Report: [", 0), 0u);
}

TEST_F(BuilderRebateWorkbook, LibreOfficeOpensItWithTheSameSums) {
    // Skips the test when no LibreOffice executable is found.
    LEDGRA_SOFFICE_OR_SKIP(soffice);
    StubCalculator stub;
    stub.line("Harbor Homes", "Model", 100, 0.05, 10);
    stub.line("Harbor Homes", "Unit", 1, 0.125, 0.12);
    stub.adjustment("Harbor Homes", "Model (R)", "Late lot", 2.5);
    stub.mill(1, 1, 12.62);
    write(stub, "judged");
    const auto rows = libreOfficeRows(soffice, path, dir / "judge");
    // Guarantees that rows up to 23 exist before the lambda indexes them.
    ASSERT_GE(rows.size(), 23u);
    // Takes 1-based row and column like the worksheet cells. A column past the end of a short row
    // reads as an empty string.
    auto cell = [&](int r, int c) {
        const auto& row = rows[static_cast<size_t>(r - 1)];
        return static_cast<size_t>(c - 1) < row.size() ? row[static_cast<size_t>(c - 1)] : std::string();
    };
    EXPECT_EQ(cell(3, 2), "Harbor Homes");
    EXPECT_EQ(cell(4, 2), "06/01/2009");
    // LibreOffice computes the formulas itself and reports formatted text. Row 15 shows the 2.5
    // adjustment total as $2.50, and rows 17 and 23 must both reach $12.62.
    EXPECT_EQ(cell(9, 6), "$10.12");
    EXPECT_EQ(cell(12, 5), "$10.12");
    EXPECT_EQ(cell(15, 5), "$2.50");
    EXPECT_EQ(cell(17, 5), "$12.62");
    EXPECT_EQ(cell(23, 5), "$12.62");
}
