#include "UiTest.h"

#include "data/clsDB.h"
#include "platform/basic/Strings.h"

namespace uitest {

namespace {
std::string text(const std::string& value) {
    return value.empty() ? "NULL" : "'" + basic::Replace(value, "'", "''") + "'";
}
std::string parentOf(int parent) { return parent ? std::to_string(parent) : "NULL"; }
}  // namespace

void UiTest::SetUp() {
    WindowTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    cs = datatest::freshConnection(std::string("ui_") + info->test_suite_name() + "_" + info->name());
    gateway = std::make_shared<clsDB>();
    gateway->setConnection(cs);
    SetProgramGateway(gateway);
}

void UiTest::TearDown() {
    WindowTest::TearDown();
    SetProgramGateway(nullptr);
}

void UiTest::addRetailer(int id, int parent, const std::string& desc, int attributes, const std::string& state,
                         const std::string& storeNo) const {
    run("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, Attributes, "
        "RetailerStoreState, RetailerStoreNo) VALUES (" + std::to_string(id) + ", " + parentOf(parent) + ", " + text(desc) +
        ", " + std::to_string(attributes) + ", " + text(state) + ", " + text(storeNo) + ")");
}

void UiTest::addDistributor(int id, int parent, const std::string& name, const std::string& location,
                            const std::string& state, int attributes) const {
    run("INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionParentID, DistributorRegionName, "
        "DistributorRegionLocation, DistributorRegionState, Attributes) VALUES (" + std::to_string(id) + ", " +
        parentOf(parent) + ", " + text(name) + ", " + text(location) + ", " + text(state) + ", " +
        std::to_string(attributes) + ")");
}

void UiTest::addBuilder(int id, int parent, const std::string& name, const std::string& state, int attributes) const {
    run("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionParentID, BuilderRegionName, BuilderRegionState, "
        "Attributes) VALUES (" + std::to_string(id) + ", " + parentOf(parent) + ", " + text(name) + ", " + text(state) +
        ", " + std::to_string(attributes) + ")");
}

void UiTest::relate(int distributorID, int retailerID) const {
    run("INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) VALUES (" +
        std::to_string(distributorID) + ", " + std::to_string(retailerID) + ")");
}

void UiTest::fillCustomers() const {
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

std::shared_ptr<ado::Recordset> MemoryRecordset(const std::vector<std::string>& columns,
                                                const std::vector<std::vector<basic::Variant>>& rows) {
    ado::ResultSet result;
    for (const auto& name : columns) {
        ado::ColumnInfo column;
        column.name = name;
        result.columns.push_back(column);
    }
    result.rows = rows;
    auto rs = std::make_shared<ado::Recordset>();
    rs->attach(nullptr, std::move(result), ado::adOpenStatic, ado::adLockReadOnly);
    return rs;
}

}  // namespace uitest
