// Start-up beside its anchors, in one run, every start a fresh process, the two sides taking
// turns round by round (so both meet the same load):
//   BM_ConsoleSelectOneBesideTheSqliteShell  a cold `ledgra-db sql "SELECT 1"` beside
//       `sqlite3 FILE "SELECT 1"` on the same database file (goal: within 3 times);
//   BM_StartUpToThePaintedMainPanelBesideABareWindow  the program from its start to its main
//       panel painted beside a Qt application showing one empty window (goal: within 1.5 times).
// Reported: each side's median time on the clock (ledgra_ms, anchor_ms) and processor
// (ledgra_cpu_ms, anchor_cpu_ms), and the medians of the rounds' ratios (ratio, cpu_ratio).
// LEDGRA_BENCH_ROUNDS=1 prints every round.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "database/setup/Setup.h"
#include "database/sqlite/Sqlite.h"
#include "tests/support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

double clockMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Run {
    double startMs = 0;      // the clock when the process was started
    double endMs = 0;        // when it ended
    double cpuMs = 0;        // the processor time it used (its own and the system's)
    int status = -1;
    std::string output;
};

double childrenCpuMs() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Runs `argv` with the environment changed by `env`, its output read to the end; the processor
// time is what the ended child adds to this process's children's.
Run runProcess(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& env) {
    Run run;
    const double cpuBefore = childrenCpuMs();
    run.startMs = clockMs();
    try {
        testsupport::ChildProcess child(argv, env);
        run.status = child.Finish(&run.output);
    } catch (const std::exception& e) {
        run.output = e.what();
        return run;
    }
    run.endMs = clockMs();
    run.cpuMs = childrenCpuMs() - cpuBefore;
    return run;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Each side's times of the rounds, on the clock and on the processor.
struct Sides {
    std::vector<double> ledgra, anchor, ledgraCpu, anchorCpu;
    void add(double l, double a, double lc, double ac) {
        ledgra.push_back(l);
        anchor.push_back(a);
        ledgraCpu.push_back(lc);
        anchorCpu.push_back(ac);
        if (std::getenv("LEDGRA_BENCH_ROUNDS"))
            std::fprintf(stderr, "round %zu: ledgra %.1f ms (%.1f cpu), anchor %.1f ms (%.1f cpu)\n", ledgra.size(), l, lc,
                         a, ac);
    }
    void report(benchmark::State& state) const {
        std::vector<double> ratios, cpuRatios;
        for (size_t i = 0; i < ledgra.size(); ++i) {
            ratios.push_back(ledgra[i] / anchor[i]);
            cpuRatios.push_back(ledgraCpu[i] / std::max(anchorCpu[i], 0.001));
        }
        state.counters["ledgra_ms"] = median(ledgra);
        state.counters["anchor_ms"] = median(anchor);
        state.counters["ledgra_cpu_ms"] = median(ledgraCpu);
        state.counters["anchor_cpu_ms"] = median(anchorCpu);
        state.counters["ratio"] = median(ratios);
        state.counters["cpu_ratio"] = median(cpuRatios);
    }
};

int rounds() {
    const char* r = std::getenv("LEDGRA_STARTUP_ROUNDS");
    return r && std::atoi(r) > 0 ? std::atoi(r) : 15;
}

// A program database in a folder of its own, which is also the home of the processes started.
struct Scratch {
    fs::path dir;
    std::string file;
    Scratch() {
        dir = fs::temp_directory_path() / ("ledgra-startup-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "home");
        file = (dir / "ledgra.db").string();
        database::Install();
        sqlite::createDatabase("sqlite:" + file);   // the login running the benchmark administers it
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::map<std::string, std::optional<std::string>> environment() const {
        const std::string home = (dir / "home").string();
        return {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/.config"}, {"XDG_DATA_HOME", home + "/.local/share"},
                {"LEDGRA_CONNECTION", "sqlite:" + file}, {"QT_QPA_PLATFORM", "offscreen"}};
    }
};

// The program of that name in a folder of PATH; empty when there is none.
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0) return folder + "/" + name;
    return {};
}

void BM_ConsoleSelectOneBesideTheSqliteShell(benchmark::State& state) {
    const std::string sqlite3Shell = onPath("sqlite3");
    if (sqlite3Shell.empty()) return state.SkipWithError("no sqlite3 shell on this machine");
    Scratch scratch;
    const auto env = scratch.environment();
    const std::vector<std::string> ledgra{LEDGRA_DB_TOOL, "--db", "sqlite:" + scratch.file, "sql", "SELECT 1"};
    const std::vector<std::string> shell{sqlite3Shell, scratch.file, "SELECT 1"};
    Sides sides;
    for (auto _ : state) {
        for (int round = 0; round < rounds(); ++round) {
            Run a, l;
            if (round % 2) {
                a = runProcess(shell, env);
                l = runProcess(ledgra, env);
            } else {
                l = runProcess(ledgra, env);
                a = runProcess(shell, env);
            }
            if (l.status != 0 || a.status != 0) return state.SkipWithError(("a run failed: " + l.output).c_str());
            sides.add(l.endMs - l.startMs, a.endMs - a.startMs, l.cpuMs, a.cpuMs);
        }
    }
    sides.report(state);
}
BENCHMARK(BM_ConsoleSelectOneBesideTheSqliteShell)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The clock and processor time from the start of a probe to its first painted window.
std::optional<std::pair<double, double>> paintedAfter(const Run& run, const char* window) {
    std::istringstream in(run.output);
    std::string word, name;
    double clock = 0, cpu = 0;
    while (in >> word)
        if (word == "painted" && in >> name >> clock >> cpu && name == window)
            return std::make_pair(clock - run.startMs, cpu);
    return std::nullopt;
}

void BM_StartUpToThePaintedMainPanelBesideABareWindow(benchmark::State& state) {
    Scratch scratch;
    const auto env = scratch.environment();
    Sides sides;
    for (auto _ : state) {
        for (int round = 0; round < rounds(); ++round) {
            Run a, l;
            if (round % 2) {
                a = runProcess({LEDGRA_BARE_WINDOW}, env);
                l = runProcess({LEDGRA_STARTUP_PROBE}, env);
            } else {
                l = runProcess({LEDGRA_STARTUP_PROBE}, env);
                a = runProcess({LEDGRA_BARE_WINDOW}, env);
            }
            const auto ledgra = paintedAfter(l, "fMain");
            const auto bare = paintedAfter(a, "QWidget");
            if (!ledgra || !bare) return state.SkipWithError(("no painted window: " + l.output + a.output).c_str());
            sides.add(ledgra->first, bare->first, ledgra->second, bare->second);
        }
    }
    sides.report(state);
}
BENCHMARK(BM_StartUpToThePaintedMainPanelBesideABareWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
