// The distributor region record, the distributor coefficient record, and the distributor sales
// and mill-distributor records.
#include "RecordFixture.h"
#include "RecordingRunner.h"
#include "data/clsDistributorCoefficient.h"
#include "data/clsDistributorRegion.h"
#include "data/clsDistributorSales.h"

using namespace datatest;
using basic::Currency;
using basic::Date;
using basic::Variant;

// Holds no state of its own; the record helpers and the connection come from RecordTest.
class DistributorRecordsTest : public RecordTest {};

TEST_F(DistributorRecordsTest, RegionTextsFollowTheNullAndEmptyRules) {
    // The record's statement texts are read through insertSQL, updateSQL and deleteSQL and
    // compared as strings.
    Texts<clsDistributorRegion> branch;
    branch.setDistributorRegionName("Ajax Wholesale");
    branch.setDistributorRegionLocation(Variant("Dallas"));
    branch.setDistributorRegionState(Variant("TX"));
    branch.setDistributorZTNCustID(Variant("A12"));
    branch.setDistributorZTNAddressSeq(Variant("00417"));
    branch.setRegionMarketID(Variant(int32_t{0}));   // 0 is a value
    branch.setDistributorRegionParentID(Variant(int32_t{4}));
    // Each apostrophe comes out doubled in the expected text: 'O''Neil''s branch'.
    branch.setDistributorRegionNote(Variant("O'Neil's branch"));
    // The last value sent is 2 for branch, which is set as a direct customer, and 0 for unnamed,
    // which is not.
    branch.setDirectCustomer(true);
    // A copy of branch that is given an ID, so its update and delete name row 57 and its Key reads
    // DR57.
    Texts<clsDistributorRegion> stored = branch;
    stored.setDistributorRegionID(57);
    stored.setDistributorCustomerRegion(Variant(""));
    // The market is given as the text "12" and is sent unquoted in the update.
    stored.setRegionMarketID(Variant("12"));
    Texts<clsDistributorRegion> unnamed;
    // A parent that is not a number is sent as Null and reads back as null. The name is sent as ''
    // and never as Null.
    unnamed.setDistributorRegionParentID(Variant("none"));

    struct Case { std::string sent, expected; };
    const Case cases[] = {
        {branch.insertSQL(),
         "exec DistributorRegionAddRow 'Ajax Wholesale','Dallas',Null,'A12','00417','0','TX',4,'O''Neil''s branch',2"},
        {stored.updateSQL(),
         "exec DistributorRegionUpdateRow 'Ajax Wholesale','Dallas',Null,'A12','00417',12,'TX',4,57,'O''Neil''s branch',2"},
        {stored.deleteSQL(), "exec DistributorRegionDeleteRow 57"},
        {unnamed.insertSQL(), "exec DistributorRegionAddRow '',Null,Null,Null,Null,Null,Null,Null,Null,0"},
        {unnamed.updateSQL(), "exec DistributorRegionUpdateRow '',Null,Null,Null,Null,Null,Null,Null,0,Null,0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected);
    EXPECT_TRUE(unnamed.DistributorRegionParentID().isNull());
    EXPECT_TRUE(stored.DistributorCustomerRegion().isNull());
    // The key is "DR" followed by the ID, so a record that was never stored reads DR0.
    EXPECT_EQ(unnamed.Key(), "DR0");
    EXPECT_EQ(stored.Key(), "DR57");
}

// A ZTN customer number with letters and an address sequence with leading zeros are kept as
// entered, by the insert and by every later save.
TEST_F(DistributorRecordsTest, ZTNFieldsSurviveAddAndUpdate) {
    // The two markets the record points at, 12 first and 13 later; each must exist for its
    // RegionMarkets row.
    run("INSERT INTO Markets (MarketID, Name, Inactive) VALUES (12, 'Gulf', 0)");
    run("INSERT INTO Markets (MarketID, Name, Inactive) VALUES (13, 'Plains', 0)");
    auto distributor = bound<clsDistributorRegion>();
    distributor->setDistributorRegionName("Ajax");
    distributor->setDistributorZTNCustID(Variant("A12"));
    distributor->setDistributorZTNAddressSeq(Variant("00417"));
    distributor->setRegionMarketID(Variant(int32_t{12}));
    distributor->setDistributorRegionParentID(Variant(int32_t{0}));   // 0: no parent
    // AddRow returns the new identity; the test needs it to be positive before going on.
    int32_t id = distributor->AddRow();
    ASSERT_GT(id, 0);
    std::string where = " FROM DistributorRegion WHERE DistributorRegionID = " + std::to_string(id);
    auto ztn = [&] { return text("SELECT ZTN_CustID" + where) + "/" + text("SELECT ZTN_Address_Seq_Num" + where); };
    EXPECT_EQ(ztn(), "A12/00417");
    // The parent value 0 is stored as NULL.
    EXPECT_EQ(text("SELECT DistributorRegionParentID" + where), "NULL");
    EXPECT_EQ(count("SELECT RegionMarketID" + where), 12);
    // The distributor's market is also written to RegionMarkets under type code 'D'.
    std::string market = "SELECT MarketID FROM RegionMarkets WHERE RegionTypeCode = 'D' AND RegionID = " + std::to_string(id);
    EXPECT_EQ(count(market), 12);

    distributor->setRegionMarketID(Variant(int32_t{13}));
    distributor->setDistributorRegionParentID(Variant(id));   // its own parent: a root
    // A second AddRow on the same record saves the same row again and returns its ID, so no
    // duplicate is made.
    EXPECT_EQ(distributor->AddRow(), id);
    EXPECT_EQ(ztn(), "A12/00417");
    EXPECT_EQ(count(market), 13);
    EXPECT_EQ(text("SELECT DistributorRegionParentID" + where), "NULL");

    auto read = loaded<clsDistributorRegion>("SELECT *" + where);
    // Saving again exactly what was read must leave both ZTN texts as they are.
    read->UpdateRow();   // saved again as read
    EXPECT_EQ(ztn(), "A12/00417");
    EXPECT_EQ(read->DistributorZTNCustID(), Variant("A12"));
    // An empty market clears RegionMarketID to NULL and removes the RegionMarkets row, which
    // leaves that table empty.
    read->setRegionMarketID(Variant(""));
    read->UpdateRow();
    EXPECT_EQ(text("SELECT RegionMarketID" + where), "NULL");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RegionMarkets"), 0);
    // Counted now, to show below that the refused insert adds no row.
    long distributors = count("SELECT COUNT(*) FROM DistributorRegion");

    // A market that is no number is refused by the database, which stores nothing.
    auto odd = bound<clsDistributorRegion>();
    odd->setDistributorRegionName("Odd");
    // "Gulf" is a market name, not an ID.
    odd->setRegionMarketID(Variant("Gulf"));
    auto e = errorOf([&] { odd->AddRow(); });
    // The error source names the record method first and then the SQLExec call that failed.
    EXPECT_TRUE(startsWith(e.source(), "[DistributorRegion.AddRow][SQLExec_RunInsertSQLReturnID]")) << e.source();
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRegion"), distributors);
}

TEST_F(DistributorRecordsTest, RegionStoredOrNotFlagsAndReading) {
    // CustomerRegion is stored as '' so that reading it can be checked; Attributes starts at
    // 0x1040.
    run("INSERT INTO DistributorRegion (DistributorRegionName, Attributes, CustomerRegion) VALUES ('D', 0x1040, '')");
    const std::string where = " FROM DistributorRegion WHERE DistributorRegionName = 'D'";
    auto distributor = loaded<clsDistributorRegion>("SELECT *" + where);
    EXPECT_TRUE(distributor->CustomerInactive());
    EXPECT_EQ(distributor->DistributorCustomerRegion(), Variant(""));   // as stored
    distributor->setManagerID(8);
    distributor->setDirectCustomer(true);
    // A repeated set must not undo the first one; starting from 0x1040, these calls leave 0x42
    // stored.
    distributor->setDirectCustomer(true);
    distributor->setCustomerInactive(false);
    distributor->UpdateRow();
    EXPECT_EQ(count("SELECT Attributes" + where), 0x42);
    distributor->setIsDirty(true);
    // Clear resets the column fields only; ManagerID and the dirty flag keep their values.
    distributor->Clear();
    EXPECT_EQ(distributor->ManagerID(), 8);   // no column: Clear keeps it
    EXPECT_TRUE(distributor->IsDirty());
    EXPECT_TRUE(distributor->DistributorZTNCustID().isNull());
    EXPECT_FALSE(distributor->DirectCustomer());

    // -1 is not stored: UpdateRow inserts.
    RecordingRunner sent;
    distributor->setDistributorRegionName("Again");
    // With ID -1, UpdateRow sends an add, and the record then takes the new ID.
    distributor->setDistributorRegionID(-1);
    distributor->UpdateRow();
    EXPECT_GT(distributor->DistributorRegionID(), 4);
    // The add ends with 0 because Clear reset the direct-customer flag.
    EXPECT_EQ(sent.textsWithoutIdentity(),
              (std::vector<std::string>{"exec DistributorRegionAddRow 'Again',Null,Null,Null,Null,Null,Null,Null,Null,0"}));
    // The record now has a real ID, so UpdateRow sends the update, which is made to fail.
    sent.failWhen("exec DistributorRegionUpdateRow");
    auto e = errorOf([&] { distributor->UpdateRow(); });
    EXPECT_TRUE(startsWith(e.source(), "[DistributorRegion.UpdateRow][SQLExec.ExecSQL]")) << e.source();
    // With Attributes NULL, reading the row raises from PopulateFromRow.
    run("UPDATE DistributorRegion SET Attributes = NULL");
    e = errorOf([&] { loaded<clsDistributorRegion>("SELECT *" + where); });
    EXPECT_TRUE(startsWith(e.source(), "[DistributorRegion.PopulateFromRow]")) << e.source();
}

TEST_F(DistributorRecordsTest, CoefficientTextsRowsAndDelete) {
    Texts<clsDistributorCoefficient> coef;
    coef.setDistributorRegionID(4);
    coef.setCoefYear(2009);
    coef.setCoefficient(0.25);
    // "x" is not a number, so ProductTypeID is sent as Null.
    coef.setProductTypeID(Variant("x"));
    struct Case { std::string sent, expected; };
    const Case cases[] = {
        {coef.insertSQL(), "exec DistributorCoefficientAddRow 4,2009,0.25,Null"},
        {[&] { coef.setDistributorCoefficientID(8); coef.setProductTypeID(Variant(int32_t{2})); return coef.updateSQL(); }(),
         "exec DistributorCoefficientUpdateRow 8,4,2009,0.25,2"},
        {coef.deleteSQL(), "exec DistributorCoefficientDeleteRow 8"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected);

    auto record = bound<clsDistributorCoefficient>();
    record->setDistributorRegionID(4);
    record->setCoefYear(2009);
    record->setCoefficient(0.25);
    record->setProductTypeID(Variant(int32_t{2}));
    record->UpdateRow();   // ID 0: inserted, the ID kept
    int32_t id = record->DistributorCoefficientID();
    ASSERT_GT(id, 0);
    record->setCoefficient(0.5);
    // The record now carries its ID, so this UpdateRow changes the row instead of adding one.
    record->UpdateRow();
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorCoefficient"), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT Coefficient FROM DistributorCoefficient").toDouble(), 0.5);
    auto read = loaded<clsDistributorCoefficient>("SELECT * FROM DistributorCoefficient");
    EXPECT_EQ(read->DistributorCoefficientID(), id);
    EXPECT_EQ(read->ProductTypeID(), Variant(int32_t{2}));
    // Clear resets the ID to 0 as well, which is why the DeleteRow below sends nothing and still
    // returns true.
    read->Clear();
    EXPECT_TRUE(read->ProductTypeID().isNull());

    RecordingRunner sent;
    EXPECT_TRUE(read->DeleteRow());   // ID 0: nothing sent
    EXPECT_EQ(sent.count(), 0u);
    EXPECT_TRUE(record->DeleteRow());
    // A second delete of the same ID reports false, because no row is left to remove.
    EXPECT_FALSE(record->DeleteRow());   // the row is gone
    sent.failWhen("exec DistributorCoefficientDeleteRow");
    // A failing delete statement raises instead of returning false.
    auto e = errorOf([&] { record->DeleteRow(); });
    EXPECT_TRUE(startsWith(e.source(), "[DistributorCoefficient.DeleteRow][SQLExec.ExecSQL]")) << e.source();
}

TEST_F(DistributorRecordsTest, SalesAndMillLinksAlwaysInsertAndNeverDelete) {
    run("INSERT INTO DistributorSales (DistributorRegionID, DistributorSalesDate, ProductTypeID, DistributorSalesAmt) "
        "VALUES (12, '2004-03-01', 3, 1)");
    run("INSERT INTO Mill (MillName) VALUES ('North')");
    // A second mill gives the link a MillID 2 to point at later.
    run("INSERT INTO Mill (MillName) VALUES ('South')");
    run("INSERT INTO MillDistributor (DistributorRegionID, MillID) VALUES (12, 1)");
    // Only a row read in binds them.
    auto sales = loaded<clsDistributorSales>("SELECT * FROM DistributorSales");
    auto link = loaded<clsMillDistributor>("SELECT * FROM MillDistributor");
    EXPECT_EQ(sales->DistributorSalesID(), 1);
    EXPECT_EQ(link->MillID(), 1);

    RecordingRunner sent;
    sales->Clear();
    sales->setDistributorRegionID(12);
    sales->setProductTypeID(3);
    sales->setDistributorSalesDate(Date::fromParts(2004, 3, 15));
    sales->setDistributorSalesAmt(Currency::fromDouble(1250.50));
    int32_t id = sales->AddRow();
    EXPECT_GT(id, 1);
    // AddRow returns the new ID, but the record keeps 0, so the next UpdateRow names row 0.
    EXPECT_EQ(sales->DistributorSalesID(), 0);   // not kept: the update names row 0
    sales->UpdateRow();
    // Dates go out as 'dd-Mon-yyyy' and the amount as 1250.5; the second value is the record's ID,
    // 0.
    EXPECT_EQ(sent.textsWithoutIdentity(), (std::vector<std::string>{"exec DistributorSalesAddRow 12,0,'15-Mar-2004',3,1250.5",
                                                                     "exec DistributorSalesUpdateRow 12,0,'15-Mar-2004',3,1250.5"}));
    // With the real ID set, the update reaches the added row.
    sales->setDistributorSalesID(id);
    sales->setDistributorSalesAmt(Currency::fromDouble(99));
    sales->UpdateRow();
    EXPECT_EQ(text("SELECT DistributorSalesAmt FROM DistributorSales WHERE DistributorSalesID = " + std::to_string(id)), "99");

    sent.clear();
    link->setMillID(2);
    link->AddRow();
    // UpdateRow on a link sends its add-like procedure too, so two (12, 2) rows result.
    link->UpdateRow();
    EXPECT_EQ(sent.textsWithoutIdentity(),
              (std::vector<std::string>{"exec MillDistributorAddRow 12,2", "exec MillDistributorUpdateRow 12,2"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MillDistributor WHERE DistributorRegionID = 12 AND MillID = 2"), 2);

    sent.clear();
    // Neither record deletes: both return false and send nothing, so the two sales rows remain.
    EXPECT_FALSE(sales->DeleteRow());
    EXPECT_FALSE(link->DeleteRow());
    EXPECT_EQ(sent.count(), 0u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorSales"), 2);
    link->Clear();
    // Clear resets the link's region to 0.
    EXPECT_EQ(link->DistributorRegionID(), 0);

    // Never bound, a record cannot reach the database.
    clsDistributorSales unbound;
    // A record with no connect string raises from its own method instead of sending anything.
    auto e = errorOf([&] { unbound.AddRow(); });
    EXPECT_TRUE(startsWith(e.source(), "[DistributorSales.AddRow]")) << e.source();
    clsMillDistributor unboundLink;
    // The same holds for the link, here through UpdateRow.
    e = errorOf([&] { unboundLink.UpdateRow(); });
    EXPECT_TRUE(startsWith(e.source(), "[MillDistributor.UpdateRow]")) << e.source();
}
