#pragma once
// Timing the program's way beside its anchor (raw SQLite, …) in the same run. The two sides
// take turns in rounds; the ratio reported is the median over the rounds of the ratio within
// each round (the two sides of a round ran one right after the other, under the same load),
// and each side's time is its best round. Times are those the thread spent on the processor
// (its own and the system's work for it), which other programs on a busy machine disturb far
// less than the time on the clock; the clock's ratio is reported beside it ("wall_ratio").
// LEDGRA_BENCH_ROUNDS=1 prints every round.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace benchpair {

inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The time per operation of one side in each round, on the processor and on the clock.
struct Side {
    std::vector<double> cpu, wall;
    template <class Work>
    void time(size_t operations, Work&& work) {
        const double cpuStart = threadSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        work();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        wall.push_back(seconds / static_cast<double>(operations));
        cpu.push_back((threadSeconds() - cpuStart) / static_cast<double>(operations));
    }
    double best() const { return cpu.empty() ? 0 : *std::min_element(cpu.begin(), cpu.end()); }
};

inline double medianRatio(const std::vector<double>& ours, const std::vector<double>& anchor) {
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size() && i < anchor.size(); ++i) ratios.push_back(ours[i] / anchor[i]);
    if (ratios.empty()) return 0;
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    return n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
}

struct Pair {
    Side ledgra, anchor;
    // Counters ledgra_<unit>, anchor_<unit> (best round, times `scale`), ratio and wall_ratio.
    void report(benchmark::State& state, const char* unit, double scale) const {
        if (std::getenv("LEDGRA_BENCH_ROUNDS"))
            for (size_t i = 0; i < ledgra.cpu.size() && i < anchor.cpu.size(); ++i)
                std::fprintf(stderr, "round %zu: ledgra %.3f anchor %.3f %s\n", i, ledgra.cpu[i] * scale,
                             anchor.cpu[i] * scale, unit);
        state.counters[std::string("ledgra_") + unit] = ledgra.best() * scale;
        state.counters[std::string("anchor_") + unit] = anchor.best() * scale;
        state.counters["ratio"] = medianRatio(ledgra.cpu, anchor.cpu);
        state.counters["wall_ratio"] = medianRatio(ledgra.wall, anchor.wall);
    }
};

}  // namespace benchpair
