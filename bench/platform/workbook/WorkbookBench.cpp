// Cells per second writing and reading a 100,000-row × 10-column sheet of numbers and
// texts through the object model, and libxlsxwriter writing the same cells in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/workbook/Workbook.h"

#ifdef LEDGRA_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 10;

std::string benchPath(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / "ledgra-bench";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Odd columns hold numbers, even ones texts.
const std::vector<std::string>& texts() {
    static std::vector<std::string> t = [] {
        std::vector<std::string> v;
        for (int i = 0; i < 5000; ++i) v.push_back("Customer " + std::to_string(i) + " Lumber");
        return v;
    }();
    return t;
}

double number(int r, int c) { return r * 1.25 + c; }
const std::string& text(int r, int c) { return texts()[(r * 7 + c) % texts().size()]; }

// The whole sheet written through the object model and saved.
void writeEngineFile() {
    auto wb = workbook::Workbook::create();
    auto ws = wb->Worksheets(1);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            if (c % 2) ws->Cells(r, c).setValue(number(r, c));
            else ws->Cells(r, c).setValue(basic::Variant(text(r, c)));
        }
    wb->SaveAs(benchPath("engine.xlsx"));
}

void BM_WriteEngine(benchmark::State& state) {
    texts();  // built before the timing starts
    for (auto _ : state) writeEngineFile();
    state.counters["cells/s"] = benchmark::Counter(double(kRows) * kCols * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReadEngine(benchmark::State& state) {
    if (!std::filesystem::exists(benchPath("engine.xlsx"))) writeEngineFile();
    double sum = 0;
    size_t chars = 0;
    for (auto _ : state) {
        auto wb = workbook::Workbook::open(benchPath("engine.xlsx"));
        auto ws = wb->Worksheets(1);
        auto used = ws->UsedRange();
        for (int r = used.Row(); r <= used.LastRow(); ++r)
            for (int c = used.Column(); c <= used.LastColumn(); ++c) {
                basic::Variant v = ws->Cells(r, c).Value();
                if (auto d = std::get_if<double>(&v.storage())) sum += *d;
                else if (auto s = std::get_if<std::string>(&v.storage())) chars += s->size();
            }
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(chars);
    state.counters["cells/s"] = benchmark::Counter(double(kRows) * kCols * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

// A report filled the way the template engine does it: a block inserted above the totals
// for each row, each row with formulas, the totals summing a growing range.
void BM_ReportInserts(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto wb = workbook::Workbook::create();
        auto ws = wb->Worksheets(1);
        ws->Range("C6").setFormula("=SUM(C4:C5)");
        ws->Range("D6").setFormula("=SUM(D4:D5)");
        wb->AddName("Report_Total", "=Sheet1!$A$6:$D$6");
        int row = 4;
        for (int i = 0; i < rows; ++i) {
            if (i > 0) {
                ws->Range(ws->Cells(row + 1, 1), ws->Cells(row + 1, 4)).Insert(workbook::xl::Down);
                ++row;
            }
            ws->Cells(row, 1).setValue(basic::Variant(text(i, 1)));
            ws->Cells(row, 2).setValue(number(i, 2));
            ws->Cells(row, 3).setFormula("=B" + std::to_string(row) + "*2");
            ws->Cells(row, 4).setFormula("=C" + std::to_string(row) + "-B" + std::to_string(row));
        }
        benchmark::DoNotOptimize(ws->Range("Report_Total").Cells(1, 3).Value());
        wb->SaveAs(benchPath("report.xlsx"));
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReportInserts)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Functions over ranges as large as the sheet, on a sheet that holds a few cells at its far
// corners: the cost follows what the sheet holds, not the size of the range.
void BM_RangesOverASparseSheet(benchmark::State& state) {
    auto wb = workbook::Workbook::create();
    auto data = wb->Worksheets(1);
    data->Range("A1").setValue(2.0);
    data->Range("XFD1048576").setValue(1.0);
    auto sums = wb->AddWorksheet();
    sums->Range("B1").setFormula("=SUM(Sheet1!1:1048576)+COUNTA(Sheet1!A:XFD)+SUMIF(Sheet1!1:1048576,\"<>\",Sheet1!1:1048576)");
    double input = 0;
    for (auto _ : state) {
        sums->Range("A1").setValue(++input);  // every value is computed anew
        benchmark::DoNotOptimize(sums->Range("B1").Value2());
    }
}
BENCHMARK(BM_RangesOverASparseSheet)->Unit(benchmark::kMicrosecond);

#ifdef LEDGRA_HAVE_XLSXWRITER
void BM_WriteLibxlsxwriter(benchmark::State& state) {
    for (auto _ : state) {
        lxw_workbook* wb = workbook_new(benchPath("libxlsxwriter.xlsx").c_str());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c) {
                if (c % 2) worksheet_write_number(ws, r - 1, c - 1, number(r, c), nullptr);
                else worksheet_write_string(ws, r - 1, c - 1, text(r, c).c_str(), nullptr);
            }
        workbook_close(wb);
    }
    state.counters["cells/s"] = benchmark::Counter(double(kRows) * kCols * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteLibxlsxwriter)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace
