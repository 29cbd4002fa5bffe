// The builder rebate calculator for a builder with 100 active children, each with the three
// base types of two due programs (303 lines with the builder's own): "Calculate" over every
// line, and "Next >>" saving the payment with its actuals, transactions, an adjustment and a mill
// payment per builder in its unit of work and writing the workbook.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "areas/buildercalc/fBuilderRebateCalc.h"
#include "bench/OffscreenApplication.h"
#include "bench/data/BenchDatabase.h"
#include "bench/reports/SavingAnswers.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Form.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"

namespace {

// With the builder's own region (ID 1) there are 101 regions in all; each gets the three base
// types of the two programs below, 101 × 3 = 303 lines.
constexpr int kChildren = 100;

// Seeds a fresh database in one transaction and closes that connection, then installs a new
// gateway on the same connection string along with the app settings. The permissions take the
// gateway's DBExec and the login BENCH, so SetAppSetting must come before them for gAppSetting()
// to return the settings just made.
std::shared_ptr<clsDB> installGateway() {
    const std::string cs = databench::freshDatabase("buildercalc");
    ado::Connection c;
    c.Open(cs);
    auto& s = c.session();
    s.begin();
    // Users row BENCH below points at this permission row through PermissionID 901.
    s.executeNative("INSERT INTO UserPermissions (ID, Name, Permission) VALUES (901, 'Admin', 1288490189)");
    s.executeNative("INSERT INTO Users (LoginID, Name, PermissionID) VALUES ('BENCH', 'Bench', 901)");
    s.executeNative("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName, Attributes) VALUES (1, 'Harbor Homes', 0)");
    // The children get IDs 2 to 101, all under builder 1, so every ID from 1 to kChildren + 1 is a
    // region that openCalculator can look up.
    for (int i = 2; i <= kChildren + 1; ++i)
        s.executeNative("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionParentID, BuilderRegionName, Attributes) "
                        "VALUES (?, 1, ?, 0)", {basic::Variant(int32_t{i}), basic::Variant("Subdivision " + std::to_string(i))});
    s.executeNative("INSERT INTO Mill (MillID, MillName) VALUES (1, 'North Mill'), (2, 'South Mill')");
    // Both programs run through 2009, which covers the June 2009 period that openCalculator sets.
    s.executeNative("INSERT INTO RebatePrograms (RebateProgramID, RebateProgramName, RebateProgramEffDate, "
                    "RebateProgramTermDate, RebateProgramTieredCalcCode, RebatePayoutType, RegionTypeCode) VALUES "
                    "(1, 'Volume', '2009-01-01', '2009-12-31', 'R', 'M', 'B'), "
                    "(2, 'Floors', '2009-01-01', '2009-12-31', 'N', 'M', 'B')");
    // Program 1 has base types 1 and 2 with one tier each; program 2 has base type 3 in two tiers,
    // with ceilings of 1000 and 1000000.
    s.executeNative("INSERT INTO RebateTieredAmt (RebateProgramID, RebateBaseTypeID, RebateFactor, RebateCeiling) VALUES "
                    "(1, 1, 0.05, 1000000), (1, 2, 0.1, 1000000), (2, 3, 0.2, 1000), (2, 3, 0.3, 1000000)");
    // The loop starts at 1, so the builder itself is linked to both programs as well as every
    // child.
    for (int i = 1; i <= kChildren + 1; ++i)
        s.executeNative("INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID, RebateProgramID) "
                        "VALUES (?, 99, 1), (?, 99, 2)", {basic::Variant(int32_t{i}), basic::Variant(int32_t{i})});
    // The rows are committed before the gateway opens its own connection, so they can be read
    // through it.
    s.commit();
    c.Close();
    auto gateway = std::make_shared<clsDB>();
    gateway->setConnection(cs);
    SetProgramGateway(gateway);
    SetAppSetting(std::make_unique<clsAppSetting>());
    gAppSetting().Permissions()->setDBExec(gateway->DBExec());
    gAppSetting().Permissions()->setLoginID("BENCH");
    return gateway;
}

// The calculator on the builder and every child, each line with its activity typed.
fBuilderRebateCalc* openCalculator(clsDB& gateway) {
    auto* w = new fBuilderRebateCalc();
    w->Load();
    w->dtPeriodDates[0]->setValue(basic::Variant(basic::Date::fromParts(2009, 6, 1)));
    w->dtPeriodDates[1]->setValue(basic::Variant(basic::Date::fromParts(2009, 6, 30)));
    // Adds regions 1 to 101 in order, the builder first, each fetched through the gateway.
    for (int i = 1; i <= kChildren + 1; ++i) w->setBuilderRegion(gateway.GetBuilderRegion(i));
    auto& g = *w->grdRebate;
    // Starts at FixedRows to skip the header rows; activity is 10 + row % 7, so row 1 gets "11"
    // and row 7 gets "10", and every value falls in 10..16.
    for (long row = g.FixedRows(); row < g.Rows(); ++row) {
        g.setTextMatrix(row, buildercalc::colActivity, std::to_string(10 + row % 7));
        g.setRowStatus(row, controls::grsChanged);
    }
    w->txtBuilderNote->setText("June rebate");
    return w;
}

// Each builder's adjustment of 1.00 and its whole allocation charged to one mill.
void balance(fBuilderRebateCalc& w) {
    // Calculates first so that colRebate holds each line's rebate before the sums below read it.
    w.cmdCalcRebate_Click();
    auto& g = *w.grdRebate;
    // grdMillAlloc and grdAdjustments are indexed alike, one pair per builder; a grid's tag is
    // matched against colRegionID to find that builder's lines.
    for (size_t i = 0; i < w.grdMillAlloc.size(); ++i) {
        const std::string tag = w.grdMillAlloc[i]->property("tag").toString().toStdString();
        // The sum starts at 1 to cover the 1.00 adjustment set below, so the mill allocation
        // equals the rebates plus the adjustment; rebates of 50 give 51.
        basic::Currency rebate = basic::Currency::fromInt(1);
        for (long row = g.FixedRows(); row < g.Rows(); ++row)
            if (g.TextMatrix(row, buildercalc::colRegionID) == tag && w.IsRebateRow(row))
                rebate += buildercalc::CurrencyOrZero(g.CellValue(row, buildercalc::colRebate));
        auto& adjust = *w.grdAdjustments[i];
        adjust.setCellValue(1, 2, basic::Variant(basic::Currency::fromInt(1)));
        adjust.setTextMatrix(1, 3, "Bench");
        adjust.setRowStatus(1, controls::grsChanged);
        auto& mills = *w.grdMillAlloc[i];
        // Charges the whole allocation to mill 1, North Mill.
        mills.setTextMatrix(1, 1, "1");
        mills.setCellValue(1, 3, basic::Variant(rebate));
        mills.setRowStatus(1, controls::grsChanged);
    }
    g.setRow(g.FixedRows());
    w.ComputeCalculatedRebate();
}

void BM_Calculate300Lines(benchmark::State& state) {
    benchsupport::OffscreenApplication();
    auto gateway = installGateway();
    auto* w = openCalculator(*gateway);
    // When SkipWithError is called before the loop, Google Benchmark does not run the loop body.
    if (!w->Rights().calculate) state.SkipWithError("the user may not calculate");
    // Every iteration recalculates the same lines on the one open window.
    for (auto _ : state) w->cmdCalcRebate_Click();
    // Rows minus the single header row gives the line count.
    state.counters["lines"] = static_cast<double>(w->grdRebate->Rows() - 1);
    w->Unload();
    // Unloads every form and clears the gateway, so the next benchmark starts with no windows and
    // no database.
    forms::UnloadAllForms();
    SetProgramGateway(nullptr);
}
BENCHMARK(BM_Calculate300Lines)->Unit(benchmark::kMillisecond);

void BM_NextSaves300LinesAndWritesTheWorkbook(benchmark::State& state) {
    benchsupport::OffscreenApplication();
    // The folder name carries the process ID, so concurrent runs do not share it; the dialog
    // provider below is built on it and the folder is removed at the end.
    const std::string dir =
        std::filesystem::temp_directory_path().string() + "/ledgra-buildercalc-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    setenv("LEDGRA_TEMPLATES_DIR", LEDGRA_TEMPLATES_BUILT, 1);
    forms::SetDialogProvider(std::make_shared<benchsupport::SavingAnswers>(dir));
    auto gateway = installGateway();
    // Only cmdDone_Click is timed; opening and balancing a fresh calculator, and the checks after
    // it, run with timing paused.
    for (auto _ : state) {
        state.PauseTiming();
        auto* w = openCalculator(*gateway);
        balance(*w);
        state.ResumeTiming();
        w->cmdDone_Click();
        state.PauseTiming();
        // Read before Unload, while the window is still there.
        const bool written = w->PaymentSaved() && !w->WorkbookPath().empty();
        w->Unload();
        if (!written) {
            state.SkipWithError("the payment or the workbook was not written");
            break;
        }
        state.ResumeTiming();
    }
    forms::UnloadAllForms();
    forms::SetDialogProvider(nullptr);
    SetProgramGateway(nullptr);
    std::filesystem::remove_all(dir);
}
// Each iteration saves a full payment and writes a workbook, so the count is held at 3.
BENCHMARK(BM_NextSaves300LinesAndWritesTheWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

