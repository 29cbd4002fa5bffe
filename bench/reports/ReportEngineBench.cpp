// The template report engine filling a template from three recordsets of 10,000 keys and 8
// fields each, merged on their key: the rows per second of the fill, and the time of the
// whole CreateReport (open the template, fill, save the workbook).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchDatabase.h"
#include "platform/workbook/Workbook.h"
#include "reports/Report_Simple.h"

namespace {

constexpr int kKeys = 10000;

void fill(const benchsupport::BenchDatabase::Exec& exec) {
    for (int t = 1; t <= 3; ++t) {
        exec("CREATE TABLE B" + std::to_string(t) +
             " (K VARCHAR(20) COLLATE SSCI, F1 INT, F2 MONEY, F3 VARCHAR(30), F4 DATETIME, F5 FLOAT, "
             "F6 INT, F7 VARCHAR(10))");
        for (int k = 0; k < kKeys; ++k)
            exec("INSERT INTO B" + std::to_string(t) + " VALUES ('K" + std::to_string(100000 + k) + "', " +
                 std::to_string(k) + ", " + std::to_string(k * 1.25) + ", 'Customer " + std::to_string(k) +
                 "', '2009-01-15', " + std::to_string(k / 7.0) + ", " + std::to_string(t) + ", 'R')");
    }
}

benchsupport::BenchDatabase& fixture() {
    static benchsupport::BenchDatabase db("report", fill);
    static const bool prepared = [] {
        // One row per key: recordset 1's eight fields and the other two's seven each (A to V),
        // totals under the rows.
        auto book = workbook::Workbook::create();
        auto ws = book->Worksheets(1);
        ws->Cells(1, 1).setValue(basic::Variant("Bench"));
        ws->AddName("Report_Name", "=$A$1");
        ws->AddName("Customer_Area", "=$A$4:$V$4");
        ws->AddName("Copy_Area", "=$A$4:$V$4");
        ws->Range("C4:C5").setNumberFormat("$#,##0.00");
        ws->Cells(6, 1).setValue(basic::Variant("Total"));
        ws->Cells(6, 2).setFormula("=SUM(B4:B5)");
        ws->Cells(6, 3).setFormula("=SUM(C4:C5)");
        ws->AddName("Report_Total", "=$A$6:$V$6");
        ws->PageSetup().setCenterHeader("[Report Period]");
        book->SaveAsTemplate((db.dir / "Bench.xltx").string());
        return true;
    }();
    (void)prepared;
    return db;
}

std::string run(Report_Simple& engine, bool keepOpen) {
    return engine.CreateReport("R", "Bench.xlt", "", basic::Variant("1/1/2009"), basic::Variant("12/31/2009"),
                               fixture().dir.string(), nullptr, "SELECT * FROM B1 ORDER BY K",
                               {.QuerySQLb = "SELECT * FROM B2 ORDER BY K", .QuerySQLc = "SELECT * FROM B3 ORDER BY K",
                                .bNoClose = keepOpen});
}

// Opening the template and the fill (the queries included), without saving.
void BM_ReportFillThreeMergedRecordsets(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        Report_Simple engine;
        run(engine, true);
        benchmark::DoNotOptimize(engine.GenStateObject()->LastRow());
    }
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kKeys, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReportFillThreeMergedRecordsets)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole CreateReport: open, fill and save the workbook.
void BM_ReportCreateReportWhole(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        Report_Simple engine;
        const std::string path = run(engine, false);
        benchmark::DoNotOptimize(path);
    }
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kKeys, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReportCreateReportWhole)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
