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
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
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

extern char** environ;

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

// Runs `argv` with the environment changed by `env`, its output read to the end.
Run runProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string var(*e);
        if (!env.count(var.substr(0, var.find('=')))) vars.push_back(var);
    }
    for (const auto& [name, value] : env) vars.push_back(name + "=" + value);
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    Run run;
    pid_t pid = 0;
    run.startMs = clockMs();
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return run;
    }
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;)
        if (n > 0) run.output.append(buf, static_cast<size_t>(n));
        else if (errno != EINTR) break;
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR) break;
    run.endMs = clockMs();
    run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    std::map<std::string, std::string> environment() const {
        const std::string home = (dir / "home").string();
        return {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/.config"}, {"XDG_DATA_HOME", home + "/.local/share"},
                {"LEDGRA_CONNECTION", "sqlite:" + file}, {"QT_QPA_PLATFORM", "offscreen"}};
    }
};

void BM_ConsoleSelectOneBesideTheSqliteShell(benchmark::State& state) {
    Scratch scratch;
    const auto env = scratch.environment();
    const std::vector<std::string> ledgra{LEDGRA_DB_TOOL, "--db", "sqlite:" + scratch.file, "sql", "SELECT 1"};
    const std::vector<std::string> shell{"sqlite3", scratch.file, "SELECT 1"};
    if (runProcess(shell, env).status != 0) return state.SkipWithError("no sqlite3 shell on this machine");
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
