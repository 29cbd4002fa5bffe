// The console as an administrator uses it: init, users, then SQL text; its rights check, its
// messages and exit statuses.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "database/schema/TestDatabase.h"
#include "database/setup/Setup.h"
#include "database/sqlite/Sqlite.h"
#include "platform/basic/Strings.h"
#include "platform/os/System.h"
#include "support/ReadOnlyFiles.h"
#include "support/TestFolder.h"
#include "tools/ledgra-db/LedgraDb.h"

namespace {

// Runs ledgradb::Run in this process with string streams rather than as a child program. Each
// command's status, output and errors can therefore be read directly. The login the console checks
// is set through os::setLoginNameForTests.
class LedgraDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::FreshTestFolder("ledgra-db").string();
        path = dir + "/console.db";
        db = "sqlite:" + path;
        database::Install();
        // Every run is as boss unless runAs says otherwise. init enrolls that login upper-cased,
        // which is why the messages say BOSS.
        os::setLoginNameForTests(std::string("boss"));
    }
    // The setup hooks and the login are set through free functions and stay set after the test.
    // They are reset here so a test that replaces them cannot change the tests that follow.
    void TearDown() override {
        sqlite::setDatabaseSetup({});
        os::setLoginNameForTests(std::nullopt);
    }
    // Runs one command line on the test's database as `login` (the running login).
    int run(std::vector<std::string> args, const std::string& input = "") {
        // Both streams are emptied first, so out and err hold only this command's text.
        out.str("");
        err.str("");
        // --db goes before the command, so every run targets the file in db. A test that points db
        // at another file redirects all its later runs.
        args.insert(args.begin(), {"--db", db});
        // The input is read only by "sql -f -".
        std::istringstream in(input);
        return ledgradb::Run(args, in, out, err);
    }
    int runAs(const std::string& login, std::vector<std::string> args) {
        os::setLoginNameForTests(login);
        int status = run(std::move(args));
        // The login goes back to boss, not to the login in force before the call.
        os::setLoginNameForTests(std::string("boss"));
        return status;
    }
    std::string users() {
        // This uses EXPECT, not ASSERT, so a failed query still returns the output for the
        // caller's comparison.
        EXPECT_EQ(run({"sql", "SELECT u.LoginID, p.Name FROM Users AS u INNER JOIN UserPermissions AS p "
                              "ON p.ID = u.PermissionID ORDER BY u.LoginID"}),
                  0)
            << err.str();
        return out.str();
    }
    std::string dir, path, db;
    std::ostringstream out, err;
};

TEST_F(LedgraDbTest, InitThenSqlPrintsAHeaderAndRowsOrTheCount) {
    ASSERT_EQ(run({"init"}), 0) << err.str();
    // The administrator is the running login upper-cased: boss becomes BOSS.
    EXPECT_EQ(out.str(), "Created " + path + " with BOSS as administrator.\n");
    ASSERT_EQ(run({"sql", "CREATE TABLE Scratch (MillID INTEGER PRIMARY KEY, MillName VARCHAR(50), Opened DATETIME)"}), 0) << err.str();
    // A statement without result columns prints its change count instead of rows, here 0 for a
    // CREATE TABLE.
    EXPECT_EQ(out.str(), "(0 rows affected)\n");
    ASSERT_EQ(run({"sql", "INSERT INTO Scratch (MillName, Opened) VALUES ('Oak, North', '2009-12-31 00:00:00.000'), ('Pine', NULL)"}), 0);
    EXPECT_EQ(out.str(), "(2 rows affected)\n");
    ASSERT_EQ(run({"sql", "UPDATE Scratch SET MillName = 'Oak' WHERE MillID = 1"}), 0);
    EXPECT_EQ(out.str(), "(1 row affected)\n");
    ASSERT_EQ(run({"sql", "UPDATE Scratch SET MillName = 'Oak, North' WHERE MillID = 1"}), 0);
    ASSERT_EQ(run({"sql", "SELECT MillID, MillName, Opened FROM Scratch ORDER BY MillID"}), 0) << err.str();
    // Tab output leaves the comma in 'Oak, North' as it is. The midnight DATETIME prints as
    // 12/31/2009 and the null Opened as NULL.
    EXPECT_EQ(out.str(), "MillID\tMillName\tOpened\n1\tOak, North\t12/31/2009\n2\tPine\tNULL\n");
    ASSERT_EQ(run({"sql", "--csv", "SELECT MillID, MillName FROM Scratch ORDER BY MillID"}), 0);
    // CSV quotes only the field holding a comma.
    EXPECT_EQ(out.str(), "MillID,MillName\n1,\"Oak, North\"\n2,Pine\n");

    std::ofstream(dir + "/script.sql") << "UPDATE Scratch SET MillName = 'Ash' WHERE MillID = 2;\nSELECT COUNT(*) AS N FROM Scratch;\n";
    // The UPDATE's count does not appear in the output: only the final SELECT's header and row are
    // printed.
    ASSERT_EQ(run({"sql", "-f", dir + "/script.sql"}), 0) << err.str();
    EXPECT_EQ(out.str(), "N\n2\n");
    // "-f -" reads the text from standard input.
    ASSERT_EQ(run({"sql", "-f", "-"}, "SELECT MillName FROM Scratch WHERE MillID = 2"), 0) << err.str();
    EXPECT_EQ(out.str(), "MillName\nAsh\n");
}

TEST_F(LedgraDbTest, TabOutputKeepsOneRowPerLineAndRowsOfAnyStatementArePrinted) {
    ASSERT_EQ(run({"init"}), 0) << err.str();
    ASSERT_EQ(run({"sql", "CREATE TABLE Notes (Note VARCHAR(50))"}), 0);
    ASSERT_EQ(run({"sql", "INSERT INTO Notes VALUES ('a' || char(9) || 'b' || char(10) || 'c\\d' || char(13))"}), 0)
        << err.str();
    ASSERT_EQ(run({"sql", "SELECT Note FROM Notes"}), 0) << err.str();
    EXPECT_EQ(out.str(), "Note\na\\tb\\nc\\\\d\\r\n");
    ASSERT_EQ(run({"sql", "--csv", "SELECT Note FROM Notes"}), 0);
    // CSV keeps the raw characters and quotes the field instead of escaping them.
    EXPECT_EQ(out.str(), "Note\n\"a\tb\nc\\d\r\"\n");
    // The console registers the program's collations and functions, so it can check a file.
    ASSERT_EQ(run({"sql", "PRAGMA integrity_check"}), 0) << err.str();
    EXPECT_EQ(out.str(), "integrity_check\nok\n");
    // Only the status is checked here, so a foreign key check that lists rows would still pass.
    ASSERT_EQ(run({"sql", "PRAGMA foreign_key_check"}), 0) << err.str();
}

TEST_F(LedgraDbTest, ExecTextsReachTheStoredProcedures) {
    ASSERT_EQ(run({"init"}), 0) << err.str();
    ASSERT_EQ(run({"sql", "exec GetRetailRebateTypes"}), 0) << err.str();
    EXPECT_FALSE(out.str().empty());
    // A procedure that selects rows prints them with a header, not the affected-rows line.
    EXPECT_EQ(out.str().find("rows affected"), std::string::npos) << out.str();   // a result with its header
    EXPECT_EQ(run({"sql", "exec NoSuchProcedure"}), 1);
    // Database errors name the file after the program name, with the message following.
    EXPECT_EQ(err.str(), "ledgra-db: " + path + ": Could not find stored procedure 'NoSuchProcedure'.\n");
}

TEST_F(LedgraDbTest, ErrorsSayWhatAndWhereAndLeaveAnExitStatus) {
    struct Case { std::vector<std::string> args; int status; std::string error; };
    const std::string usage = "Usage: ledgra-db";
    // Before init, both sql and add-user fail with status 1 and point to init.
    const Case beforeInit[] = {
        {{"sql", "SELECT 1"}, 1, "ledgra-db: no database at " + path + " (create one with: ledgra-db init)\n"},
        {{"add-user", "JDOE", "Jane Doe", "Read Only"}, 1,
         "ledgra-db: no database at " + path + " (create one with: ledgra-db init)\n"},
    };
    for (const Case& c : beforeInit) {
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(run(c.args), c.status);
        EXPECT_EQ(err.str(), c.error);
    }
    EXPECT_FALSE(std::filesystem::exists(path));   // a command other than init makes nothing

    ASSERT_EQ(run({"init"}), 0) << err.str();
    // Status 1 is for errors met at the database, and status 2 for command-line errors. Only
    // status 2 also prints the usage text, which is why only the prefix of err is compared.
    const Case cases[] = {
        {{"sql", "SELECT * FROM NoSuchTable"}, 1, "ledgra-db: " + path + ": no such table: NoSuchTable\n"},
        {{"init"}, 1, "ledgra-db: a database exists already at " + path + "\n"},
        {{"add-user", "JDOE", "Jane Doe", "admin"}, 1,
         "ledgra-db: " + path + ": There is no permission level \"admin\"; the levels are Administrator, Data Manager, "
         "Data Entry, Auditor, Manager, Read Only.\n"},
        {{"frobnicate"}, 2, "ledgra-db: unknown command \"frobnicate\"\n"},
        {{"sql"}, 2, "ledgra-db: sql needs the SQL text to run\n"},
        {{"sql", "-f", dir + "/missing.sql"}, 2, "ledgra-db: cannot read " + dir + "/missing.sql: No such file or directory\n"},
        {{"add-user", "JDOE"}, 2, "ledgra-db: add-user needs LOGIN NAME LEVEL\n"},
        {{"init", "--frob"}, 2, "ledgra-db: init takes only --admin LOGIN\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(run(c.args), c.status);
        EXPECT_EQ(err.str().substr(0, c.error.size()), c.error);
        if (c.status == 2) {
            EXPECT_NE(err.str().find(usage), std::string::npos);
        }
        // Not the provider text of another platform.
        EXPECT_EQ(err.str().find("OLE DB"), std::string::npos) << err.str();
    }
}

// An administrator keeps customer rows with the program's own procedure texts.
TEST_F(LedgraDbTest, CustomerRowsThroughTheProcedures) {
    ASSERT_EQ(run({"init"}), 0) << err.str();
    // Eleven positional arguments mix '' and Null, as the program's own calls do.
    ASSERT_EQ(run({"sql", "exec CustAddressAddRow 57,'R','1 Oak St',Null,Null,Null,'','','','',12"}), 0) << err.str();
    EXPECT_EQ(out.str(), "(1 row affected)\n");
    ASSERT_EQ(run({"sql", "exec CustAddressUpdateRow 1,'1 Oak St','Dallas','TX',Null,'','','O''Neil','',Null"}), 0)
        << err.str();
    ASSERT_EQ(run({"sql", "SELECT AddressID, RegionID, RegionTypeCode, Address, City, Zip, Contact, FTM_ID "
                          "FROM CustomerAddresses"}),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "AddressID\tRegionID\tRegionTypeCode\tAddress\tCity\tZip\tContact\tFTM_ID\n"
                         "1\t57\tR\t1 Oak St\tDallas\tNULL\tO'Neil\tNULL\n");
    ASSERT_EQ(run({"sql", "exec CustomerAddressDeleteRow 1"}), 0) << err.str();
    EXPECT_EQ(out.str(), "(1 row affected)\n");

    // A retailer, a division under it and two stores under the division: deleting the division
    // hangs the stores under the retailer.
    ASSERT_EQ(run({"sql", "INSERT INTO RetailerRegion (RetailerRegionDesc) VALUES ('Acme')"}), 0) << err.str();
    ASSERT_EQ(run({"sql", "exec RetailerRegionUpdateRow 1,Null,'Acme',Null,Null,Null,Null,Null,Null,Null,0,0"}), 0)
        << err.str();
    ASSERT_EQ(run({"sql", "INSERT INTO RetailerRegion (RetailerRegionDesc, RetailerRegionParentID) VALUES ('North', 1), "
                          "('Store 1', 2), ('Store 2', 2)"}),
              0)
        << err.str();
    ASSERT_EQ(run({"sql", "exec RetailerRegionDeleteRow 2"}), 0) << err.str();
    EXPECT_EQ(out.str(), "(1 row affected)\n");
    ASSERT_EQ(run({"sql", "SELECT RetailerRegionDesc, RetailerRegionParentID FROM RetailerRegion ORDER BY 1"}), 0)
        << err.str();
    EXPECT_EQ(out.str(), "RetailerRegionDesc\tRetailerRegionParentID\nAcme\tNULL\nStore 1\t1\nStore 2\t1\n");
    // A region others still depend on is refused.
    ASSERT_EQ(run({"sql", "INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) VALUES (4, 3)"}),
              0);
    // Store 2 (region 3) now has a distributor link, so its delete fails with status 1 and the
    // database's refusal message.
    EXPECT_EQ(run({"sql", "exec RetailerRegionDeleteRow 3"}), 1);
    EXPECT_NE(err.str().find("cannot be deleted"), std::string::npos) << err.str();
}

TEST_F(LedgraDbTest, VersionAndHelpNeedNoDatabase) {
    EXPECT_EQ(run({"--version"}), 0);
    // rfind(..., 0) returns 0 only when the output starts with "ledgra-db ".
    EXPECT_EQ(out.str().rfind("ledgra-db ", 0), 0u) << out.str();
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out.str().find("add-user [--update] LOGIN NAME LEVEL"), std::string::npos);
    // Neither option opens or creates the database file.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(LedgraDbTest, AddUserEnrollsALoginAtALevelAndChangesOneOnlyWithUpdate) {
    ASSERT_EQ(run({"init", "--admin", "boss"}), 0) << err.str();
    // The login is stored upper-cased: jdoe becomes JDOE.
    ASSERT_EQ(run({"add-user", "jdoe", "Jane Doe", "Read Only"}), 0) << err.str();
    EXPECT_EQ(out.str(), "Added JDOE.\n");
    // Adding an existing login is refused, whatever level is given; changing it takes --update.
    EXPECT_EQ(run({"add-user", "JDOE", "Jane Doe", "Administrator"}), 1);
    EXPECT_EQ(err.str(), "ledgra-db: user JDOE exists; use --update to change it\n");
    EXPECT_EQ(users(), "LoginID\tName\nBOSS\tAdministrator\nJDOE\tRead Only\n");
    ASSERT_EQ(run({"add-user", "--update", "JDOE", "Jane Doe", "Data Entry"}), 0) << err.str();
    EXPECT_EQ(out.str(), "Changed JDOE.\n");
    EXPECT_EQ(run({"add-user", "--update", "NOBODY", "No Body", "Data Entry"}), 1);
    EXPECT_EQ(err.str(), "ledgra-db: there is no user NOBODY to update; leave out --update to add one\n");
    ASSERT_EQ(run({"sql", "SELECT LoginID, Name FROM Users ORDER BY LoginID"}), 0) << err.str();
    // The administrator made by init has its login as its name.
    EXPECT_EQ(out.str(), "LoginID\tName\nBOSS\tBOSS\nJDOE\tJane Doe\n");
}

TEST_F(LedgraDbTest, EveryCommandButInitNeedsAnEnrolledAdministrator) {
    ASSERT_EQ(run({"init"}), 0) << err.str();
    ASSERT_EQ(run({"add-user", "JDOE", "Jane Doe", "Data Manager"}), 0) << err.str();
    const std::string before = users();
    struct Case { std::string login; std::vector<std::string> args; };
    const Case cases[] = {
        {"nobody", {"add-user", "NOBODY", "Nobody", "Administrator"}},
        {"nobody", {"sql", "SELECT COUNT(*) FROM Users"}},
        {"jdoe", {"add-user", "--update", "BOSS", "Boss", "Read Only"}},
        {"jdoe", {"sql", "UPDATE Users SET PermissionID = 1"}},
        {"", {"sql", "SELECT 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login + " " + c.args.back());
        EXPECT_EQ(runAs(c.login, c.args), 1);
        // An empty login has its own wording. Other logins appear upper-cased, as they would be
        // enrolled.
        const std::string who = c.login.empty() ? "the login running ledgra-db is unknown, and" : basic::UCase(c.login);
        EXPECT_EQ(err.str(), "ledgra-db: " + who + " is not an administrator of " + path +
                                 "; only an administrator may use ledgra-db on it\n");
    }
    EXPECT_EQ(users(), before);
    // The login is found as the program finds it: trimmed, in any letter case.
    EXPECT_EQ(runAs("  Boss ", {"sql", "SELECT 1 AS One"}), 0) << err.str();
}

TEST_F(LedgraDbTest, NoCommandLeavesTheDatabaseWithoutAnAdministrator) {
    ASSERT_EQ(run({"init"}), 0) << err.str();
    const std::string refused =
        "The last administrator cannot be removed or given another level; make another user administrator first.";
    // Demoting the only administrator is refused.
    EXPECT_EQ(run({"add-user", "--update", "BOSS", "Boss", "Read Only"}), 1);
    EXPECT_NE(err.str().find(refused), std::string::npos) << err.str();
    // The same refusal meets plain SQL, not only add-user.
    EXPECT_EQ(run({"sql", "DELETE FROM Users"}), 1);
    EXPECT_NE(err.str().find(refused), std::string::npos) << err.str();
    EXPECT_EQ(run({"sql", "UPDATE UserPermissions SET Permission = 0 WHERE ID = 1"}), 1);
    EXPECT_EQ(users(), "LoginID\tName\nBOSS\tAdministrator\n");
    // With a second administrator the first may step down.
    ASSERT_EQ(run({"add-user", "JDOE", "Jane Doe", "Administrator"}), 0) << err.str();
    ASSERT_EQ(run({"add-user", "--update", "BOSS", "Boss", "Read Only"}), 0) << err.str();
    // BOSS is now Read Only and may no longer run commands, so the closing check runs as jdoe.
    os::setLoginNameForTests(std::string("jdoe"));
    EXPECT_EQ(users(), "LoginID\tName\nBOSS\tRead Only\nJDOE\tAdministrator\n");
}

TEST_F(LedgraDbTest, InitGivesADatabaseLeftWithoutAdministratorsOne) {
    {
        // As an interrupted creation of an earlier version left it: the schema, no user.
        schematest::FileSession s(path);
        // This writes the schema straight to the file with no user, so no administrator exists.
        schema::create(s);
    }
    // With nobody enrolled, even boss is refused.
    EXPECT_EQ(run({"sql", "SELECT 1"}), 1);
    EXPECT_NE(err.str().find("BOSS is not an administrator"), std::string::npos) << err.str();
    // On such a file init enrolls the administrator instead of failing because a database exists
    // already.
    ASSERT_EQ(run({"init", "--admin", "boss"}), 0) << err.str();
    EXPECT_EQ(out.str(), path + " had no administrator; BOSS is its administrator now.\n");
    EXPECT_EQ(users(), "LoginID\tName\nBOSS\tAdministrator\n");
}

TEST_F(LedgraDbTest, AnotherProgramsDatabaseIsRefusedAndLeftAsItWas) {
    sqlite3* raw = nullptr;
    // The file is made with the SQLite library directly, so it holds none of the program's tables.
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE Recipes (Name TEXT); INSERT INTO Recipes VALUES ('bread')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    const std::string bytes = testsupport::ReadFileText(path);
    EXPECT_EQ(run({"sql", "SELECT * FROM Recipes"}), 1);
    EXPECT_NE(err.str().find("is a database of another program"), std::string::npos) << err.str();
    EXPECT_EQ(run({"init"}), 1);
    // The failed commands left the file byte for byte as it was.
    EXPECT_EQ(testsupport::ReadFileText(path), bytes);
    // No journal or shared-memory file was left behind either.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) EXPECT_FALSE(std::filesystem::exists(path + suffix)) << suffix;
}

// A database on a read-only file system cannot even be read (the journal's shared-memory file
// can be neither made nor opened there); a read-only file in a writable folder is read but not
// written. Both say what the database is, whichever command meets it.
TEST_F(LedgraDbTest, ADatabaseThatCannotBeWrittenIsSaidToBeReadOnly) {
    ASSERT_EQ(run({"init"}), 0) << err.str();
    const std::string readOnly = "the database is read-only (its file, or the file system it is on, cannot be written)";
    struct Case { std::vector<std::string> args; int status; std::string error; };
    struct Kind { const char* name; bool fileSystem; std::vector<Case> cases; };
    const auto cannotOpen = [&](const std::string& file) {
        return "ledgra-db: " + file + ": Cannot open the database \"" + file + "\": " + readOnly + ".\n";
    };
    const std::string onMount = dir + "/mounted/console.db";
    const std::string lone = dir + "/lone/console.db";
    const Kind kinds[] = {
        {"read-only file system", true,
         {{{"sql", "SELECT COUNT(*) AS N FROM Users"}, 1, cannotOpen(onMount)},
          {{"sql", "UPDATE Users SET Name = Name"}, 1, cannotOpen(onMount)},
          {{"add-user", "JDOE", "Jane Doe", "Read Only"}, 1, cannotOpen(onMount)}}},
        {"read-only file", false,
         {{{"sql", "SELECT COUNT(*) AS N FROM Users"}, 0, ""},
          {{"sql", "UPDATE Users SET Name = Name"}, 1, "ledgra-db: " + lone + ": " + readOnly + "\n"},
          {{"add-user", "JDOE", "Jane Doe", "Read Only"}, 1, "ledgra-db: " + lone + ": " + readOnly + "\n"}}},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string file = kind.fileSystem ? onMount : lone;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // Each kind gets its own copy of the initialised file, so the original stays writable for
        // the next kind.
        testsupport::CopyDatabaseFile(path, file);
        const std::string bytes = testsupport::ReadFileText(file);
        // Repointing db sends every run below to the copy.
        db = "sqlite:" + file;
        {
            auto refusing = kind.fileSystem ? testsupport::ReadOnlyFiles::FileSystem(std::filesystem::path(file).parent_path())
                                            : testsupport::ReadOnlyFiles::File(file);
            for (const Case& c : kind.cases) {
                SCOPED_TRACE(c.args.back());
                // On the read-only file the SELECT succeeds with empty errors, while the writes
                // fail with the read-only wording.
                EXPECT_EQ(run(c.args), c.status) << err.str();
                EXPECT_EQ(err.str(), c.error);
            }
        }
        // No command changed the copied file's bytes.
        EXPECT_EQ(testsupport::ReadFileText(file), bytes);
    }
}

TEST_F(LedgraDbTest, InitAndAddUserGoThroughTheSchemaHooks) {
    std::vector<std::string> log;
    sqlite::DatabaseSetup setup;
    setup.create = [&](ado::Session&) { log.push_back("create"); };
    setup.enrollAdministrator = [&](ado::Session&, const std::string& login) { log.push_back("admin " + login); };
    setup.addUser = [&](ado::Session&, const std::string& login, const std::string& name, const std::string& level) {
        log.push_back("user " + login + "/" + name + "/" + level);
    };
    // These hooks replace what init and add-user do to the database, so no schema is written here.
    sqlite::setDatabaseSetup(setup);
    ASSERT_EQ(run({"init", "--admin", "boss"}), 0) << err.str();
    ASSERT_EQ(run({"add-user", "jdoe", "Jane Doe", "ReadOnly"}), 0) << err.str();
    EXPECT_EQ(log, (std::vector<std::string>{"create", "admin BOSS", "user JDOE/Jane Doe/ReadOnly"}));
}

}  // namespace
