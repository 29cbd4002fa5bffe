// The rebate programs: the tiered rebate of a builder with three due programs of five tiers each
// (the builder rebate calculator runs it once per builder of its list), and the assignment
// dialog filled for one program over 10,000 builder regions.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "areas/programs/fSystemTieredRebates.h"
#include "bench/OffscreenApplication.h"
#include "bench/data/BenchDatabase.h"
#include "data/clsDB.h"
#include "data/clsRebateProgram.h"
#include "platform/ado/Ado.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Form.h"

namespace {

// `builders` builders; each program of `programs` (of five tiers) assigned to every one of the
// first `assigned` builders, with a payment of January under it for each.
std::shared_ptr<clsDB> installGateway(int builders, int programs, int assigned) {
    const std::string cs = databench::freshDatabase("programs");
    ado::Connection c;
    c.Open(cs);
    auto& s = c.session();
    s.begin();
    for (int b = 1; b <= builders; ++b)
        s.executeNative("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName) VALUES (?, ?)",
                        {b, "Builder " + std::to_string(b)});
    const char* codes[] = {"R", "N", "B"};
    for (int p = 1; p <= programs; ++p) {
        s.executeNative("INSERT INTO RebatePrograms (RebateProgramID, RebateProgramName, RebateProgramEffDate, "
                        "RebateProgramTermDate, RebateProgramTieredCalcCode, RebatePayoutType, RegionTypeCode) "
                        "VALUES (?, ?, ?, ?, ?, 'M', 'B')",
                        {p, "Program " + std::to_string(p), basic::Date::fromParts(2009, 1, 1),
                         basic::Date::fromParts(2009, 12, 31), codes[(p - 1) % 3]});
        for (int t = 1; t <= 5; ++t)
            s.executeNative("INSERT INTO RebateTieredAmt (RebateProgramID, RebateBaseTypeID, RebateFactor, RebateCeiling) "
                            "VALUES (?, ?, ?, ?)",
                            {p, (p - 1) % 3 + 1, 0.01 * t, 1000.0 * t});
        for (int b = 1; b <= assigned; ++b) {
            s.executeNative("INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID, RebateProgramID) "
                            "VALUES (?, 99, ?)", {b, p});
        }
    }
    for (int b = 1; b <= assigned; ++b) {
        s.executeNative("INSERT INTO BuilderRegionPayment (BuilderRegionID, BuilderRegionPaymentDate) VALUES (?, ?)",
                        {b, basic::Date::fromParts(2009, 1, 31)});
        for (int p = 1; p <= programs; ++p)
            s.executeNative("INSERT INTO RebatePaymentTrans (RegionPaymentID, RegionID, RebateProgramID, RebatePaymentAmt, "
                            "RebateBaseValue) VALUES ((SELECT MAX(BuilderRegionPaymentID) FROM BuilderRegionPayment), ?, ?, "
                            "10, 500)", {b, p});
    }
    s.commit();
    c.Close();
    auto gateway = std::make_shared<clsDB>();
    gateway->setConnection(cs);
    SetProgramGateway(gateway);
    return gateway;
}

void BM_CalculateBuilderProgramRebate3x5(benchmark::State& state) {
    installGateway(200, 3, 200);
    clsRebateProgram program;
    program.setRegionTypeCode("B");
    int32_t builder = 0;
    for (auto _ : state) {
        builder = builder % 200 + 1;
        program.setRegionID(builder);
        std::vector<clsRebateProgram::RebateRow> rows;
        for (int type = 1; type <= 3; ++type)
            rows.push_back({basic::Variant(type), basic::Variant(basic::Currency::fromInt(2500)), basic::Variant(),
                            basic::Variant(), basic::Variant()});
        program.CalculateBuilderProgramRebate(basic::Date::fromParts(2009, 6, 30), rows, false);
        benchmark::DoNotOptimize(rows);
    }
    if (program.PaymentID() == 0) state.SkipWithError("no program was due");
    state.counters["programs"] = 3;
    SetProgramGateway(nullptr);
}
BENCHMARK(BM_CalculateBuilderProgramRebate3x5)->Unit(benchmark::kMillisecond);

void BM_AssignmentDialog10kBuilders(benchmark::State& state) {
    benchsupport::OffscreenApplication();
    installGateway(10000, 3, 1000);
    auto* dialog = new fSystemTieredRebates();
    dialog->Load();
    for (auto _ : state) dialog->PopulateForm("B", 2, -1, "Program 2");
    if (dialog->grdTiers->Rows() != 10001) state.SkipWithError("not every builder was listed");
    state.counters["lines"] = static_cast<double>(dialog->grdTiers->Rows() - 1);
    forms::UnloadAllForms();
    SetProgramGateway(nullptr);
}
BENCHMARK(BM_AssignmentDialog10kBuilders)->Unit(benchmark::kMillisecond);

}  // namespace
