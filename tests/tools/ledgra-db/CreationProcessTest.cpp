// Making a database from separate processes: a creation killed at any point leaves nothing
// that locks anyone out, and processes that make the same database at once take turns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "database/setup/Setup.h"
#include "database/sqlite/Sqlite.h"
#include "support/ChildProcess.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using Env = std::map<std::string, std::optional<std::string>>;

class CreationProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::FreshTestFolder("creation").string();
        defaultFile = dir + "/data/ledgra/ledgra.db";
        database::Install();
    }
    // The console with the program's own setting pointing at the default file under `dir`.
    Env firstUse(const std::string& stopAt = "") const {
        Env env{{"XDG_DATA_HOME", dir + "/data"}, {"XDG_CONFIG_HOME", dir + "/config"}, {"LEDGRA_CONNECTION", std::nullopt},
                {"LEDGRA_TEST_STOP_AT", std::nullopt}};
        if (!stopAt.empty()) env["LEDGRA_TEST_STOP_AT"] = stopAt;
        return env;
    }
    static std::vector<std::string> console(std::vector<std::string> args) {
        args.insert(args.begin(), LEDGRA_DB_PROGRAM);
        return args;
    }
    // Runs the console to its end; its exit status, and its output in *output.
    static int runConsole(const std::vector<std::string>& args, const Env& env, std::string* output) {
        testsupport::ChildProcess child(console(args), env);
        return child.Finish(output);
    }
    // Names left in the folder of `file` besides the database and its journals.
    static std::vector<std::string> strayFiles(const std::string& file) {
        std::vector<std::string> stray;
        const std::string name = fs::path(file).filename().string();
        for (const auto& entry : fs::directory_iterator(fs::path(file).parent_path())) {
            std::string n = entry.path().filename().string();
            if (n != name && n != name + "-wal" && n != name + "-shm") stray.push_back(n);
        }
        return stray;
    }
    std::string dir, defaultFile;
};

TEST_F(CreationProcessTest, ACreationKilledAtAnyPointLeavesNoDatabaseAndTheNextOneSucceeds) {
    const std::string login = sqlite::currentLogin();   // the children run as this test's login
    ASSERT_FALSE(login.empty());
    struct Case { bool init; const char* point; };
    const Case cases[] = {
        {true, "temp"},  {true, "schema"},  {true, "admin"},  {true, "built"},
        {false, "temp"}, {false, "schema"}, {false, "admin"}, {false, "built"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.init ? "init at " : "first use at ") + c.point);
        const std::string file = c.init ? dir + "/shared" + std::to_string(++round) + "/ledgra.db" : defaultFile;
        testsupport::RemoveDatabaseFiles(defaultFile);
        const std::vector<std::string> args =
            c.init ? std::vector<std::string>{"--db", "sqlite:" + file, "init"}
                   : std::vector<std::string>{"sql", "SELECT COUNT(*) AS N FROM Users"};
        Env env = firstUse(c.point);
        {
            testsupport::ChildProcess child(console(args), env);
            ASSERT_TRUE(child.WaitUntilStopped());
            child.Kill();
        }
        EXPECT_FALSE(sqlite::holdsDatabase("sqlite:" + file));
        EXPECT_FALSE(fs::exists(file));

        std::string output;
        ASSERT_EQ(runConsole(args, firstUse(), &output), 0) << output;
        ASSERT_EQ(runConsole({"--db", "sqlite:" + file, "sql", "SELECT LoginID FROM Users"}, firstUse(), &output), 0)
            << output;
        EXPECT_EQ(output, "LoginID\n" + login + "\n");
        EXPECT_TRUE(strayFiles(file).empty()) << strayFiles(file).front();
    }
}

TEST_F(CreationProcessTest, AnEmptyFileIsNoDatabase) {
    std::string output;
    // At the default location the program makes its database in place of the empty file.
    fs::create_directories(fs::path(defaultFile).parent_path());
    std::ofstream(defaultFile).close();
    ASSERT_EQ(runConsole({"sql", "SELECT COUNT(*) AS N FROM Users"}, firstUse(), &output), 0) << output;
    EXPECT_EQ(output, "N\n1\n");
    // Anywhere else it is a database that is not there; init makes one.
    const std::string other = dir + "/empty.db";
    std::ofstream(other).close();
    EXPECT_EQ(runConsole({"--db", other, "sql", "SELECT 1"}, firstUse(), &output), 1);
    EXPECT_EQ(output, "ledgra-db: no database at " + other + " (create one with: ledgra-db init)\n");
    EXPECT_EQ(fs::file_size(other), 0u);
    ASSERT_EQ(runConsole({"--db", other, "init"}, firstUse(), &output), 0) << output;
    ASSERT_EQ(runConsole({"--db", other, "sql", "SELECT COUNT(*) AS N FROM Users"}, firstUse(), &output), 0) << output;
    EXPECT_EQ(output, "N\n1\n");
}

TEST_F(CreationProcessTest, AConfiguredPathThatIsNotThereIsCreatedNowhere) {
    std::string output;
    const std::string typo = dir + "/shraed/ledgra.db";
    Env env = firstUse();
    env["LEDGRA_CONNECTION"] = "sqlite:" + typo;
    EXPECT_EQ(runConsole({"add-user", "NOBODY", "Nobody", "Administrator"}, env, &output), 1);
    EXPECT_EQ(output, "ledgra-db: no database at " + typo + " (create one with: ledgra-db init)\n");
    fs::create_directories(dir + "/config/ledgra");
    std::ofstream(dir + "/config/ledgra/connection") << "sqlite:" << typo << "\n";
    EXPECT_EQ(runConsole({"sql", "SELECT 1"}, firstUse(), &output), 1);
    EXPECT_EQ(runConsole({"--db", typo, "sql", "SELECT 1"}, firstUse(), &output), 1);
    EXPECT_FALSE(fs::exists(dir + "/shraed"));
    EXPECT_FALSE(fs::exists(defaultFile));
    // init makes it, folders and all.
    ASSERT_EQ(runConsole({"init"}, firstUse(), &output), 0) << output;
    EXPECT_TRUE(sqlite::holdsDatabase("sqlite:" + typo));
}

TEST_F(CreationProcessTest, ProcessesThatMakeTheSameDatabaseAtOnceTakeTurns) {
    constexpr int kProcesses = 8;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        testsupport::RemoveDatabaseFiles(defaultFile);
        std::vector<std::unique_ptr<testsupport::ChildProcess>> children;
        // Each stops just before it takes its turn to create, so all of them start together.
        for (int i = 0; i < kProcesses; ++i)
            children.push_back(std::make_unique<testsupport::ChildProcess>(
                console({"sql", "SELECT COUNT(*) AS N FROM Users"}), firstUse("lock")));
        for (auto& child : children) ASSERT_TRUE(child->WaitUntilStopped());
        for (auto& child : children) child->Continue();
        for (auto& child : children) {
            std::string output;
            EXPECT_EQ(child->Finish(&output), 0) << output;
            EXPECT_EQ(output, "N\n1\n");
        }
        EXPECT_TRUE(strayFiles(defaultFile).empty());
    }
}

}  // namespace
