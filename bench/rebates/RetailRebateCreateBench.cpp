// "Create!" of the retail rebate wizard for a retailer of 1,000 stores with a year of sales over
// 20 products, two other rebates and two mills, up to the saved workbook: step 2's fill of the
// work table, the payment with its posted rates, the generator's stages (layout, one sales
// query per tree row and month, formulas, the payment's report, the mill shares evaluated and
// stored) and the save. Reports the saved file's size and the process's peak memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/OffscreenApplication.h"
#include "bench/data/BenchDatabase.h"
#include "bench/rebates/RebateBench.h"
#include "areas/rebates/RetailRebateGenerator.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "platform/ado/Ado.h"
#include "platform/workbook/Workbook.h"
#include "reports/clsGeneratorState.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"

namespace rebatecreatebench {

constexpr int kStores = 1000, kProducts = 20, kMonths = 12;

void installDatabase() {
    const std::string cs = databench::freshDatabase("rebate-create");
    ado::Connection c;
    c.Open(cs);
    auto& s = c.session();
    s.begin();
    rebatebench::addAdministrator(s);
    s.executeNative("DELETE FROM Product");
    for (int p = 1; p <= kProducts; ++p)
        s.executeNative("INSERT INTO Product (ProductTypeID, ProductDesc, PrintVisible) VALUES (?, ?, 1)",
                        {p, "Product " + std::to_string(p)});
    s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, Attributes) VALUES (1, 'Harbor', 0)");
    s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, Attributes) "
                    "VALUES (2, 1, 'North', 0)");
    s.executeNative("INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionName) VALUES (1, 'Tidewater')");
    s.executeNative("INSERT INTO RetailerRegionRebateInfo (RetailerRegionID, RebatePercent, RebateTypeAdvanced) VALUES (1, 0.05, 0)");
    for (int k = 1; k <= 2; ++k) {
        s.executeNative("INSERT INTO RetailRebateType (RetailRebateTypeID, RetailRebateTypeDesc) VALUES (?, ?)",
                        {k, "Type " + std::to_string(k)});
        s.executeNative("INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID, RetailRebateTypeID, OtherRebatePercent, "
                        "RebateActive, [All], Hub) VALUES (1, ?, 0.01, 1, ?, 1)", {k, k % 2});
    }
    for (int m = 1; m <= 2; ++m) {
        s.executeNative("INSERT INTO Mill (MillID, MillName, Inactive) VALUES (?, ?, 0)", {m, "Mill " + std::to_string(m)});
        s.executeNative("INSERT INTO RetailMillAlloc (RetailMillAllocID, RetailerRegionID, MillID) VALUES (?, 1, ?)", {m, m});
        s.executeNative("INSERT INTO RetailMillAllocByPercent (RetailMillAllocID, AllocPercent) VALUES (?, 0.5)", {m});
    }
    static const int kinds[] = {0x10000000, 0x20000000, 0x40000000};
    for (int i = 0; i < kStores; ++i) {
        const int store = 10 + i;
        s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, Attributes, "
                        "RetailerStoreState, RetailerStoreNo) VALUES (?, 2, ?, ?, 'MA', ?)",
                        {store, "Store " + std::to_string(i), 4 | kinds[i % 3], std::to_string(i)});
        s.executeNative("INSERT INTO DistributorRetailerRegion (DistroRetailID, DistributorRegionID, RetailerRegionID) "
                        "VALUES (?, 1, ?)", {store, store});
        for (int month = 1; month <= kMonths; ++month)
            for (int p = 1; p <= kProducts; ++p)
                if ((i + p + month) % 4 == 0)   // each store buys a quarter of the products each month
                    s.executeNative("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesDate, "
                                    "RetailerRegionSalesAmt, RetailerRegionID, DistributorRegionID) VALUES (?, ?, ?, ?, ?, 1)",
                                    {store, p, "2024-" + std::string(month < 10 ? "0" : "") + std::to_string(month) + "-15",
                                     100.25 + i + p, store});
    }
    s.commit();
    c.Close();
    rebatebench::installGateway(cs);
}

double peakMemoryMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

double since(std::chrono::steady_clock::time_point& start) {
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - start).count();
    start = now;
    return seconds;
}

void BM_CreateRebate1000StoresYear(benchmark::State& state) {
    benchsupport::OffscreenApplication();
    installDatabase();
    const std::string folder = LEDGRA_TEMPLATES_BUILT;
    const std::string file = std::filesystem::temp_directory_path().string() + "/ledgra-rebate-bench.xlsx";
    auto exec = gDB().DBExec();
    double fill = 0, payment = 0, save = 0, total = 0;
    rebates::RetailRebateGenerator::StageTimes stages;
    for (auto _ : state) {
        auto clock = std::chrono::steady_clock::now();
        const auto started = clock;
        exec->RunSPReturnString(
            "RetailerRebatePseudoPostEdit",
            {exec->BuildParamArrayElement("@retval", ado::adVarChar, 1000, basic::Variant(std::string()), ado::adParamOutput),
             exec->BuildParamArrayElement("@RegionID", ado::adInteger, 4, basic::Variant(int32_t{1}), ado::adParamInput),
             exec->BuildParamArrayElement("@StartDate", ado::adVarChar, 10, basic::Variant(std::string("01/01/2024")),
                                          ado::adParamInput),
             exec->BuildParamArrayElement("@EndDate", ado::adVarChar, 10, basic::Variant(std::string("12/31/2024")),
                                          ado::adParamInput)});
        fill += since(clock);
        auto g = std::make_shared<rebates::RetailRebateGenerator>();
        g->setRetailerRegion(gDB().GetRetailerRegion(1));
        g->setRetailerRebateInfo(gDB().GetMostRecentRetailerRegionRebateInfo(1));
        g->setRetailerRebateOther(gDB().GetRetailerRebateOtherCollection(1));
        g->setRetailMillAlloc(gDB().GetRetailMillAllocCollection(1));
        g->setVisualOptions(gDB().GetRetailRebateVisualOptionCollection(1));
        g->setStartDate("01/01/2024");
        g->setEndDate("12/31/2024");
        g->SaveTotalRebateAmount(basic::Currency::fromInt(1000), "bench");
        payment += since(clock);
        g->CreateSpreadsheet(folder, nullptr, false, basic::Currency::fromInt(1000));
        if (g->HasErrors()) state.SkipWithError(g->ErrorMessages().front().c_str());
        since(clock);
        const auto& s = g->Stages();
        stages.layout += s.layout;
        stages.monthSales += s.monthSales;
        stages.formulas += s.formulas;
        stages.report += s.report;
        stages.allocation += s.allocation;
        g->ResultWorkBook()->SaveAs(file);
        save += since(clock);
        g->ShutDown();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["fill_s"] = fill / n;
    state.counters["payment_posting_s"] = payment / n;
    state.counters["layout_s"] = stages.layout / n;
    state.counters["month_sales_s"] = stages.monthSales / n;
    state.counters["formulas_s"] = stages.formulas / n;
    state.counters["report_s"] = stages.report / n;
    state.counters["allocation_recalc_s"] = stages.allocation / n;
    state.counters["save_s"] = save / n;
    state.counters["total_s"] = total / n;
    state.counters["file_KB"] = static_cast<double>(std::filesystem::file_size(file)) / 1024.0;
    state.counters["peak_MB"] = peakMemoryMB();
    std::filesystem::remove(file);
}
BENCHMARK(BM_CreateRebate1000StoresYear)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace rebatecreatebench
