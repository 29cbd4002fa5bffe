/*
 * Builds the distributor tests' data on the area test base. It runs the base setup first, then
 * adds customers and managers, the builder-retailer links and three markets, and signs in as
 * administrator last. The editor helpers share the forms' default fDistroEdit instance.
 */
#include "DistributorFixture.h"

#include "areas/distributors/fDistroEdit.h"
#include "platform/forms/Form.h"

namespace distributortest {

void DistributorTest::SetUp() {
    AreaTest::SetUp();
    fillCustomers();
    fillManagers();
    for (const char* sql : {
             "INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID) VALUES (21, 1)",
             "INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID) VALUES (24, 1)",
             "INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID) VALUES (23, 7)",
             "INSERT INTO Markets (MarketID, Name, Inactive) VALUES (1, 'Northeast', 0)",
             "INSERT INTO Markets (MarketID, Name, Inactive) VALUES (2, 'Gulf Coast', 0)",
             "INSERT INTO Markets (MarketID, Name, Inactive) VALUES (3, 'Prairie', 1)",
         })
        run(sql);
    signIn(kAdministrator);
}

fDistroEdit& DistributorTest::openEditor() {
    auto& editor = forms::Default<fDistroEdit>();
    editor.Show();
    return editor;
}

void DistributorTest::closeAll() { testsupport::DestroyAllForms(); }

// The column and the ID are pasted into the SQL text, so column must be a plain column name.
std::string DistributorTest::stored(int32_t id, const std::string& column) const {
    return text("SELECT " + column + " FROM DistributorRegion WHERE DistributorRegionID = " + std::to_string(id));
}

}  // namespace distributortest
