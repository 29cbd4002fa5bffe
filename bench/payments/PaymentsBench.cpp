// The payments window and the allowance posting against large databases: opening "Retailer
// Rebate Payments" on a region of 2,000 payments (each with a detail line, an adjustment and two
// mill rows; the variance list included), and posting and re-opening 10,000 allowance details
// of two allocations each.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "areas/payments/cfrmDistroRetailPaymentEdit.h"
#include "bench/OffscreenApplication.h"
#include "bench/data/BenchDatabase.h"
#include "data/SQLExec.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Form.h"

namespace {

// Builds a clsDB on the connection string and makes it the program gateway, returning it so the
// benchmark can query through it; the caller clears it with SetProgramGateway(nullptr) when it
// finishes.
std::shared_ptr<clsDB> installGateway(const std::string& cs) {
    auto gateway = std::make_shared<clsDB>();
    gateway->setConnection(cs);
    SetProgramGateway(gateway);
    return gateway;
}

// The data is built once, outside the timed loop; each iteration times only building a new
// payments form, loading region 1 into it and listing its payments.
void BM_RetailerPaymentsOpen2000(benchmark::State& state) {
    benchsupport::OffscreenApplication();
    const std::string cs = databench::freshDatabase("payments");
    {
        ado::Connection c;
        c.Open(cs);
        auto& s = c.session();
        s.begin();
        s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, Attributes) VALUES (1, 'Acme', 0)");
        s.executeNative("INSERT INTO Mill (MillID, MillName) VALUES (1, 'North'), (2, 'South')");
        for (int p = 1; p <= 2000; ++p) {
            // The date shifts each payment by its own number of days, so p = 3 gives 2010-01-04
            // and no two payments share a date.
            s.executeNative("INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, "
                            "RetailerRegionPaymentDate, RetailerRegionPaymentAmt, PeriodStartDate, PeriodEndDate) VALUES "
                            "(?, 1, date('2010-01-01', ?), 100, '2009-01-01', '2009-12-31')",
                            {basic::Variant(int32_t{p}), basic::Variant("+" + std::to_string(p) + " days")});
            s.executeNative("INSERT INTO RetailerRegionPaymentDetail (RetailerRegionPaymentID, RetailerRegionID, "
                            "RebateBaseValue, RetailerRegionBaseAmt) VALUES (?, 1, 1, 100)", {basic::Variant(int32_t{p})});
            s.executeNative("INSERT INTO RetailerRegionPaymentAdjust (RetailerRegionPaymentID, RetailerRegionID, AdjAmt, "
                            "AdjNote) VALUES (?, 1, -10, 'Fee')", {basic::Variant(int32_t{p})});
            // Two mill rows per payment (50 and 40), so region 1 holds 4,000 allocation rows in
            // all.
            s.executeNative("INSERT INTO RetailMillAllocPayment (RetailerRegionPaymentID, MillID, RebateAmt, RegionID) "
                            "VALUES (?, 1, 50, 1), (?, 2, 40, 1)",
                            {basic::Variant(int32_t{p}), basic::Variant(int32_t{p})});
        }
        // All 10,000 inserts go in one transaction; the connection closes when the block ends,
        // before the gateway opens its own.
        s.commit();
    }
    auto gateway = installGateway(cs);
    for (auto _ : state) {
        auto payments = std::make_shared<cfrmDistroRetailPaymentEdit>();
        payments->LoadRegion(gateway->GetRetailerRegion(1));
        // 2,001 is the 2,000 payments plus the one row the grid keeps above them.
        if (payments->Window()->grdPayments->Rows() != 2001) state.SkipWithError("the payments were not listed");
        // Each form is released in its iteration; UnloadAllForms after the loop takes down
        // whatever windows remain.
        payments->Release();
    }
    state.counters["payments"] = 2000;
    forms::UnloadAllForms();
    SetProgramGateway(nullptr);
}
BENCHMARK(BM_RetailerPaymentsOpen2000)->Unit(benchmark::kMillisecond);

// 2,000 payments of five details, each detail split over two mills: 10,000 details.
void fillAllowances(const std::string& cs) {
    ado::Connection c;
    c.Open(cs);
    auto& s = c.session();
    s.begin();
    int detail = 0;
    // One header per payment, each with five details, and two allocations per detail.
    for (int p = 1; p <= 2000; ++p) {
        s.executeNative("INSERT INTO AllowPymts_bench (DistributorID, PaymentDate, PeriodStartDate, PeriodEndDate, "
                        "CustomerNote) VALUES (4, '2009-02-10', '2009-01-01', '2009-01-31', 'Co-op')");
        // The insert gives back no key, so the new header's ID is read as the largest ID in the
        // table, inside the same transaction.
        const int64_t header = s.executeNative("SELECT MAX(ID) FROM AllowPymts_bench").results[0].rows[0][0].toLong();
        for (int d = 0; d < 5; ++d) {
            // Detail IDs run on across payments: payment 1 holds 1 to 5 and payment 2,000 holds
            // 9,996 to 10,000.
            ++detail;
            s.executeNative("INSERT INTO AllowDtls_bench (ID, HeaderID, RegionTypeCode, ReductionTypeID, Amount, Currency) "
                            "VALUES (?, ?, 'D', 3, 100, 'USD')",
                            {basic::Variant(int32_t{detail}), basic::Variant(static_cast<int32_t>(header))});
            // The two allocations (60 and 40) add up to the detail's amount of 100; 10,000 details
            // × 2 gives the 20,000 rows checked at the end.
            s.executeNative("INSERT INTO AllowAlloc_bench (DetailID, MillID, Amount, GLAccountBusinessUnit) VALUES "
                            "(?, 1, 60, 'BU1'), (?, 2, 40, 'BU2')",
                            {basic::Variant(int32_t{detail}), basic::Variant(int32_t{detail})});
        }
    }
    s.commit();
}

void BM_AllowancePostAndReopen10000Details(benchmark::State& state) {
    // Argument 0 times posting; argument 1 posts during the untimed part and times re-opening what
    // was posted.
    const bool reopen = state.range(0) != 0;
    const std::string cs = databench::freshDatabase(reopen ? "allowances-reopen" : "allowances-post");
    auto gateway = installGateway(cs);
    auto exec = gateway->DBExec();
    // Runs once, outside the timed loop.
    exec->ExecSimpleSQL("EXEC InitAllowancePayments 'bench'", false);
    for (auto _ : state) {
        // Untimed: the posted tables and the bench tables are emptied, allocations before details
        // before payments, and refilled, so each timed call starts from the same 10,000 details.
        state.PauseTiming();
        exec->ExecSimpleSQL("DELETE FROM AllowancePostedAlloc", false);
        exec->ExecSimpleSQL("DELETE FROM AllowancePostedDetail", false);
        exec->ExecSimpleSQL("DELETE FROM AllowancePostedPayment", false);
        for (const char* t : {"AllowAlloc_bench", "AllowDtls_bench", "AllowPymts_bench"})
            exec->ExecSimpleSQL(std::string("DELETE FROM ") + t, false);
        fillAllowances(cs);
        if (reopen) exec->ExecSimpleSQL("EXEC PostAllowancePayments 'bench'", false);
        state.ResumeTiming();
        if (reopen)
            exec->ExecSimpleSQL("EXEC InitAllowancePostedPayments 'bench', '01/01/2009', '12/31/2009'", false);
        else
            exec->ExecSimpleSQL("EXEC PostAllowancePayments 'bench'", false);
    }
    // The count covers only the last iteration: re-opening fills the bench allocations again,
    // posting fills the posted ones.
    const std::string check = reopen ? "SELECT COUNT(*) FROM AllowAlloc_bench" : "SELECT COUNT(*) FROM AllowancePostedAlloc";
    auto rs = exec->RunSQLReturnRS(check);
    if (rs->Fields()[0].Value().toLong() != 20000) state.SkipWithError("not every allocation was copied");
    state.counters["details"] = 10000;
    SetProgramGateway(nullptr);
}
BENCHMARK(BM_AllowancePostAndReopen10000Details)->Arg(0)->Arg(1)->ArgNames({"reopen"})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
