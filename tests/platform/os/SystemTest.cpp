#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

#include "OsTestFolder.h"
#include "platform/os/Desktop.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/SafeFile.h"
#include "platform/os/Settings.h"
#include "platform/os/System.h"

namespace {

// The first line a shell command prints.
std::string firstLineOf(const char* command) {
    std::string line;
    if (FILE* out = popen(command, "r")) {
        char buffer[256];
        if (fgets(buffer, sizeof buffer, out)) line = buffer;
        pclose(out);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace

TEST(System, NamesOfUserAndMachine) {
    // The names the system itself gives: the login running the tests, the host without its domain.
    const std::string login = firstLineOf("id -un");
    ASSERT_FALSE(login.empty());
    EXPECT_EQ(os::LoginName(), login);
    EXPECT_EQ(os::NetworkUserName(), login);
    utsname host{};
    ASSERT_EQ(uname(&host), 0);
    const std::string machine(host.nodename);
    EXPECT_EQ(os::MachineName(), machine.substr(0, machine.find('.')));
    EXPECT_FALSE(os::MachineName().empty());
    // A test stands in for another login, and gives it back.
    os::setLoginNameForTests("jdoe");
    EXPECT_EQ(os::LoginName(), "jdoe");
    EXPECT_EQ(os::NetworkUserName(), "jdoe");
    os::setLoginNameForTests(std::nullopt);
    EXPECT_EQ(os::LoginName(), login);
}

TEST(System, ProgramFolderHoldsTheRunningProgram) {
    std::filesystem::path folder = os::ProgramFolder();
    EXPECT_TRUE(std::filesystem::exists(folder / "test_os"));
}

TEST(System, ProgramNameIsTheRunningFileWithoutExtension) { EXPECT_EQ(os::ProgramName(), "test_os"); }

// CTest runs every test with its home and the user folders inside the test's scratch folder,
// so nothing a test writes (settings, the file dialogs' history, the program's documents
// folder) reaches the home of the developer running the suite.
TEST(System, TestsRunWithTheirHomeAndUserFoldersInsideTheirScratchFolder) {
    if (!std::getenv("LEDGRA_TEST_TMP")) GTEST_SKIP() << "only CTest gives a test its scratch folder";
    const std::filesystem::path scratch = testsupport::ScratchRoot();
    auto inside = [&](const std::filesystem::path& p) {
        const auto relative = p.lexically_normal().lexically_relative(scratch);
        return !relative.empty() && *relative.begin() != "..";
    };
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(name);
        ASSERT_NE(value, nullptr) << name;
        EXPECT_TRUE(inside(value)) << name << "=" << value;
    }
    EXPECT_TRUE(inside(os::DocumentsFolder())) << os::DocumentsFolder();
    EXPECT_TRUE(inside(os::UserSettingsFolder())) << os::UserSettingsFolder();
    EXPECT_TRUE(inside(os::machine::MachineSettingsFolder())) << os::machine::MachineSettingsFolder();
}

// The documents folder under a home of the test's own, with the XDG variables the test sets.
class DocumentsFolder : public OsTestFolder {
protected:
    void SetUp() override {
        OsTestFolder::SetUp();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"}) {
            const char* v = std::getenv(name);
            saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        }
        home = dir / "home";
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DOCUMENTS_DIR");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        OsTestFolder::TearDown();
    }
    void userDirs(const std::filesystem::path& configFolder, const std::string& line) {
        std::filesystem::create_directories(configFolder);
        std::ofstream(configFolder / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n" << line << "\n";
    }
    std::filesystem::path home;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DocumentsFolder, ComesFromTheEnvironmentTheUserDirsFileOrTheHome) {
    EXPECT_EQ(os::HomeFolder(), home);
    EXPECT_EQ(os::DocumentsFolder(), home / "Documents");   // no setting at all

    userDirs(home / ".config", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"");
    EXPECT_EQ(os::DocumentsFolder(), home / "Papers");
    userDirs(home / ".config", "XDG_DOCUMENTS_DIR=\"$HOME/\"");   // the home itself: none
    EXPECT_EQ(os::DocumentsFolder(), home / "Documents");

    setenv("XDG_CONFIG_HOME", (dir / "xdg").c_str(), 1);
    userDirs(dir / "xdg", "XDG_DOCUMENTS_DIR=\"" + (dir / "elsewhere").string() + "\"");
    EXPECT_EQ(os::DocumentsFolder(), dir / "elsewhere");

    setenv("XDG_DOCUMENTS_DIR", (dir / "from-env").c_str(), 1);
    EXPECT_EQ(os::DocumentsFolder(), dir / "from-env");
}

using SafeFile = OsTestFolder;

TEST_F(SafeFile, ReplacesTheFileWholeAndLeavesNoTemporaries) {
    std::filesystem::path f = dir / "a" / "b" / "file.txt";
    ASSERT_TRUE(os::WriteFileAtomically(f, "first"));
    ASSERT_TRUE(os::WriteFileAtomically(f, "second"));
    std::string text;
    ASSERT_TRUE(os::ReadWholeFile(f, text));
    EXPECT_EQ(text, "second");
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(f.parent_path())) { (void)e; ++files; }
    EXPECT_EQ(files, 1);
    EXPECT_FALSE(os::ReadWholeFile(dir / "missing.txt", text));
}

TEST_F(SafeFile, FailureKeepsTheOldFileAndSaysWhy) {
    std::filesystem::path blocker = dir / "plainfile";
    { std::ofstream(blocker) << "x"; }
    std::string error;
    EXPECT_FALSE(os::WriteFileAtomically(blocker / "sub" / "f.txt", "data", &error));
    EXPECT_FALSE(error.empty());
    // A folder in the way of the rename: the write fails and the folder stays.
    std::filesystem::create_directories(dir / "target" / "inside");
    EXPECT_FALSE(os::WriteFileAtomically(dir / "target", "data", &error));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "target" / "inside"));
}

using Desktop = OsTestFolder;

TEST_F(Desktop, OpenGoesThroughTheSeam) {
    std::vector<std::string> opened;
    os::setFileOpener([&](const std::string& p) { opened.push_back(p); return true; });
    std::filesystem::path f = dir / "report.xlsx";
    { std::ofstream(f) << "x"; }
    EXPECT_TRUE(os::OpenWithDesktop(f.string()));
    EXPECT_FALSE(os::OpenWithDesktop((dir / "missing.xlsx").string()));
    os::setFileOpener(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], f.string());
}

// The desktop's opener itself, played by a stand-in xdg-open on the PATH: its exit status is
// what tells an opened file from one that no program takes.
TEST_F(Desktop, TheOpenerReportsWhenNoProgramTakesTheFile) {
    std::filesystem::path f = dir / "report.xlsx";
    { std::ofstream(f) << "x"; }
    const std::filesystem::path bin = dir / "bin";
    std::filesystem::create_directories(bin);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", bin.c_str(), 1);
    struct Case { const char* script; bool opened; };
    const Case cases[] = {{"exit 0", true}, {"exit 3", false}, {"exit 4", false}};
    for (const auto& c : cases) {
        {
            std::ofstream script(bin / "xdg-open");
            script << "#!/bin/sh\n" << c.script << "\n";
        }
        std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        EXPECT_EQ(os::OpenWithDesktop(f.string()), c.opened) << c.script;
    }
    std::filesystem::remove(bin / "xdg-open");
    EXPECT_FALSE(os::OpenWithDesktop(f.string()));   // no opener on the machine at all
    setenv("PATH", savedPath.c_str(), 1);
}
