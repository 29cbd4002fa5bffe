#pragma once
// Programs run as child processes by the tests that need several processes at once or a
// process killed at a chosen point. Header only and free of Qt.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

class ChildProcess {
public:
    // Starts `argv` with this process's environment changed by `env` (a value of nullopt
    // removes the variable); its standard output and error go to one pipe read by Finish.
    ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& env = {}) {
        std::vector<std::string> vars;
        for (char** e = environ; *e; ++e) {
            std::string var(*e);
            if (!env.count(var.substr(0, var.find('=')))) vars.push_back(var);
        }
        for (const auto& [name, value] : env)
            if (value) vars.push_back(name + "=" + *value);
        std::vector<char*> args, envp;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (auto& v : vars) envp.push_back(v.data());
        envp.push_back(nullptr);
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out_ = fds[0];
        if (rc != 0) {
            ::close(out_);
            throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
        }
    }
    ~ChildProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }

    // Waits until the child stops itself (a test stop point) or ends; true when it stopped.
    bool WaitUntilStopped() {
        int status = 0;
        while (::waitpid(pid_, &status, WUNTRACED) < 0)
            if (errno != EINTR) return false;
        if (WIFSTOPPED(status)) return true;
        ended_ = status;
        return false;
    }
    void Continue() { ::kill(pid_, SIGCONT); }
    // Kills the child at once (it gets no chance to clean up) and reaps it.
    void Kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Reads everything the child writes, waits for its end and returns its exit status
    // (-1 when a signal ended it).
    int Finish(std::string* output = nullptr) {
        std::string text;
        char buf[4096];
        for (;;) {
            ssize_t n = ::read(out_, buf, sizeof buf);
            if (n > 0) text.append(buf, static_cast<size_t>(n));
            else if (n == 0 || errno != EINTR) break;
        }
        int status = 0;
        if (ended_) {
            status = *ended_;
        } else {
            while (::waitpid(pid_, &status, 0) < 0)
                if (errno != EINTR) break;
        }
        pid_ = -1;
        if (output) *output = text;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::optional<int> ended_;
};

}  // namespace testsupport
