// Where the program's connection comes from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "database/functions/Functions.h"
#include "database/setup/Setup.h"
#include "support/TestFolder.h"

namespace {

class ConnectionSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::FreshTestFolder("setup").string();
        std::filesystem::create_directories(dir + "/config/ledgra");
        // Only variables that were set are saved, so TearDown can give each one back its value.
        for (const char* name : {"LEDGRA_CONNECTION", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME"})
            if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
        // An outside LEDGRA_CONNECTION would win over the file, so it is removed; config and data
        // are sent to the test folder.
        unsetenv("LEDGRA_CONNECTION");
        setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    }
    void TearDown() override {
        // Clearing all four first means a variable that was unset before the test is unset again
        // after it.
        for (const char* name : {"LEDGRA_CONNECTION", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME"}) unsetenv(name);
        for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    }
    // This is the path that ConnectionSettingsFile is expected to return in the settings test.
    void writeSettings(const std::string& text) { std::ofstream(dir + "/config/ledgra/connection") << text; }
    std::string dir;
    std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(ConnectionSettingTest, WithoutASettingTheDefaultFileLivesInTheUsersDataFolder) {
    // With XDG_DATA_HOME set, the file is ledgra/ledgra.db under it; without it, the path falls
    // back to HOME/.local/share.
    EXPECT_EQ(database::DefaultConnectionString(), "sqlite:" + dir + "/data/ledgra/ledgra.db");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(database::DefaultConnectionString(), "sqlite:/home/someone/.local/share/ledgra/ledgra.db");
}

TEST_F(ConnectionSettingTest, TheSettingsFileGivesItsFirstLineThatIsNotACommentOrBlank) {
    // The comment and the blank line are skipped, and surrounding spaces and the \r are trimmed
    // from the first remaining line. The later line is ignored.
    writeSettings("# the shared database\n\n  sqlite:/srv/ledgra/shared.db  \r\nsqlite:/ignored.db\n");
    EXPECT_EQ(database::DefaultConnectionString(), "sqlite:/srv/ledgra/shared.db");
    EXPECT_EQ(database::ConnectionSettingsFile(), dir + "/config/ledgra/connection");
}

TEST_F(ConnectionSettingTest, TheEnvironmentVariableComesFirst) {
    writeSettings("sqlite:/from/file.db\n");
    setenv("LEDGRA_CONNECTION", "sqlite:/from/env.db", 1);
    EXPECT_EQ(database::DefaultConnectionString(), "sqlite:/from/env.db");
    setenv("LEDGRA_CONNECTION", "   ", 1);  // blank counts as not set
    EXPECT_EQ(database::DefaultConnectionString(), "sqlite:/from/file.db");
}

}  // namespace

namespace {

// A server cannot call back into the program: every user function the program registers
// carries its PostgreSQL body, so that a function added later cannot be forgotten there.
TEST(UserFunctionTwins, EveryUserFunctionHasItsServerBody) {
    // Install runs before the registered functions are listed.
    database::Install();
    ASSERT_FALSE(functions::UserFunctions().empty());
    for (const auto* fn : functions::UserFunctions()) {
        // rfind with position 0 tests the prefix, so only names starting with "udf_Test" are
        // skipped.
        if (fn->name.rfind("udf_Test", 0) == 0) continue;   // a test's own
        // Only the presence of "CREATE" in the body is checked, not that the body is valid.
        EXPECT_NE(fn->postgres.find("CREATE"), std::string::npos) << fn->name << " has no PostgreSQL body";
    }
}

}  // namespace
