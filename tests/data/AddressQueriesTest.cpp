// The gateway's customer address queries, and the KPX processing behind the address method's
// name and its guard.
#include <cstdlib>

#include "RebateFeedFixture.h"
#include "common/FeedDistributors.h"
#include "data/clsCustomerAddress.h"

using namespace datatest;
using basic::Variant;

class AddressQueriesTest : public RebateFeedTest {
protected:
    void SetUp() override {
        RebateFeedTest::SetUp();
        // The user's settings in a folder of this test.
        ::setenv("LEDGRA_CONFIG_DIR", (testsupport::FreshTestFolder("address-queries") / "config").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("LEDGRA_CONFIG_DIR");
        RebateFeedTest::TearDown();
    }
};

TEST_F(AddressQueriesTest, AddressOfARegionOfOneKind) {
    RecordingRunner sent;
    auto address = db.GetCustomerAddress(1, "R");
    EXPECT_EQ(sent.last(), "SELECT * FROM CustomerAddresses WHERE RegionID = 1 AND RegionTypeCode = 'R'");
    ASSERT_TRUE(address);
    // Region 1 has an address as a distributor, a retailer and a builder: the retailer's comes.
    EXPECT_EQ(address->AddressID(), 2);
    EXPECT_EQ(address->City(), Variant("Tacoma"));
    EXPECT_EQ(address->Contact(), Variant("Rory"));
    EXPECT_EQ(db.GetCustomerAddress(1, "D")->AddressID(), 1);
    EXPECT_EQ(db.GetCustomerAddress(1, "B")->AddressID(), 3);
    EXPECT_FALSE(db.GetCustomerAddress(6, "R"));   // no address yet
    // The record comes bound: a change saves to its row.
    address->setCity(Variant("Olympia"));
    address->UpdateRow();
    EXPECT_EQ(text("SELECT City FROM CustomerAddresses WHERE AddressID = 2"), "Olympia");

    sent.clear();
    db.DeleteCustomerAddress(3);
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec CustomerAddressDeleteRow 3"}));
    EXPECT_FALSE(db.GetCustomerAddress(1, "B"));
}

TEST_F(AddressQueriesTest, TheKpxProcessingRunsOnlyOnceAKpxDistributorIsChosen) {
    RecordingRunner sent;
    auto e = errorOf([&] { db.UpdateCustomerAddress(2); });
    EXPECT_EQ(e.number(), static_cast<int32_t>(0x80041589u));
    EXPECT_EQ(e.source(), "[clsDB_UpdateCustomerAddress][clsDB.UpdateKPXSalesData]");
    EXPECT_EQ(e.description(), "Can't update KPX ShipTo's, KPX Distributor ID has not been set.");
    EXPECT_EQ(sent.count(), 0u);
    SaveFeedDistroID("KPXDistroID", 0);
    EXPECT_EQ(errorOf([&] { db.UpdateCustomerAddress(2); }).number(), static_cast<int32_t>(0x80041589u));

    // Whatever address key it is given.
    SaveFeedDistroID("KPXDistroID", 4);
    db.UpdateCustomerAddress(999);
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec UpdateKPXSalesData "}));
    EXPECT_EQ(text("SELECT Imported FROM KPXSales WHERE KPXSalesID = 1"), "True");
}
