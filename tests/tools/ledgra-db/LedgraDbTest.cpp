// The console as an administrator uses it: init, then SQL text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "database/setup/Setup.h"
#include "database/sqlite/Sqlite.h"
#include "support/TestFolder.h"
#include "tools/ledgra-db/LedgraDb.h"

namespace {

class LedgraDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::FreshTestFolder("ledgra-db").string();
        db = "sqlite:" + dir + "/console.db";
        database::Install();
    }
    void TearDown() override { sqlite::setDatabaseSetup({}); }
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        args.insert(args.begin(), {"--db", db});
        return ledgradb::Run(args, out, err);
    }
    std::string dir, db;
    std::ostringstream out, err;
};

TEST_F(LedgraDbTest, InitThenSqlPrintsAHeaderAndRowsOrTheCount) {
    ASSERT_EQ(run({"init"}), 0) << err.str();
    EXPECT_NE(out.str().find("Created " + dir + "/console.db"), std::string::npos) << out.str();
    ASSERT_EQ(run({"sql", "CREATE TABLE Scratch (MillID INTEGER PRIMARY KEY, MillName VARCHAR(50), Opened DATETIME)"}), 0) << err.str();
    EXPECT_EQ(out.str(), "(0 rows affected)\n");
    ASSERT_EQ(run({"sql", "INSERT INTO Scratch (MillName, Opened) VALUES ('Oak, North', '2009-12-31 00:00:00.000'), ('Pine', NULL)"}), 0);
    EXPECT_EQ(out.str(), "(2 rows affected)\n");
    ASSERT_EQ(run({"sql", "SELECT MillID, MillName, Opened FROM Scratch ORDER BY MillID"}), 0) << err.str();
    EXPECT_EQ(out.str(), "MillID\tMillName\tOpened\n1\tOak, North\t12/31/2009\n2\tPine\tNULL\n");
    ASSERT_EQ(run({"sql", "--csv", "SELECT MillID, MillName FROM Scratch ORDER BY MillID"}), 0);
    EXPECT_EQ(out.str(), "MillID,MillName\n1,\"Oak, North\"\n2,Pine\n");

    std::ofstream(dir + "/script.sql") << "UPDATE Scratch SET MillName = 'Ash' WHERE MillID = 2;\nSELECT COUNT(*) AS N FROM Scratch;\n";
    ASSERT_EQ(run({"sql", "-f", dir + "/script.sql"}), 0) << err.str();
    EXPECT_EQ(out.str(), "N\n2\n");
}

TEST_F(LedgraDbTest, ExecTextsReachTheStoredProcedures) {
    ASSERT_EQ(run({"init"}), 0) << err.str();
    ASSERT_EQ(run({"sql", "exec GetRetailRebateTypes"}), 0) << err.str();
    EXPECT_FALSE(out.str().empty());
    EXPECT_EQ(out.str().find("rows affected"), std::string::npos) << out.str();   // a result with its header
    EXPECT_EQ(run({"sql", "exec NoSuchProcedure"}), 1);
    EXPECT_NE(err.str().find("Could not find stored procedure 'NoSuchProcedure'"), std::string::npos) << err.str();
}

// An administrator keeps customer rows with the program's own procedure texts.
TEST_F(LedgraDbTest, CustomerRowsThroughTheProcedures) {
    ASSERT_EQ(run({"init"}), 0) << err.str();
    ASSERT_EQ(run({"sql", "exec CustAddressAddRow 57,'R','1 Oak St',Null,Null,Null,'','','','',12"}), 0) << err.str();
    EXPECT_EQ(out.str(), "(1 rows affected)\n");
    ASSERT_EQ(run({"sql", "exec CustAddressUpdateRow 1,'1 Oak St','Dallas','TX',Null,'','','O''Neil','',Null"}), 0)
        << err.str();
    ASSERT_EQ(run({"sql", "SELECT AddressID, RegionID, RegionTypeCode, Address, City, Zip, Contact, FTM_ID "
                          "FROM CustomerAddresses"}),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "AddressID\tRegionID\tRegionTypeCode\tAddress\tCity\tZip\tContact\tFTM_ID\n"
                         "1\t57\tR\t1 Oak St\tDallas\tNULL\tO'Neil\tNULL\n");
    ASSERT_EQ(run({"sql", "exec CustomerAddressDeleteRow 1"}), 0) << err.str();
    EXPECT_EQ(out.str(), "(1 rows affected)\n");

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
    EXPECT_EQ(out.str(), "(1 rows affected)\n");
    ASSERT_EQ(run({"sql", "SELECT RetailerRegionDesc, RetailerRegionParentID FROM RetailerRegion ORDER BY 1"}), 0)
        << err.str();
    EXPECT_EQ(out.str(), "RetailerRegionDesc\tRetailerRegionParentID\nAcme\tNULL\nStore 1\t1\nStore 2\t1\n");
    // A region others still depend on is refused.
    ASSERT_EQ(run({"sql", "INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) VALUES (4, 3)"}),
              0);
    EXPECT_EQ(run({"sql", "exec RetailerRegionDeleteRow 3"}), 1);
    EXPECT_NE(err.str().find("cannot be deleted"), std::string::npos) << err.str();
}

TEST_F(LedgraDbTest, ErrorsAreReportedAndLeaveAnExitStatus) {
    EXPECT_EQ(run({"sql", "SELECT * FROM NoSuchTable"}), 1);
    EXPECT_NE(err.str().find("no such table: NoSuchTable"), std::string::npos) << err.str();
    EXPECT_EQ(run({"init"}), 1);  // the file exists by now
    EXPECT_NE(err.str().find("exists already"), std::string::npos) << err.str();
    EXPECT_EQ(run({"add-user", "JDOE", "Jane Doe", "admin"}), 1);
    EXPECT_NE(err.str().find("no permission level \"admin\""), std::string::npos) << err.str();
    EXPECT_EQ(run({"frobnicate"}), 2);
    EXPECT_EQ(run({"sql"}), 2);
    EXPECT_EQ(run({"sql", "-f", dir + "/missing.sql"}), 2);
}

TEST_F(LedgraDbTest, AddUserEnrollsALoginAtALevel) {
    ASSERT_EQ(run({"init", "--admin", "boss"}), 0) << err.str();
    ASSERT_EQ(run({"add-user", "jdoe", "Jane Doe", "Read Only"}), 0) << err.str();
    ASSERT_EQ(run({"sql", "SELECT LoginID, Name FROM Users ORDER BY LoginID"}), 0) << err.str();
    EXPECT_EQ(out.str(), "LoginID\tName\nBOSS\tBOSS\nJDOE\tJane Doe\n");
}

TEST_F(LedgraDbTest, InitAndAddUserGoThroughTheSchemaHooks) {
    std::vector<std::string> log;
    sqlite::DatabaseSetup setup;
    setup.create = [&](ado::Session&) { log.push_back("create"); };
    setup.enrollAdministrator = [&](ado::Session&, const std::string& login) { log.push_back("admin " + login); };
    setup.addUser = [&](ado::Session&, const std::string& login, const std::string& name, const std::string& level) {
        log.push_back("user " + login + "/" + name + "/" + level);
    };
    sqlite::setDatabaseSetup(setup);
    ASSERT_EQ(run({"init", "--admin", "boss"}), 0) << err.str();
    ASSERT_EQ(run({"add-user", "jdoe", "Jane Doe", "ReadOnly"}), 0) << err.str();
    EXPECT_EQ(log, (std::vector<std::string>{"create", "admin BOSS", "user JDOE/Jane Doe/ReadOnly"}));
}

}  // namespace
