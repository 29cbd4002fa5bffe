#include "platform/os/System.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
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

std::string ProgramName() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.stem().string();
}

std::filesystem::path HomeFolder() {
    std::string home = system_detail::envText("HOME");
    if (!home.empty()) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

namespace system_detail {

// The XDG_DOCUMENTS_DIR line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Papers", the path
// either absolute or starting with $HOME. Empty when the file or the line is missing.
std::string documentsFromUserDirs(const std::filesystem::path& home) {
    std::string config = envText("XDG_CONFIG_HOME");
    std::filesystem::path file = config.empty() ? home / ".config" / "user-dirs.dirs"
                                                : std::filesystem::path(config) / "user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    const std::string name = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        std::string_view text = basic::TrimWhitespace(line);
        if (text.substr(0, name.size()) != name) continue;
        std::string value(text.substr(name.size()));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) value = home.string() + value.substr(5);
        return value;
    }
    return {};
}

}  // namespace system_detail

std::filesystem::path DocumentsFolder() {
    const std::filesystem::path home = HomeFolder();
    std::string folder = system_detail::envText("XDG_DOCUMENTS_DIR");
    if (folder.empty()) folder = system_detail::documentsFromUserDirs(home);
    auto sameFolder = [](const std::filesystem::path& a, const std::filesystem::path& b) {
        return a.lexically_normal() / "" == b.lexically_normal() / "";
    };
    if (folder.empty() || !std::filesystem::path(folder).is_absolute() || sameFolder(folder, home))
        return home / "Documents";
    return folder;
}

void setLoginNameForTests(std::optional<std::string> name) {
    std::lock_guard<std::mutex> lock(system_detail::overrideMutex);
    system_detail::loginOverride = std::move(name);
}

}  // namespace os
