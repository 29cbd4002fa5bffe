// The schema behind the embedded backend and the program's dialect, as the program meets it:
// a new file is created with every table and the administrator, and the program's own SQL
// text reads and writes it with the decided semantics.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestDatabase.h"
#include "database/setup/Setup.h"
#include "database/sqlite/Sqlite.h"
#include "platform/basic/Error.h"

using basic::Variant;

namespace {

// The dialect and user functions are installed once per suite. Each test gets its own new file,
// named after the test, with administrator "jdoe".
class ProgramDatabase : public ::testing::Test {
protected:
    // The schema, its user functions and the dialect, installed as the program installs them.
    static void SetUpTestSuite() { schematest::InstallForTheSuite(); }
    static void TearDownTestSuite() { schematest::UninstallAfterTheSuite(); }
    void SetUp() override {
        connection = "sqlite:" + schematest::freshPath("firstuse_" + testsupport::CurrentTestName());
        sqlite::createDatabase(connection, "jdoe");
        session = ado::findProvider(connection)->open(connection);
    }
    // Runs text in the program's dialect; the first result's rows.
    std::vector<std::vector<Variant>> sql(const std::string& text) {
        ado::Statement st;
        st.text = text;
        auto out = ado::statementRunner()->run(*session, st);
        return out.results.empty() ? std::vector<std::vector<Variant>>{} : out.results[0].rows.values();
    }
    std::string connection;
    std::unique_ptr<ado::Session> session;
};

// The administrator is found by 'JDOE' although it was created as 'jdoe', so this lookup must
// match LoginID regardless of case.
TEST_F(ProgramDatabase, NewFileHasTheSchemaAndItsAdministrator) {
    EXPECT_EQ(schema::readVersion(*session), schema::currentVersion());
    auto user = sql("SELECT u.ID, u.Name, u.PermissionID, p.Permission, u.Notes FROM Users AS u INNER JOIN "
                    "UserPermissions AS p ON p.ID = u.PermissionID WHERE LoginID = 'JDOE'");
    ASSERT_EQ(user.size(), 1u);
    EXPECT_EQ(user[0][3].toLong(), 0x4CCCCCCD);
    EXPECT_EQ(sql("SELECT COUNT(*) as PermissionCount FROM SystemPermissions WHERE SubSystemName = 'CheckRequest' "
                  "AND LoginID = 'jdoe' AND PermissionName = 'Approve'")[0][0]
                  .toLong(),
              1);
}

// Five payments are dated 31-Mar-2024 and five 03/15/2024, each 0.1. All ten fall in March, and
// only the five on the 15th fall before 16-Mar; the ten amounts sum to exactly 1.0000.
TEST_F(ProgramDatabase, ProgramTextKeepsTheDecidedSemantics) {
    for (int i = 0; i < 10; ++i)
        sql("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentDate, RetailerRegionPaymentAmt) "
            "VALUES (1, '" + std::string(i < 5 ? "31-Mar-2024" : "03/15/2024") + "', 0.1)");
    auto total = sql("SELECT SUM(RetailerRegionPaymentAmt) AS Total FROM RetailerRegionPayment");
    // Currency is held in ten-thousandths, so 1.0000 is a raw value of 10000; the exact value
    // shows that the 0.1 amounts did not pick up floating-point drift.
    EXPECT_EQ(total[0][0].toCurrency().raw(), 10000);   // 1.0000 exactly
    EXPECT_EQ(sql("SELECT COUNT(*) FROM RetailerRegionPayment WHERE RetailerRegionPaymentDate >= '03/01/2024' AND "
                  "RetailerRegionPaymentDate <= '03/31/2024 23:59:57'")[0][0]
                  .toLong(),
              10);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM RetailerRegionPayment WHERE RetailerRegionPaymentDate < '16-Mar-2024'")[0][0]
                  .toLong(),
              5);
    // -1 is stored as the bit 1, so the later filter on = 1 finds the row.
    sql("INSERT INTO CheckRequests (RetailerRegionPaymentID, ActionApprove) VALUES (1, -1)");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CheckRequests WHERE ActionApprove = 1")[0][0].toLong(), 1);
    EXPECT_EQ(sql("SELECT dbo.udf_ProperNameFromID(4, 'D') AS Name")[0][0].toString(), "KPX");
    EXPECT_EQ(sql("SELECT dbo.udf_RetailerRegionDependencies(1) AS Deps")[0][0].toLong(), 0x4);
    // A bracketed view name is accepted, and the view has no rows in a new file.
    EXPECT_TRUE(sql("SELECT GLAffiliate, GLAffiliateDesc FROM [GLAffiliate_V]").empty());
}

// The error a statement raises ("" when it ran).
std::string errorOf(const std::function<void()>& run, int32_t* number = nullptr) {
    try {
        run();
        return "";
    } catch (const basic::Error& e) {
        if (number) *number = e.number();
        return e.description();
    }
}

// The guards also fire through the program's dialect, for example in "DELETE Mill" without FROM.
// The refusal carries the provider's integrity-violation number, and the row stays.
TEST_F(ProgramDatabase, RefusesToDeleteReferenceRowsStillInUseWithAClearMessage) {
    sql("INSERT INTO Mill (MillName) VALUES ('North')");
    sql("INSERT INTO RetailMillAllocPayment (RetailerRegionPaymentID, MillID, RebateAmt) VALUES (1, 1, 25)");
    int32_t number = 0;
    EXPECT_EQ(errorOf([&] { sql("DELETE Mill WHERE MillID = 1"); }, &number),
              "Cannot delete this Mill row: RetailMillAllocPayment rows still refer to it through MillID.");
    EXPECT_EQ(number, ado::provider::IntegrityViolation);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Mill")[0][0].toLong(), 1);

    sql("INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode, RSM_ID) VALUES ('Lee, Ann', 'F', 0)");
    sql("INSERT INTO BuilderRegion (BuilderRegionName, ManagerID) VALUES ('Oak Homes', 1)");
    EXPECT_EQ(errorOf([&] { sql("DELETE FieldTechnicalManagers WHERE ManagerID = 1"); }),
              "Cannot delete this FieldTechnicalManagers row: BuilderRegion rows still refer to it through ManagerID.");
    // With the region given no manager (0) the manager goes.
    sql("UPDATE BuilderRegion SET ManagerID = 0");
    EXPECT_EQ(errorOf([&] { sql("DELETE FieldTechnicalManagers WHERE ManagerID = 1"); }), "");
    EXPECT_TRUE(sql("SELECT ManagerID FROM FieldTechnicalManagers").empty());
}

// Builds a version-one file by creating the full schema, then dropping the TD triggers and
// resetting the version. Opening it through the provider must bring it to the current version and
// restore the guards.
TEST_F(ProgramDatabase, OpeningAFileOfVersionOneAddsTheDeleteGuards) {
    auto path = schematest::freshPath("firstuse_version_one");
    {
        // The inner scope closes the file session before the file is opened again through the
        // provider.
        schematest::FileSession old(path);
        schema::create(old);
        // As version 1 left it: no delete guards, version 1, and a product in use.
        for (const auto& row : old.rows("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'TD%'"))
            old.exec("DROP TRIGGER " + row[0].toString());
        old.exec("DELETE FROM SchemaVersion");
        old.exec("INSERT INTO SchemaVersion (Version) VALUES (1)");
        old.exec("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesAmt) VALUES (1, 1, 5)");
        ASSERT_EQ(schema::readVersion(old), 1);
    }
    session = ado::findProvider("sqlite:" + path)->open("sqlite:" + path);
    EXPECT_EQ(schema::readVersion(*session), schema::currentVersion());
    // Refused only because opening the file re-added the guards; the referring sales row inserted
    // under version 1 is still there.
    EXPECT_EQ(errorOf([&] { sql("DELETE Product WHERE ProductTypeID = 1"); }),
              "Cannot delete this Product row: RetailerRegionSales rows still refer to it through ProductTypeID.");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM RetailerRegionSales")[0][0].toLong(), 1);
}

}  // namespace
