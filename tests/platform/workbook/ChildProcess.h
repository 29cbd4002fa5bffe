#pragma once
// Runs one step of a test in a child process, so that a crash, a stack overflow, memory
// running out or a hang ends the child and not the test run. The step reports what it saw
// as text; the parent checks that text and how the child ended.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <string>

namespace wbtest {

struct ChildLimits {
    size_t extraMemory = 0;     // bytes of address space the step may add; 0 = no limit
    size_t stack = 0;           // the step runs on a thread with this stack; 0 = the child's own
    unsigned cpuSeconds = 120;  // processor time the child, and each process it starts, may use
};

// A runaway step is ended by its processor time, which does not depend on how busy the
// machine is. A child that uses none and never ends (waiting on itself) is stopped after
// this long, far beyond any step's need on the busiest machine.
constexpr unsigned kChildWallSeconds = 900;

struct ChildOutcome {
    bool exited = false;  // ended by returning, not by a signal
    int signal = 0;       // the signal that ended it
    std::string report;   // what the step returned, or the exception it let out

    bool clean() const { return exited && signal == 0; }
    std::string describe() const {
        return exited ? "child reported: " + report : "child ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    }
};

namespace detail {

struct StepCall {
    const std::function<std::string()>* step;
    std::string report;
};

inline void* runStep(void* arg) {
    auto* call = static_cast<StepCall*>(arg);
    try {
        call->report = (*call->step)();
    } catch (const std::exception& e) {
        call->report = std::string("exception: ") + e.what();
    } catch (...) {
        call->report = "exception of an unknown kind";
    }
    return nullptr;
}

inline size_t addressSpaceInUse() {
    unsigned long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return pages * size_t(sysconf(_SC_PAGESIZE));
}

}  // namespace detail

inline ChildOutcome RunInChild(const std::function<std::string()>& step, ChildLimits limits = {}) {
    ChildOutcome outcome;
    int fds[2];
    if (pipe(fds) != 0) {
        outcome.report = "no pipe";
        return outcome;
    }
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        rlimit cpu{limits.cpuSeconds, limits.cpuSeconds + 5};
        setrlimit(RLIMIT_CPU, &cpu);
        alarm(kChildWallSeconds);
        if (limits.extraMemory) {
            rlim_t cap = detail::addressSpaceInUse() + limits.extraMemory + limits.stack;
            rlimit rl{cap, cap};
            setrlimit(RLIMIT_AS, &rl);
        }
        detail::StepCall call{&step, {}};
        if (limits.stack) {
            pthread_attr_t attr;
            pthread_attr_init(&attr);
            pthread_attr_setstacksize(&attr, limits.stack);
            pthread_t thread;
            if (pthread_create(&thread, &attr, detail::runStep, &call) != 0) call.report = "no thread";
            else pthread_join(thread, nullptr);
        } else {
            detail::runStep(&call);
        }
        const char* p = call.report.data();
        size_t left = call.report.size();
        while (left > 0) {
            ssize_t n = write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= size_t(n);
        }
        _exit(0);
    }
    close(fds[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) outcome.report.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.exited = WIFEXITED(status);
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}

}  // namespace wbtest
