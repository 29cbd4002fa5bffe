// What the calculator pays for a tiered program, worked by hand: each calc code with one, two and
// three tiers, and an activity below, at and above a ceiling. Builder 21 Harbor Homes has one
// program of the case's code on base type 1 (Model), due monthly; the period is June 2009 and
// nothing was paid before, so the tiered amount is the tiers' own arithmetic:
//   R  the running total at the rate of the first tier whose ceiling covers it (none: 0);
//   N  each slice at the rate of the tier it falls in; what lies above the last ceiling is unpaid;
//   S  nothing tiered: Activity x the line's factor;
//   B  each tier's Activity x rate, capped at its ceiling, subtracted from Activity x the factor.
// A line's factor is 0 for R and N, and for S and B the first tier's rate, the second's when
// there are two, 0 from three on.
#include <QPointer>
#include <filesystem>

#include "areas/buildercalc/BuilderCalcRules.h"
#include "GridTyping.h"
#include "areas/buildercalc/fBuilderRebateCalc.h"
#include "data/clsDB.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "platform/workbook/Workbook.h"
#include "support/AreaTest.h"

using namespace buildercalc;
using basic::Currency;
using basic::Variant;

namespace tiertabletest {

struct Tier { double ceiling, factor; };

class TierRebateTable : public testsupport::AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        setenv("LEDGRA_TEMPLATES_DIR", LEDGRA_TEMPLATES_BUILT, 1);
        fillCustomers();
        run("INSERT INTO Mill (MillID, MillName) VALUES (1, 'North Mill')");
        run("UPDATE BuilderRebateBaseType SET ReductionTypeID = 1 WHERE BuilderRebateBaseTypeID = 1");
        signIn(testsupport::kAdministrator);
    }
    void TearDown() override {
        if (window) window->Unload();
        unsetenv("LEDGRA_TEMPLATES_DIR");
        AreaTest::TearDown();
    }

    void program(const std::string& code, const std::vector<Tier>& tiers) {
        for (const char* table : {"RebatePaymentTrans", "BuilderRegionPayment", "BuilderRebateBaseAmt", "RebateTieredAmt",
                                  "RebatePrograms"})
            run(std::string("DELETE FROM ") + table);
        run("INSERT INTO RebatePrograms (RebateProgramName, RebateProgramEffDate, RebateProgramTermDate, "
            "RebateProgramTieredCalcCode, RebatePayoutType, RegionTypeCode) VALUES ('Tiers " + code +
            "', '01-Jan-2009', '31-Dec-2009', '" + code + "', 'M', 'B')");
        const std::string id = std::to_string(count("SELECT MAX(RebateProgramID) FROM RebatePrograms"));
        for (const Tier& t : tiers)
            run("INSERT INTO RebateTieredAmt (RebateProgramID, RebateBaseTypeID, CalculationTypeCode, RebateFactor, "
                "RebateCeiling) VALUES (" + id + ", 1, '" + code + "', " + basic::CStr(Variant(t.factor)) + ", " +
                basic::CStr(Variant(t.ceiling)) + ")");
        run("INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID, RebateProgramID) VALUES (21, 99, " +
            id + ")");
    }

    fBuilderRebateCalc& open() {
        if (window) window->Unload();
        window = new fBuilderRebateCalc();
        window->Load();
        window->dtPeriodDates[0]->setValue(Variant(basic::Date::fromParts(2009, 6, 1)));
        window->dtPeriodDates[1]->setValue(Variant(basic::Date::fromParts(2009, 6, 30)));
        window->setBuilderRegion(gDB().GetBuilderRegion(21));
        return *window;
    }
    static bool enter(controls::Grid& grid, long row, long col, const std::string& text) {
        return buildercalctest::Enter(grid, row, col, text);
    }

    QPointer<fBuilderRebateCalc> window;
};

}  // namespace tiertabletest

using tiertabletest::Tier;
using tiertabletest::TierRebateTable;

TEST_F(TierRebateTable, EachCalcCodeWithOneTwoAndThreeTiersPaysWhatTheTiersGive) {
    // Ceilings 100, 200, 300 at 5 %, 10 %, 20 % for R, N and S, activity about the first ceiling;
    // for B the ceilings cap the tier's amount, so its activity puts the first tier's amount
    // below, at and above its cap.
    const std::vector<Tier> rates{{100, 0.05}, {200, 0.10}, {300, 0.20}};
    struct Case {
        const char* code;
        size_t tiers;
        const char* activity;
        const char* factor;
        double rebate;
    };
    const Case cases[] = {
        {"R", 1, "50", "0", 2.50},    {"R", 1, "100", "0", 5.00},   {"R", 1, "150", "0", 0.00},
        {"R", 2, "50", "0", 2.50},    {"R", 2, "100", "0", 5.00},   {"R", 2, "150", "0", 15.00},
        {"R", 3, "50", "0", 2.50},    {"R", 3, "100", "0", 5.00},   {"R", 3, "150", "0", 15.00},
        {"N", 1, "50", "0", 2.50},    {"N", 1, "100", "0", 5.00},   {"N", 1, "150", "0", 5.00},
        {"N", 2, "50", "0", 2.50},    {"N", 2, "100", "0", 5.00},   {"N", 2, "150", "0", 10.00},
        {"N", 3, "50", "0", 2.50},    {"N", 3, "100", "0", 5.00},   {"N", 3, "150", "0", 10.00},
        {"S", 1, "50", "0.05", 2.50}, {"S", 1, "100", "0.05", 5.00}, {"S", 1, "150", "0.05", 7.50},
        {"S", 2, "50", "0.1", 5.00},  {"S", 2, "100", "0.1", 10.00}, {"S", 2, "150", "0.1", 15.00},
        {"S", 3, "50", "0", 0.00},    {"S", 3, "100", "0", 0.00},    {"S", 3, "150", "0", 0.00},
        // 1000 x 5 % = 50 under the cap of 100 is all subtracted; 2000 reaches it; 3000 gives 150,
        // of which 100 is subtracted. Two tiers: 1000 gives 50 + 100, 2000 gives 100 + 200 and
        // 3000 gives 100 + 200 (both capped). Three tiers add 200, 300 and 300 (capped at 300).
        {"B", 1, "1000", "0.05", 0.00},    {"B", 1, "2000", "0.05", 0.00},    {"B", 1, "3000", "0.05", 50.00},
        {"B", 2, "1000", "0.1", -50.00},   {"B", 2, "2000", "0.1", -100.00},  {"B", 2, "3000", "0.1", 0.00},
        {"B", 3, "1000", "0", -350.00},    {"B", 3, "2000", "0", -600.00},    {"B", 3, "3000", "0", -600.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " with " + std::to_string(c.tiers) + " tiers, activity " + c.activity);
        program(c.code, std::vector<Tier>(rates.begin(), rates.begin() + static_cast<long>(c.tiers)));
        auto& w = open();
        auto& g = *w.grdRebate;
        ASSERT_EQ(g.Rows(), 2);
        EXPECT_EQ(basic::CStr(g.CellValue(1, colFactor)), c.factor);
        ASSERT_TRUE(enter(g, 1, colActivity, c.activity));
        w.cmdCalcRebate_Click();
        const Currency rebate = Currency::fromDouble(c.rebate);
        EXPECT_EQ(g.CellValue(1, colRebate), Variant(rebate));
        EXPECT_EQ(w.txtCalcRebate[0]->Text(), MoneyText(rebate));
        EXPECT_EQ(w.txtCalcRebate[1]->Text(), MoneyText(rebate));
        EXPECT_EQ(w.txtTotalRebate->Text(), MoneyText(rebate));
    }
}

// A retro program of 50 @ $20 and 1000 @ $30 with 60 units pays 60 x $30 once: on the line,
// in the saved payment, in its mill allocation and in the workbook.
TEST_F(TierRebateTable, ARetroRebateIsSavedAndReportedAsTheTiersGiveIt) {
    program("R", {{50, 20}, {1000, 30}});
    auto& w = open();
    auto& g = *w.grdRebate;
    ASSERT_TRUE(enter(g, 1, colActivity, "60"));
    EXPECT_EQ(g.CellValue(1, colRebate), Variant(Currency()));   // the tiered part comes with "Calculate"
    w.cmdCalcRebate_Click();
    const Currency due = Currency::fromInt(1800);
    EXPECT_EQ(g.CellValue(1, colRebate), Variant(due));
    EXPECT_EQ(w.txtTotalRebate->Text(), MoneyText(due));

    w.txtBuilderNote->setText("June rebate");
    g.Select(1, colActivity);
    w.ShowRegionGrids(21);
    auto& mills = *w.grdMillAlloc[fBuilderRebateCalc::FindVisibleGrid(w.grdMillAlloc)];
    ASSERT_TRUE(enter(mills, 1, 1, "1"));   // North Mill takes the remainder
    EXPECT_EQ(mills.CellValue(1, 3), Variant(due));
    const std::string book = (folder() / "retro.xls").string();
    script().answerSaveFile(book).answerMsgBox(forms::vbNo);
    w.cmdDone_Click();
    ASSERT_TRUE(w.PaymentSaved());

    const std::string id = std::to_string(w.PaymentID());
    EXPECT_EQ(basic::CCur(scalar("SELECT BuilderRegionPaymentAmt FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = " + id)),
              due);
    EXPECT_EQ(basic::CCur(scalar("SELECT SUM(RebateAmt) FROM BuilderMillAllocPayment WHERE BuilderRegionPaymentID = " + id)),
              due);

    ASSERT_TRUE(std::filesystem::exists(w.WorkbookPath()));
    auto workbook = workbook::Workbook::open(w.WorkbookPath());
    auto& ws = *workbook->ActiveSheet();
    auto text = [&ws](int r, int c) { return basic::CStr(ws.Cells(r, c).Value()); };
    EXPECT_EQ(text(8, 3), "60");
    EXPECT_EQ(text(8, 5), "1800");
    int totals = 0;
    for (int r = 9; r <= 30; ++r) {
        const std::string caption = text(r, 4);
        if (caption != "Total Rebate:" && caption != "TOTAL REBATE:") continue;
        ++totals;
        EXPECT_EQ(text(r, 5), "1800") << caption;
    }
    EXPECT_GE(totals, 1);
}
