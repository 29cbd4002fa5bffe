// The retailer region record, the retailer's other-rebate record and the projected volume.
#include "RecordFixture.h"
#include "RecordingRunner.h"
#include "data/clsDistroRetailVolume.h"
#include "data/clsRetailerOtherRebateInfo.h"
#include "data/clsRetailerRegion.h"

using namespace datatest;
using basic::Variant;

// Every test here gets a clsDB on the fixture's connection cs. SetUp runs the base setup first and
// only then hands cs to the gateway.
class RetailerRecordsTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        gateway.setConnection(cs);
    }
    // ProgramGateway wraps this gateway in the insert tests, and the projected-volume test creates
    // its records through it.
    clsDB gateway;
};

// Worked case: store's CustomerStore(0, true) shows up as the final 4 in its update text, right
// after ManagerID 17. bare leaves the manager and the flags unset, so its text ends 0,0, and its
// unset description goes as '' rather than Null.
TEST_F(RetailerRecordsTest, RegionUpdateTextsFollowTheNullAndEmptyRules) {
    Texts<clsRetailerRegion> store;   // the record's own example
    store.setRetailerRegionID(1234);
    store.setRetailerRegionParentID(Variant(int32_t{100}));
    store.setRetailerRegionDesc("North Store");
    store.setDivisionID(Variant(int32_t{101}));
    store.setRetailerStoreNo(Variant("0042"));
    store.setRetailerStoreState(Variant("TX"));
    store.setManagerID(17);
    store.setCustomerStore(0, true);
    Texts<clsRetailerRegion> bare;
    bare.setRetailerRegionID(5);
    bare.setRetailerRegionParentID(Variant("12"));    // numeric text: kept, written as 12
    bare.setDivisionID(Variant("abc"));               // not numeric: Null
    bare.setRetailerStoreState(Variant(" "));         // one blank is a value
    bare.setRetailerRegionNote(Variant(""));          // empty: Null
    // The single quote is doubled in the statement text, which gives 'O''Brien terms'.
    bare.setRetailerRegionContractTerms(Variant("O'Brien terms"));
    // The later ID wins, so the update text starts with -1, not 5.
    bare.setRetailerRegionID(-1);

    struct Case { std::string sent, expected; };
    const Case cases[] = {
        {store.updateSQL(), "exec RetailerRegionUpdateRow 1234,100,'North Store',101,'0042','TX',Null,Null,Null,Null,17,4"},
        {store.deleteSQL(), "exec RetailerRegionDeleteRow 1234"},
        {bare.updateSQL(), "exec RetailerRegionUpdateRow -1,12,'',Null,Null,' ',Null,'O''Brien terms',Null,Null,0,0"},
    };
    // Each text is compared whole, so a change in the column order of any of these procedures
    // shows up here.
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected);
    // The getters return the normalised values. The rejected division and the empty note read back
    // as Null, while the numeric parent text keeps its text form even though the statement writes
    // it as 12.
    EXPECT_TRUE(bare.DivisionID().isNull());
    EXPECT_TRUE(bare.RetailerRegionNote().isNull());
    EXPECT_EQ(bare.RetailerRegionParentID(), Variant("12"));
}

// A new record's AddRow sends one stored-procedure command instead of an exec text. @retval comes
// back as the new ID, which becomes both RetailerRegionID and the RR key.
TEST_F(RetailerRecordsTest, RegionAddRowRunsTheProcedureOnTheProgramGateway) {
    // The ProgramGateway must exist for the insert. Without one, AddRow fails with
    // ObjectVariableNotSet, as the failures test shows.
    ProgramGateway program(gateway);
    auto region = bound<clsRetailerRegion>();
    region->setManagerID(3);
    region->setCustomerStore(2, true);   // Hub without Store: the insert keeps it
    RecordingRunner sent;
    int32_t id = region->AddRow();
    ASSERT_GT(id, 0);
    EXPECT_EQ(region->RetailerRegionID(), id);
    EXPECT_EQ(region->Key(), "RR" + std::to_string(id));

    ASSERT_EQ(sent.count(), 1u);
    const auto call = sent.statements()[0];
    EXPECT_EQ(call.text, "RetailerRegionAddRow");
    EXPECT_EQ(call.type, ado::adCmdStoredProc);
    std::vector<std::string> names;
    for (const auto& p : call.parameters) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"@retval", "@RetailerRegionParentID", "@RetailerRegionDesc", "@DivisionID",
                                               "@RetailerStoreNo", "@RetailerStoreState", "@RetailerRegionNote",
                                               "@RetailerRegionContractTerms", "@RetailerRegionPayoutType",
                                               "@RetailerRegionRebateText", "@ManagerID", "@Attributes"}));
    // The first parameter is the procedure's return value, which is read back as the new ID.
    EXPECT_EQ(call.parameters[0].direction, ado::adParamOutput);
    // Index 8 is @RetailerRegionPayoutType, passed as a char parameter.
    EXPECT_EQ(call.parameters[8].type, ado::adChar);
    EXPECT_EQ(call.parameter("@RetailerRegionParentID"), Variant(int32_t{0}));   // no parent goes as 0
    EXPECT_TRUE(call.parameter("@RetailerRegionDesc").isNull());                 // an empty text goes as NULL
    // The index-2 flag set above goes as 0x20000000 unchanged: the insert does not drop the store
    // kinds when Store is off, unlike the update.
    EXPECT_EQ(call.parameter("@Attributes"), Variant(int32_t{0x20000000}));

    // No parent makes a root, no division none, and the empty name is stored as text, so the
    // row loads again.
    std::string where = " FROM RetailerRegion WHERE RetailerRegionID = " + std::to_string(id);
    EXPECT_EQ(text("SELECT RetailerRegionParentID" + where), "NULL");
    EXPECT_EQ(text("SELECT DivisionID" + where), "NULL");
    // The description was passed as NULL, yet the column holds empty text. A NULL there would make
    // PopulateFromRow fail with InvalidUseOfNull, as the failures test shows.
    EXPECT_EQ(text("SELECT RetailerRegionDesc" + where), "");
    EXPECT_EQ(text("SELECT Attributes" + where), std::to_string(0x20000000));
    auto read = loaded<clsRetailerRegion>("SELECT *" + where);
    EXPECT_EQ(read->RetailerRegionID(), id);
    EXPECT_EQ(read->RetailerRegionDesc(), "");
    // The index-2 flag survives the round trip through the insert and the load.
    EXPECT_TRUE(read->CustomerStore(2));

    // A child under it keeps its parent; the record's ID is what the procedure handed back.
    auto child = bound<clsRetailerRegion>();
    // The parent goes as an integer Variant, and the child's stored parent column then equals the
    // new root's ID.
    child->setRetailerRegionParentID(Variant(id));
    child->setRetailerRegionDesc("Division");
    int32_t childID = child->AddRow();
    EXPECT_EQ(text("SELECT RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionID = " + std::to_string(childID)),
              std::to_string(id));
}

// A record whose ID is already stored is updated by AddRow, which returns the same ID. A record
// with ID 0 is inserted by UpdateRow through the procedure.
TEST_F(RetailerRecordsTest, RegionStoredOrNotAddRowAndUpdateRowChooseInsertOrUpdate) {
    ProgramGateway program(gateway);
    // Seed row: 0x80 is a bit outside the flags the record manages, 0x20000000 is the index-2
    // flag, and ManagerID is NULL.
    run("INSERT INTO RetailerRegion (RetailerRegionDesc, Attributes, ManagerID) VALUES ('Acme', 0x80 | 0x20000000, NULL)");
    auto region = loaded<clsRetailerRegion>("SELECT * FROM RetailerRegion");
    EXPECT_EQ(region->ManagerID(), 0);   // Null reads as 0
    // A NULL division loads as 0 and goes back as 0 in the update text, while the NULL parent
    // stays Null and goes as Null.
    EXPECT_EQ(region->DivisionID(), Variant(int32_t{0}));
    EXPECT_TRUE(region->RetailerRegionParentID().isNull());
    int32_t id = region->RetailerRegionID();

    RecordingRunner sent;
    region->setRetailerRegionDesc("Acme North");
    EXPECT_EQ(region->AddRow(), id);   // stored: an update, and a store kind goes with the Store flag off
    // The loaded region is compared with its stored row before the update and read after it.
    const std::string row = "SELECT * FROM RetailerRegion WHERE RetailerRegionID = " + std::to_string(id);
    // Expected order: read the stored row, exec the update, then read the row again. Attributes go
    // as 128 because, of 0x80 | 0x20000000, only 0x80 remains once Store is off.
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{row, "exec RetailerRegionUpdateRow " + std::to_string(id) +
                                                                ",Null,'Acme North',0,Null,Null,Null,Null,Null,Null,0,128",
                                                      row}));
    EXPECT_FALSE(region->CustomerStore(2));
    // count returns the query's first value, here the stored Attributes.
    EXPECT_EQ(count("SELECT Attributes FROM RetailerRegion"), 0x80);   // the bit outside the flags stays
    // There is still one row, so the update did not insert.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegion"), 1);

    // ID 0: UpdateRow inserts through the procedure; ID -1 counts as stored for UpdateRow.
    sent.clear();
    auto fresh = bound<clsRetailerRegion>();
    fresh->setRetailerRegionDesc("New");
    fresh->UpdateRow();
    // The procedure hands back an ID newer than the seeded row's.
    EXPECT_GT(fresh->RetailerRegionID(), id);
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"RetailerRegionAddRow"}));
    sent.clear();
    // -1 is not 0, so the record counts as stored and UpdateRow sends the update text with -1 in
    // front.
    fresh->setRetailerRegionID(-1);
    fresh->UpdateRow();
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec RetailerRegionUpdateRow -1,Null,'New',Null,Null,Null,Null,Null,"
                                                      "Null,Null,0,0"}));

    region->setIsDirty(true);
    region->setManagerID(9);
    // Clear resets the ID, the description and the store number, and the key follows the ID back
    // to RR0.
    region->Clear();
    EXPECT_EQ(region->RetailerRegionID(), 0);
    EXPECT_EQ(region->RetailerRegionDesc(), "");
    EXPECT_TRUE(region->RetailerStoreNo().isNull());
    EXPECT_EQ(region->ManagerID(), 9);   // Clear keeps the manager and the dirty flag
    EXPECT_TRUE(region->IsDirty());
    EXPECT_EQ(region->Key(), "RR0");
}

// Each case seeds one row with start, applies the setter to the loaded record and writes it back
// through AddRow's update. Switching Direct on clears National when Direct was off, and the
// reverse. With both already set, Direct on keeps both.
TEST_F(RetailerRecordsTest, RegionFlagsChangeOnlyTheirBits) {
    struct Case {
        const char* name;
        int32_t start;
        // The setter applied to the loaded record.
        std::function<void(clsRetailerRegion&)> set;
        // The bits the setter leaves in memory, before the write rule in the loop is applied.
        int32_t expected;
    };
    using R = clsRetailerRegion;
    const Case cases[] = {
        {"Direct on a national region clears National", R::kNational, [](R& r) { r.setDirectCustomer(true); }, R::kDirect},
        {"National on a direct region clears Direct", R::kDirect, [](R& r) { r.setNationalCustomer(true); }, R::kNational},
        {"Direct off leaves National", R::kDirect | R::kNational, [](R& r) { r.setDirectCustomer(false); }, R::kNational},
        {"Direct on again keeps both", R::kDirect | R::kNational, [](R& r) { r.setDirectCustomer(true); },
         R::kDirect | R::kNational},
        {"Inactive alone", 0x40, [](R& r) { r.setCustomerInactive(true); }, 0x40 | R::kInactive},
        {"Store off keeps the store kinds", R::kStore | R::kHub, [](R& r) { r.setCustomerStore(0, false); }, R::kHub},
        {"Tenlo", 0, [](R& r) { r.setCustomerStore(3, true); }, R::kTenlo},
        {"index 4 sets nothing", 0, [](R& r) { r.setCustomerStore(4, true); }, 0},
        {"index -1 sets nothing", R::kStore, [](R& r) { r.setCustomerStore(-1, false); }, R::kStore},
    };
    for (const auto& c : cases) {
        // Each case starts from a table that holds only its own row, so loaded reads that row.
        run("DELETE FROM RetailerRegion");
        run("INSERT INTO RetailerRegion (RetailerRegionDesc, Attributes) VALUES ('R', " + std::to_string(c.start) + ")");
        auto region = loaded<clsRetailerRegion>("SELECT * FROM RetailerRegion");
        c.set(*region);
        region->AddRow();   // stored: written back through the update
        // The write rule: without kStore, the Supporting, Hub and Tenlo bits are dropped. Example:
        // Store off on kStore | kHub leaves kHub in memory, but 0 is stored, and Tenlo alone also
        // stores 0.
        int32_t expected = (c.expected & R::kStore) ? c.expected : (c.expected & ~(R::kSupporting | R::kHub | R::kTenlo));
        EXPECT_EQ(count("SELECT Attributes FROM RetailerRegion"), expected) << c.name;
    }
    // A record never loaded answers false for the out-of-range indexes 4 and -1.
    clsRetailerRegion region;
    EXPECT_FALSE(region.CustomerStore(4));
    EXPECT_FALSE(region.CustomerStore(-1));
}

// Each failure carries a source that starts with the record and method tag. Failures raised by the
// command layer add their own tag after it.
TEST_F(RetailerRecordsTest, RegionFailuresCarryTheRecordsTags) {
    auto region = bound<clsRetailerRegion>();
    // Without a program gateway there is no shared command layer to insert through.
    auto e = errorOf([&] { region->AddRow(); });
    EXPECT_EQ(e.number(), basic::err::ObjectVariableNotSet);
    EXPECT_TRUE(startsWith(e.source(), "[RetailerRegion.AddRow]")) << e.source();

    // This inserts a real row, so the load below fails only on the NULL description the query puts
    // in.
    run("INSERT INTO RetailerRegion (RetailerRegionDesc, Attributes) VALUES ('A', 0)");
    e = errorOf([&] {
        loaded<clsRetailerRegion>("SELECT RetailerRegionID, RetailerRegionParentID, NULL AS RetailerRegionDesc, DivisionID, "
                                  "RetailerStoreNo, RetailerStoreState, RetailerRegionNote, RetailerRegionContractTerms, "
                                  "RetailerRegionPayoutType, RetailerRegionRebateText, Attributes, ManagerID "
                                  "FROM RetailerRegion");
    });
    EXPECT_EQ(e.number(), basic::err::InvalidUseOfNull);
    EXPECT_TRUE(startsWith(e.source(), "[RetailerRegion.PopulateFromRow]")) << e.source();

    // A nonzero ID makes UpdateRow send the update, which fails once the table has been renamed.
    region->setRetailerRegionID(1);
    run("ALTER TABLE RetailerRegion RENAME TO Elsewhere");
    e = errorOf([&] { region->UpdateRow(); });
    EXPECT_TRUE(startsWith(e.source(), "[RetailerRegion.UpdateRow][SQLExec.ExecSQL]")) << e.source();
}

// The rows get manager IDs 1 to 3 in insert order, as the cases assume. Field, Bo (2) reports to
// Reyes, Ana (1).
TEST_F(RetailerRecordsTest, RegionalSalesManagerOfTheRegionsManager) {
    run("INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode, RSM_ID) VALUES ('Reyes, Ana', 'R', 0)");
    run("INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode, RSM_ID) VALUES ('Field, Bo', 'F', 1)");
    run("INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode, RSM_ID) VALUES ('Alone, Cy', 'F', 0)");
    auto region = bound<clsRetailerRegion>();
    RecordingRunner sent;
    // A Null argument returns empty text without running a query.
    EXPECT_EQ(region->FindRSManagerMatch(Variant::Null()), "");
    EXPECT_EQ(sent.count(), 0u);   // no query for a Null argument

    struct Case { int32_t manager; std::string expected; };
    // Manager 1 is itself of type R, so the WHERE excludes it. Manager 3 has RSM_ID 0, which
    // matches no manager. 0 and 99 match no row at all.
    const Case cases[] = {{2, "Reyes, Ana"}, {1, ""} /* a sales manager himself */, {3, ""}, {0, ""}, {99, ""}};
    for (const auto& c : cases) {
        region->setManagerID(c.manager);
        EXPECT_EQ(region->FindRSManagerMatch(Variant(int32_t{777})), c.expected) << c.manager;   // the record's own manager counts
    }
    // The first query uses the record's ManagerID, 2, not the argument 777.
    EXPECT_EQ(sent.texts()[0], "SELECT ftm.RSM_ID, rsm.ManagerName FROM FieldTechnicalManagers AS ftm "
                               "LEFT JOIN FieldTechnicalManagers AS rsm ON ftm.RSM_ID = rsm.ManagerID "
                               "WHERE ftm.ManagerTypeCode <> 'R' AND ftm.ManagerID = 2");
    // From here on, the runner fails statements with this text. An empty but non-Null argument
    // still sends the query, so the error comes up with both tags.
    sent.failWhen("SELECT ftm.RSM_ID");
    auto e = errorOf([&] { region->FindRSManagerMatch(Variant("")); });
    EXPECT_TRUE(startsWith(e.source(), "[RetailerRegion.FindRSManagerMatch][SQLExec_ExecSimpleSQL]")) << e.source();
}

// True flags go as -1 and false ones as 0. A Date and the text 12/31/2024 both go as
// '31-Dec-2024'. The non-numeric type ID and the empty renewal date become Null.
TEST_F(RetailerRecordsTest, OtherRebateTextsRowsAndRules) {
    Texts<clsRetailerOtherRebateInfo> assignment;   // a program assignment of region 812
    assignment.setRetailRebateTypeID(Variant(int32_t{99}));
    assignment.setRetailerRegionID(Variant(int32_t{812}));
    assignment.setRebateProgramID(45);
    assignment.setRenewalDate(Variant(basic::Date::fromParts(2024, 12, 31)));
    // Text that reads as a date is accepted and written in the same form as the Date above.
    assignment.setExpirationDate(Variant("12/31/2024"));
    Texts<clsRetailerOtherRebateInfo> rebate;   // 5% of type 3 on region 1234
    rebate.setRetailRebateTypeID(Variant(int32_t{3}));
    rebate.setOtherRebatePercent(0.05);
    rebate.setRetailerRegionID(Variant(int32_t{1234}));
    rebate.setRebateActive(true);
    Texts<clsRetailerOtherRebateInfo> loose;
    loose.setRetailerRegionOtherRebateID(7);
    loose.setRetailRebateTypeID(Variant("abc"));
    loose.setRenewalDate(Variant(""));
    loose.setPriceProtection(true);

    struct Case { std::string sent, expected; };
    const Case cases[] = {
        {assignment.insertSQL(), "exec RetailerRegionOtherRebateInfoAddRow 0,0,99,812,45,'31-Dec-2024','31-Dec-2024',0,0"},
        {rebate.insertSQL(), "exec RetailerRegionOtherRebateInfoAddRow -1,0.05,3,1234,0,0,0,0,0"},
        {loose.updateSQL(), "exec RetailerRegionOtherRebateInfoUpdateRow 7,0,0,Null,Null,-1,0,0,0"},
        {loose.deleteSQL(), "exec RetailerRegionOtherRebateInfoDeleteRow 7"},
        {Texts<clsRetailerOtherRebateInfo>().deleteSQL(), "exec RetailerRegionOtherRebateInfoDeleteRow 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected);
    EXPECT_TRUE(loose.RetailRebateTypeID().isNull());
    EXPECT_TRUE(loose.RenewalDate().isNull());
    // RebateText shows the fraction as a percent with at least one decimal: 0.05 gives 5.0%,
    // 0.0525 gives 5.25% and 0.125 gives 12.5%.
    for (auto [fraction, shown] : {std::pair{0.0, "0.0%"}, {0.05, "5.0%"}, {0.0525, "5.25%"}, {0.125, "12.5%"}}) {
        rebate.setOtherRebatePercent(fraction);
        EXPECT_EQ(rebate.RebateText(), shown);
    }

    // Stored: the database dates the row, stores no date as Null and keeps the program on update.
    auto record = bound<clsRetailerOtherRebateInfo>();
    record->setRetailRebateTypeID(Variant(int32_t{99}));
    record->setRetailerRegionID(Variant(int32_t{812}));
    record->setRebateProgramID(45);
    record->setExpirationDate(Variant(basic::Date::fromParts(2024, 12, 31)));
    // A new record, so AddRow inserts and returns the new ID.
    int32_t id = record->AddRow();
    ASSERT_GT(id, 0);
    std::string where = " FROM RetailerRegionOtherRebateInfo WHERE RetailerRegionOtherRebateID = " + std::to_string(id);
    // The unset renewal date is stored as NULL, and the database fills CreatedDate.
    EXPECT_EQ(text("SELECT RenewalDate" + where), "NULL");
    EXPECT_EQ(basic::Format(scalar("SELECT ExpirationDate" + where), "yyyy-mm-dd"), "2024-12-31");
    EXPECT_FALSE(scalar("SELECT CreatedDate" + where).isNull());
    // The four store-kind columns all start at 0.
    EXPECT_EQ(count("SELECT [All] + Hub + Tenlo + Supporting" + where), 0);
    record->setRebateProgramID(46);
    record->setAutoRenewal(true);
    // The second AddRow on the stored record is an update. It returns the same ID and writes
    // AutoRenewal, but RebateProgramID stays 45.
    EXPECT_EQ(record->AddRow(), id);
    EXPECT_EQ(count("SELECT RebateProgramID" + where), 45);
    EXPECT_TRUE(scalar("SELECT AutoRenewal" + where).toBoolean());

    auto read = loaded<clsRetailerOtherRebateInfo>("SELECT *" + where);
    EXPECT_EQ(read->RetailerRegionOtherRebateID(), id);
    EXPECT_EQ(read->RebateProgramID(), 0);   // not read from the row
    EXPECT_TRUE(read->AutoRenewal());
    EXPECT_TRUE(read->RenewalDate().isNull());
    EXPECT_EQ(read->RetailRebateTypeID(), Variant(int32_t{99}));

    // This DeleteRow returns true when the statement runs, even after the row is gone, and false
    // when the statement itself fails.
    EXPECT_TRUE(record->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*)" + where), 0);
    EXPECT_TRUE(record->DeleteRow());   // the statement ran, whatever it found
    // Clear resets the ID to 0, CreatedDate to the zero date and the region to Null.
    read->Clear();
    EXPECT_EQ(read->RetailerRegionOtherRebateID(), 0);
    EXPECT_EQ(read->CreatedDate(), basic::Date(0.0));
    EXPECT_TRUE(read->RetailerRegionID().isNull());

    run("ALTER TABLE RetailerRegionOtherRebateInfo RENAME TO Elsewhere");
    // With the table renamed, DeleteRow reports false instead of raising. UpdateRow, by contrast,
    // raises with its tag chained to SQLExec.ExecSQL.
    EXPECT_FALSE(record->DeleteRow());
    auto e = errorOf([&] { record->UpdateRow(); });
    EXPECT_TRUE(startsWith(e.source(), "[RetailerRegionOtherRebateInfo.UpdateRow][SQLExec.ExecSQL]")) << e.source();
    // ID 0 sends AddRow down the insert path, and its failure carries the AddRow tag.
    record->setRetailerRegionOtherRebateID(0);
    e = errorOf([&] { record->AddRow(); });
    EXPECT_TRUE(startsWith(e.source(), "[RetailerRegionOtherRebateInfo.AddRow]")) << e.source();
}

// AddRow's text passes volume, year and region in that order, and the new ID comes back on the
// record.
TEST_F(RetailerRecordsTest, ProjectedVolumeWritesThroughItsProcedures) {
    auto volume = gateway.CreateDistroRetailVolume();
    volume->setRetailerRegionID(12);
    volume->setProjYear(2024);
    volume->setProjVolume(-350);   // a negative volume is a volume
    RecordingRunner sent;
    const int32_t id = volume->AddRow();
    ASSERT_GT(id, 0);
    // The negative volume is passed as written.
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec DistroRetailVolumeAddRow -350,2024,12"}));
    EXPECT_EQ(volume->DistroRetailVolumeID(), id);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistroRetailVolume WHERE RetailerRegionID = 12 AND ProjYear = 2024 "
                    "AND ProjVolume = -350"), 1);

    sent.clear();
    volume->setProjVolume(400);
    // The stored record is updated: same ID, with the ID at the front of the text.
    EXPECT_EQ(volume->AddRow(), id);   // stored: an update
    auto fresh = gateway.CreateDistroRetailVolume();
    fresh->setRetailerRegionID(12);
    fresh->setProjYear(2025);
    // The ID is 0, so UpdateRow inserts, and the unset volume goes as 0.
    fresh->UpdateRow();                // not stored: an insert
    EXPECT_GT(fresh->DistroRetailVolumeID(), id);
    const std::string key = std::to_string(id);
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec DistroRetailVolumeUpdateRow " + key + ", 400,2024,12",
                                                      "exec DistroRetailVolumeAddRow 0,2025,12"}));
    EXPECT_EQ(count("SELECT ProjVolume FROM DistroRetailVolume WHERE DistroRetailVolumeID = " + key), 400);

    // A delete says whether a row went; a record never stored sends nothing.
    sent.clear();
    // Unlike the other-rebate record, DeleteRow here returns true while the row exists and false
    // on the second call, once it is gone.
    EXPECT_TRUE(volume->DeleteRow());
    EXPECT_FALSE(volume->DeleteRow());
    auto unsaved = gateway.CreateDistroRetailVolume();
    // A record with ID 0 still returns true, so the recorded texts hold only the two deletes of
    // key.
    EXPECT_TRUE(unsaved->DeleteRow());
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec DistroRetailVolumeDeleteRow " + key,
                                                      "exec DistroRetailVolumeDeleteRow " + key}));

    // Only the 2025 row remains.
    auto read = loaded<clsDistroRetailVolume>("SELECT * FROM DistroRetailVolume");
    EXPECT_EQ(read->DistroRetailVolumeID(), fresh->DistroRetailVolumeID());
    EXPECT_EQ(read->ProjYear(), 2025);
    EXPECT_EQ(read->RetailerRegionID(), 12);
    read->setIsDirty(true);
    // Clear zeroes all four numeric fields, so their sum is 0, and it leaves the dirty flag set.
    read->Clear();
    EXPECT_EQ(read->DistroRetailVolumeID() + read->ProjYear() + read->ProjVolume() + read->RetailerRegionID(), 0);
    EXPECT_TRUE(read->IsDirty());
}
