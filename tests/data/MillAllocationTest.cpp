// The mill allocation records: a definition with its percent and criterion records and keyed
// lists, and the mill shares of retailer and builder payments with their adjustments.
#include "RecordFixture.h"
#include "RecordingRunner.h"
#include "data/clsBuilderMillAllocPayment.h"
#include "data/clsRetailMillAlloc.h"
#include "data/clsRetailMillAllocPayment.h"

using namespace datatest;
using basic::Variant;

// Helpers here store a retailer with sales and store definitions or their parts on the test's
// database.
class MillAllocationTest : public RecordTest {
protected:
    // A retailer (1) with two stores, 2 in TX and 3 in OK, each related to distributor 7.
    void storesWithSales() {
        // Region 1 is the retailer, and regions 2 and 3 are its stores through
        // RetailerRegionParentID.
        run("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc) VALUES (1, 'Retailer')");
        run("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, RetailerStoreState, "
            "Attributes) VALUES (2, 1, 'Texas store', 'TX', 4)");
        run("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, RetailerStoreState, "
            "Attributes) VALUES (3, 1, 'Tulsa store', 'OK', 4)");
        // Sales hang off these distributor links (20 and 30), not off the stores directly.
        run("INSERT INTO DistributorRetailerRegion (DistroRetailID, DistributorRegionID, RetailerRegionID) VALUES (20, 7, 2)");
        run("INSERT INTO DistributorRetailerRegion (DistroRetailID, DistributorRegionID, RetailerRegionID) VALUES (30, 7, 3)");
        struct Sale { int relation, product; const char* date; double amount; int attributes; };
        // Worked totals for 1 January to 31 March 2005 come from rows with attributes 0 only:
        // product 1 gives 100 + 3 = 103, state OK gives 3 + 9 = 12, and store 2 gives 100 + 40 =
        // 140; the expected totals below never include the 5000 and 7000 rows.
        for (const Sale& s : {Sale{20, 1, "2005-01-01", 100, 0}, Sale{20, 2, "2005-03-31", 40, 0},
                              Sale{20, 1, "2005-04-01", 1000, 0},   // after the period
                              Sale{20, 1, "2005-02-01", 5000, 0x1000}, Sale{20, 1, "2005-02-01", 7000, 0x4000},
                              Sale{30, 1, "2005-02-15", 3, 0}, Sale{30, 2, "2005-02-15", 9, 0}})
            run("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesDate, "
                "RetailerRegionSalesAmt, Attributes) VALUES (" + std::to_string(s.relation) + ", " +
                std::to_string(s.product) + ", '" + s.date + "', " + std::to_string(s.amount) + ", " +
                std::to_string(s.attributes) + ")");
    }
    // Stores a definition for the region and mill, checks that it got an ID, and returns it bound
    // for further writes.
    std::shared_ptr<clsRetailMillAlloc> definition(int32_t region, int32_t mill) {
        auto d = bound<clsRetailMillAlloc>();
        d->setRetailerRegionID(region);
        d->setMillID(Variant(mill));
        // EXPECT, not ASSERT, because gtest's ASSERT macros only work in functions that return
        // void.
        EXPECT_GT(d->AddRow(), 0);
        return d;
    }
    // Stores a record of type C under definition allocID; value sets the type's own fields before
    // AddRow.
    template <class C> std::shared_ptr<C> stored(int32_t allocID, std::function<void(C&)> value) {
        auto c = bound<C>();
        c->setRetailMillAllocID(Variant(allocID));
        value(*c);
        EXPECT_GT(c->AddRow(), 0);
        return c;
    }
};

TEST_F(MillAllocationTest, StatementsAreBuiltAsWritten) {
    Texts<clsRetailMillAlloc> def;
    def.setRetailerRegionID(12);
    def.setMillID(Variant(3));
    Texts<clsRetailMillAlloc> millless;
    millless.setRetailerRegionID(12);
    // "abc" is not a number, so the mill goes out as Null, the same as a mill that was never set.
    millless.setMillID(Variant("abc"));
    Texts<clsRetailMillAlloc> unset;
    unset.setRetailerRegionID(12);
    Texts<clsRetailMillAllocByState> state;
    state.setRetailStoreState("TX");
    state.setRetailMillAllocID(Variant(5));
    Texts<clsRetailMillAllocByState> quoted;
    // The quote is doubled, and with no definition ID set the ID goes out as Null.
    quoted.setRetailStoreState("O'K");
    quoted.setRetailMillAllocByStateID(9);
    Texts<clsRetailMillAllocByProduct> product;
    product.setProductTypeID(Variant(4));
    Texts<clsRetailMillAllocByProduct> lettered;
    lettered.setProductTypeID(Variant(4));
    // A definition ID that is not a number is sent as Null.
    lettered.setRetailMillAllocID(Variant("x"));
    Texts<clsRetailMillAllocByRetailer> retailer;
    retailer.setRetailerRegionID(Variant(40));
    retailer.setRetailMillAllocID(Variant(5));
    retailer.setRetailMillAllocByRetailerID(40);
    Texts<clsRetailMillAllocByPercent> percent;
    percent.setRetailMillAllocID(5);
    // A copy of percent before its ID is set, so only quarter carries 0.25 and ID 8.
    Texts<clsRetailMillAllocByPercent> quarter = percent;
    quarter.setAllocPercent(0.25);
    quarter.setRetailMillAllocByPercentID(8);

    Texts<clsRetailMillAllocPayment> pay;
    pay.setRebateDate(basic::Date::fromParts(2009, 3, 31));
    pay.setRebateAmt(basic::Currency::fromDouble(812.25));
    pay.setMillID(Variant(3));
    // The insert sends the date, amount, type, mill, payment ID and retailer in that order, with
    // the unset type and retailer going out as 0.
    pay.setRetailerRegionPaymentID(57);
    Texts<clsRetailMillAllocPayment> typed = pay;
    // In the update the record's ID comes first, and the empty mill text goes out as Null.
    typed.setRebateAmountType(4);
    typed.setRetailerID(812);
    typed.setMillID(Variant(""));
    typed.setRetailMillAllocPaymentID(812);
    Texts<clsRetailMillAllocPayment> zeroMill;
    // Mill 0 goes out as 0, not Null, and the unset date goes out as '30-Dec-1899'.
    zeroMill.setMillID(Variant(0));
    Texts<clsRetailMillAllocAdjust> adj;
    adj.setAdjAmt(basic::Currency::fromDouble(-12.5));
    // The retail adjustment sends an empty note as Null, while the builder adjustment below sends
    // it as ''.
    adj.setAdjNote(Variant(""));
    adj.setAdjDate(basic::Date::fromParts(2009, 4, 1));
    adj.setRetailMillAllocPaymentID(Variant(0));
    adj.setMillID(6);   // never written
    Texts<clsRetailMillAllocAdjust> adjTyped = adj;
    adjTyped.setAdjNote(Variant("it's"));
    // A payment ID that is not a number goes out as Null, whereas 0 goes out as 0.
    adjTyped.setRetailMillAllocPaymentID(Variant("none"));
    adjTyped.setRebateAmountTypeID(Variant(3));
    adjTyped.setRetailMillAllocAdjID(21);

    Texts<clsBuilderMillAllocPayment> bpay;
    bpay.setRebateDate(basic::Date::fromParts(2007, 1, 31));
    bpay.setRebateAmt(basic::Currency::fromDouble(300));
    bpay.setBuilderRegionPaymentID(9021);
    // Neither name appears in any expected statement.
    bpay.setBuilderName("Never sent");
    bpay.setRebateAmountTypeName("Never sent");
    Texts<clsBuilderMillAllocPayment> bpayFull = bpay;
    bpayFull.setMillID(2);
    bpayFull.setBuilderID(512);
    bpayFull.setRebateAmountType(3);
    // -1 is carried as it is in both the update and the delete.
    bpayFull.setBuilderMillAllocPaymentID(-1);
    Texts<clsBuilderMillAllocAdjust> badj;
    badj.setBuilderMillAllocPaymentID(Variant(0));
    Texts<clsBuilderMillAllocAdjust> badjNoted;
    badjNoted.setAdjNote("it's");
    badjNoted.setBuilderMillAllocPaymentID(Variant("x"));
    badjNoted.setBuilderMillAllocAdjID(4);

    struct Case { std::string sent, expected; };
    const Case cases[] = {
        {def.insertSQL(), "exec RetailMillAllocAddRow 12,3"},
        {millless.insertSQL(), "exec RetailMillAllocAddRow 12,Null"},
        {unset.insertSQL(), "exec RetailMillAllocAddRow 12,Null"},
        {[&] { def.setRetailMillAllocID(7); return def.updateSQL(); }(), "exec RetailMillAllocUpdateRow 7,12,3"},
        {def.deleteSQL(), "exec RetailMillAllocDeleteRow 7"},
        {state.insertSQL(), "exec RetailMillAllocByStateAddRow 'TX',5"},
        {quoted.insertSQL(), "exec RetailMillAllocByStateAddRow 'O''K',Null"},
        {quoted.updateSQL(), "exec RetailMillAllocByStateUpdateRow 9,'O''K',Null"},
        {quoted.deleteSQL(), "exec RetailMillAllocByStateDeleteRow 9"},
        {Texts<clsRetailMillAllocByState>().insertSQL(), "exec RetailMillAllocByStateAddRow '',Null"},
        {product.insertSQL(), "exec RetailMillAllocByProductAddRow 4,Null"},
        {lettered.insertSQL(), "exec RetailMillAllocByProductAddRow 4,Null"},
        {retailer.updateSQL(), "exec RetailMillAllocByRetailerRegionUpdateRow 40,40,5"},
        {retailer.deleteSQL(), "exec RetailMillAllocByRetailerRegionDeleteRow 40"},
        {percent.insertSQL(), "exec RetailMillAllocByPercentAddRow 0,5"},
        {[&] { percent.setRetailMillAllocByPercentID(8); return percent.updateSQL(); }(),
         "exec RetailMillAllocByPercentUpdateRow 8,0,5"},
        {quarter.insertSQL(), "exec RetailMillAllocByPercentAddRow 0.25,5"},
        {quarter.deleteSQL(), "exec RetailMillAllocByPercentDeleteRow 8"},
        {pay.insertSQL(), "exec RetailMillAllocPaymentAddRow '31-Mar-2009',812.25,0,3,57,0"},
        {typed.updateSQL(), "exec RetailMillAllocPaymentUpdateRow 812,'31-Mar-2009',812.25,4,Null,57,812"},
        {typed.deleteSQL(), "exec RetailMillAllocPaymentDeleteRow 812"},
        {zeroMill.insertSQL(), "exec RetailMillAllocPaymentAddRow '30-Dec-1899',0,0,0,0,0"},
        {adj.insertSQL(), "exec RetailMillAllocAdjustAddRow -12.5,Null,'01-Apr-2009',0,Null"},
        {adjTyped.updateSQL(), "exec RetailMillAllocAdjustUpdateRow 21,-12.5,'it''s','01-Apr-2009',Null,3"},
        {adjTyped.deleteSQL(), "exec RetailMillAllocAdjustDeleteRow 21"},
        {bpay.insertSQL(), "exec BuilderMillAllocPaymentAddRow '31-Jan-2007',300,0,0,9021,0"},
        {bpayFull.updateSQL(), "exec BuilderMillAllocPaymentUpdateRow -1,'31-Jan-2007',300,3,2,9021,512"},
        {bpayFull.deleteSQL(), "exec BuilderMillAllocPaymentDeleteRow -1"},
        {badj.insertSQL(), "exec BuilderMillAllocAdjustAddRow 0,'','30-Dec-1899',0"},
        {badjNoted.updateSQL(), "exec BuilderMillAllocAdjustUpdateRow 4,0,'it''s','30-Dec-1899',Null"},
        {badjNoted.deleteSQL(), "exec BuilderMillAllocAdjustDeleteRow 4"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected);
    // A record's Key is "K" plus its own ID; for the retailer criterion that is its by-retailer
    // ID, 40.
    EXPECT_EQ(typed.Key(), "K812");
    EXPECT_EQ(Texts<clsRetailMillAllocPayment>().Key(), "K0");
    EXPECT_EQ(retailer.Key(), "K40");
}

// Runs each record family through insert, update, read-back, clear and delete on the test's
// database.
TEST_F(MillAllocationTest, RecordsWriteAndReadTheirRows) {
    // Each family: insert, update on a stored ID, read back, clear, delete.
    auto def = definition(12, 3);
    int32_t defID = def->RetailMillAllocID();
    def->setMillID(Variant(4));
    // With a stored ID, AddRow updates and returns the same ID, and the table still holds one row.
    EXPECT_EQ(def->AddRow(), defID);   // stored: an update
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAlloc"), 1);
    auto readDef = loaded<clsRetailMillAlloc>("SELECT * FROM RetailMillAlloc");
    // The mill reads back as an Int32 Variant.
    EXPECT_EQ(readDef->MillID(), Variant(int32_t{4}));
    EXPECT_EQ(readDef->RetailerRegionID(), 12);
    EXPECT_GT(readDef->CreationDate(), basic::Date(0.0));   // dated by the database
    // Clear sets the mill back to Null and the creation date back to Date(0.0).
    readDef->Clear();
    EXPECT_TRUE(readDef->MillID().isNull());
    EXPECT_EQ(readDef->CreationDate(), basic::Date(0.0));

    auto state = stored<clsRetailMillAllocByState>(defID, [](auto& c) { c.setRetailStoreState("O'K"); });
    // An empty Variant is Null, and it is stored as NULL.
    auto product = stored<clsRetailMillAllocByProduct>(defID, [](auto& c) { c.setProductTypeID(Variant()); });
    auto percent = bound<clsRetailMillAllocByPercent>();
    percent->setRetailMillAllocID(defID);
    percent->UpdateRow();   // ID 0: inserts
    ASSERT_GT(percent->RetailMillAllocByPercentID(), 0);
    percent->setAllocPercent(0.25);
    // The ID is set now, so this UpdateRow updates the percent to 0.25 rather than inserting
    // again.
    percent->UpdateRow();
    EXPECT_EQ(text("SELECT RetailStoreState FROM RetailMillAllocByState"), "O'K");
    EXPECT_EQ(text("SELECT ProductTypeID FROM RetailMillAllocByProduct"), "NULL");
    EXPECT_EQ(text("SELECT AllocPercent FROM RetailMillAllocByPercent"), "0.25");
    auto readProduct = loaded<clsRetailMillAllocByProduct>("SELECT * FROM RetailMillAllocByProduct");
    EXPECT_TRUE(readProduct->ProductTypeID().isNull());   // a Null value loads as Null
    EXPECT_EQ(readProduct->RetailMillAllocID(), Variant(defID));
    readProduct->Clear();
    EXPECT_EQ(readProduct->RetailMillAllocByProductID(), 0);
    EXPECT_TRUE(readProduct->RetailMillAllocID().isNull());

    // A Null in a typed column fails the read with the record's tag.
    auto e = errorOf([&] {
        // Selecting NULL as the state column forces the typed state field to fail.
        loaded<clsRetailMillAllocByState>("SELECT RetailMillAllocByStateID, NULL AS RetailStoreState, RetailMillAllocID "
                                          "FROM RetailMillAllocByState");
    });
    EXPECT_EQ(e.number(), basic::err::InvalidUseOfNull);
    EXPECT_TRUE(startsWith(e.source(), "[RetailMillAllocByState.PopulateFromRow]")) << e.source();

    // Deleting the definition takes its percent and criterion rows with it.
    EXPECT_TRUE(def->DeleteRow());
    // None of the four tables keeps a row for the definition.
    for (const char* table : {"RetailMillAlloc", "RetailMillAllocByState", "RetailMillAllocByProduct", "RetailMillAllocByPercent"})
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
    EXPECT_EQ(def->RetailMillAllocID(), defID);   // the object keeps its values

    // -1 (an insert that reported no row) is not stored: AddRow inserts, UpdateRow updates -1.
    RecordingRunner sent;
    state->setRetailMillAllocByStateID(-1);
    // UpdateRow treats -1 as a stored ID and sends an update that matches no row.
    state->UpdateRow();
    EXPECT_EQ(sent.last(), "exec RetailMillAllocByStateUpdateRow -1,'O''K'," + std::to_string(defID));
    // AddRow treats -1 as not stored and inserts.
    EXPECT_GT(state->AddRow(), 0);
}

TEST_F(MillAllocationTest, FailuresCarryTheirTags) {
    // An unsaved definition with ID 0.
    auto def = bound<clsRetailMillAlloc>();
    RecordingRunner sent;
    // Statements that start with this text fail, which covers every RetailMillAlloc procedure, the
    // criterion, percent, payment and adjustment ones included.
    sent.failWhen("exec RetailMillAlloc");
    // Also fails the load procedures that LoadSelectionData calls.
    sent.failWhen("exec GetRetailMillAlloc");
    // A delete whose statement fails returns false instead of raising.
    EXPECT_FALSE(def->DeleteRow());
    struct Case { std::function<void()> call; std::string tag; };
    auto state = bound<clsRetailMillAllocByState>();
    auto retailer = bound<clsRetailMillAllocByRetailer>();
    auto percent = bound<clsRetailMillAllocByPercent>();
    auto pay = bound<clsRetailMillAllocPayment>();
    auto adj = bound<clsRetailMillAllocAdjust>();
    auto bpay = bound<clsBuilderMillAllocPayment>();
    auto badj = bound<clsBuilderMillAllocAdjust>();
    sent.failWhen("exec BuilderMillAlloc");
    // With ID 4 the payment's AddRow goes through UpdateRow, as its nested tag shows.
    pay->setRetailMillAllocPaymentID(4);
    // With ID 0, UpdateRow goes through AddRow; LoadSelectionData fails at its first load, the
    // products.
    const Case cases[] = {
        {[&] { def->AddRow(); }, "[RetailMillAlloc.AddRow][SQLExec_RunInsertSQLReturnID]"},
        {[&] { def->UpdateRow(); }, "[RetailMillAlloc.UpdateRow][RetailMillAlloc.AddRow]"},
        {[&] { def->LoadSelectionData(); }, "[clsRetailMillAlloc_LoadSelectionData][clsRetailMillAlloc.LoadProducts]"},
        {[&] { state->AddRow(); }, "[RetailMillAllocByState.AddRow]"},
        {[&] { retailer->UpdateRow(); }, "[RetailMillAllocByRetailerRegion.UpdateRow][RetailMillAllocByRetailerRegion.AddRow]"},
        {[&] { percent->AddRow(); }, "[RetailMillAllocByPercent.AddRow]"},
        {[&] { pay->AddRow(); }, "[RetailMillAllocPayment.AddRow][RetailMillAllocPayment.UpdateRow][SQLExec.ExecSQL]"},
        {[&] { adj->UpdateRow(); }, "[RetailMillAllocAdjust.UpdateRow][RetailMillAllocAdjust.AddRow]"},
        {[&] { bpay->AddRow(); }, "[BuilderMillAllocPayment.AddRow]"},
        {[&] { badj->AddRow(); }, "[BuilderMillAllocAdjust.AddRow]"},
    };
    for (const auto& c : cases) EXPECT_TRUE(startsWith(errorOf(c.call).source(), c.tag)) << c.tag;
    EXPECT_EQ(state->RetailMillAllocByStateID(), 0);   // a failed insert leaves the ID
    // Each of these deletes fails and returns false rather than raising.
    for (clsRecord* r : std::initializer_list<clsRecord*>{state.get(), percent.get(), pay.get(), adj.get(), bpay.get(), badj.get()})
        EXPECT_FALSE(r->DeleteRow());
}

// Loads a stored definition's criteria and percent row, then checks the lookups, the keyed adds
// and the removals.
TEST_F(MillAllocationTest, ADefinitionLoadsItsCriteriaAndKeepsItsLists) {
    auto stored = definition(12, 3);
    const int32_t id = stored->RetailMillAllocID();
    auto tx = this->stored<clsRetailMillAllocByState>(id, [](auto& c) { c.setRetailStoreState("TX"); });
    this->stored<clsRetailMillAllocByState>(id, [](auto& c) { c.setRetailStoreState("OK"); });
    // Products are stored as 2 then 1, and the list keeps that insertion order.
    this->stored<clsRetailMillAllocByProduct>(id, [](auto& c) { c.setProductTypeID(Variant(2)); });
    this->stored<clsRetailMillAllocByProduct>(id, [](auto& c) { c.setProductTypeID(Variant(1)); });
    this->stored<clsRetailMillAllocByRetailer>(id, [](auto& c) { c.setRetailerRegionID(Variant(3)); });
    auto percent = bound<clsRetailMillAllocByPercent>();
    percent->setRetailMillAllocID(id);
    percent->setAllocPercent(0.4);
    percent->AddRow();

    RecordingRunner sent;
    auto def = loaded<clsRetailMillAlloc>("SELECT * FROM RetailMillAlloc");
    // Clearing after the load leaves only LoadSelectionData's calls: products, states, retailers
    // and percent, in that order.
    sent.clear();
    def->LoadSelectionData();
    const std::string n = std::to_string(id);
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec GetRetailMillAllocProducts " + n, "exec GetRetailMillAllocStates " + n,
                                                      "exec GetRetailMillAllocRetailers " + n, "exec GetRetailMillAllocPercent " + n}));
    // Insertion order, each under its own key.
    ASSERT_EQ(def->Products()->Count(), 2);
    EXPECT_EQ(def->Products()->Item(1)->ProductTypeID(), Variant(int32_t{2}));
    EXPECT_EQ(def->States()->Item(1)->RetailStoreState(), "TX");
    // A lookup by the stored record's key finds the same row in the list.
    EXPECT_EQ(def->States()->Item(tx->Key())->RetailMillAllocByStateID(), tx->RetailMillAllocByStateID());
    ASSERT_TRUE(def->ByPercent());
    EXPECT_DOUBLE_EQ(def->ByPercent()->AllocPercent(), 0.4);

    // Lookups: numbers as numbers, states exactly.
    EXPECT_TRUE(def->ProductExists(1));
    EXPECT_FALSE(def->ProductExists(9));
    EXPECT_TRUE(def->StateExists("TX"));
    EXPECT_FALSE(def->StateExists("tx"));
    EXPECT_TRUE(def->RetailerExists(3));
    // A retailer that is not in the list gives nullptr.
    EXPECT_EQ(def->GetRetailer(4), nullptr);

    // The same key twice: 457, the list as it was; records are shared, not copied.
    auto copy = std::make_shared<clsRetailMillAllocByState>();
    copy->setRetailMillAllocByStateID(tx->RetailMillAllocByStateID());
    // AddState raises DuplicateKey and leaves the list at two entries.
    auto dup = errorOf([&] { def->AddState(copy); });
    EXPECT_EQ(dup.number(), basic::err::DuplicateKey);
    EXPECT_TRUE(startsWith(dup.source(), "[clsRetailMillAlloc_AddState]")) << dup.source();
    EXPECT_EQ(def->States()->Count(), 2);
    auto added = this->stored<clsRetailMillAllocByState>(id, [](auto& c) { c.setRetailStoreState("NM"); });
    // The list holds the same shared record, so a later change to it shows through the list.
    def->AddState(added);
    added->setRetailStoreState("AZ");
    EXPECT_TRUE(def->StateExists("AZ"));
    // Loading again fails at the first criterion listed already.
    EXPECT_EQ(errorOf([&] { def->LoadSelectionData(); }).number(), basic::err::DuplicateKey);

    // Removing: the first match's row goes, then the record; nothing matching sends nothing.
    sent.clear();
    // No product 9 is listed, so the call returns true and sends nothing.
    EXPECT_TRUE(def->RemoveProduct(9));
    EXPECT_EQ(sent.count(), 0u);
    // Removing a state deletes its row and then drops it from the list.
    EXPECT_TRUE(def->RemoveState("TX"));
    EXPECT_FALSE(def->StateExists("TX"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocByState WHERE RetailStoreState = 'TX'"), 0);
    // A delete that fails keeps the record listed and says so.
    sent.failWhen("exec RetailMillAllocByProductDeleteRow");
    // The delete fails, so the call returns false, the record stays listed and both product rows
    // remain.
    EXPECT_FALSE(def->RemoveProduct(1));
    EXPECT_TRUE(def->ProductExists(1));
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocByProduct"), 2);
    // The retailer's delete runs, since only product deletes fail, so the list ends empty.
    EXPECT_TRUE(def->RemoveRetailer(3));
    EXPECT_EQ(def->Retailers()->Count(), 0);

    // A definition without criteria or a percent row loads nothing.
    auto bare = definition(12, 4);
    // With nothing stored, every list stays empty and ByPercent is nullptr.
    bare->LoadSelectionData();
    EXPECT_EQ(bare->Products()->Count() + bare->States()->Count() + bare->Retailers()->Count(), 0);
    EXPECT_EQ(bare->ByPercent(), nullptr);
}

// Sums sales from storesWithSales by whichever criterion is stored on the definition for retailer
// 1 and mill 3.
TEST_F(MillAllocationTest, TotalSalesFollowTheStoredCriteria) {
    storesWithSales();
    run("INSERT INTO Mill (MillID, MillName) VALUES (3, 'North')");
    clsDB gateway;
    gateway.setConnection(cs);
    ProgramGateway program(gateway);

    auto def = definition(1, 3);
    const int32_t id = def->RetailMillAllocID();
    // With no criterion stored the total is zero.
    EXPECT_EQ(def->ComputeTotalSales("1/1/2005", "3/31/2005"), basic::Currency());   // no criteria yet

    auto byProduct = stored<clsRetailMillAllocByProduct>(id, [](auto& c) { c.setProductTypeID(Variant(1)); });
    RecordingRunner sent;
    // Product 1 gives 100 from store 2 and 3 from store 3, so 103; the 1000 sold on 1 April is
    // outside the period.
    EXPECT_EQ(def->ComputeTotalSales("1/1/2005", "3/31/2005"), basic::Currency::fromDouble(103));
    // The dates are written as dd-Mmm-yyyy in the query.
    EXPECT_NE(sent.last().find("between '01-Jan-2005' and '31-Mar-2005'"), std::string::npos) << sent.last();
    // The region list holds the retailer and both of its stores.
    EXPECT_NE(sent.last().find("rs.RetailerRegionID IN (1, 2, 3)"), std::string::npos) << sent.last();
    // Only 1 January counts here: product 1 on that day is the 100.
    EXPECT_EQ(def->ComputeTotalSales("1/1/2005", "1/1/2005"), basic::Currency::fromDouble(100));   // both bounds count
    // The product criterion is removed so that the state criterion alone decides the next total.
    byProduct->DeleteRow();

    auto byState = stored<clsRetailMillAllocByState>(id, [](auto& c) { c.setRetailStoreState("OK"); });
    // State OK selects only store 3: 3 + 9 = 12.
    EXPECT_EQ(def->ComputeTotalSales("1/1/2005", "3/31/2005"), basic::Currency::fromDouble(12));
    byState->DeleteRow();
    stored<clsRetailMillAllocByRetailer>(id, [](auto& c) { c.setRetailerRegionID(Variant(2)); });
    // The retailer criterion on store 2 gives 100 + 40 = 140; taking the whole year adds the 1000
    // from April, giving 1140.
    EXPECT_EQ(def->ComputeTotalSales("1/1/2005", "3/31/2005"), basic::Currency::fromDouble(140));
    EXPECT_EQ(def->ComputeTotalSales("1/1/2005", "12/31/2005"), basic::Currency::fromDouble(1140));
    // Texts that are no dates go as 0; a definition whose mill is Null compares the mill with 0.
    EXPECT_EQ(def->ComputeTotalSales("", "soon"), basic::Currency());
    // Both bounds become 0 in the query, which matches no sale.
    EXPECT_NE(sent.last().find("between 0 and 0"), std::string::npos) << sent.last();
    def->setMillID(Variant());
    // No definition has mill 0, so the total is zero.
    EXPECT_EQ(def->ComputeTotalSales("1/1/2005", "3/31/2005"), basic::Currency());
    EXPECT_NE(sent.last().find("rma.MillID = 0 and"), std::string::npos) << sent.last();
}

TEST_F(MillAllocationTest, MillPaymentsAndAdjustmentsKeepTheirValues) {
    // Rebate type 3 is named Base, and payment 57 belongs to region 812.
    run("INSERT INTO RetailRebateType (RetailRebateTypeID, RetailRebateTypeDesc) VALUES (3, 'Base')");
    run("INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID) VALUES (57, 812)");
    auto pay = bound<clsRetailMillAllocPayment>();
    pay->setRetailerRegionPaymentID(57);
    pay->setRebateAmt(basic::Currency::fromDouble(10.5));
    // The type is set only by name, and the type read back below is 0.
    pay->setRebateAmountTypeName("Base");
    int32_t id = pay->AddRow();
    ASSERT_GT(id, 0);
    // The generator names no retailer: the payment's region is stored.
    EXPECT_EQ(count("SELECT RegionID FROM RetailMillAllocPayment"), 812);
    EXPECT_EQ(text("SELECT MillID FROM RetailMillAllocPayment"), "NULL");
    auto read = loaded<clsRetailMillAllocPayment>("SELECT * FROM RetailMillAllocPayment");
    EXPECT_EQ(read->RetailerID(), 812);
    EXPECT_EQ(read->RebateAmountType(), 0);
    EXPECT_TRUE(read->MillID().isNull());
    EXPECT_EQ(pay->RebateAmountTypeName(), "Base");
    // Clear leaves the dirty flag set, and the mill stays Null.
    read->setIsDirty(true);
    read->Clear();
    EXPECT_TRUE(read->IsDirty());
    EXPECT_TRUE(read->MillID().isNull());

    // The adjustment's rebate type is written and read back; none is Null.
    auto typed = bound<clsRetailMillAllocAdjust>();
    typed->setRetailMillAllocPaymentID(Variant(id));
    typed->setRebateAmountTypeID(Variant(3));
    typed->setAdjNote(Variant("O'Neil"));
    // MillID is set, but reading the row back below gives 0.
    typed->setMillID(9);
    typed->AddRow();
    auto plain = bound<clsRetailMillAllocAdjust>();
    plain->setRetailMillAllocPaymentID(Variant(id));
    // No type or note is set, so both read back as Null.
    plain->AddRow();
    auto typedRead = loaded<clsRetailMillAllocAdjust>("SELECT * FROM RetailMillAllocAdjust WHERE RetailMillAllocAdjID = " +
                                                      std::to_string(typed->RetailMillAllocAdjID()));
    EXPECT_EQ(typedRead->RebateAmountTypeID(), Variant(int32_t{3}));
    EXPECT_EQ(typedRead->AdjNote(), Variant("O'Neil"));
    EXPECT_EQ(typedRead->MillID(), 0);   // never read from a row
    auto plainRead = loaded<clsRetailMillAllocAdjust>("SELECT * FROM RetailMillAllocAdjust WHERE RetailMillAllocAdjID = " +
                                                      std::to_string(plain->RetailMillAllocAdjID()));
    EXPECT_TRUE(plainRead->RebateAmountTypeID().isNull());
    EXPECT_TRUE(plainRead->AdjNote().isNull());
    // An empty text goes out as Null when the row is updated.
    typed->setRebateAmountTypeID(Variant(""));
    typed->UpdateRow();
    EXPECT_EQ(text("SELECT RebateAmountTypeID FROM RetailMillAllocAdjust WHERE RetailMillAllocAdjID = " +
                   std::to_string(typed->RetailMillAllocAdjID())),
              "NULL");
    typedRead->Clear();
    EXPECT_EQ(typedRead->RebateAmountTypeID(), Variant(int32_t{3}));   // Clear leaves the type

    // The payment's delete takes its adjustments with it.
    EXPECT_TRUE(pay->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocAdjust"), 0);

    // The builder twins.
    auto bpay = bound<clsBuilderMillAllocPayment>();
    bpay->setBuilderRegionPaymentID(9021);
    // Type 2 is stored and read back as 2; the mill was never set and reads back as 0.
    bpay->setRebateAmountType(2);
    int32_t bid = bpay->AddRow();
    auto badj = bound<clsBuilderMillAllocAdjust>();
    badj->setBuilderMillAllocPaymentID(Variant(bid));
    badj->AddRow();
    // A builder adjustment with no note stores an empty text, not NULL.
    EXPECT_EQ(text("SELECT AdjNote FROM BuilderMillAllocAdjust"), "");
    auto bread = loaded<clsBuilderMillAllocPayment>("SELECT * FROM BuilderMillAllocPayment");
    EXPECT_EQ(bread->RebateAmountType(), 2);
    EXPECT_EQ(bread->MillID(), 0);
    EXPECT_TRUE(bpay->DeleteRow());
    // Deleting the builder payment also takes its adjustment.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderMillAllocAdjust"), 0);
}

// Links three saved payments with setNextAllocation and walks them from the head.
TEST_F(MillAllocationTest, AChainOfPaymentsWalksInSavingOrder) {
    std::shared_ptr<clsBuilderMillAllocPayment> head, last;
    for (int32_t mill : {1, 2, 3}) {
        auto p = bound<clsBuilderMillAllocPayment>();
        p->setMillID(mill);
        p->AddRow();
        if (!head) head = p;
        else last->setNextAllocation(p);
        last = p;
    }
    std::weak_ptr<clsBuilderMillAllocPayment> tail = last;
    // After this reset only the second payment's link owns the third.
    last.reset();
    std::vector<int32_t> walked;
    // NextAllocation gives an empty pointer after the last payment, which ends the walk.
    for (auto p = head; p; p = p->NextAllocation()) walked.push_back(p->MillID());
    EXPECT_EQ(walked, (std::vector<int32_t>{1, 2, 3}));
    // The third payment has no next one.
    EXPECT_FALSE(tail.lock()->HasNext());
    head->NextAllocation()->Clear();   // Clear keeps the link
    EXPECT_TRUE(head->NextAllocation()->HasNext());
    head.reset();   // whoever holds the head keeps the chain
    // Once the head is released the third payment is freed, so each link owns the record it points
    // to.
    EXPECT_TRUE(tail.expired());
}

// Checks that rebate rows added for one region each get a later CreationDate than the region's
// newest row.
TEST_F(MillAllocationTest, RebateInformationRowsOfARegionAreDatedApart) {
    // Rows added within one millisecond would tie for "the newest": each is dated after the last.
    run("INSERT INTO RetailerRegionRebateInfo (RetailerRegionID, CreationDate, RebatePercent) VALUES (17, '2999-01-01', 0.01)");
    // The three rows for region 17 follow a row dated in 2999, so each must be dated after that
    // one.
    for (int i = 0; i < 3; ++i) run("exec RetailerRegionRebateInfoAddRow 0.05,17,-1");
    run("exec RetailerRegionRebateInfoAddRow 0.05,18,0");
    // Four distinct dates: the row dated in 2999 and each of the three added rows.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT CreationDate) FROM RetailerRegionRebateInfo WHERE RetailerRegionID = 17"), 4);
    // count reads the first value, so the newest row is ID 4, the last one added.
    EXPECT_EQ(count("SELECT RetailerRegionRebateInfoID FROM RetailerRegionRebateInfo WHERE RetailerRegionID = 17 "
                    "ORDER BY CreationDate DESC"),
              4);
    // Row 2, the first one added, is dated exactly one millisecond after the row dated in 2999.
    EXPECT_EQ(text("SELECT CreationDate FROM RetailerRegionRebateInfo WHERE RetailerRegionRebateInfoID = 2"),
              text("SELECT CAST('2999-01-01 00:00:00.001' AS DATETIME)"));
    // Another region's row keeps the database's date.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionRebateInfo WHERE RetailerRegionID = 18 AND CreationDate > '2999-01-01'"),
              0);
}
