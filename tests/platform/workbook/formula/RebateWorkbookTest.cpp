// A retail rebate workbook in miniature, built through the object model the way the rebate
// generator builds it: month sheets copied from the Master, the Master summing them
// across sheets, named totals, mill allocations as fractions of the named rebate total,
// and adjustment rows inserted above the totals afterwards. The values the engine computes
// must equal LibreOffice's after a full recalculation of the saved file.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/workbook/Workbook.h"
#include "platform/workbook/formula/Formula.h"
#include "platform/workbook/formula/LibreOffice.h"

namespace {

using workbook::Workbook;
using workbook::Worksheet;

constexpr int kFirstStore = 5, kLastStore = 7;  // S = 7
constexpr double kJan[3][2] = {{1200.25, 310.0}, {0.0, 455.5}, {980.75, 12.125}};
constexpr double kFeb[3][2] = {{1100.0, 290.5}, {75.25, 0.0}, {1010.0, 40.0}};
constexpr double kRebate[3] = {61.27, 22.78, 102.2};
constexpr double kMillFractions[2] = {0.333333333333333, 0.666666666666667};
constexpr double kRebateAdjustments[2] = {-25.5, 40.0};
constexpr double kMillAdjustment = 5.0;

struct RebateWorkbook {
    std::shared_ptr<Workbook> book;
    std::shared_ptr<Worksheet> master;
};

RebateWorkbook buildRebateWorkbook() {
    RebateWorkbook w;
    w.book = Workbook::create();
    auto master = w.master = w.book->Worksheets(1);
    master->setName("Master");
    master->AddName("Title", "=$B$2");
    master->Range("Title").setValue("Region");

    // Headings, store rows with their row totals, product totals row.
    master->Range("F4").setValue("Oak");
    master->Range("G4").setValue("Maple");
    master->Range("H4").setValue("Total");
    master->Range("I4").setValue("Volume Rebate");
    for (int r = kFirstStore; r <= kLastStore; ++r) master->Cells(r, 2).setValue("Store " + std::to_string(r - 4));
    master->Range("H5").setFormula("=sum(F5:G5)");
    master->Range("H5:H7").FillDown();
    master->Range("B8").setValue("Product Totals");
    master->Range("F8").setFormula("=sum(F5:F7)");
    master->Range("F8:H8").FillRight();
    master->AddName("TotalPurchases", "=$H$8");

    // Month sheets: later months first, each placed right after the Master.
    for (const char* month : {"Feb 2005", "Jan 2005"}) {
        auto copy = master->Copy(master);
        copy->setName(month);
        copy->Range("Title").setValue(std::string("Region, ") + month);
    }
    auto jan = w.book->Worksheets("Jan 2005");
    auto feb = w.book->Worksheets("feb 2005");
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            jan->Cells(kFirstStore + i, 6 + j).setValue(kJan[i][j]);
            feb->Cells(kFirstStore + i, 6 + j).setValue(kFeb[i][j]);
        }

    // The Master's product cells sum the month sheets.
    master->Range("F5").setFormula("='Jan 2005'!F5 + 'Feb 2005'!F5");
    master->Range("F5:G5").FillRight();
    master->Range("F5:G8").FillDown();

    // Rebate report column and its total.
    for (int i = 0; i < 3; ++i) master->Cells(kFirstStore + i, 9).setValue(kRebate[i]);
    master->Range("I8").setFormula("=sum(I5:I7)");

    // Totals section.
    master->Range("B10").setValue("Total Purchases:");
    master->Range("F10").setFormula("=" + master->Range("TotalPurchases").Address(false, false));
    master->Range("B11").setValue(master->Range("I4").Value());
    master->Range("F11").setFormula("=I8");
    master->Range("B12").setValue("TOTAL REBATE:");
    master->AddName("TotalRebateAmount", "=$F$12");
    master->Range("F12").setFormula("=sum(F11:F11)");

    // Mill allocation block.
    master->Range("B15").setValue("Mill Allocation");
    master->Range("F15").setValue("Mill A");
    master->Range("G15").setValue("Mill B");
    master->Range("B16").setValue("Computed Allocation:");
    master->AddName("TotalMillAllocRebateAmount", "=$B$16");
    master->Range("F16").setFormula("=TotalRebateAmount * 0.333333333333333");
    master->Range("G16").setFormula("=TotalRebateAmount * 0.666666666666667");

    // Payment adjustments: rows inserted at the total rebate row, which moves down.
    int t = master->Range("TotalRebateAmount").Row();
    for (double adj : kRebateAdjustments) {
        master->Rows(t).Insert();
        master->Cells(t, 2).setValue("Adjustment: note");
        master->Cells(t, 6).setValue(adj);
        ++t;
    }
    master->Cells(t, 6).setFormula("=sum(F11:F" + std::to_string(t - 1) + ")");

    // A mill adjustment row above the computed allocation row, then the allocation total.
    int a = master->Range("TotalMillAllocRebateAmount").Row();
    master->Rows(a).Insert();
    master->Cells(a, 2).setValue("Adjustment: freight");
    master->Cells(a, 6).setValue(kMillAdjustment);
    int last = master->Range("TotalMillAllocRebateAmount").Row();
    master->Cells(last + 1, 2).setValue("TOTAL ALLOCATION:");
    master->Cells(last + 1, 6).setFormula("=Sum(F" + std::to_string(a) + ":F" + std::to_string(last) + ")");
    master->Range(master->Cells(last + 1, 6), master->Cells(last + 1, 7)).FillRight();
    return w;
}

double number(const basic::Variant& v) {
    const auto* d = std::get_if<double>(&v.storage());
    EXPECT_NE(d, nullptr) << "not a number: " << v.typeName();
    return d ? *d : NAN;
}

TEST(RebateWorkbook, EngineComputesTheTotalsAndAllocations) {
    auto w = buildRebateWorkbook();
    auto& m = *w.master;

    double purchases = 0, rebate = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) purchases += kJan[i][j] + kFeb[i][j];
        rebate += kRebate[i];
    }
    double totalRebate = rebate + kRebateAdjustments[0] + kRebateAdjustments[1];

    // Names followed the inserted rows.
    EXPECT_EQ(m.Range("TotalRebateAmount").Row(), 14);
    EXPECT_EQ(m.Range("TotalMillAllocRebateAmount").Row(), 19);
    EXPECT_EQ(m.Range("TotalPurchases").Row(), 8);
    EXPECT_EQ(m.Range("F19").Formula(), "=TotalRebateAmount * 0.333333333333333");
    EXPECT_EQ(m.Range("F14").Formula(), "=sum(F11:F13)");
    EXPECT_EQ(m.Range("G8").Formula(), "='Jan 2005'!G8 + 'Feb 2005'!G8");

    EXPECT_NEAR(number(m.Range("F5").Value()), kJan[0][0] + kFeb[0][0], 1e-9);
    EXPECT_NEAR(number(m.Range("H8").Value()), purchases, 1e-9);
    EXPECT_NEAR(number(m.Range("F10").Value()), purchases, 1e-9);
    EXPECT_NEAR(number(m.Range("F11").Value()), rebate, 1e-9);
    EXPECT_NEAR(number(m.Range("TotalRebateAmount").Value()), totalRebate, 1e-9);
    EXPECT_NEAR(number(m.Range("F19").Value()), totalRebate * kMillFractions[0], 1e-9);
    EXPECT_NEAR(number(m.Range("G19").Value()), totalRebate * kMillFractions[1], 1e-9);
    EXPECT_NEAR(number(m.Range("F20").Value()), totalRebate * kMillFractions[0] + kMillAdjustment, 1e-9);
    EXPECT_NEAR(number(m.Range("G20").Value()), totalRebate * kMillFractions[1], 1e-9);

    // Read back the way the generator saves the payments: currency with four decimals.
    basic::Currency millA = basic::CCur(m.Range("F19").Value());
    EXPECT_EQ(millA, basic::Currency::fromDouble(totalRebate * kMillFractions[0]));

    // A write the totals depend on is seen at once.
    w.book->Worksheets("Jan 2005")->Range("F5").setValue(kJan[0][0] + 100);
    EXPECT_NEAR(number(m.Range("F10").Value()), purchases + 100, 1e-9);
    // Each month sheet kept its own title through its own sheet-scoped name.
    EXPECT_EQ(w.book->Worksheets("Jan 2005")->Range("Title").Value(), basic::Variant("Region, Jan 2005"));
    EXPECT_EQ(m.Range("Title").Value(), basic::Variant("Region"));
}

TEST(RebateWorkbook, SameValuesAsLibreOfficeAfterRecalculation) {
    LEDGRA_SOFFICE_OR_SKIP(soffice);
    auto w = buildRebateWorkbook();
    int compared = formula_test::compareWithLibreOffice(*w.book, soffice, formula_test::freshTestDir("rebate_vs_libreoffice"));
    EXPECT_GE(compared, 30);  // the comparison did cover the formulas
}

}  // namespace
