// The distributor-retailer relation record and the retailer region sales record.
#include "RecordFixture.h"
#include "RecordingRunner.h"
#include "data/clsDistributorRetailerRegion.h"
#include "data/clsRetailerRegionSales.h"

using namespace datatest;
using basic::Currency;
using basic::Variant;

// SetUp binds the fixture's gateway to the test connection string cs. The relation and sale
// helpers insert rows straight into the tables, bypassing the records under test.
class RelationSalesRecordsTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        // This runs after the base setup, which supplies cs.
        gateway.setConnection(cs);
    }
    // A stored relation of distributor `distributor` and retailer `retailer`, and its ID.
    int32_t relation(int32_t distributor, int32_t retailer) {
        // The share is fixed at 1. The new ID is read back as the largest DistroRetailID, which is
        // correct while IDs grow with each insert.
        run("INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID, AllocatePercent) VALUES (" +
            std::to_string(distributor) + ", " + std::to_string(retailer) + ", 1)");
        return static_cast<int32_t>(count("SELECT MAX(DistroRetailID) FROM DistributorRetailerRegion"));
    }
    void sale(int32_t relationID, double amount) {
        // The sale carries only its relation ID, with no retailer or distributor, product 1, and a
        // fixed date.
        run("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesDate, RetailerRegionSalesAmt) "
            "VALUES (" + std::to_string(relationID) + ", 1, '2009-03-01', " + std::to_string(amount) + ")");
    }
    clsDB gateway;
};

TEST_F(RelationSalesRecordsTest, RelationTextsFollowTheNullAndEmptyRules) {
    // Texts gives the insert, update and delete texts the record would send, without running them.
    Texts<clsDistributorRetailerRegion> fresh;
    fresh.setDistributorRegionID(3);
    fresh.setRetailerRegionID(12);
    fresh.setDistroRetailNotes(Variant("O'Brien"));
    fresh.setAllocation(Currency::fromDouble(0.25));
    // The copy starts with fresh's values and is then changed.
    Texts<clsDistributorRetailerRegion> stored = fresh;
    stored.setDistroRetailID(57);
    stored.setContractTerms(Variant(""));
    stored.setAllocation(Currency());
    Texts<clsDistributorRetailerRegion> whole = stored;
    whole.setContractTerms(Variant("Net 30"));
    whole.setAllocation(Currency::fromDouble(1));

    struct Case { std::string sent, expected; };
    // The insert sends '' for missing terms, while the update sends Null for empty terms. Quotes
    // are doubled ("O'Brien" becomes 'O''Brien'), and the allocation goes as a quoted decimal:
    // 0.25 as '0.25', a default Currency as '0'. The insert ignores the ID, and the update carries
    // the ID but never the pair.
    const Case cases[] = {
        {fresh.insertSQL(), "exec DistributorRetailerRegionAddRow 3,12,'','O''Brien','0.25'"},
        {stored.insertSQL(), "exec DistributorRetailerRegionAddRow 3,12,'','O''Brien','0'"},
        {stored.updateSQL(), "exec DistributorRetailerRegionUpdateRow 57,Null,'O''Brien','0'"},
        {whole.updateSQL(), "exec DistributorRetailerRegionUpdateRow 57,'Net 30','O''Brien','1'"},
        {stored.deleteSQL(), "exec DistributorRetailerRegionDeleteRow 57, 12, 3, 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected);
    // Setting an empty text stores Null in the record itself.
    EXPECT_TRUE(stored.ContractTerms().isNull());
}

TEST_F(RelationSalesRecordsTest, RelationStoresUpdatesAndDeletes) {
    // bound gives a record tied to the test connection.
    auto rel = bound<clsDistributorRetailerRegion>();
    rel->setDistributorRegionID(3);
    rel->setRetailerRegionID(12);
    rel->setContractTerms(Variant("Net 30"));
    rel->setAllocation(Currency::fromDouble(0.25));
    // On an unsaved record AddRow inserts, then returns and keeps the new ID.
    int32_t id = rel->AddRow();
    ASSERT_GT(id, 0);
    std::string where = " FROM DistributorRetailerRegion WHERE DistroRetailID = " + std::to_string(id);
    EXPECT_EQ(text("SELECT AllocatePercent" + where), "0.25");
    // The insert sends '' for none, which is stored as Null, as the update stores it.
    EXPECT_EQ(text("SELECT DistroRetailNotes" + where), "NULL");

    // Stored: AddRow updates terms, notes and allocation, never the pair.
    rel->setDistributorRegionID(4);
    rel->setContractTerms(Variant(""));
    // The record now holds its ID, so AddRow updates and returns the same ID.
    EXPECT_EQ(rel->AddRow(), id);
    // The distributor stays 3 in the table even though the record says 4.
    EXPECT_EQ(count("SELECT DistributorRegionID" + where), 3);
    EXPECT_EQ(text("SELECT ContractTerms" + where), "NULL");
    // Distributor 3 is restored so the later delete text carries 3.
    rel->setDistributorRegionID(3);

    // -1 is not stored: UpdateRow inserts (another pair, the pair being unique).
    auto other = bound<clsDistributorRetailerRegion>();
    // A different distributor, because a second row for the same pair would be refused.
    other->setDistributorRegionID(5);
    other->setRetailerRegionID(12);
    other->setDistroRetailID(-1);
    other->UpdateRow();
    // An ID of -1 counts as unsaved, so UpdateRow inserts and the new, larger ID replaces -1.
    EXPECT_GT(other->DistroRetailID(), id);

    // The empty notes are written directly, so no setter turns them into Null.
    run("UPDATE DistributorRetailerRegion SET DistroRetailNotes = ''");
    // loaded builds a record from the first row of the query.
    auto read = loaded<clsDistributorRetailerRegion>("SELECT *" + where);
    read->setDistributorRegionName("kept");
    read->setOldDistributorRegionID(9);
    // These three values are not read from the row; setting them beforehand shows that
    // PopulateFromRow leaves them alone.
    read->setIsDirty(true);
    read->PopulateFromRow(row("SELECT *" + where)->Fields(), cs);
    EXPECT_EQ(read->DistroRetailID(), id);
    // PopulateFromRow keeps the stored empty text as it is, unlike the setter.
    EXPECT_EQ(read->DistroRetailNotes(), Variant(""));   // as stored: an empty text stays
    EXPECT_TRUE(read->ContractTerms().isNull());
    EXPECT_EQ(read->Allocation(), Currency::fromDouble(0.25));
    EXPECT_EQ(read->DistributorRegionName(), "kept");
    EXPECT_EQ(read->OldDistributorRegionID(), 9);
    EXPECT_TRUE(read->IsDirty());

    // Clone copies through the setters, so the empty notes become Null. OldDistributorRegionID is
    // not copied and reads 0, while the name and the dirty flag are.
    auto copy = read->Clone();
    EXPECT_NE(copy.get(), read.get());
    EXPECT_EQ(copy->DistroRetailID(), id);
    EXPECT_TRUE(copy->DistroRetailNotes().isNull());   // through the setter
    EXPECT_EQ(copy->OldDistributorRegionID(), 0);
    EXPECT_EQ(copy->DistributorRegionName(), "kept");
    EXPECT_TRUE(copy->IsDirty());

    // The delete: nothing is sent for a relation not stored, whatever ID is given; 0 names the
    // record's own; another ID deletes that relation; sales on it refuse.
    RecordingRunner sent;
    clsDistributorRetailerRegion unsaved;
    // An unsaved record returns true and sends nothing, even when given another relation's ID.
    EXPECT_TRUE(unsaved.DeleteRow(other->DistroRetailID()));
    EXPECT_EQ(sent.count(), 0u);
    // A sale on the relation makes it undeletable.
    sale(id, 10);
    sent.clear();
    // The delete text is sent, but the call reports false without raising, and the row stays.
    EXPECT_FALSE(rel->DeleteRow());
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec DistributorRetailerRegionDeleteRow " + std::to_string(id) +
                                                      ", 12, 3, 1"}));
    EXPECT_EQ(count("SELECT COUNT(*)" + where), 1);
    // Dependencies counts the sales on the relation: 1 here.
    EXPECT_EQ(rel->Dependencies(), 1);
    // Another relation's ID deletes that relation, which has no sales, even though the call is
    // made on rel.
    EXPECT_TRUE(rel->DeleteRow(other->DistroRetailID()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRetailerRegion"), 1);
    run("DELETE FROM RetailerRegionSales");
    EXPECT_EQ(rel->Dependencies(), 0);
    // 0 means the record's own ID, which can go now that its sales are gone.
    EXPECT_TRUE(rel->DeleteRow(0));
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRetailerRegion"), 0);
    EXPECT_EQ(rel->DistroRetailID(), id);   // the record keeps its fields

    // Clear resets the ID, terms and allocation.
    rel->Clear();
    EXPECT_EQ(rel->DistroRetailID(), 0);
    EXPECT_TRUE(rel->ContractTerms().isNull());
    EXPECT_EQ(rel->Allocation(), Currency());
    // Without a connection, Dependencies returns this fixed value instead of raising.
    EXPECT_EQ(clsDistributorRetailerRegion().Dependencies(), static_cast<int32_t>(0x80040000u));   // no connection
}

TEST_F(RelationSalesRecordsTest, RelationIDOfAnUnsavedPairIsTheOneHeld) {
    // The pair is stored, but the record below is never told its ID.
    relation(3, 12);
    auto rel = bound<clsDistributorRetailerRegion>();
    rel->setDistributorRegionID(3);
    rel->setRetailerRegionID(12);
    RecordingRunner sent;
    // The record does not look its ID up from the pair: it keeps 0 and sends nothing.
    EXPECT_EQ(rel->DistroRetailID(), 0);
    EXPECT_EQ(sent.count(), 0u);
}

TEST_F(RelationSalesRecordsTest, MoveRowCarriesTheSalesToTheNewDistributor) {
    // MoveRow goes through this program gateway; without one it raises, as a later test shows.
    ProgramGateway program(gateway);
    struct Case {
        const char* name;
        bool oldExists, newExists;
    };
    // Each case sets whether the old pair (3, 12) and the new pair (5, 12) exist beforehand.
    const Case cases[] = {{"the old row takes the new distributor", true, false},
                          {"the sales join the new pair's relation", true, true},
                          {"a new relation without an old one", false, false},
                          {"the new pair's relation without an old one", false, true}};
    for (const auto& c : cases) {
        // Both tables are emptied so each case starts from nothing.
        for (const char* table : {"DistributorRetailerRegion", "RetailerRegionSales"}) run(std::string("DELETE FROM ") + table);
        int32_t oldID = c.oldExists ? relation(3, 12) : 0;
        int32_t newID = c.newExists ? relation(5, 12) : 0;
        // The old relation gets two sales and the new one gets one.
        if (oldID) { sale(oldID, 100); sale(oldID, 50); }
        if (newID) sale(newID, 7);

        clsDistributorRetailerRegion move;
        move.setRetailerRegionID(12);
        move.setOldDistributorRegionID(3);
        move.setDistributorRegionID(5);
        move.setContractTerms(Variant("Net 45"));
        move.setAllocation(Currency::fromDouble(0.5));
        // MoveRow moves retailer 12 from distributor 3 to 5, and returns the resulting relation
        // ID, which the record also keeps.
        int32_t id = move.MoveRow();
        EXPECT_EQ(move.DistroRetailID(), id) << c.name;
        // The result is the new pair's ID if that relation existed, else the old row's ID, else a
        // freshly inserted one.
        EXPECT_EQ(id, newID ? newID : (oldID ? oldID : static_cast<int32_t>(count("SELECT MAX(DistroRetailID) FROM "
                                                                                   "DistributorRetailerRegion"))))
            << c.name;
        // In every case exactly one relation is left.
        EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRetailerRegion"), 1) << c.name;
        std::string where = " FROM DistributorRetailerRegion WHERE DistroRetailID = " + std::to_string(id);
        EXPECT_EQ(count("SELECT DistributorRegionID" + where), 5) << c.name;
        EXPECT_EQ(text("SELECT ContractTerms" + where), "Net 45") << c.name;
        // No notes were set, so they are stored as NULL.
        EXPECT_EQ(text("SELECT DistroRetailNotes" + where), "NULL") << c.name;
        EXPECT_EQ(text("SELECT AllocatePercent" + where), "0.5") << c.name;
        // Every sale ends up on the one relation: with both relations existing, 2 + 1 = 3.
        EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales WHERE DistroRetailID = " + std::to_string(id)),
                  (oldID ? 2 : 0) + (newID ? 1 : 0))
            << c.name;
        // The moved sales also take the pair 5/12. The new relation's own sale was inserted
        // without a pair, so only the old relation's 2 are counted.
        EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales WHERE DistributorRegionID = 5 AND RetailerRegionID = 12"),
                  oldID ? 2 : 0)
            << c.name;
    }

    // What goes to the procedure: empty texts and a negative old distributor as NULL.
    RecordingRunner sent;
    clsDistributorRetailerRegion move;
    move.setRetailerRegionID(12);
    // -1 as the old distributor; terms and notes are left unset.
    move.setOldDistributorRegionID(-1);
    move.setDistributorRegionID(6);
    move.MoveRow();
    ASSERT_EQ(sent.count(), 1u);
    const auto call = sent.statements()[0];
    EXPECT_EQ(call.text, "DistributorRetailerRegionMoveRow");
    std::vector<std::string> names;
    for (const auto& p : call.parameters) names.push_back(p.name);
    // Parameters go in a fixed order ending with @retval; the retailer is sent as @RetailerID.
    EXPECT_EQ(names, (std::vector<std::string>{"@OldDistributorRegionID", "@DistributorRegionID", "@RetailerID",
                                               "@ContractTerms", "@DistroRetailNotes", "@AllocatePercent", "@retval"}));
    // A negative old distributor goes as Null, as do empty terms.
    EXPECT_TRUE(call.parameter("@OldDistributorRegionID").isNull());
    EXPECT_TRUE(call.parameter("@ContractTerms").isNull());
    EXPECT_EQ(call.parameter("@RetailerID"), Variant(int32_t{12}));
    // The sixth parameter, the allocation, is typed as currency.
    EXPECT_EQ(call.parameters[5].type, ado::adCurrency);
}

TEST_F(RelationSalesRecordsTest, RelationFailuresCarryTheRecordsTags) {
    clsDistributorRetailerRegion rel;
    // Without a program gateway MoveRow raises, tagged by the record.
    auto e = errorOf([&] { rel.MoveRow(); });   // no program gateway
    EXPECT_TRUE(startsWith(e.source(), "[DistributorRetailerRegion.MoveRow]")) << e.source();
    e = errorOf([&] { rel.Clone(); });          // no connection string to bind the copy to
    EXPECT_TRUE(startsWith(e.source(), "[clsDistributorRetailerRegion_Clone]")) << e.source();

    relation(3, 12);
    // A relation stored without a share has none; a row without the relation's columns fails.
    run("UPDATE DistributorRetailerRegion SET AllocatePercent = NULL");
    EXPECT_EQ(loaded<clsDistributorRetailerRegion>("SELECT * FROM DistributorRetailerRegion")->Allocation(), basic::Currency());
    // A row holding only the ID column makes PopulateFromRow raise.
    e = errorOf([&] { loaded<clsDistributorRetailerRegion>("SELECT DistroRetailID FROM DistributorRetailerRegion"); });
    EXPECT_TRUE(startsWith(e.source(), "[DistributorRetailerRegion.PopulateFromRow]")) << e.source();

    auto stored = bound<clsDistributorRetailerRegion>();
    stored->setDistributorRegionID(3);
    stored->setRetailerRegionID(12);   // the pair exists: the database refuses a second row
    e = errorOf([&] { stored->AddRow(); });
    // The failure carries the record's tag first and the insert helper's tag after it.
    EXPECT_TRUE(startsWith(e.source(), "[DistributorRetailerRegion.AddRow][SQLExec_RunInsertSQLReturnID]")) << e.source();
    // ID 1 makes the record stored, so UpdateRow updates. The renamed table makes that update
    // fail.
    stored->setDistroRetailID(1);
    run("ALTER TABLE DistributorRetailerRegion RENAME TO Elsewhere");
    e = errorOf([&] { stored->UpdateRow(); });
    EXPECT_TRUE(startsWith(e.source(), "[DistributorRetailerRegion.UpdateRow][SQLExec.ExecSQL]")) << e.source();
    // The relation's DeleteRow reports the failure as false instead of raising.
    EXPECT_FALSE(stored->DeleteRow());
}

TEST_F(RelationSalesRecordsTest, SalesTextsAsTheRecordWritesThem) {
    Texts<clsRetailerRegionSales> imported;
    // Dates go quoted as day-month-year.
    imported.setRetailerRegionSalesDate(basic::Date::fromParts(2007, 3, 5));
    imported.setRetailerRegionSalesAmt(Currency::fromDouble(1500.25));
    imported.setProductTypeID(3);
    imported.setDistroRetailID(57);
    imported.setRetailerSalesBatchID(12);
    Texts<clsRetailerRegionSales> byHand;
    // Adding 0.75 of a day gives 6 pm, but the text carries only the date.
    byHand.setRetailerRegionSalesDate(basic::Date(basic::Date::fromParts(2007, 3, 5).serial() + 0.75));   // 6 pm
    // Amounts go unquoted, including negative ones.
    byHand.setRetailerRegionSalesAmt(Currency::fromDouble(-250.5));
    byHand.setRetailerRegionSalesID(9);
    Texts<clsRetailerRegionSales> blank;

    struct Case { std::string sent, expected; };
    // The order is date, amount, product, relation, batch, with unset IDs sent as 0. The update
    // puts the sales ID first, and a blank record's date, serial 0, prints as 30-Dec-1899.
    const Case cases[] = {
        {imported.insertSQL(), "exec RetailerRegionSalesAddRow '05-Mar-2007',1500.25,3,57,12"},
        {byHand.insertSQL(), "exec RetailerRegionSalesAddRow '05-Mar-2007',-250.5,0,0,0"},
        {byHand.updateSQL(), "exec RetailerRegionSalesUpdateRow 9,'05-Mar-2007',-250.5,0,0,0"},
        {byHand.deleteSQL(), "exec RetailerRegionSalesDeleteRow 9"},
        {blank.insertSQL(), "exec RetailerRegionSalesAddRow '30-Dec-1899',0,0,0,0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected);
}

TEST_F(RelationSalesRecordsTest, SalesRowsTakeTheRelationsRegions) {
    int32_t rel = relation(3, 12);
    auto sales = bound<clsRetailerRegionSales>();
    sales->setDistroRetailID(rel);
    sales->setProductTypeID(2);
    sales->setRetailerRegionSalesDate(basic::Date::fromParts(2007, 3, 5));
    sales->setRetailerRegionSalesAmt(Currency::fromDouble(1500.25));
    sales->setRetailerSalesBatchID(12);
    // Only the relation ID was given for the pair; AddRow inserts and returns the new sales ID.
    int32_t id = sales->AddRow();
    ASSERT_GT(id, 0);
    std::string where = " FROM RetailerRegionSales WHERE RetailerRegionSalesID = " + std::to_string(id);
    auto regions = [&] { return text("SELECT RetailerRegionID" + where) + "/" + text("SELECT DistributorRegionID" + where); };
    // The stored row took retailer 12 and distributor 3 from relation 3-12.
    EXPECT_EQ(regions(), "12/3");
    EXPECT_EQ(count("SELECT RetailerSalesBatchID" + where), 12);
    EXPECT_EQ(text("SELECT RetailerRegionSalesAmt" + where), "1500.25");

    // Stored: an update, which follows the relation too.
    int32_t other = relation(5, 14);
    sales->setDistroRetailID(other);
    // The record is now stored, so AddRow updates and keeps the ID; the regions follow the new
    // relation, becoming 14/5.
    EXPECT_EQ(sales->AddRow(), id);
    EXPECT_EQ(regions(), "14/5");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales"), 1);

    auto read = bound<clsRetailerRegionSales>();
    // The batch ID is set beforehand to show that neither PopulateFromRow nor Clear touches it.
    read->setRetailerSalesBatchID(77);
    read->PopulateFromRow(row("SELECT *" + where)->Fields(), cs);
    EXPECT_EQ(read->RetailerRegionSalesID(), id);
    EXPECT_EQ(read->DistroRetailID(), other);
    EXPECT_EQ(read->RetailerRegionSalesAmt(), Currency::fromDouble(1500.25));
    EXPECT_EQ(read->RetailerSalesBatchID(), 77);   // not read from the row
    read->Clear();
    EXPECT_EQ(read->RetailerRegionSalesID(), 0);
    // Clear sets the date to serial 0.
    EXPECT_EQ(read->RetailerRegionSalesDate(), basic::Date(0.0));
    EXPECT_EQ(read->RetailerSalesBatchID(), 77);

    // Not stored (-1): UpdateRow inserts; the delete sends nothing for it.
    RecordingRunner sent;
    auto again = bound<clsRetailerRegionSales>();
    // -1 counts as not stored.
    again->setRetailerRegionSalesID(-1);
    // Deleting an unstored sale returns true and sends nothing.
    EXPECT_TRUE(again->DeleteRow());
    EXPECT_EQ(sent.count(), 0u);
    again->UpdateRow();
    EXPECT_GT(again->RetailerRegionSalesID(), id);
    // Only the blank insert is compared; textsWithoutIdentity leaves out the statement that reads
    // back the new ID.
    EXPECT_EQ(sent.textsWithoutIdentity(), (std::vector<std::string>{"exec RetailerRegionSalesAddRow '30-Dec-1899',0,0,0,0"}));

    // The delete reports whether a row went, and raises a failure.
    EXPECT_TRUE(sales->DeleteRow());
    // The row is already gone, so the second delete reports false; the record keeps its ID.
    EXPECT_FALSE(sales->DeleteRow());
    EXPECT_EQ(sales->RetailerRegionSalesID(), id);
    run("ALTER TABLE RetailerRegionSales RENAME TO Elsewhere");
    // Unlike the relation's delete, the sales delete raises when the statement fails.
    auto e = errorOf([&] { again->DeleteRow(); });
    EXPECT_TRUE(startsWith(e.source(), "[clsRetailerRegionSales_DeleteRow][SQLExec.ExecSQL]")) << e.source();
    // UpdateRow raises as well, under its own record tag.
    e = errorOf([&] { sales->UpdateRow(); });
    EXPECT_TRUE(startsWith(e.source(), "[RetailerRegionSales.UpdateRow][SQLExec.ExecSQL]")) << e.source();
}
