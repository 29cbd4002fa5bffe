// Cells per second writing and reading a 100,000-row × 10-column sheet of numbers and
// texts through the object model, and libxlsxwriter writing the same cells in the same run
// (normal and constant-memory modes); reading the same cells from an old binary .xls
// against reading them from an .xlsx.
//
// The Million benchmarks run each side as a process of its own and measure it whole: wall
// time from start to exit and peak resident memory (the child's maxrss, its own children
// included). The engine and libxlsxwriter run as this program started again with --child;
// LibreOffice converts the same file to CSV headless. Each reports its figures and the ratio
// to its anchor, the best of a few rounds taken side by side.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/workbook/Workbook.h"

#ifdef LEDGRA_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 10;
constexpr int kRounds = 3;  // rounds of the whole-process measures; the best of each side counts

std::string benchPath(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("ledgra-bench-" + std::to_string(getuid()));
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
void writeEngineFile(const std::string& path) {
    auto wb = workbook::Workbook::create();
    auto ws = wb->Worksheets(1);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            if (c % 2) ws->Cells(r, c).setValue(number(r, c));
            else ws->Cells(r, c).setValue(basic::Variant(text(r, c)));
        }
    wb->SaveAs(path);
}

// Every used cell of the first sheet as it shows, one CSV line per row.
void readEngineToCsv(const std::string& path, const std::string& csvPath) {
    auto wb = workbook::Workbook::open(path);
    auto ws = wb->Worksheets(1);
    auto used = ws->UsedRange();
    std::FILE* out = std::fopen(csvPath.c_str(), "wb");
    if (!out) std::exit(2);
    std::string line;
    for (int r = used.Row(); r <= used.LastRow(); ++r) {
        line.clear();
        for (int c = used.Column(); c <= used.LastColumn(); ++c) {
            if (c > used.Column()) line += ',';
            std::string shown = ws->Cells(r, c).Text();
            if (shown.find_first_of(",\"\n") == std::string::npos) {
                line += shown;
            } else {
                line += '"';
                for (char ch : shown) line += ch == '"' ? std::string("\"\"") : std::string(1, ch);
                line += '"';
            }
        }
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), out);
    }
    std::fclose(out);
}

#ifdef LEDGRA_HAVE_XLSXWRITER
void writeLibxlsxwriterFile(const std::string& path, bool constantMemory) {
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            if (c % 2) worksheet_write_number(ws, r - 1, c - 1, number(r, c), nullptr);
            else worksheet_write_string(ws, r - 1, c - 1, text(r, c).c_str(), nullptr);
        }
    workbook_close(wb);
}
#endif

// ---------------------------------------------------------------------------------------
// Whole processes
// ---------------------------------------------------------------------------------------
struct ProcessCost {
    double seconds = 0;
    double peakMiB = 0;
    bool ok = false;
};

// Runs argv to its end with its output thrown away: wall time and peak resident memory.
// A child's peak starts at what its parent holds when it forks (the kernel carries the
// resident size over the exec), so these benchmarks are registered before the in-process
// ones, while this program is still small, and fork rather than share its memory.
ProcessCost runProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ProcessCost cost;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0) return cost;
    if (pid == 0) {
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, 1);
            dup2(devNull, 2);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return cost;
    cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cost.peakMiB = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return cost;
}

std::string selfPath() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("/proc/self/exe") : p.string();
}

// The best of each side over the rounds: noise from other work on the machine only adds.
struct Best {
    double seconds = 1e300, peakMiB = 1e300;
    bool ok = true;
    void add(const ProcessCost& c) {
        ok = ok && c.ok;
        seconds = std::min(seconds, c.seconds);
        peakMiB = std::min(peakMiB, c.peakMiB);
    }
};

void BM_MillionCellsWriteProcess(benchmark::State& state) {
    const std::string self = selfPath();
    Best engine;
#ifdef LEDGRA_HAVE_XLSXWRITER
    Best normal, constant;
#endif
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            engine.add(runProcess({self, "--child", "write-engine", benchPath("million-engine.xlsx")}));
#ifdef LEDGRA_HAVE_XLSXWRITER
            normal.add(runProcess({self, "--child", "write-lxw", benchPath("million-lxw.xlsx")}));
            constant.add(runProcess({self, "--child", "write-lxw-cm", benchPath("million-lxw-cm.xlsx")}));
#endif
        }
    }
    if (!engine.ok) state.SkipWithError("the engine's write failed");
    state.counters["engine_s"] = engine.seconds;
    state.counters["engine_MiB"] = engine.peakMiB;
#ifdef LEDGRA_HAVE_XLSXWRITER
    if (!normal.ok || !constant.ok) state.SkipWithError("libxlsxwriter's write failed");
    state.counters["lxw_s"] = normal.seconds;
    state.counters["lxw_MiB"] = normal.peakMiB;
    state.counters["lxw_cm_s"] = constant.seconds;
    state.counters["lxw_cm_MiB"] = constant.peakMiB;
    state.counters["time_vs_lxw"] = engine.seconds / normal.seconds;
    state.counters["mem_vs_lxw"] = engine.peakMiB / normal.peakMiB;
    state.counters["time_vs_lxw_cm"] = engine.seconds / constant.seconds;
    state.counters["mem_vs_lxw_cm"] = engine.peakMiB / constant.peakMiB;
#endif
}
BENCHMARK(BM_MillionCellsWriteProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MillionCellsReadToCsvProcess(benchmark::State& state) {
    const std::string self = selfPath();
    const std::string file = benchPath("million-read.xlsx");
    if (runProcess({self, "--child", "write-engine", file}).ok == false) {
        state.SkipWithError("the engine's write failed");
        return;
    }
    const char* soffice = std::getenv("LEDGRA_SOFFICE");
    std::string lo = soffice && *soffice ? soffice : "soffice";
    std::string profile = "-env:UserInstallation=file://" + benchPath("lo-profile");
    std::string outDir = benchPath("lo-csv");
    std::vector<std::string> loArgs = {lo, profile, "--headless", "--convert-to", "csv", "--outdir", outDir, file};
    bool haveLo = runProcess(loArgs).ok;  // the first start makes the profile: not counted
    Best engine, office;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            engine.add(runProcess({self, "--child", "read-engine", file, benchPath("million-engine.csv")}));
            if (haveLo) office.add(runProcess(loArgs));
        }
    }
    if (!engine.ok) state.SkipWithError("the engine's read failed");
    state.counters["engine_s"] = engine.seconds;
    state.counters["engine_MiB"] = engine.peakMiB;
    if (haveLo && office.ok) {
        state.counters["lo_s"] = office.seconds;
        state.counters["lo_MiB"] = office.peakMiB;
        state.counters["time_vs_lo"] = engine.seconds / office.seconds;
        state.counters["mem_vs_lo"] = engine.peakMiB / office.peakMiB;
    }
}
BENCHMARK(BM_MillionCellsReadToCsvProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WriteEngine(benchmark::State& state) {
    texts();  // built before the timing starts
    for (auto _ : state) writeEngineFile(benchPath("engine.xlsx"));
    state.counters["cells/s"] = benchmark::Counter(double(kRows) * kCols * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReadEngine(benchmark::State& state) {
    if (!std::filesystem::exists(benchPath("engine.xlsx"))) writeEngineFile(benchPath("engine.xlsx"));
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

// Reading the same 100,000 × 10 cells from an old binary .xls and from an .xlsx. An .xls
// sheet holds at most 65,536 rows, so both files hold them on two sheets (65,536 rows and
// the rest); LibreOffice writes the .xls from the .xlsx the engine wrote.
constexpr int kXlsSheetRows = 65536;

std::string splitFile(const char* extension) {
    const std::string xlsx = benchPath("split.xlsx"), xls = benchPath("split.xls");
    if (!std::filesystem::exists(xlsx)) {
        auto wb = workbook::Workbook::create();
        auto second = wb->AddWorksheet();
        for (int r = 1; r <= kRows; ++r) {
            auto ws = r <= kXlsSheetRows ? wb->Worksheets(1) : second;
            int row = r <= kXlsSheetRows ? r : r - kXlsSheetRows;
            for (int c = 1; c <= kCols; ++c) {
                if (c % 2) ws->Cells(row, c).setValue(number(r, c));
                else ws->Cells(row, c).setValue(basic::Variant(text(r, c)));
            }
        }
        wb->SaveAs(xlsx);
    }
    if (std::string(extension) == "xls" && !std::filesystem::exists(xls)) {
        const char* soffice = std::getenv("LEDGRA_SOFFICE");
        std::string lo = soffice && *soffice ? soffice : "soffice";
        runProcess({lo, "-env:UserInstallation=file://" + benchPath("lo-profile"), "--headless", "--convert-to", "xls",
                    "--outdir", std::filesystem::path(xls).parent_path().string(), xlsx});
    }
    return std::string(extension) == "xls" ? xls : xlsx;
}

void BM_ReadXlsAgainstXlsx(benchmark::State& state) {
    const std::string path = splitFile(state.range(0) ? "xls" : "xlsx");
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("LibreOffice (soffice) is needed to write the .xls");
        return;
    }
    double sum = 0;
    size_t chars = 0, cells = 0;
    for (auto _ : state) {
        auto wb = workbook::Workbook::open(path);
        for (const auto& ws : wb->WorksheetList()) {
            auto used = ws->UsedRange();
            for (int r = used.Row(); r <= used.LastRow(); ++r)
                for (int c = used.Column(); c <= used.LastColumn(); ++c) {
                    basic::Variant v = ws->Cells(r, c).Value();
                    if (auto d = std::get_if<double>(&v.storage())) sum += *d;
                    else if (auto s = std::get_if<std::string>(&v.storage())) chars += s->size();
                    ++cells;
                }
        }
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(chars);
    if (cells != size_t(kRows) * kCols * state.iterations()) state.SkipWithError("the file does not hold every cell");
    state.SetLabel(state.range(0) ? ".xls" : ".xlsx");
    state.counters["cells/s"] = benchmark::Counter(double(kRows) * kCols * state.iterations(), benchmark::Counter::kIsRate);
}
// Wall time: FreeXL reads in a child process, whose processor time this process does not count.
BENCHMARK(BM_ReadXlsAgainstXlsx)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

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
    texts();
    for (auto _ : state) writeLibxlsxwriterFile(benchPath("libxlsxwriter.xlsx"), false);
    state.counters["cells/s"] = benchmark::Counter(double(kRows) * kCols * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteLibxlsxwriter)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WriteLibxlsxwriterConstantMemory(benchmark::State& state) {
    texts();
    for (auto _ : state) writeLibxlsxwriterFile(benchPath("libxlsxwriter-cm.xlsx"), true);
    state.counters["cells/s"] = benchmark::Counter(double(kRows) * kCols * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteLibxlsxwriterConstantMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

// What the whole-process measures start: one job, then exit.
int runChild(int argc, char** argv) {
    std::string job = argc > 2 ? argv[2] : "";
    texts();
    try {
        if (job == "write-engine" && argc > 3) writeEngineFile(argv[3]);
        else if (job == "read-engine" && argc > 4) readEngineToCsv(argv[3], argv[4]);
#ifdef LEDGRA_HAVE_XLSXWRITER
        else if (job == "write-lxw" && argc > 3) writeLibxlsxwriterFile(argv[3], false);
        else if (job == "write-lxw-cm" && argc > 3) writeLibxlsxwriterFile(argv[3], true);
#endif
        else return 2;
    } catch (const std::exception&) {
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return runChild(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
