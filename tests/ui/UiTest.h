#pragma once
// Fixture of the window helpers' tests: real windows on the offscreen platform with the
// dialog script (testsupport::WindowTest), and the program's gateway bound to a fresh
// database of the test's own, with a few customers to fill trees and lists from.
#include <memory>
#include <string>
#include <vector>

#include "data/DataTestDb.h"
#include "platform/ado/Ado.h"
#include "support/WindowTest.h"

class clsDB;

namespace uitest {

class UiTest : public testsupport::WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    long run(const std::string& sql) const { return datatest::run(cs, sql); }
    basic::Variant scalar(const std::string& sql) const { return datatest::scalar(cs, sql); }

    void addRetailer(int id, int parent, const std::string& desc, int attributes = 0, const std::string& state = "",
                     const std::string& storeNo = "") const;
    void addDistributor(int id, int parent, const std::string& name, const std::string& location = "",
                        const std::string& state = "", int attributes = 0) const;
    void addBuilder(int id, int parent, const std::string& name, const std::string& state = "", int attributes = 0) const;
    void relate(int distributorID, int retailerID) const;

    // Retailers 1 Acme Lumber (divisions 2 East: stores 4 Boston MA #12, 5 Nashua NH #12a;
    // 3 West: store 6 Portland OR #7), 7 Bolt Supply (store 8 Toronto CAD #3), 9 Cedar Home
    // Center (inactive); distributors 11 Ajax Wholesale (branches 12 Macon GA, 13 Waco TX),
    // 16 Bolt Distribution, and 4 KPX from the reference rows; builders 21 Harbor Homes (22
    // North with 25 Bayside, 23 South), 24 Summit Builders; relations Ajax and Bolt
    // Distribution to Acme, Ajax to Bolt Supply, KPX to store 4.
    void fillCustomers() const;

    std::string cs;
    std::shared_ptr<clsDB> gateway;
};

// A recordset of the given columns and rows held in memory.
std::shared_ptr<ado::Recordset> MemoryRecordset(const std::vector<std::string>& columns,
                                                const std::vector<std::vector<basic::Variant>>& rows);

}  // namespace uitest
