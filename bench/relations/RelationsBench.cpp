// The relation windows against a large retailer tree: loading the builder-to-retailers window
// and the older distributor-to-retailers dialog over 10,100 retailer regions (100 retailers of
// ten divisions of nine stores), and OK of the older retailer-to-distributors dialog for a
// retailer of 1,000 regions with three distributors ticked.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "areas/relations/cfrmBuilderRetailRelation.h"
#include "areas/relations/fRegionRelation.h"
#include "bench/OffscreenApplication.h"
#include "bench/data/BenchDatabase.h"
#include "data/SQLExec.h"
#include "data/clsBuilderRegion.h"
#include "data/clsDB.h"
#include "data/clsDistributorRegion.h"
#include "data/clsRetailerRegion.h"
#include "platform/ado/Ado.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Form.h"

namespace {

std::shared_ptr<clsDB> installGateway(const std::string& cs) {
    auto gateway = std::make_shared<clsDB>();
    gateway->setConnection(cs);
    SetProgramGateway(gateway);
    return gateway;
}

// `tops` retailers of `divisions` divisions of `stores` stores each; three distributors, a builder.
std::string retailerTree(const char* name, int tops, int divisions, int stores) {
    const std::string cs = databench::freshDatabase(name);
    ado::Connection c;
    c.Open(cs);
    auto& s = c.session();
    s.begin();
    int id = 0;
    const auto add = [&](int parent, const std::string& desc) {
        ++id;
        s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, RetailerRegionParentID, "
                        "RetailerStoreState, Attributes) VALUES (?, ?, ?, 'TX', 0)",
                        {basic::Variant(int32_t(id)), basic::Variant(desc),
                         parent ? basic::Variant(int32_t(parent)) : basic::Variant::Null()});
        return id;
    };
    for (int t = 0; t < tops; ++t) {
        const int top = add(0, "Retailer " + std::to_string(t));
        for (int d = 0; d < divisions; ++d) {
            const int division = add(top, "Division " + std::to_string(d));
            for (int st = 0; st < stores; ++st) add(division, "Store " + std::to_string(st));
        }
    }
    for (int d = 1; d <= 3; ++d)
        s.executeNative("INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionName, Attributes) "
                        "VALUES (?, ?, 0)",
                        {basic::Variant(int32_t(100000 + d)), basic::Variant("Distributor " + std::to_string(d))});
    s.executeNative("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName, Attributes) VALUES (1, 'Builder', 0)");
    s.executeNative("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID) VALUES (1, 5)");
    s.commit();
    return cs;
}

void BM_BuilderToRetailersLoad10000(benchmark::State& state) {
    benchsupport::OffscreenApplication();
    auto gateway = installGateway(retailerTree("relations_builder", 100, 10, 9));
    for (auto _ : state) {
        auto relation = std::make_shared<cfrmBuilderRetailRelation>();
        relation->Prepare(gateway->GetBuilderRegion(1));
        if (relation->Window()->tvCust->NodeCount() != 10100) state.SkipWithError("the tree is not whole");
        relation->Release();
    }
    state.counters["regions"] = 10100;
    forms::UnloadAllForms();
    SetProgramGateway(nullptr);
}
BENCHMARK(BM_BuilderToRetailersLoad10000)->Unit(benchmark::kMillisecond);

void BM_DistroRetailDialogLoad10000(benchmark::State& state) {
    benchsupport::OffscreenApplication();
    auto gateway = installGateway(retailerTree("relations_older", 100, 10, 9));
    for (auto _ : state) {
        auto* dialog = new fDistroRetailRelation();
        dialog->Load();
        dialog->LoadData(gateway->GetDistributorRegion(100001));
        if (dialog->tree->NodeCount() != 10100) state.SkipWithError("the tree is not whole");
        dialog->Unload();
    }
    state.counters["regions"] = 10100;
    forms::UnloadAllForms();
    SetProgramGateway(nullptr);
}
BENCHMARK(BM_DistroRetailDialogLoad10000)->Unit(benchmark::kMillisecond);

// One retailer of 9 divisions of 110 stores and itself: 1,000 regions.
void BM_RetailDistroDialogOk1000(benchmark::State& state) {
    benchsupport::OffscreenApplication();
    const std::string cs = retailerTree("relations_ok", 1, 9, 110);
    auto gateway = installGateway(cs);
    for (auto _ : state) {
        state.PauseTiming();
        gateway->DBExec()->ExecSQL("DELETE FROM DistributorRetailerRegion");
        auto* dialog = new fRetailDistroRelation();
        dialog->Load();
        dialog->LoadData(gateway->GetRetailerRegion(1));
        for (int d = 1; d <= 3; ++d) {
            controls::Node* node = dialog->tree->node("TVP" + std::to_string(100000 + d));
            node->setChecked(true);
            dialog->NodeCheck(node);
        }
        state.ResumeTiming();
        dialog->cmdOK_Click();
        state.PauseTiming();
        dialog->Unload();
        state.ResumeTiming();
    }
    if (gateway->DBExec()->ExecSimpleSQL("SELECT COUNT(*) FROM DistributorRetailerRegion", true)
            ->Fields(basic::Variant(int32_t{0})).Value().toLong() != 3000)
        state.SkipWithError("the relations were not written");
    state.counters["regions"] = 1000;
    forms::UnloadAllForms();
    SetProgramGateway(nullptr);
}
BENCHMARK(BM_RetailDistroDialogOk1000)->Unit(benchmark::kMillisecond);

}  // namespace
