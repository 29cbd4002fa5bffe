// The retailer accrual summary statement over 1,000 retailer plans, each with three plan lines,
// two mills, four quarterly payments with their mill allocations and four quarters of sales,
// and the builder accrual summary over 1,000 builder plans shaped alike (actual amounts for
// sales): the blocks and cells written per second and the time of the whole run (the
// procedures and queries, the fill, the save). And the incentive request forms of the 200
// top-level builders among them: forms per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchDatabase.h"
#include "platform/workbook/Workbook.h"
#include "reports/accruals/clsReportAccrualBuilder.h"
#include "reports/accruals/clsReportAccrualRetailer.h"
#include "reports/accruals/clsReportIncentiveRequest.h"

namespace {

constexpr int kPlans = 1000;
constexpr int kTopBuilders = 200;   // the other builders lie below them

struct SummaryCriteria : IReportCriteria {
    int32_t RegionID() const override { return 0; }
    int32_t DistributorID() const override { return 0; }
    int32_t ManagerID() const override { return 0; }
    int32_t SortIndex() const override { return 0; }
    int Summary() const override { return 1; }
    int ExecSummary() const override { return 0; }
    int KPXOnly() const override { return 0; }
    bool SortOption(int index) const override { return index == 0; }
    QWidget* OwnerWindow() override { return nullptr; }
    basic::Date PeriodStart() const override { return basic::DateSerial(2009, 1, 1); }
    basic::Date PeriodEnd() const override { return basic::DateSerial(2009, 12, 31); }
    basic::Date ReportYear() const override { return basic::DateSerial(2009, 1, 1); }
    basic::Variant BatchID() const override { return basic::Variant::Null(); }
    basic::Variant TamberBatchID() const override { return basic::Variant::Null(); }
    std::string TemplateFolder() const override { return LEDGRA_TEMPLATES_BUILT; }
};

const char* const kQuarterStarts[] = {"2009-01-01", "2009-04-01", "2009-07-01", "2009-10-01"};
const char* const kQuarterEnds[] = {"2009-03-31", "2009-06-30", "2009-09-30", "2009-12-31"};

// A plan's two mills (70% and 30%) and a payment of 100 a quarter with its mill allocations:
// `region` "Retailer" or "Builder", `allocation` its allocation table.
void planMillsAndPayments(const benchsupport::BenchDatabase::Exec& exec, int p, const std::string& plan,
                          const std::string& id, const std::string& region, const std::string& allocation) {
    const int mills[] = {1 + p % 8, 1 + (p + 3) % 8};
    const char* shares[] = {"0.7", "0.3"};
    for (int k = 0; k < 2; ++k)
        exec("INSERT INTO AccrualAllocations (HeaderID, MillID, AccrualPercent) VALUES (" + plan + ", " +
             std::to_string(mills[k]) + ", " + shares[k] + ")");
    const std::string payment = region + "RegionPayment";
    for (int q = 0; q < 4; ++q) {
        const std::string paymentID = std::to_string(p * 4 + q);
        exec("INSERT INTO " + payment + " (" + payment + "ID, " + region + "RegionID, " + payment +
             "Amt, PeriodStartDate, PeriodEndDate) VALUES (" + paymentID + ", " + id + ", 100, '" + kQuarterStarts[q] + "', '" +
             kQuarterEnds[q] + "')");
        for (int k = 0; k < 2; ++k)
            exec("INSERT INTO " + allocation + " (" + payment + "ID, MillID, RebateAmt) VALUES (" + paymentID + ", " +
                 std::to_string(mills[k]) + ", " + (k == 0 ? "70" : "30") + ")");
    }
}

void fill(const benchsupport::BenchDatabase::Exec& exec) {
    for (int m = 1; m <= 8; ++m)
        exec("INSERT INTO Mill (MillID, MillName, Attributes) VALUES (" + std::to_string(m) + ", 'Mill " +
             std::to_string(m) + "', 0)");
    exec("INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionName) VALUES (1, 'Wholesale')");
    const char* states[] = {"MA", "ON", "TX"};
    for (int p = 1; p <= kPlans; ++p) {
        const std::string id = std::to_string(p);
        exec("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, Attributes) VALUES (" + id +
             ", 'Retailer " + id + "', " + (p % 5 == 0 ? "2" : "0") + ")");
        exec("INSERT INTO CustomerAddresses (RegionID, RegionTypeCode, State) VALUES (" + id + ", 'R', '" +
             states[p % 3] + "')");
        exec("INSERT INTO AccrualHeaders (ID, Description, RegionID, RegionTypeCode, TimePeriod) VALUES (" + id +
             ", 'Plan " + id + "', " + id + ", 'R', '2009')");
        for (int g = 1; g <= 3; ++g)
            exec("INSERT INTO AccrualDetails (HeaderID, GroupingID, TransactionAmount, TransactionFactor) VALUES (" + id +
                 ", " + std::to_string(g) + ", " + std::to_string(1000 * g + p) + ", 0.05)");
        exec("INSERT INTO DistributorRetailerRegion (DistroRetailID, DistributorRegionID, RetailerRegionID) VALUES (" +
             id + ", 1, " + id + ")");
        planMillsAndPayments(exec, p, id, id, "Retailer", "RetailMillAllocPayment");
        for (const char* end : kQuarterEnds)
            exec("INSERT INTO RetailerRegionSales (DistroRetailID, RetailerRegionSalesDate, RetailerRegionSalesAmt) VALUES (" +
                 id + ", '" + end + "', 2500)");
    }
    // The builders: the first 200 at the roots, each with four below it; a plan each.
    exec("INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, RSM_ID) VALUES (1, 'Rita Sales', 'R', 0)");
    exec("INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, RSM_ID) VALUES (2, 'Ann Field', 'F', 1)");
    exec("INSERT INTO BuilderRebateBaseType (BuilderRebateBaseTypeID, BuilderRebateBaseDesc, AccrualGroupingID) VALUES (61, 'Model', 5)");
    for (int p = 1; p <= kPlans; ++p) {
        const std::string id = std::to_string(p), plan = std::to_string(kPlans + p);
        const std::string parent = p <= kTopBuilders ? "NULL" : std::to_string(1 + p % kTopBuilders);
        exec("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName, BuilderRegionParentID, ManagerID) VALUES (" +
             id + ", 'Builder " + id + "', " + parent + ", 2)");
        exec("INSERT INTO CustomerAddresses (RegionID, RegionTypeCode, Contact, City, State, Phone) VALUES (" + id +
             ", 'B', 'Contact " + id + "', 'Macon', 'GA', '(478) 555-0101')");
        exec("INSERT INTO AccrualHeaders (ID, Description, RegionID, RegionTypeCode, TimePeriod, EWP_Average) VALUES (" +
             plan + ", 'Plan " + id + "', " + id + ", 'B', '2009', 12)");
        for (int g = 5; g <= 7; ++g)
            exec("INSERT INTO AccrualDetails (HeaderID, GroupingID, TransactionAmount, TransactionFactor) VALUES (" + plan +
                 ", " + std::to_string(g) + ", " + std::to_string(1000 * g + p) + ", 0.05)");
        planMillsAndPayments(exec, p, plan, id, "Builder", "BuilderMillAllocPayment");
        for (const char* end : kQuarterEnds)
            exec("INSERT INTO BuilderActual (BuilderRegionID, BuilderAmtTypeID, ActualAmt, ActualDate, BuilderAmtFactor) "
                 "VALUES (" + id + ", 61, 2500, '" + end + "', 0.1)");
    }
}

benchsupport::BenchDatabase& fixture() {
    static benchsupport::BenchDatabase db("accrual", fill);
    return db;
}

// Cells holding a value or a formula on the saved summary's sheet.
long cellsWritten(const std::string& path, const std::string& sheet) {
    auto book = workbook::Workbook::open(path);
    auto ws = book->Worksheets(sheet);
    const workbook::Range used = ws->UsedRange();
    long count = 0;
    for (int32_t r = 1; r <= used.LastRow(); ++r)
        for (int32_t c = 1; c <= used.LastColumn(); ++c)
            if (!ws->Cells(r, c).Formula().empty()) ++count;
    return count;
}

// A summary statement's whole run, timed, and the cells it wrote on its sheet.
template <class Report>
void summaryRun(benchmark::State& state, const std::string& sheet) {
    fixture();
    long cells = 0;
    for (auto _ : state) {
        SummaryCriteria criteria;
        Report report;
        const std::string path = report.CreateReport("1/1/2009", "12/31/2009", criteria.TemplateFolder(), criteria);
        state.PauseTiming();
        cells = cellsWritten(path, sheet);
        state.ResumeTiming();
    }
    state.counters["blocks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kPlans, benchmark::Counter::kIsRate);
    state.counters["cells/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * double(cells), benchmark::Counter::kIsRate);
    state.counters["cells"] = double(cells);
}

// The whole run: the procedures and queries, the fill of 1,000 blocks and their subtotals, the save.
void BM_AccrualSummaryWholeRun(benchmark::State& state) { summaryRun<clsReportAccrualRetailer>(state, "Retail Summary"); }
BENCHMARK(BM_AccrualSummaryWholeRun)->Unit(benchmark::kMillisecond)->Iterations(2);

// The builder summary's whole run: the procedures and queries, 1,000 blocks and the Report
// Summary, the save.
void BM_BuilderAccrualSummaryWholeRun(benchmark::State& state) {
    summaryRun<clsReportAccrualBuilder>(state, "Builder Summary");
}
BENCHMARK(BM_BuilderAccrualSummaryWholeRun)->Unit(benchmark::kMillisecond)->Iterations(2);

// The incentive request forms of the 200 top-level builders with a plan of the year before, each
// saved in its managers' folders.
void BM_IncentiveForms(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        SummaryCriteria criteria;
        clsReportIncentiveRequest report;
        report.CreateReport("1/1/2010", 1, criteria.TemplateFolder(), criteria);
    }
    state.counters["forms/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTopBuilders, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IncentiveForms)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
