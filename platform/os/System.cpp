#include "platform/os/System.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/basic/Strings.h"

namespace os {

namespace system_detail {

std::mutex overrideMutex;
std::optional<std::string> loginOverride;

std::string envText(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace system_detail

std::string LoginName() {
    {
        std::lock_guard<std::mutex> lock(system_detail::overrideMutex);
        if (system_detail::loginOverride) return *system_detail::loginOverride;
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    std::string user = system_detail::envText("USER");
    if (user.empty()) user = system_detail::envText("LOGNAME");
    return user;
}

std::string LoginKey(const std::string& login) { return basic::UCase(basic::Trim(login)); }

std::string CurrentLoginKey() { return LoginKey(LoginName()); }

std::string NetworkUserName() { return LoginName(); }

std::string MachineName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0) return std::string();
    std::string host(name);
    size_t dot = host.find('.');
    if (dot != std::string::npos) host.resize(dot);
    return host;
}

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::path();
    return exe.parent_path();
}

void setLoginNameForTests(std::optional<std::string> name) {
    std::lock_guard<std::mutex> lock(system_detail::overrideMutex);
    system_detail::loginOverride = std::move(name);
}

}  // namespace os
