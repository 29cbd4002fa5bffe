// An all-regions run of the Sturdon quarterly statement over 200 builder regions with 10 plans
// each (a charge, an invoiced line and a payment per plan): the workbooks written per second and
// the time of the whole run (the region list, the statement procedure and payments of each
// region, the fill and the save of 200 workbooks).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchDatabase.h"
#include "reports/sturdon/Report_Sturdon.h"

namespace {

// The 200 regions are also the number of workbooks the counters credit to each iteration; the
// counter is not taken from what was actually written.
constexpr int kRegions = 200;
constexpr int kPlans = 10;

void fill(const benchsupport::BenchDatabase::Exec& exec) {
    // Invoice line IDs run on across every region so each is unique: region 1 gets 1 to 10, region
    // 2 gets 11 to 20, and the last region ends at 2000.
    int line = 0;
    for (int r = 1; r <= kRegions; ++r) {
        const std::string region = std::to_string(r);
        exec("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName, Attributes) VALUES (" + region +
             ", 'Builder " + region + "', 1)");
        exec("INSERT INTO CustomerAddresses (RegionID, RegionTypeCode, Address, City, State, Zip) VALUES (" + region +
             ", 'B', '" + region + " Main St', 'Portland', 'ME', '04101')");
        exec("INSERT INTO SturdonInvoiceHeaders (ID, StatementDate, RegionID, RegionTypeCode) VALUES (" + region +
             ", '2005-02-15', " + region + ", 'B')");
        for (int p = 1; p <= kPlans; ++p) {
            // Plan IDs are r × 100 + p, so region 3's plan 7 is 307. They cannot collide because p
            // never exceeds 10.
            const std::string plan = std::to_string(r * 100 + p);
            exec("INSERT INTO SturdonPlans (ID, Name, RegionID, RegionTypeCode, BaseCount, BaseAmount, ElevationCount, "
                 "ElevationAmount, ReimbursementType, ReimbursementFactor, Status, DateCreated, LastModified) VALUES (" +
                 plan + ", 'Plan " + std::to_string(p) + "', " + region +
                 ", 'B', 10, 1500, 2, 250, 'D', 250, 'A', '2005-01-10', '2005-01-10')");
            exec("INSERT INTO SturdonAdditionalCharges (SturdonPlanID, Amount, Notes) VALUES (" + plan + ", 75, 'Permit')");
            exec("INSERT INTO SturdonInvoiceLines (ID, SturdonPlanID, InvoiceHeaderID, ActualSavings, Amount, UnitsBuilt) "
                 "VALUES (" + std::to_string(++line) + ", " + plan + ", " + region + ", 100, 750, 3)");
            // The day digit is 1 + p % 9, which always stays between 1 and 9, so the date stays
            // valid. p = 1 gives 2005-03-02, p = 9 gives 2005-03-01, and p = 10 gives 2005-03-02
            // again.
            exec("INSERT INTO SturdonPayments (InvoiceHeaderID, PaymentDate, RegionID, RegionTypeCode, Amount) VALUES (" +
                 region + ", '2005-03-0" + std::to_string(1 + p % 9) + "', " + region + ", 'B', 75)");
        }
    }
}

benchsupport::BenchDatabase& fixture() {
    // The function-local static is constructed on the first call only, so every later call returns
    // the same database.
    static benchsupport::BenchDatabase db("sturdon", fill);
    return db;
}

void BM_SturdonStatementsAllRegions(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        // The returned string is the only result checked. An empty one marks the run as failed
        // instead of letting it report a rate.
        const std::string last =
            Report_Sturdon().CreateStatement(0, "01/01/2005", "03/31/2005", LEDGRA_TEMPLATES_BUILT, nullptr);
        if (last.empty()) state.SkipWithError("no statement was written");
    }
    state.counters["workbooks"] = kRegions;
    // Workbooks per second is 200 × iterations over the elapsed time. With one iteration it is 200
    // divided by the seconds of the single run.
    state.counters["workbooks_per_second"] =
        benchmark::Counter(static_cast<double>(kRegions) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SturdonStatementsAllRegions)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

