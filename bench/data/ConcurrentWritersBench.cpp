// Eight programs writing short units of work at once, each a process of its own, beside the
// same eight processes writing the same units straight to the file through SQLite's own
// interface and busy handler, in one run: units committed per second on each side (the goal:
// the program within 1.5 times of raw SQLite), and how long the longest unit waited for the
// write lock (fairness: far from the 30 s time-out; raw SQLite's handler gives no such promise).
// The sides take turns, a fresh database each time; ratio is the median of the rounds' raw
// throughput over the program's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "database/setup/Setup.h"
#include "database/sqlite/Sqlite.h"
#include "tests/support/ChildProcess.h"

namespace {

struct Side {
    std::vector<double> unitsPerSecond;
    double longest = 0;
    long failed = 0;
};

// One round of one side: `writers` processes of `units` units each, started together.
void round(Side& side, bool raw, const std::string& dir, int writers, int units) {
    const std::string path = dir + "/writers.db";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    sqlite::createDatabase("sqlite:" + path);
    std::vector<std::unique_ptr<testsupport::ChildProcess>> children;
    for (int w = 0; w < writers; ++w) {
        std::vector<std::string> argv{LEDGRA_UOW_WRITER};
        if (raw) argv.push_back("raw");
        for (const std::string& a : {"sqlite:" + path, std::to_string(w), std::to_string(units)}) argv.push_back(a);
        children.push_back(std::make_unique<testsupport::ChildProcess>(argv));
    }
    for (auto& child : children) child->WaitUntilStopped();
    const auto start = std::chrono::steady_clock::now();
    for (auto& child : children) child->Continue();
    long done = 0;
    for (auto& child : children) {
        std::string output;
        child->Finish(&output);
        std::istringstream lines(output);
        std::string word, rest;
        while (lines >> word) {
            if (word == "longest") break;
            int unit = 0;
            double ms = 0;
            lines >> unit >> ms;
            std::getline(lines, rest);
            side.longest = std::max(side.longest, ms);
            if (word == "ok") ++done;
            else ++side.failed;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    side.unitsPerSecond.push_back(static_cast<double>(done) / seconds);
    if (std::getenv("LEDGRA_BENCH_ROUNDS"))
        std::fprintf(stderr, "%s: %ld units in %.2f s\n", raw ? "raw" : "ledgra", done, seconds);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_EightWritersBesideRawSqlite(benchmark::State& state) {
    const int writers = 8;
    const int units = static_cast<int>(state.range(0));
    const int rounds = 3;
    database::Install();
    const std::string dir =
        std::filesystem::temp_directory_path().string() + "/ledgra-writers-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    Side ledgra, raw;
    for (auto _ : state)
        for (int r = 0; r < rounds; ++r) {
            // Alternating which side goes first, so that neither always meets the same load.
            round(r % 2 ? raw : ledgra, r % 2 == 1, dir, writers, units);
            round(r % 2 ? ledgra : raw, r % 2 == 0, dir, writers, units);
        }
    std::vector<double> ratios;
    for (size_t i = 0; i < ledgra.unitsPerSecond.size(); ++i) ratios.push_back(raw.unitsPerSecond[i] / ledgra.unitsPerSecond[i]);
    state.counters["ledgra_units_per_s"] = median(ledgra.unitsPerSecond);
    state.counters["raw_units_per_s"] = median(raw.unitsPerSecond);
    state.counters["ratio"] = median(ratios);
    state.counters["ledgra_longest_wait_ms"] = ledgra.longest;
    state.counters["raw_longest_wait_ms"] = raw.longest;
    state.counters["ledgra_failed_units"] = static_cast<double>(ledgra.failed);
    state.counters["raw_failed_units"] = static_cast<double>(raw.failed);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EightWritersBesideRawSqlite)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
