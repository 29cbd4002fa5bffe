#include "platform/os/Desktop.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

extern char** environ;

namespace os {

namespace desktop_detail {

std::mutex openerMutex;
FileOpener opener;

// Starts xdg-open and watches it for a moment: where no program handles the file it gives
// up at once with an error status, which must reach the user; where one does, it either
// returns success at once or runs that program and keeps going, which counts as opened.
bool xdgOpen(const std::string& path) {
    pid_t pid = 0;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(path.c_str()), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    using clock = std::chrono::steady_clock;
    const auto giveUp = clock::now() + std::chrono::seconds(2);
    int status = 0;
    while (clock::now() < giveUp) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Still running: the application it started runs in its place. Reap it in the background.
    std::thread([pid] {
        int ignored = 0;
        waitpid(pid, &ignored, 0);
    }).detach();
    return true;
}

}  // namespace desktop_detail

bool OpenWithDesktop(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    FileOpener f;
    {
        std::lock_guard<std::mutex> lock(desktop_detail::openerMutex);
        f = desktop_detail::opener;
    }
    return f ? f(path) : desktop_detail::xdgOpen(path);
}

void setFileOpener(FileOpener opener) {
    std::lock_guard<std::mutex> lock(desktop_detail::openerMutex);
    desktop_detail::opener = std::move(opener);
}

}  // namespace os
