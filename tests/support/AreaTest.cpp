/*
 * Implements the AreaTest fixture and the TemporaryHome guard it uses. SetUp gives each test a
 * database connection and a scratch folder, both named after the suite and the test. It installs a
 * clsDB on that connection as the program's gateway and points HOME into the folder; TearDown
 * undoes these steps. The seed helpers build INSERT statements as text and run them on the test's
 * own connection, with text() quoting values and parentOf writing parent 0 as NULL. signIn adds a
 * permission row and a user, then installs a fresh app setting that reads them through the
 * gateway.
 */
#include "support/AreaTest.h"

#include <cstdlib>

#include "app/Areas.h"
#include "data/DataTestDb.h"
#include "data/clsDB.h"
#include "platform/basic/Strings.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "support/TestFolder.h"

namespace testsupport {

namespace {
// An empty value is written as NULL, not as an empty string; quotes are doubled, so "Bob's"
// becomes 'Bob''s'.
std::string text(const std::string& value) {
    return value.empty() ? "NULL" : "'" + basic::Replace(value, "'", "''") + "'";
}
// Parent 0 marks a top-level row and is stored as NULL.
std::string parentOf(int parent) { return parent ? std::to_string(parent) : "NULL"; }
}  // namespace

// Each variable's earlier value is kept, or nullopt when it was unset, so the destructor can put
// back exactly what was there.
TemporaryHome::TemporaryHome(const std::filesystem::path& home) {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"}) {
        const char* v = std::getenv(name);
        saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    // The XDG variables are removed rather than redirected, so anything derived from them falls
    // back to the new HOME.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DOCUMENTS_DIR");
}

TemporaryHome::~TemporaryHome() {
    // A variable that was unset before the guard is removed again rather than set to an empty
    // value.
    for (const auto& [name, value] : saved_) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
}

void AreaTest::SetUp() {
    WindowTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The same suite_test name keys both the fresh database and the fresh folder, so no two tests
    // share either.
    const std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    cs = datatest::freshConnection(name);
    gateway = std::make_shared<clsDB>();
    gateway->setConnection(cs);
    SetProgramGateway(gateway);
    folder_ = std::filesystem::absolute(FreshTestFolder(name));
    home_ = std::make_unique<TemporaryHome>(folder_ / "home");
}

void AreaTest::TearDown() {
    // The window fixture is torn down first, then the registries and the gateway; resetting home_
    // last restores the environment.
    WindowTest::TearDown();
    UnregisterAreas();
    SetAppSetting(nullptr);   // the next test starts as "Guest"
    SetProgramGateway(nullptr);
    home_.reset();
}

void AreaTest::signIn(int32_t mask) {
    // Each call makes a new ID, 901 for the first sign-in and 902 for the next, used for both the
    // permission row and the login USER901.
    const std::string id = std::to_string(900 + ++users_);
    const std::string login = "USER" + id;
    run("INSERT INTO UserPermissions (ID, Name, Permission) VALUES (" + id + ", 'Level " + id + "', " +
        std::to_string(mask) + ")");
    run("INSERT INTO Users (LoginID, Name, PermissionID) VALUES ('" + login + "', 'Tester', " + id + ")");
    // A fresh app setting replaces any earlier one, so a second signIn in the same test switches
    // to the new user.
    SetAppSetting(std::make_unique<clsAppSetting>());
    // The permissions object reads the rows just inserted through the gateway's executor, using
    // the new login.
    gAppSetting().Permissions()->setDBExec(gateway->DBExec());
    gAppSetting().Permissions()->setLoginID(login);
}

long AreaTest::run(const std::string& sql) const { return datatest::run(cs, sql); }
basic::Variant AreaTest::scalar(const std::string& sql) const { return datatest::scalar(cs, sql); }

std::string AreaTest::text(const std::string& sql) const {
    const basic::Variant v = scalar(sql);
    // A stored Null is reported as the text "NULL".
    return v.isNull() ? "NULL" : basic::CStr(v);
}

void AreaTest::addRetailer(int id, int parent, const std::string& desc, int attributes, const std::string& state,
                           const std::string& storeNo) const {
    // Omitted state and store number arrive as empty strings and so are stored as NULL.
    run("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, Attributes, "
        "RetailerStoreState, RetailerStoreNo) VALUES (" + std::to_string(id) + ", " + parentOf(parent) + ", " +
        testsupport::text(desc) + ", " + std::to_string(attributes) + ", " + testsupport::text(state) + ", " +
        testsupport::text(storeNo) + ")");
}

void AreaTest::addDistributor(int id, int parent, const std::string& name, const std::string& location,
                              const std::string& state, int attributes) const {
    run("INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionParentID, DistributorRegionName, "
        "DistributorRegionLocation, DistributorRegionState, Attributes) VALUES (" + std::to_string(id) + ", " +
        parentOf(parent) + ", " + testsupport::text(name) + ", " + testsupport::text(location) + ", " +
        testsupport::text(state) + ", " + std::to_string(attributes) + ")");
}

void AreaTest::addBuilder(int id, int parent, const std::string& name, const std::string& state, int attributes) const {
    run("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionParentID, BuilderRegionName, BuilderRegionState, "
        "Attributes) VALUES (" + std::to_string(id) + ", " + parentOf(parent) + ", " + testsupport::text(name) + ", " +
        testsupport::text(state) + ", " + std::to_string(attributes) + ")");
}

void AreaTest::relate(int distributorID, int retailerID) const {
    run("INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) VALUES (" +
        std::to_string(distributorID) + ", " + std::to_string(retailerID) + ")");
}

void AreaTest::fillCustomers() const {
    // Rows go in parent-first order: each parent ID is inserted before any child that names it,
    // and the regions exist before relate links them.
    addRetailer(1, 0, "Acme Lumber");
    addRetailer(2, 1, "Acme East");
    addRetailer(3, 1, "Acme West");
    addRetailer(4, 2, "Boston", 4, "MA", "12");
    addRetailer(5, 2, "Nashua", 4, "NH", "12a");
    addRetailer(6, 3, "Portland", 4, "OR", "7");
    addRetailer(7, 0, "Bolt Supply");
    addRetailer(8, 7, "Toronto", 4, "CAD", "3");
    addRetailer(9, 0, "Cedar Home Center", 0x1000);
    addDistributor(11, 0, "Ajax Wholesale");
    addDistributor(12, 11, "Ajax Wholesale", "Macon", "GA");
    addDistributor(13, 11, "Ajax Wholesale", "Waco", "TX");
    addDistributor(16, 0, "Bolt Distribution", "Toledo", "OH");
    addBuilder(21, 0, "Harbor Homes", "GA");
    addBuilder(22, 21, "Harbor Homes North", "GA");
    addBuilder(23, 21, "Harbor Homes South", "FL");
    addBuilder(24, 0, "Summit Builders", "CO");
    addBuilder(25, 22, "Bayside", "GA");
    relate(11, 1);
    relate(16, 1);
    relate(11, 7);
    relate(4, 4);
}

void AreaTest::fillManagers() const {
    // Manager 33 is inserted before 31, which names 33 as its RSM_ID.
    for (const char* sql : {
             "INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, Active) VALUES (33, 'Rita Sales', 'R', 'Y')",
             "INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, RSM_ID, Active) "
             "VALUES (31, 'Ann Field', 'F', 33, 'Y')",
             "INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, Active) VALUES (32, 'Bob National', 'N', 'Y')",
             "INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, Active) VALUES (34, 'Olga Gone', 'F', 'N')",
         })
        run(sql);
}

}  // namespace testsupport
