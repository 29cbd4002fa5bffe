// The retail rebate wizard's store rates step on the offscreen platform: one reload ("Refresh")
// for a retailer of 1,000 stores with five other rebates and 1,000 typed rates kept: the work
// rows refilled and bound, the typed rates written back, the payments and totals computed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/OffscreenApplication.h"
#include "bench/data/BenchDatabase.h"
#include "bench/rebates/RebateBench.h"
#include "areas/rebates/RetailRebateWizard.h"
#include "areas/rebates/fRetailRebateGen1.h"
#include "areas/rebates/fRetailRebateGen2.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "platform/ado/Ado.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Form.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"

namespace {

constexpr int kStores = 1000, kOtherRebates = 5;

void installGateway() {
    const std::string cs = databench::freshDatabase("rebates");
    ado::Connection c;
    c.Open(cs);
    auto& s = c.session();
    s.begin();
    rebatebench::addAdministrator(s);
    s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, Attributes) VALUES (1, 'Harbor', 0)");
    s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, Attributes) "
                    "VALUES (2, 1, 'North', 0)");
    s.executeNative("INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionName) VALUES (1, 'Tidewater')");
    s.executeNative("INSERT INTO RetailerRegionRebateInfo (RetailerRegionID, RebatePercent, RebateTypeAdvanced) VALUES (1, 0.05, 0)");
    for (int k = 1; k <= kOtherRebates; ++k) {
        s.executeNative("INSERT INTO RetailRebateType (RetailRebateTypeID, RetailRebateTypeDesc) VALUES (?, ?)",
                        {k, "Type " + std::to_string(k)});
        s.executeNative("INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID, RetailRebateTypeID, OtherRebatePercent, "
                        "RebateActive, [All], Hub) VALUES (1, ?, 0.01, 1, ?, 1)", {k, k % 2});
    }
    static const int kinds[] = {0x10000000, 0x20000000, 0x40000000};
    for (int i = 0; i < kStores; ++i) {
        const int store = 10 + i;
        s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, Attributes, "
                        "RetailerStoreState, RetailerStoreNo) VALUES (?, 2, ?, ?, 'MA', ?)",
                        {store, "Store " + std::to_string(i), 4 | kinds[i % 3], std::to_string(i)});
        s.executeNative("INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) VALUES (1, ?)", {store});
        s.executeNative("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesDate, "
                        "RetailerRegionSalesAmt, RetailerRegionID, DistributorRegionID) SELECT DistroRetailID, 1, "
                        "'2024-02-10', ?, ?, 1 FROM DistributorRetailerRegion WHERE RetailerRegionID = ?",
                        {1000.25 + i, store, store});
    }
    s.commit();
    c.Close();
    rebatebench::installGateway(cs);
}

void BM_StoreRatesReload1000Stores(benchmark::State& state) {
    benchsupport::OffscreenApplication();
    installGateway();
    auto region = gDB().GetRetailerRegion(1);
    auto& step1 = forms::Default<fRetailRebateGen1>();
    step1.setRetailerRegion(region);
    auto& step2 = forms::Default<fRetailRebateGen2>();
    step2.setRetailerRegion(region);
    // A rate typed for every store: copied from the first store and pasted down the column.
    auto& grid = *step2.grdRebates;
    grid.Select(1, 8);
    step2.mnuEditCopy_Click();
    grid.Select(1, 7, grid.Rows() - 1, 7);
    step2.mnuEditPaste_Click();
    for (auto _ : state) step2.cmdRefresh_Click();
    state.counters["stores"] = static_cast<double>(grid.Rows() - grid.FixedRows());
    state.counters["kept"] = static_cast<double>(step2.KeptRates().size());
    forms::UnloadAllForms();
}
BENCHMARK(BM_StoreRatesReload1000Stores)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
