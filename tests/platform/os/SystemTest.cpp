#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "OsTestFolder.h"
#include "platform/os/Desktop.h"
#include "platform/os/SafeFile.h"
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
