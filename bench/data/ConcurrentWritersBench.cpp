// Eight programs writing short units of work at once, each a process of its own: how long the
// longest unit waited for the write lock (the goal is under 2 s; the busy time-out is 30 s).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

#include "database/setup/Setup.h"
#include "database/sqlite/Sqlite.h"
#include "tests/support/ChildProcess.h"

namespace {

void BM_LongestLockWaitOfEightWriters(benchmark::State& state) {
    const int writers = 8;
    const int units = static_cast<int>(state.range(0));
    database::Install();
    std::string dir = std::filesystem::temp_directory_path().string() + "/ledgra-writers-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    double longest = 0, mean = 0;
    long failed = 0, done = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string path = dir + "/writers.db";
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
        sqlite::createDatabase("sqlite:" + path);
        std::vector<std::unique_ptr<testsupport::ChildProcess>> children;
        for (int w = 0; w < writers; ++w)
            children.push_back(std::make_unique<testsupport::ChildProcess>(
                std::vector<std::string>{LEDGRA_UOW_WRITER, "sqlite:" + path, std::to_string(w), std::to_string(units)}));
        for (auto& child : children) child->WaitUntilStopped();
        state.ResumeTiming();
        for (auto& child : children) child->Continue();
        double sum = 0;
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
                longest = std::max(longest, ms);
                sum += ms;
                ++done;
                if (word != "ok") ++failed;
            }
        }
        mean = sum / std::max(1L, static_cast<long>(writers) * units);
    }
    state.counters["longest_wait_ms"] = longest;
    state.counters["mean_unit_ms"] = mean;
    state.counters["units"] = static_cast<double>(done);
    state.counters["failed_units"] = static_cast<double>(failed);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LongestLockWaitOfEightWriters)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
