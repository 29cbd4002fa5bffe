#include "data/clsDB.h"

#include "RecordFixture.h"
#include "RecordingRunner.h"
#include "data/clsBuilderActual.h"
#include "data/clsBuilderKestrin.h"
#include "data/clsBuilderKestrinMillAlloc.h"
#include "data/clsBuilderMillAllocPayment.h"
#include "data/clsBuilderRebateBaseAmt.h"
#include "data/clsBuilderRebateBaseType.h"
#include "data/clsBuilderRegion.h"
#include "data/clsBuilderRegionPayment.h"
#include "data/clsCustomerAddress.h"
#include "data/clsDistributorCoefficient.h"
#include "data/clsDistributorRegion.h"
#include "data/clsDistributorRetailerRegion.h"
#include "data/clsKestrinAccount.h"
#include "data/clsManager.h"
#include "data/clsKPXBatch.h"
#include "data/clsKPXProduct.h"
#include "data/clsKPXSales.h"
#include "data/clsKPXShipTo.h"
#include "data/clsMill.h"
#include "data/clsProduct.h"
#include "data/clsRegionAccrual.h"
#include "data/clsRetailMillAlloc.h"
#include "data/clsRetailMillAllocPayment.h"
#include "data/clsRetailerOtherRebateInfo.h"
#include "data/clsRetailerRegion.h"
#include "data/clsRetailerRegionCoefficient.h"
#include "data/clsRetailerRegionPayment.h"
#include "data/clsRetailerRegionPaymentAdjust.h"
#include "data/clsRetailerRegionSales.h"
#include "data/clsTamberBatch.h"
#include "data/clsTamberProduct.h"
#include "data/clsTamberSales.h"
#include "data/clsTamberShipTo.h"

using namespace datatest;
using basic::Variant;

class clsDBTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        db.setConnection(cs);
    }
    // The values of one column of every row, as text.
    static std::vector<std::string> column(const std::shared_ptr<ado::Recordset>& rs, const char* name) {
        std::vector<std::string> out;
        if (rs->State() != ado::adStateOpen) return out;
        for (; !rs->EOF_(); rs->MoveNext()) {
            Variant v = rs->Fields(Variant(name)).Value();
            out.push_back(v.isNull() ? "NULL" : basic::CStr(v));
        }
        return out;
    }
    clsDB db;
};

TEST_F(clsDBTest, ConnectionIsHeldByDBExecAndAFailureIsUntagged) {
    EXPECT_EQ(db.Connection(), cs);
    EXPECT_EQ(db.DBExec()->ConnectString(), cs);
    EXPECT_EQ(db.DBExec().get(), db.DBExec().get());
    clsDB other;
    auto e = errorOf([&] { other.setConnection("nowhere:/db"); });
    EXPECT_EQ(e.source(), ado::ProviderSource);
    EXPECT_EQ(other.Connection(), "nowhere:/db");
}

TEST_F(clsDBTest, Products) {
    // The nine reference product types, in key order.
    auto all = column(db.GetProducts(), "ProductDesc");
    ASSERT_EQ(all.size(), 9u);
    EXPECT_EQ(all[0], "Orlin-Joist Sales");
    run("UPDATE Product SET PrintVisible = 0 WHERE ProductTypeID = 2");
    EXPECT_EQ(column(db.GetProducts_PrintVisible(), "ProductTypeID").size(), 8u);

    auto product = db.GetProduct(3);
    ASSERT_TRUE(product);
    EXPECT_EQ(product->ProductTypeID(), 3);
    EXPECT_EQ(product->ProductDesc(), Variant("Plomax-Rim"));
    EXPECT_TRUE(product->PrintVisible());
    EXPECT_FALSE(db.GetProduct(999));

    auto rw = db.GetProductsRW();
    rw->Find("ProductTypeID = 3");
    rw->Fields(Variant("ProductDesc")).setValue(Variant("Plomax-Rim X"));
    rw->Update();
    EXPECT_EQ(db.GetProduct(3)->ProductDesc(), Variant("Plomax-Rim X"));

    int32_t id = run("INSERT INTO Product (ProductDesc, PrintVisible) VALUES ('Spare', 0)") ? scalar("SELECT MAX(ProductTypeID) FROM Product").toLong() : 0;
    db.DeleteProduct(id);
    EXPECT_FALSE(db.GetProduct(id));
    EXPECT_NO_THROW(db.DeleteProduct(12345));   // nothing to delete is no error
    EXPECT_EQ(column(db.GetProducts(), "ProductDesc").size(), 9u);   // and the other products stay
}

TEST_F(clsDBTest, Managers) {
    run("INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode, RSM_ID, Active) VALUES ('Zed Field', 'F', 0, 'Y')");
    EXPECT_EQ(column(db.GetRSManagers(), "ManagerID"), (std::vector<std::string>{"0"}));   // active, but none of type R
    run("INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode, RSM_ID, Active) VALUES ('Rae Regional', 'R', 0, 'Y')");
    run("INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode, RSM_ID, Active) VALUES ('Ned National', 'N', 2, 'Y')");
    run("INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode, RSM_ID, Active) VALUES ('Old Field', 'F', 0, 'N')");
    EXPECT_EQ(column(db.GetRSManagers(), "ManagerName").size(), 2u);
    EXPECT_EQ(column(db.GetFTManagers(true), "ManagerName"),
              (std::vector<std::string>{"Ned National", "Rae Regional", "Zed Field"}));
    auto ft = db.GetFTManagers(false);
    EXPECT_EQ(column(ft, "ManagerName"), (std::vector<std::string>{"Ned National", "Zed Field"}));
    ft = db.GetFTManagers(false);
    EXPECT_EQ(column(ft, "RSM_Name"), (std::vector<std::string>{"Rae Regional", "NULL"}));
    EXPECT_EQ(column(db.GetManagersRW(), "ManagerName").size(), 4u);
    db.DeleteManager(4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FieldTechnicalManagers"), 3);
}

TEST_F(clsDBTest, ReferenceRowsStillInUseAreNotDeleted) {
    run("INSERT INTO Mill (MillName) VALUES ('North')");
    run("INSERT INTO RetailMillAlloc (RetailerRegionID, MillID) VALUES (7, 1)");
    const int32_t product = run("INSERT INTO Product (ProductDesc, PrintVisible) VALUES ('Rim', -1)")
                                ? scalar("SELECT MAX(ProductTypeID) FROM Product").toLong() : 0;
    run("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID) VALUES (1, " + std::to_string(product) + ")");
    run("INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode, RSM_ID) VALUES ('Lee, Ann', 'F', 0)");
    run("INSERT INTO RetailerRegion (RetailerRegionDesc, ManagerID) VALUES ('Acme Lumber', 1)");
    struct Case { std::function<void()> call; std::string tag, message, kept; };
    const Case cases[] = {
        {[&] { db.DeleteMill(1); }, "[clsDB_DeleteMill]",
         "Cannot delete this Mill row: RetailMillAlloc rows still refer to it through MillID.", "SELECT COUNT(*) FROM Mill"},
        {[&] { db.DeleteProduct(product); }, "[clsDB_DeleteProduct]",
         "Cannot delete this Product row: RetailerRegionSales rows still refer to it through ProductTypeID.",
         "SELECT COUNT(*) FROM Product WHERE ProductTypeID = " + std::to_string(product)},
        {[&] { db.DeleteManager(1); }, "[clsDB_DeleteManager]",
         "Cannot delete this FieldTechnicalManagers row: RetailerRegion rows still refer to it through ManagerID.",
         "SELECT COUNT(*) FROM FieldTechnicalManagers"},
    };
    for (const auto& c : cases) {
        auto e = errorOf(c.call);
        EXPECT_TRUE(startsWith(e.source(), c.tag)) << e.source();
        EXPECT_EQ(e.description(), c.message);
        EXPECT_EQ(count(c.kept), 1) << c.kept;
    }
    // The records report the same refusal as False and keep the row.
    clsMill mill;
    mill.setConnectString(cs);
    mill.setMillID(1);
    EXPECT_FALSE(mill.DeleteRow());
    clsProduct rim;
    rim.setConnectString(cs);
    rim.setProductTypeID(product);
    EXPECT_FALSE(rim.DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Mill") + count("SELECT COUNT(*) FROM Product WHERE ProductTypeID = " +
                                                         std::to_string(product)),
              2);
    // Once nothing uses the mill any more it goes.
    run("DELETE FROM RetailMillAlloc");
    EXPECT_TRUE(mill.DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Mill"), 0);
}

TEST_F(clsDBTest, MarketsAndRegionMarket) {
    run("INSERT INTO Markets (MarketID, Name, ParentMarketID, Inactive) VALUES (1, 'East', NULL, 0)");
    run("INSERT INTO Markets (MarketID, Name, ParentMarketID, Inactive) VALUES (2, 'Boston', 1, 0)");
    run("INSERT INTO Markets (MarketID, Name, ParentMarketID, Inactive) VALUES (3, 'Gone', 1, 1)");
    auto markets = column(db.GetRegionMarkets(false), "Name");
    // Active markets only, each named with its parent market, by that name.
    EXPECT_EQ(markets, (std::vector<std::string>{"East", "East - Boston"}));

    run("INSERT INTO RegionMarkets (RegionID, RegionTypeCode, MarketID) VALUES (12, 'R', 2)");
    run("INSERT INTO RegionMarkets (RegionID, RegionTypeCode, MarketID) VALUES (13, 'R', NULL)");
    struct Case { int32_t id; std::string type; int32_t market; };
    const Case cases[] = {{12, "R", 2}, {12, "B", 0}, {13, "R", 0}, {99, "R", 0},
                          {12, "R' OR '1'='1", 0}};   // a stray apostrophe cannot widen the match
    for (const auto& c : cases) EXPECT_EQ(db.GetRegionMarket(c.id, c.type), c.market) << c.type;
    // One market by name, as the list names it, an inactive one too.
    EXPECT_EQ(db.GetMarketName(2), "East - Boston");
    EXPECT_EQ(db.GetMarketName(3), "East - Gone");
    EXPECT_EQ(db.GetMarketName(99), "");
}

TEST_F(clsDBTest, StampsOfATable) {
    EXPECT_TRUE(db.GetDateCreated("AccrualHeaders", "ID = 1").isEmpty());
    EXPECT_TRUE(db.GetLastModified("AccrualHeaders", "ID = 1").isEmpty());
    run("INSERT INTO AccrualHeaders (RegionID, RegionTypeCode, DateCreated, LastModified) VALUES (5, 'R', '2009-01-05', '2009-02-01')");
    run("INSERT INTO AccrualHeaders (RegionID, RegionTypeCode, DateCreated, LastModified) VALUES (5, 'R', '2009-01-02', '2009-03-01')");
    Variant created = db.GetDateCreated("AccrualHeaders", "RegionID = 5");
    Variant modified = db.GetLastModified("AccrualHeaders", "RegionID = 5");
    EXPECT_EQ(basic::Format(created, "yyyy-mm-dd"), "2009-01-02");
    EXPECT_EQ(basic::Format(modified, "yyyy-mm-dd"), "2009-03-01");
}

TEST_F(clsDBTest, ProgramNames) {
    // Retailer programs 1..4 by payout type, one builder program; region 7 has 1..3, region 8 has 4.
    run("INSERT INTO RetailerRegion (RetailerRegionDesc) VALUES ('Seven')");   // 1
    for (int i = 2; i <= 8; ++i) run("INSERT INTO RetailerRegion (RetailerRegionDesc) VALUES ('R" + std::to_string(i) + "')");
    const char* programs[] = {
        "('Monthly', '2009-01-01', '2009-12-31', 'M', 'R', 'N')", "('Quarterly', '2009-01-01', '2010-12-31', 'Q', 'R', 'N')",
        "('Annual', '2009-01-01', '2011-12-31', 'A', 'R', 'N')",  "('Other', '2009-01-01', '2009-12-31', 'M', 'R', 'N')",
        "('Builder', '2009-01-01', '2009-12-31', 'M', 'B', 'N')",
    };
    for (const char* p : programs)
        run(std::string("INSERT INTO RebatePrograms (RebateProgramName, RebateProgramEffDate, RebateProgramTermDate, "
                        "RebatePayoutType, RegionTypeCode, RebateProgramTieredCalcCode) VALUES ") + p);
    for (int p = 1; p <= 3; ++p)
        run("INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID, RetailRebateTypeID, RebateProgramID) VALUES (7, 99, " +
            std::to_string(p) + ")");
    run("INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID, RetailRebateTypeID, RebateProgramID) VALUES (8, 99, 4)");
    // Builder 3 has the builder program through a base amount; builder 4 has none.
    run("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName) VALUES (3, 'Three')");
    run("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName) VALUES (4, 'Four')");
    run("INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID, RebateProgramID) VALUES (3, 99, 5)");

    struct Case { std::string type; int32_t region; std::string date; bool notIn; std::vector<std::string> names; };
    const Case cases[] = {
        {"R", 0, "", false, {"Annual", "Monthly", "Other", "Quarterly"}},            // by name, no restriction
        {"R", 0, "12/31/2009", false, {"Annual", "Monthly", "Other", "Quarterly"}},  // no period clause without a region
        {"b", 0, "", false, {"Annual", "Monthly", "Other", "Quarterly"}},            // only "B" is the builder side
        {"B", 0, "", false, {"Builder"}},
        {"R", 7, "", false, {"Annual", "Quarterly", "Monthly"}},                     // newest end first
        {"R", 7, "12/31/2009", false, {"Annual", "Quarterly", "Monthly"}},           // year end: M, Q, A
        {"R", 7, "6/30/2009", false, {"Quarterly", "Monthly"}},                      // quarter end: M, Q
        {"R", 7, "5/15/2009", false, {"Monthly"}},                                   // any other day: M
        {"R", 7, "not a date", false, {"Annual", "Quarterly", "Monthly"}},
        {"R", 7, "", true, {"Other"}},                                               // assigned to some other region
        {"B", 3, "12/31/2009", false, {"Builder"}},                                  // through its base amounts
        {"B", 3, "6/30/2009", true, {}},
        {"B", 4, "", false, {}},
        {"B", 4, "", true, {"Builder"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(column(db.GetProgramNames(c.type, c.region, c.date, c.notIn), "RebateProgramName"), c.names)
            << c.type << " " << c.region << " " << c.date << " " << c.notIn;
}

TEST_F(clsDBTest, Mills) {
    run("INSERT INTO Mill (MillName, Inactive, AlwaysInclude) VALUES ('Bravo', 0, 0)");      // 1
    run("INSERT INTO Mill (MillName, Inactive, AlwaysInclude) VALUES ('Alpha', 1, 1)");      // 2
    run("INSERT INTO Mill (MillName, Inactive, AlwaysInclude) VALUES ('Closed', 1, 0)");     // 3
    run("INSERT INTO Mill (MillName, Inactive, AlwaysInclude) VALUES (NULL, 0, 0)");         // 4
    EXPECT_EQ(column(db.GetMills(), "MillName"), (std::vector<std::string>{"NULL", "Alpha", "Bravo"}));
    EXPECT_EQ(db.GetMillName(1), "Bravo");
    EXPECT_EQ(db.GetMillName(4), "");
    EXPECT_EQ(db.GetMillName(99), "");
    EXPECT_EQ(column(db.GetOtherMills(""), "MillID").size(), 4u);          // inactive ones too
    EXPECT_EQ(column(db.GetOtherMills("1,4"), "MillID"), (std::vector<std::string>{}));
    EXPECT_EQ(column(db.GetOtherMills("4"), "MillID"), (std::vector<std::string>{"1"}));
    // A list that is more than IDs is refused: it would change what the statement selects.
    for (const char* bad : {"0) OR (1=1", "4); DELETE FROM Mill --", "4'"}) {
        auto e = errorOf([&] { db.GetOtherMills(bad); });
        EXPECT_EQ(e.number(), kGatewayArgumentError) << bad;
        EXPECT_TRUE(startsWith(e.source(), "[clsDB_GetOtherMills][clsDB.GetOtherMills]")) << e.source();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Mill"), 4);
    db.DeleteMill(3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Mill"), 3);
}

TEST_F(clsDBTest, SmallLookups) {
    EXPECT_EQ(db.GetRetailRebateTypeDesc(99), "Program Assignment");
    EXPECT_EQ(db.GetRetailRebateTypeDesc(12345), "");
    run("INSERT INTO RetailRebateType (RetailRebateTypeDesc) VALUES ('Co-op')");
    run("INSERT INTO RetailRebateType (RetailRebateTypeDesc) VALUES (NULL)");
    EXPECT_EQ(db.GetRetailRebateTypeDesc(101), "");
    // The list offered to users leaves out the program assignment type.
    auto types = column(db.GetRetailRebateTypes(), "RetailRebateTypeDesc");
    EXPECT_EQ(types, (std::vector<std::string>{"Co-op", "NULL"}));
    EXPECT_EQ(column(db.GetRetailerPayoutTypes(), "RetailerRegionPayoutType"), (std::vector<std::string>{"A", "M", "Q"}));
    EXPECT_EQ(column(db.GetBuilderPayoutTypes(), "BuilderPayoutTypeCode").size(), 3u);
    EXPECT_EQ(column(db.GetBuilderAreas(), "BuilderAreaCode").size(), 2u);

    run("INSERT INTO RetailerRebateVisualOption (RetailerRebateVisualOptionTypeID, RetailerRegionID) VALUES (2, 40)");
    EXPECT_TRUE(db.GetRetailRebateVisualOption(40, 2));
    EXPECT_FALSE(db.GetRetailRebateVisualOption(40, 4));
    EXPECT_FALSE(db.GetRetailRebateVisualOption(2, 40));
}

TEST_F(clsDBTest, LookupErrorsCarryTheGatewayTag) {
    run("DROP VIEW IF EXISTS Retailers_V");
    run("ALTER TABLE Mill RENAME TO MillGone");
    struct Case { std::function<void()> call; std::string tag; };
    const Case cases[] = {
        {[&] { db.GetMills(); }, "[clsDB_GetMills][SQLExec_RunSQLReturnRS_RW]"},
        {[&] { db.GetMillName(1); }, "[clsDB_GetMillName][SQLExec_ExecSimpleSQL]"},
        {[&] { db.DeleteMill(1); }, "[clsDB_DeleteMill][SQLExec_ExecSimpleSQL]"},
        {[&] { db.GetOtherMills(""); }, "[clsDB_GetOtherMills][SQLExec_ExecSimpleSQL]"},
    };
    for (const auto& c : cases) EXPECT_TRUE(startsWith(errorOf(c.call).source(), c.tag)) << c.tag;
}

TEST_F(clsDBTest, FactoriesMakeNewBoundRecordsAndSendNothing) {
    long millsBefore = count("SELECT COUNT(*) FROM Mill");
    auto a = db.CreateMill();
    auto b = db.CreateMill();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    a->setMillName("Changed");
    EXPECT_EQ(b->MillName(), "");
    EXPECT_EQ(a->MillID(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Mill"), millsBefore);
    EXPECT_EQ(db.CreateProduct()->ProductTypeID(), 0);
    EXPECT_EQ(db.CreateRetailerRegionCoefficient()->RetailerRegionCoefficientID(), 0);
    EXPECT_EQ(db.CreateRetailerRegionPayment()->RetailerRegionPaymentID(), 0);

    // The record reaches the database the gateway is bound to.
    a->setMillName("Fresh");
    EXPECT_GT(a->AddRow(), 0);
    EXPECT_EQ(db.GetMillName(a->MillID()), "Fresh");
}

// The records of the data model: each factory sends nothing (its record's test connection is
// no statement), and the record it returns is new and reaches the database.
TEST_F(clsDBTest, RecordFactoriesMakeNewBoundRecords) {
    datatest::ProgramGateway program(db);   // the retailer region inserts through it
    struct Case { const char* name; std::function<std::shared_ptr<clsRecord>()> make; };
    const Case cases[] = {
        {"CreateCustomerAddress", [&] { return db.CreateCustomerAddress(); }},
        {"CreateManager", [&] { return db.CreateManager(); }},
        {"CreateDistributorRegion", [&] { return db.CreateDistributorRegion(); }},
        {"CreateDistributorCoefficient", [&] { return db.CreateDistributorCoefficient(); }},
        {"CreateRetailerRegionSales", [&] { return db.CreateRetailerRegionSales(); }},
        {"CreateRetailerRegion", [&] { return db.CreateRetailerRegion(); }},
        {"CreateBuilderRegion", [&] { return db.CreateBuilderRegion(); }},
        {"CreateBuilderRebateBaseAmt", [&] { return db.CreateBuilderRebateBaseAmt(); }},
        {"CreateBuilderRebateBaseType", [&] { return db.CreateBuilderRebateBaseType(); }},
        {"CreateBuilderActual", [&] { return db.CreateBuilderActual(); }},
        {"CreateKestrinAccount", [&] { return db.CreateKestrinAccount(); }},
        {"CreateBuilderKestrin", [&] { return db.CreateBuilderKestrin(); }},
        {"CreateBuilderKestrinMillAlloc", [&] { return db.CreateBuilderKestrinMillAlloc(); }},
        {"CreateRetailerOtherRebateInfo", [&] { return db.CreateRetailerOtherRebateInfo(); }},
        {"CreateRetailMillAlloc", [&] { return db.CreateRetailMillAlloc(); }},
        {"CreateRetailMillAllocByProduct", [&] { return db.CreateRetailMillAllocByProduct(); }},
        {"CreateRetailMillAllocByState", [&] { return db.CreateRetailMillAllocByState(); }},
        {"CreateRetailMillAllocByRetailer", [&] { return db.CreateRetailMillAllocByRetailer(); }},
        {"CreateRetailMillAllocByPercent", [&] { return db.CreateRetailMillAllocByPercent(); }},
        {"CreateRetailMillAllocPayment", [&] { return db.CreateRetailMillAllocPayment(); }},
        {"CreateRetailMillAllocAdjust", [&] { return db.CreateRetailMillAllocAdjust(); }},
        {"CreateBuilderMillAllocPayment", [&] { return db.CreateBuilderMillAllocPayment(); }},
        {"CreateRetailerRegionPaymentAdjust", [&] { return db.CreateRetailerRegionPaymentAdjust(); }},
        {"CreateBuilderRegionPayment", [&] { return db.CreateBuilderRegionPayment(); }},
        {"CreateBuilderRegionPaymentAdjust", [&] { return db.CreateBuilderRegionPaymentAdjust(); }},
        {"CreateRetailerRegionAccrual", [&] { return db.CreateRetailerRegionAccrual(); }},
        {"CreateBuilderRegionAccrual", [&] { return db.CreateBuilderRegionAccrual(); }},
        {"CreateKPXShipTo", [&] { return db.CreateKPXShipTo(); }},
        {"CreateKPXSales", [&] { return db.CreateKPXSales(); }},
        {"CreateTamberShipTo", [&] { return db.CreateTamberShipTo(); }},
        {"CreateTamberSales", [&] { return db.CreateTamberSales(); }},
    };
    for (const auto& c : cases) {
        datatest::RecordingRunner sent;
        auto a = c.make();
        auto b = c.make();
        ASSERT_TRUE(a && b) << c.name;
        EXPECT_NE(a.get(), b.get()) << c.name;
        EXPECT_FALSE(a->IsDirty()) << c.name;
        EXPECT_EQ(sent.count(), 0u) << c.name;
        EXPECT_GT(a->AddRow(), 0) << c.name;   // a new record inserts, bound to the gateway's database
    }
    EXPECT_EQ(db.CreateCustomerAddress()->AddressID(), 0);
    EXPECT_EQ(db.CreateDistributorRegion()->Key(), "DR0");
    EXPECT_EQ(db.CreateRetailerRegion()->Key(), "RR0");
    EXPECT_EQ(db.CreateBuilderRegion()->Key(), "BR0");

    // A product's number is the caller's; a batch is inserted by its factory, and only then.
    datatest::RecordingRunner sent;
    auto product = db.CreateKPXProduct();
    EXPECT_EQ(product->MajorMinorID(), 0);
    EXPECT_EQ(sent.count(), 0u);
    auto batch = db.CreateKPXBatch("C:\\Feeds\\March.xls");
    EXPECT_EQ(sent.textsWithoutIdentity(), (std::vector<std::string>{"exec KPXBatchAddRow 'C:\\Feeds\\March.xls',0,0"}));
    EXPECT_GT(batch->BatchID(), 0);
    EXPECT_EQ(batch->Filename(), "C:\\Feeds\\March.xls");
    EXPECT_EQ(db.CreateTamberProduct()->MajorMinorID(), 0);
    datatest::RecordingRunner tamber;
    auto tamberBatch = db.CreateTamberBatch("C:\\Feeds\\O'Neil.xls");
    EXPECT_EQ(tamber.textsWithoutIdentity(), (std::vector<std::string>{"exec TamberBatchAddRow 'C:\\Feeds\\O''Neil.xls',0,0"}));
    EXPECT_GT(tamberBatch->BatchID(), 0);
}

TEST_F(clsDBTest, SalesFromARelationAreTiedToItAndNotStored) {
    run("INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID, AllocatePercent) VALUES (3, 12, 1)");
    clsDistributorRetailerRegion pair;
    pair.PopulateFromRow(datatest::clientRows(cs, "SELECT * FROM DistributorRetailerRegion")->Fields(), cs);
    datatest::RecordingRunner sent;
    auto sales = db.CreateRetailerRegionSalesFromDistroRetail(pair);
    EXPECT_EQ(sent.count(), 0u);
    EXPECT_EQ(sales->RetailerRegionSalesID(), 0);
    EXPECT_EQ(sales->DistroRetailID(), pair.DistroRetailID());
    EXPECT_TRUE(sales->IsDirty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales"), 0);
    EXPECT_GT(sales->AddRow(), 0);
    EXPECT_EQ(count("SELECT RetailerRegionID FROM RetailerRegionSales"), 12);
}

TEST_F(clsDBTest, FactoriesFailWithTheirTagWhenTheDatabaseIsUnreachable) {
    clsDB offline;
    try { offline.setConnection("nowhere:/db"); } catch (const basic::Error&) {}
    struct Case { std::function<void()> call; std::string tag; };
    const Case cases[] = {
        {[&] { offline.CreateMill(); }, "[clsDB_CreateMill]"},
        {[&] { offline.CreateProduct(); }, "[clsDB_CreateProduct]"},
        {[&] { offline.CreateManager(); }, "[clsDB_CreateManager]"},
        {[&] { offline.CreateRetailerRegionCoefficient(); }, "[clsDB_CreateRetailerRegionCoefficient]"},
        {[&] { offline.CreateRetailerRegionPayment(); }, "[clsDB_CreateRetailerRegionPayment]"},
        {[&] { offline.CreateRetailerRegionRebateInfo(); }, "[clsDB_CreateRetailerRegionRebateInfo]"},
        {[&] { offline.CreateCustomerAddress(); }, "[clsDB_CreateCustomerAddress]"},
        {[&] { offline.CreateDistributorRegion(); }, "[clsDB_CreateDistributorRegion]"},
        {[&] { offline.CreateDistributorCoefficient(); }, "[clsDB_CreateDistributorCoefficient]"},
        {[&] { offline.CreateRetailerRegionSales(); }, "[clsDB_createRetailerRegionSales]"},
        {[&] { offline.CreateRetailerRegionSalesFromDistroRetail(clsDistributorRetailerRegion()); },
         "[clsDB_CreateRetailerRegionSalesFromDistroRetail][clsDB_createRetailerRegionSales]"},
        {[&] { offline.CreateRetailerRegion(); }, "[clsDB_CreateRetailerRegion]"},
        {[&] { offline.CreateBuilderRegion(); }, "[clsDB_CreateBuilderRegion]"},
        {[&] { offline.CreateBuilderRebateBaseAmt(); }, "[clsDB_CreateBuilderRebateBaseAmt]"},
        {[&] { offline.CreateBuilderRebateBaseType(); }, "[clsDB_CreateBuilderRebateBaseType]"},
        {[&] { offline.CreateBuilderActual(); }, "[clsDB_CreateBuilderActual]"},
        {[&] { offline.CreateKestrinAccount(); }, "[clsDB_CreateKestrinAccount]"},
        {[&] { offline.CreateBuilderKestrin(); }, "[clsDB_CreateBuilderKestrin]"},
        {[&] { offline.CreateBuilderKestrinMillAlloc(); }, "[clsDB_CreateBuilderKestrinMillAlloc]"},
        {[&] { offline.CreateRetailerOtherRebateInfo(); }, "[clsDB_CreateRetailerOtherRebateInfo]"},
        {[&] { offline.CreateRetailMillAllocPayment(); }, "[clsDB_createretailmillallocpayment]"},
        {[&] { offline.CreateBuilderRegionPayment(); }, "[clsDB_CreateBuilderRegionPayment]"},
        {[&] { offline.CreateBuilderRegionPaymentAdjust(); }, "[clsDB_CreateBuilderRegionPaymentAdjust]"},
        {[&] { offline.CreateBuilderMillAllocPayment(); }, "[clsDB_CreateBuilderMillAllocPayment]"},
        {[&] { offline.CreateBuilderRegionAccrual(); }, "[clsDB_CreateBuilderRegionAccrual]"},
        {[&] { offline.CreateRetailMillAlloc(); }, "[clsDB_CreateRetailMillAlloc]"},
        {[&] { offline.CreateRetailMillAllocByProduct(); }, "[clsDB_CreateRetailMillAllocByProduct]"},
        {[&] { offline.CreateRetailMillAllocByState(); }, "[clsDB_CreateRetailMillAllocByState]"},
        {[&] { offline.CreateRetailMillAllocByRetailer(); }, "[clsDB_CreateRetailMillAllocByRetailer]"},
        {[&] { offline.CreateRetailMillAllocByPercent(); }, "[clsDB_createretailmillallocByPercent]"},
        {[&] { offline.CreateRetailerRegionPaymentAdjust(); }, "[clsDB_CreateRetailerRegionPaymentAdjust]"},
        {[&] { offline.CreateRetailerRegionAccrual(); }, "[clsDB_CreateRetailerRegionAccrual]"},
        {[&] { offline.CreateRetailMillAllocAdjust(); }, "[clsDB_CreateRetailMillAllocAdjust]"},
        {[&] { offline.CreateRebateProgram("B"); }, "[clsDB_CreateRebateProgram]"},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.call).source(), c.tag + ado::ProviderSource);
}

TEST_F(clsDBTest, RetailerRegionRecordsetHoldsEveryRowAndColumnAndWritesBack) {
    run("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, RetailerStoreNo) VALUES (7, 'Acme', '12a')");
    run("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc) VALUES (8, 'Bolt')");
    auto rs = db.GetRetailerRegionRecordset();
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Fields().Count(), 13);
    EXPECT_EQ(basic::CStr(rs->Fields(Variant("RetailerStoreNo")).Value()), "12a");
    rs->Fields(Variant("RetailerRegionNote")).setValue(Variant("checked"));
    rs->Update();
    EXPECT_EQ(scalar("SELECT RetailerRegionNote FROM RetailerRegion WHERE RetailerRegionID = 7").toString(), "checked");
}

TEST_F(clsDBTest, BuilderBaseTypesCarryTheirReductionCode) {
    run("UPDATE BuilderRebateBaseType SET ReductionTypeID = 1 WHERE BuilderRebateBaseTypeID IN (1, 99)");
    run("UPDATE BuilderRebateBaseType SET ReductionTypeID = 9 WHERE BuilderRebateBaseTypeID = 2");   // no such type
    EXPECT_EQ(column(db.GetBuilderRebateBaseTypes(), "BuilderRebateBaseDesc"),
              (std::vector<std::string>{"Floor ()", "Lin Ft ()", "Model (REB)", "Percent Sales ()", "Unit ()"}));
}

TEST_F(clsDBTest, BuilderAmountTypesCarryTheLetterOfTheirBuilderGrouping) {
    // Groupings 1-4 are the retailers' I-IV, 5-8 the builders' I-IV; reduction types 1 R,
    // 2 P, 4 D.
    const char* updates[] = {
        "UPDATE BuilderRebateBaseType SET ReductionTypeID = 1, AccrualGroupingID = 7 WHERE BuilderRebateBaseTypeID = 1",
        "UPDATE BuilderRebateBaseType SET ReductionTypeID = 2, AccrualGroupingID = 8 WHERE BuilderRebateBaseTypeID = 2",
        "UPDATE BuilderRebateBaseType SET ReductionTypeID = 1, AccrualGroupingID = 3 WHERE BuilderRebateBaseTypeID = 3",
        "UPDATE BuilderRebateBaseType SET ReductionTypeID = 4, AccrualGroupingID = 7 WHERE BuilderRebateBaseTypeID = 4",
        "UPDATE BuilderRebateBaseType SET ReductionTypeID = 2 WHERE BuilderRebateBaseTypeID = 5",
    };
    for (const char* u : updates) run(u);
    auto rs = db.GetBuilderAmtTypes();
    EXPECT_EQ(column(rs, "BuilderRebateBaseDesc"),
              (std::vector<std::string>{"Floor (R)", "Lin Ft (R)", "Model (P)", "Unit (F)"}));
}

TEST_F(clsDBTest, RetailerAndBuilderLookupsAreSentAsWrittenAndTagged) {
    {
        RecordingRunner log;
        db.GetRetailerRegionRecordset();
        db.GetBuilderRebateBaseTypes();
        db.GetBuilderAmtTypes();
        EXPECT_EQ(log.texts(),
                  (std::vector<std::string>{
                      "SELECT * FROM RetailerRegion",
                      "SELECT BuilderRebateBaseTypeID, BuilderRebateBaseDesc + ' (' + ISNULL(CAST(rt.Code AS VARCHAR(4)), "
                      "'') + ')' AS BuilderRebateBaseDesc, AccrualGroupingID, ReductionTypeID, AmtTypeUnits, BaseTypeUnits "
                      "FROM BuilderRebateBaseType AS brt LEFT JOIN dbo.ReductionTypes AS rt ON rt.ID = brt.ReductionTypeID "
                      "WHERE BuilderRebateBaseTypeID <> 99 ORDER BY 2",
                      "SELECT BuilderRebateBaseTypeID, BuilderRebateBaseDesc + ' (' + CASE ISNULL(b.GroupingTypeCode, 'II') "
                      "WHEN 'III' THEN 'P' WHEN 'IV' THEN 'F' ELSE 'R' END + ')' AS BuilderRebateBaseDesc, "
                      "AccrualGroupingID, ReductionTypeID, AmtTypeUnits, BaseTypeUnits FROM BuilderRebateBaseType AS brt "
                      "LEFT JOIN dbo.ReductionTypes AS rt ON rt.ID = brt.ReductionTypeID LEFT JOIN AccrualGroupings as b "
                      "ON b.ID = brt.AccrualGroupingID  AND b.RegionTypeCode = 'B' WHERE rt.TypeCode IN ('R','P') ORDER BY 2"}));
    }
    run("ALTER TABLE RetailerRegion RENAME TO Gone1");
    run("ALTER TABLE BuilderRebateBaseType RENAME TO Gone2");
    EXPECT_TRUE(startsWith(errorOf([&] { db.GetRetailerRegionRecordset(); }).source(),
                           "[clsDB_GetRetailerRegionRecordset][SQLExec_RunSQLReturnRS_RW]"));
    EXPECT_TRUE(startsWith(errorOf([&] { db.GetBuilderRebateBaseTypes(); }).source(),
                           "[clsDB_GetBuilderRebateBaseTypes][SQLExec_ExecSimpleSQL]"));
    EXPECT_TRUE(startsWith(errorOf([&] { db.GetBuilderAmtTypes(); }).source(),
                           "[clsDB_GetBuilderAmtTypes][SQLExec_ExecSimpleSQL]"));
}
