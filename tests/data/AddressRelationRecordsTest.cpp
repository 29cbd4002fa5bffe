// The customer address record and the builder-retailer relation record.
#include "RecordFixture.h"
#include "RecordingRunner.h"
#include "data/clsBuilderRetailerRegion.h"
#include "data/clsCustomerAddress.h"

using namespace datatest;
using basic::Variant;

// Adds two managers of types R and F; the lookups below resolve manager 2 to 'Reyes, Ana'.
class AddressRelationRecordsTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        run("INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode, RSM_ID) VALUES ('Reyes, Ana', 'R', 0)");
        run("INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode, RSM_ID) VALUES ('Field, Bo', 'F', 1)");
    }
};

// The insert's arguments run region, kind, street, city, state, zip, phone, fax, contact, e-mail,
// manager; blank street, city, state and zip go as Null, and the rest as ''.
TEST_F(AddressRelationRecordsTest, AddressTextsFollowEachColumnsRule) {
    Texts<clsCustomerAddress> oak;   // retailer 57 with only its street and its manager
    oak.setConnectString(cs);
    oak.setRegionID(57);
    oak.setRegionTypeCode(Variant("R"));
    oak.setAddress(Variant("1 Oak St"));
    oak.setFTM_ID(Variant(int32_t{12}));
    Texts<clsCustomerAddress> blank;
    run("INSERT INTO CustomerAddresses (AddressID, RegionID, RegionTypeCode, Address, FTM_ID) "
        "VALUES (310, 57, 'R', '1 Oak St', NULL)");
    auto dallas = loaded<Texts<clsCustomerAddress>>("SELECT * FROM CustomerAddresses WHERE AddressID = 310");
    dallas->setCity(Variant("Dallas"));
    dallas->setState(Variant("TX"));
    dallas->setContact(Variant("O'Neil"));

    struct Case { std::string sent, expected; };
    const Case cases[] = {
        {oak.insertSQL(), "exec CustAddressAddRow 57,'R','1 Oak St',Null,Null,Null,'','','','',12"},
        {blank.insertSQL(), "exec CustAddressAddRow 0,'',Null,Null,Null,Null,'','','','',0"},
        {dallas->updateSQL(), "exec CustAddressUpdateRow 310,'1 Oak St','Dallas','TX',Null,'','','O''Neil','',Null"},
        {dallas->deleteSQL(), "exec CustomerAddressDeleteRow 310"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected);
    // The zip reads back as '' but is written as Null.
    EXPECT_EQ(dallas->Zip(), Variant(""));   // a Null column reads as an empty text
    EXPECT_TRUE(dallas->FTM_ID().isNull());
}

TEST_F(AddressRelationRecordsTest, AddressAddRowTakesTheCustomersRow) {
    auto address = bound<clsCustomerAddress>();
    address->setRegionID(57);
    address->setRegionTypeCode(Variant("R"));
    address->setAddress(Variant(""));
    address->setPhone("");
    RecordingRunner sent;
    // AddRow first looks up the customer's existing row by region and kind, and inserts only when
    // there is none.
    int32_t id = address->AddRow();
    ASSERT_GT(id, 0);
    EXPECT_EQ(sent.textsWithoutIdentity(),
              (std::vector<std::string>{"SELECT AddressID FROM CustomerAddresses WHERE RegionID = 57 AND RegionTypeCode = 'R'",
                                        "exec CustAddressAddRow 57,'R',Null,Null,Null,Null,'','','','',0"}));
    std::string where = " FROM CustomerAddresses WHERE AddressID = " + std::to_string(id);
    EXPECT_EQ(text("SELECT Address" + where), "NULL");   // blank street, city, state, zip: Null
    EXPECT_EQ(text("SELECT Phone" + where), "");         // blank phone, fax, contact, e-mail: ''
    EXPECT_EQ(text("SELECT Email" + where), "");
    EXPECT_EQ(count("SELECT FTM_ID" + where), 0);        // no manager: 0

    // A new record of the same customer updates its row and takes its ID.
    auto again = bound<clsCustomerAddress>();
    again->setRegionID(57);
    again->setRegionTypeCode(Variant("R"));
    again->setCity(Variant("Dallas"));
    again->setFTM_ID(Variant(int32_t{2}));
    // Setting the manager looks up the name right away.
    EXPECT_EQ(again->RSManagerName(), "Reyes, Ana");
    // The lookup finds the first row, so AddRow updates it, adopts its ID and adds no row.
    EXPECT_EQ(again->AddRow(), id);
    EXPECT_EQ(again->AddressID(), id);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustomerAddresses"), 1);
    EXPECT_EQ(text("SELECT City" + where), "Dallas");
    EXPECT_EQ(count("SELECT FTM_ID" + where), 2);

    // Read with a Null manager and a Null city, stored again: both stay Null.
    run("UPDATE CustomerAddresses SET FTM_ID = NULL, City = NULL");
    auto read = loaded<clsCustomerAddress>("SELECT *" + where);
    EXPECT_EQ(read->City(), Variant(""));
    EXPECT_EQ(read->RSManagerName(), "");   // the read does not look the manager up
    read->UpdateRow();
    EXPECT_EQ(text("SELECT FTM_ID" + where), "NULL");
    EXPECT_EQ(text("SELECT City" + where), "NULL");

    // UpdateRow on a new record inserts; another customer's kind is another row.
    auto builder = bound<clsCustomerAddress>();
    builder->setRegionID(57);
    builder->setRegionTypeCode(Variant("B"));
    // A new record's UpdateRow inserts, and a different kind for the same region gets its own row
    // with a higher ID.
    builder->UpdateRow();
    EXPECT_GT(builder->AddressID(), id);

    // -1 (an insert that gave no ID): UpdateRow changes no row, AddRow inserts again without a
    // lookup, which the database refuses for a customer that has a row.
    sent.clear();
    builder->setAddressID(-1);
    builder->setCity(Variant("Waco"));
    builder->UpdateRow();
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustomerAddresses WHERE City = 'Waco'"), 0);
    auto e = errorOf([&] { builder->AddRow(); });
    EXPECT_TRUE(startsWith(e.source(), "[CustomerAddress.AddRow][SQLExec_RunInsertSQLReturnID]")) << e.source();
    // The first text is the UpdateRow statement; the second is AddRow's insert, sent without the
    // lookup.
    EXPECT_FALSE(startsWith(sent.texts()[1], "SELECT AddressID"));

    EXPECT_TRUE(again->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*)" + where), 0);
    // The delete procedure is made to fail, so DeleteRow returns false.
    sent.failWhen("exec CustomerAddressDeleteRow");
    EXPECT_FALSE(again->DeleteRow());
}

TEST_F(AddressRelationRecordsTest, AddressManagerLookupAndClear) {
    auto address = bound<clsCustomerAddress>();
    RecordingRunner sent;
    // An empty text becomes Null, and a Null manager sends no lookup.
    address->setFTM_ID(Variant(""));
    EXPECT_TRUE(address->FTM_ID().isNull());
    EXPECT_EQ(address->RSManagerName(), "");
    EXPECT_EQ(sent.count(), 0u);   // a Null manager needs no lookup
    // A numeric text is accepted as the manager key.
    address->setFTM_ID(Variant("2"));
    EXPECT_EQ(address->RSManagerName(), "Reyes, Ana");
    // Manager 1 is a sales manager, so no sales manager is found for it and the name is empty.
    EXPECT_EQ(address->FindRSManagerMatch(Variant(int32_t{1})), "");   // a sales manager himself

    // A failed lookup raises out of the setting, which keeps the new value and the old name.
    sent.failWhen("SELECT ftm.");
    auto e = errorOf([&] { address->setFTM_ID(Variant(int32_t{9})); });
    EXPECT_TRUE(startsWith(e.source(), "[clsCustomerAddress_FindRSManagerMatch][SQLExec_ExecSimpleSQL]")) << e.source();
    EXPECT_EQ(address->FTM_ID(), Variant(int32_t{9}));
    EXPECT_EQ(address->RSManagerName(), "Reyes, Ana");

    address->setAddressID(5);
    address->setErrorMessage(Variant("bad zip"));
    address->setIsDirty(true);
    // Clear resets the ID, sets the manager to 0 rather than Null, and nulls the error message and
    // kind, but keeps the manager name and the dirty flag.
    address->Clear();
    EXPECT_EQ(address->AddressID(), 0);
    EXPECT_EQ(address->FTM_ID(), Variant(int32_t{0}));
    EXPECT_TRUE(address->ErrorMessage().isNull());
    EXPECT_TRUE(address->RegionTypeCode().isNull());
    EXPECT_EQ(address->RSManagerName(), "Reyes, Ana");
    EXPECT_TRUE(address->IsDirty());

    // The type code goes into the lookup with its apostrophes doubled.
    sent.clear();
    address->setRegionTypeCode(Variant("R' OR '1'='1"));
    address->setRegionID(3);
    // The insert after it refuses the code, longer than its column, rather than cut it.
    auto refused = errorOf([&] { address->AddRow(); });
    // The kind column holds one character, so the longer code is refused with an error.
    EXPECT_NE(refused.description().find("RegionTypeCode holds at most 1 characters"), std::string::npos)
        << refused.description();
    EXPECT_EQ(sent.texts()[0],
              "SELECT AddressID FROM CustomerAddresses WHERE RegionID = 3 AND RegionTypeCode = 'R'' OR ''1''=''1'");
}

TEST_F(AddressRelationRecordsTest, RelationTextsStoresAndReads) {
    Texts<clsBuilderRetailerRegion> rel;
    rel.setBuilderRegionID(7);
    rel.setRetailerRegionID(12);
    // An empty notes text becomes Null, as the check below confirms.
    rel.setBuilderRetailerNotes(Variant(""));
    // The copy starts from rel's values and then adds an ID and notes.
    Texts<clsBuilderRetailerRegion> noted = rel;
    noted.setBuilderRetailID(31);
    noted.setBuilderRetailerNotes(Variant("O'Brien"));
    struct Case { std::string sent, expected; };
    const Case cases[] = {
        {rel.insertSQL(), "exec BuilderRetailerRegionAddRow 7,12,Null"},
        {noted.updateSQL(), "exec BuilderRetailerRegionUpdateRow 7,12,31,'O''Brien'"},
        {noted.deleteSQL(), "exec BuilderRetailerRegionDeleteRow 31"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected);
    EXPECT_TRUE(rel.BuilderRetailerNotes().isNull());

    auto record = bound<clsBuilderRetailerRegion>();
    record->setBuilderRegionID(7);
    record->setRetailerRegionID(12);
    record->setDistributorRegionID(3);   // the callers' own: not written
    int32_t id = record->AddRow();
    ASSERT_GT(id, 0);
    std::string where = " FROM BuilderRetailerRegion WHERE BuilderRetailID = " + std::to_string(id);
    EXPECT_EQ(text("SELECT DistributorRegionID" + where), "NULL");
    record->setBuilderRetailerNotes(Variant("Preferred"));
    // With an ID already set, AddRow updates the row and returns that same ID.
    EXPECT_EQ(record->AddRow(), id);
    EXPECT_EQ(text("SELECT BuilderRetailerNotes" + where), "Preferred");

    RecordingRunner sent;
    record->setBuilderRetailID(-1);   // UpdateRow sends the update for -1; AddRow inserts
    record->UpdateRow();
    EXPECT_EQ(sent.last(), "exec BuilderRetailerRegionUpdateRow 7,12,-1,'Preferred'");
    EXPECT_GT(record->AddRow(), id);

    auto read = bound<clsBuilderRetailerRegion>();
    // PopulateFromRow and Clear both leave DistributorRegionID as it was.
    read->setDistributorRegionID(9);
    read->PopulateFromRow(row("SELECT *" + where)->Fields(), cs);
    EXPECT_EQ(read->BuilderRetailID(), id);
    EXPECT_EQ(read->BuilderRetailerNotes(), Variant("Preferred"));
    EXPECT_EQ(read->DistributorRegionID(), 9);   // not read
    read->Clear();
    EXPECT_EQ(read->BuilderRetailID(), 0);
    EXPECT_TRUE(read->BuilderRetailerNotes().isNull());
    EXPECT_EQ(read->DistributorRegionID(), 9);

    // A Null ID column raises InvalidUseOfNull, tagged with PopulateFromRow.
    auto e = errorOf([&] {
        loaded<clsBuilderRetailerRegion>("SELECT BuilderRegionID, RetailerRegionID, NULL AS BuilderRetailID, "
                                         "BuilderRetailerNotes" + where);
    });
    EXPECT_EQ(e.number(), basic::err::InvalidUseOfNull);
    EXPECT_TRUE(startsWith(e.source(), "[BuilderRetailerRegion.PopulateFromRow]")) << e.source();
    sent.failWhen("exec BuilderRetailerRegionUpdateRow");
    // The error from the failed update carries both UpdateRow's tag and the executor's.
    e = errorOf([&] { record->UpdateRow(); });
    EXPECT_TRUE(startsWith(e.source(), "[BuilderRetailerRegion.UpdateRow][SQLExec.ExecSQL]")) << e.source();
}

TEST_F(AddressRelationRecordsTest, RelationNeverStoredStillDetachesForIDZero) {
    auto record = bound<clsBuilderRetailerRegion>();
    RecordingRunner sent;
    // Even for ID 0, DeleteRow fills the missing retailer and distributor on the matching
    // BuilderActual rows, detaches the rows that have both, and runs the dependency check, then
    // reports true.
    EXPECT_TRUE(record->DeleteRow());
    EXPECT_EQ(sent.texts(),
              (std::vector<std::string>{
                  "UPDATE BuilderActual SET RetailerRegionID = ISNULL(rrs.RetailerRegionID, drr.RetailerRegionID), "
                  "DistributorRegionID = ISNULL(rrs.DistributorRegionID, drr.DistributorRegionID) FROM BuilderActual AS rrs, BuilderRetailerRegion AS drr WHERE drr.BuilderRetailID "
                  "= rrs.BuilderRetailID AND rrs.BuilderRetailID = 0 AND (rrs.RetailerRegionID IS NULL OR "
                  "rrs.DistributorRegionID IS NULL)",
                  "UPDATE BuilderActual SET BuilderRetailID = NULL WHERE RetailerRegionID IS NOT NULL AND DistributorRegionID "
                  "IS NOT NULL AND BuilderRetailID = 0",
                  "SELECT dbo.udf_BuilderRetailRegionDependencies(0)"}));
}
