// The gateway's retailer sales, accrual and delete queries, and its reads of a retailer
// region's rebate information and other rebates.
#include <algorithm>
#include <functional>

#include "GatewayFixture.h"
#include "data/clsRetailerOtherRebateInfo.h"
#include "data/clsRetailerRegionRebateInfo.h"

using namespace datatest;
using basic::Variant;

class SalesQueriesTest : public GatewayTest {
protected:
    static basic::Currency money(double amount) { return basic::Currency::fromDouble(amount); }
    // "product:amount" of each row of GetRetailerRegionSalesByDate.
    std::vector<std::string> salesByDate(int32_t region, const std::string& start, const std::string& end) {
        std::vector<std::string> out;
        for (auto& row : rows(db.GetRetailerRegionSalesByDate(region, start, end), {"ProductTypeID", "SalesAmt"}))
            out.push_back(basic::Replace(row, "|", ":"));
        return out;
    }
};

TEST_F(SalesQueriesTest, SalesByDateOfARegionsOwnRelationsOnly) {
    // A sale late on the last day counts; the whole day is in the period.
    run("INSERT INTO RetailerRegionSales (DistroRetailID, RetailerRegionID, DistributorRegionID, ProductTypeID, "
        "RetailerRegionSalesDate, RetailerRegionSalesAmt) VALUES (1, 3, 1, 3, '2009-03-31 18:45:00', 1.25)");
    struct Case { int32_t region; std::string start, end; std::vector<std::string> sales; };
    const Case cases[] = {
        {1, "3/1/2009", "3/31/2009", {"3:10", "6:25"}},                     // the retailer: not its stores' again
        {2, "3/1/2009", "3/31/2009", {}},                                   // a division without relations
        {3, "3/1/2009", "3/31/2009", {"1:130", "2:50", "3:1.25", "6:0"}},     // a store, KPX's sales too
        {4, "3/1/2009", "3/31/2009", {"1:70"}},                               // flagged rows left out
        {3, "31-Mar-2009", "31-Mar-2009", {"2:50", "3:1.25"}},                // one day
        {3, "3/2/2009", "3/30/2009", {"1:30", "6:0"}},
        {6, "3/1/2009", "3/31/2009", {}},
        {3, "", "3/31/2009", {}},                                             // no start: nothing
    };
    for (const auto& c : cases) EXPECT_EQ(salesByDate(c.region, c.start, c.end), c.sales) << c.region << " " << c.start;

    // The generator finds each product's row by searching the recordset.
    auto sales = db.GetRetailerRegionSalesByDate(3, "3/1/2009", "3/31/2009");
    sales->Find("ProductTypeID = 2");
    ASSERT_FALSE(sales->EOF_());
    EXPECT_EQ(shown(sales->Fields(Variant("SalesAmt")).Value()), "50");
    sales->MoveFirst();
    sales->Find("ProductTypeID = 9");
    EXPECT_TRUE(sales->EOF_());
}

TEST_F(SalesQueriesTest, SalesByDateSendsThreeTypedParameters) {
    RecordingRunner sent;
    db.GetRetailerRegionSalesByDate(3, "3/1/2009", "");
    auto statements = sent.statements();
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0].text, "GetRetailerRegionSalesByDate");
    EXPECT_EQ(statements[0].type, ado::adCmdStoredProc);
    ASSERT_EQ(statements[0].parameters.size(), 3u);
    const char* expectedNames[] = {"@RetailerRegionID", "@StartDate", "@EndDate"};
    const ado::DataType expectedTypes[] = {ado::adInteger, ado::adDate, ado::adDate};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(statements[0].parameters[i].name, expectedNames[i]);
        EXPECT_EQ(statements[0].parameters[i].type, expectedTypes[i]);
        EXPECT_EQ(statements[0].parameters[i].direction, ado::adParamInput);
    }
    EXPECT_EQ(statements[0].parameter("@RetailerRegionID"), Variant(int32_t{3}));
    EXPECT_TRUE(statements[0].parameter("@EndDate").isNull());   // an empty text goes as NULL
}

TEST_F(SalesQueriesTest, TotalAndYearToDate) {
    RecordingRunner sent;
    EXPECT_EQ(db.GetRetailerRegionTotalSalesAmt(3, "3/1/2009", "3/31/2009"), money(180));
    EXPECT_EQ(db.GetRetailerRegionTotalSalesAmt(1, "3/1/2009", "3/31/2009"), money(35));   // its own relation's
    EXPECT_EQ(db.GetRetailerRegionTotalSalesAmt(6, "3/1/2009", "3/31/2009"), basic::Currency());   // a Null total
    EXPECT_EQ(db.GetRetailerRegionTotalSalesAmt(3, "", "not a date"), basic::Currency());
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{
                                "exec GetRetailerRegionTotalSalesAmt 3, '01-Mar-2009', '31-Mar-2009'",
                                "exec GetRetailerRegionTotalSalesAmt 1, '01-Mar-2009', '31-Mar-2009'",
                                "exec GetRetailerRegionTotalSalesAmt 6, '01-Mar-2009', '31-Mar-2009'",
                                "exec GetRetailerRegionTotalSalesAmt 3, 0, 0"}));

    sent.clear();
    EXPECT_EQ(db.GetRetailerRegionYTDSalesAmt(3, "3/31/2009"), money(187));   // February's 7.00 too
    EXPECT_EQ(db.GetRetailerRegionYTDSalesAmt(3, "1/1/2009"), basic::Currency());
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{
                                "exec GetRetailerRegionTotalSalesAmt 3, '01-Jan-2009', '31-Mar-2009'",
                                "exec GetRetailerRegionTotalSalesAmt 3, '01-Jan-2009', '01-Jan-2009'"}));

    sent.clear();
    auto e = errorOf([&] { db.GetRetailerRegionYTDSalesAmt(3, "the end of March"); });
    EXPECT_EQ(e.number(), basic::err::TypeMismatch);
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_GetRetailerRegionYTDSalesAmt]")) << e.source();
    EXPECT_EQ(sent.count(), 0u);
    sent.failWhen("exec GetRetailerRegionTotalSalesAmt");
    e = errorOf([&] { db.GetRetailerRegionYTDSalesAmt(3, "3/31/2009"); });
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_GetRetailerRegionYTDSalesAmt][clsDB_GetRetailerRegionTotalSalesAmt]"))
        << e.source();
}

TEST_F(SalesQueriesTest, SalesByStateOfTheListedRegions) {
    RecordingRunner sent;
    auto byState = db.GetRetailerRegionSalesByState("1, 2, 3, 4, 5", "3/1/2009", "3/31/2009");
    EXPECT_EQ(sent.last(),
              "SELECT rr.RetailerStoreState, rrs.ProductTypeID, sum(rrs.RetailerRegionSalesAmt) as TotalSales "
              " FROM RetailerRegionSales rrs "
              " INNER JOIN DistributorRetailerRegion drr on rrs.DistroRetailID = drr.DistroRetailID "
              " INNER JOIN RetailerRegion rr on drr.RetailerRegionID = rr.RetailerRegionID "
              " WHERE rrs.RetailerRegionSalesDate Between '01-Mar-2009' and '31-Mar-2009' and "
              " rr.RetailerRegionID in (1, 2, 3, 4, 5) "
              " AND (ISNULL(rrs.Attributes, 0) & (CAST(0x1000 AS INT) | CAST(0x4000 AS INT))) = 0 "
              " GROUP BY rr.RetailerStoreState, rrs.ProductTypeID "
              " ORDER BY rr.RetailerStoreState ");
    // Both bounds count, a Null Attributes counts, flagged rows and March's neighbours do not.
    auto all = rows(byState, {"RetailerStoreState", "ProductTypeID", "TotalSales"});
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"NULL|3|10", "NULL|6|25", "OR|1|70", "WA|1|130", "WA|2|50", "WA|6|0"}));
    EXPECT_TRUE(column(db.GetRetailerRegionSalesByState("6", "3/1/2009", "3/31/2009"), "TotalSales").empty());
}

// The dates go in as date literals and the ID list only when it holds IDs: a text that is no
// date, or a list with more than IDs, is refused before anything is sent.
TEST_F(SalesQueriesTest, SalesByStateWritesDatesAsDatesAndRefusesOtherText) {
    RecordingRunner sent;
    db.GetRetailerRegionSalesByState("3,4", "2009-03-01", "March 31, 2009");
    EXPECT_NE(sent.last().find("Between '01-Mar-2009' and '31-Mar-2009' and  rr.RetailerRegionID in (3,4) "),
              std::string::npos)
        << sent.last();

    struct Case { std::string ids, start, end; };
    const Case refused[] = {
        {"3, 4", "", "3/31/2009"},
        {"3, 4", "3/1/2009", "31/31/2009"},
        {"3, 4", "3/1/2009' or '1'='1", "3/31/2009"},
        {"3, 4) OR (1=1", "3/1/2009", "3/31/2009"},
        {"3; DELETE FROM RetailerRegionSales", "3/1/2009", "3/31/2009"},
        {"-3", "3/1/2009", "3/31/2009"},
    };
    for (const auto& c : refused) {
        sent.clear();
        auto e = errorOf([&] { db.GetRetailerRegionSalesByState(c.ids, c.start, c.end); });
        EXPECT_EQ(e.number(), kGatewayArgumentError) << c.ids << " " << c.start;
        EXPECT_EQ(e.source(), "[clsDB.GetRetailerRegionSalesByState]");
        EXPECT_EQ(sent.count(), 0u) << c.ids << " " << c.start;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales"), 13);

    // A database error reaches the caller without a gateway tag.
    sent.failWhen("SELECT rr.RetailerStoreState");
    auto e = errorOf([&] { db.GetRetailerRegionSalesByState("3", "3/1/2009", "3/31/2009"); });
    EXPECT_EQ(e.source().find("[clsDB"), std::string::npos) << e.source();
}

TEST_F(SalesQueriesTest, AccrualAmountsAndTheirGrid) {
    RecordingRunner sent;
    EXPECT_EQ(db.GetRetailerRegionAccrualAmount(1, 2009), money(1200));
    EXPECT_EQ(db.GetRetailerRegionAccrualAmount(1, 2010), basic::Currency());   // a Null amount
    EXPECT_EQ(db.GetRetailerRegionAccrualAmount(1, 2011), basic::Currency());   // no row
    EXPECT_EQ(sent.texts().front(),
              "SELECT RetailerRegionAccrualAmt FROM RetailerRegionAccrual WHERE RetailerRegionID = 1 AND "
              "RetailerRegionAccrualYear = 2009");

    sent.clear();
    auto grid = db.GetRetailerRegionAccrualRecordset(1);
    EXPECT_EQ(sent.last(), "SELECT RetailerRegionAccrualYear as 'Year', RetailerRegionAccrualAmt as 'Accrual Amount', "
                           "RetailerRegionAccrualID FROM RetailerRegionAccrual WHERE RetailerRegionID = 1");
    EXPECT_EQ(names(grid), (std::vector<std::string>{"Year", "Accrual Amount", "RetailerRegionAccrualID"}));
    // The grid writes both visible columns back through their aliases.
    grid->Find("RetailerRegionAccrualID = 1");
    edit(grid, "Accrual Amount", Variant(money(1500)));
    grid->Find("RetailerRegionAccrualID = 2", 0, ado::adSearchForward, Variant(int32_t{1}));
    edit(grid, "Year", Variant(int32_t{2011}));
    EXPECT_EQ(text("SELECT RetailerRegionAccrualAmt FROM RetailerRegionAccrual WHERE RetailerRegionAccrualID = 1"), "1500");
    EXPECT_EQ(text("SELECT RetailerRegionAccrualYear FROM RetailerRegionAccrual WHERE RetailerRegionAccrualID = 2"), "2011");
}

TEST_F(SalesQueriesTest, DeletesByID) {
    struct Case { std::function<void()> del; std::string text, left; };
    const Case cases[] = {
        {[&] { db.DeleteRetailerRegionSales(4); }, "exec RetailerRegionSalesDeleteRow 4",
         "SELECT COUNT(*) FROM RetailerRegionSales WHERE RetailerRegionSalesID = 4"},
        {[&] { db.DeleteRetailerRegionPayment(2); }, "exec RetailerRegionPaymentDeleteRow 2",
         "SELECT COUNT(*) FROM RetailerRegionPayment WHERE RetailerRegionPaymentID = 2"},
        {[&] { db.DeleteDistroRetailVolume(1); }, "exec DistroRetailVolumeDeleteRow 1",
         "SELECT COUNT(*) FROM DistroRetailVolume WHERE DistroRetailVolumeID = 1"},
        {[&] { db.DeleteRetailerRegionAccrual(2); }, "exec RetailerRegionAccrualDeleteRow 2",
         "SELECT COUNT(*) FROM RetailerRegionAccrual WHERE RetailerRegionAccrualID = 2"},
    };
    for (const auto& c : cases) {
        RecordingRunner sent;
        c.del();
        EXPECT_EQ(sent.texts(), (std::vector<std::string>{c.text}));
        EXPECT_EQ(count(c.left), 0) << c.text;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales"), 12);
    EXPECT_NO_THROW(db.DeleteDistroRetailVolume(1));   // gone already: nothing to delete is no error

    // A payment a check request names is kept, and the caller hears of it.
    run("INSERT INTO CheckRequests (RetailerRegionPaymentID, StatusPrinted) VALUES (1, 1)");
    auto kept = errorOf([&] { db.DeleteRetailerRegionPayment(1); });
    EXPECT_EQ(kept.number(), kGatewayRowKept);
    EXPECT_EQ(kept.source(), "[clsDB_DeleteRetailerRegionPayment][clsDB.DeleteRetailerRegionPayment]");
    EXPECT_EQ(kept.description(), "Payment 1 was not deleted: a check request refers to it.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment WHERE RetailerRegionPaymentID = 1"), 1);
    EXPECT_NO_THROW(db.DeleteRetailerRegionPayment(2));   // gone already: nothing to delete

    // A delete the database refuses fails with the method's tag, and nothing is deleted.
    RecordingRunner sent;
    sent.failWhen("exec RetailerRegionSalesDeleteRow");
    auto e = errorOf([&] { db.DeleteRetailerRegionSales(1); });
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_DeleteRetailerRegionSales]")) << e.source();
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales WHERE RetailerRegionSalesID = 1"), 1);
}

TEST_F(SalesQueriesTest, MostRecentRebateInformation) {
    RecordingRunner sent;
    auto info = db.GetMostRecentRetailerRegionRebateInfo(1);
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec GetMostRecentRetailerRegionRebateInfo 1"}));
    EXPECT_EQ(info->RetailerRegionRebateInfoID(), 2);
    EXPECT_DOUBLE_EQ(info->RebatePercent(), 0.06);
    EXPECT_FALSE(info->RebateTypeAdvanced());
    // Two rows of one day: the higher key is the newer.
    EXPECT_EQ(db.GetMostRecentRetailerRegionRebateInfo(3)->RetailerRegionRebateInfoID(), 7);
    // None stored: a new unsaved record carrying only the region.
    auto none = db.GetMostRecentRetailerRegionRebateInfo(4);
    EXPECT_EQ(none->RetailerRegionRebateInfoID(), 0);
    EXPECT_EQ(none->RetailerRegionID(), Variant(int32_t{4}));
    EXPECT_DOUBLE_EQ(none->RebatePercent(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionRebateInfo WHERE RetailerRegionID = 4"), 0);
}

TEST_F(SalesQueriesTest, OtherRebateGrid) {
    RecordingRunner sent;
    auto grid = db.GetRetailerRegionOtherRebateInfo(1);
    EXPECT_EQ(sent.last(), "SELECT RetailRebateTypeID as 'Rebate Type', OtherRebatePercent as 'Rebate %', "
                           "RebateActive as 'Active?', [All] AS 'All', Hub AS 'Hub', Tenlo AS 'Tenlo', "
                           "Supporting AS 'Supporting', RetailerRegionOtherRebateID From RetailerRegionOtherRebateInfo "
                           "WHERE RetailRebateTypeID <> 99 AND RetailerRegionID = 1 ORDER BY RebateActive desc");
    EXPECT_EQ(names(grid), (std::vector<std::string>{"Rebate Type", "Rebate %", "Active?", "All", "Hub", "Tenlo",
                                                     "Supporting", "RetailerRegionOtherRebateID"}));
    // Active rebates first; the program assignment (type 99) is no rebate of the grid.
    auto ids = column(grid, "RetailerRegionOtherRebateID");
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[2], "2");
    std::sort(ids.begin(), ids.begin() + 2);
    EXPECT_EQ(ids[0] + ids[1], "14");
    EXPECT_TRUE(column(db.GetRetailerRegionOtherRebateInfo(6), "RetailerRegionOtherRebateID").empty());

    // The grid writes its rows back.
    grid = db.GetRetailerRegionOtherRebateInfo(1);
    grid->Find("RetailerRegionOtherRebateID = 2");
    edit(grid, "Rebate %", Variant(0.03));
    EXPECT_EQ(text("SELECT OtherRebatePercent FROM RetailerRegionOtherRebateInfo WHERE RetailerRegionOtherRebateID = 2"),
              "0.03");

    sent.clear();
    db.DeleteRetailerRegionOtherRebate(2);
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec RetailerRegionOtherRebateInfoDeleteRow 2"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionOtherRebateInfo WHERE RetailerRegionOtherRebateID = 2"), 0);

    sent.failWhen("SELECT RetailRebateTypeID");
    auto e = errorOf([&] { db.GetRetailerRegionOtherRebateInfo(1); });
    EXPECT_TRUE(startsWith(e.source(), "[clsDB.GetRetailerRegionOtherRebateInfo]")) << e.source();
}

// Some counted sale of the subtree in the period, on a product the printed reports leave out,
// with an amount other than 0. Retailer 1 has two such rows, of 0 and 25: grouped by amount,
// the row of 0 comes first, and testing that row alone would answer false.
TEST_F(SalesQueriesTest, NoProductSalesAnswerForEveryRowNotTheFirst) {
    struct Case { int32_t region; std::string start, end; bool some; };
    const Case cases[] = {
        {1, "3/1/2009", "3/31/2009", true},
        {1, "4/1/2009", "4/30/2009", false},
        {7, "3/1/2009", "3/31/2009", false},   // its only such row is flagged 0x4000
        {6, "3/1/2009", "3/31/2009", false},
        {1, "", "", false},                    // no dates: sent as 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(db.RetailerHasSomeNoProductSalesData(c.region, c.start, c.end), c.some) << c.region << " " << c.start;

    RecordingRunner sent;
    db.RetailerHasSomeNoProductSalesData(1, "3/1/2009", "3/31/2009");
    const std::string query = sent.last();
    EXPECT_EQ(query, "SELECT sum(rrs.RetailerRegionSalesAmt) SalesAmtTotal "
                     "FROM RetailerRegionSales rrs, DistributorRetailerRegion drr, Product p, RetailerRegion rr "
                     "WHERE rr.RetailerRegionID in (1, 2, 3, 4, 5) AND "
                     "rrs.RetailerRegionSalesDate Between '01-Mar-2009' AND '31-Mar-2009' AND "
                     "drr.RetailerRegionID = rr.RetailerRegionID AND rrs.DistroRetailID = drr.DistroRetailID AND "
                     "rrs.ProductTypeID = p.ProductTypeID AND p.PrintVisible = 0 "
                     " AND (ISNULL(rrs.Attributes, 0) & (CAST(0x1000 AS INT) | CAST(0x4000 AS INT))) = 0 "
                     "GROUP BY rrs.RetailerRegionSalesAmt");
    EXPECT_EQ(text(query), "0");   // the first row the query gives is the group of 0

    // A region that is no top-level retailer has no tree: false, and the sum is not asked.
    sent.clear();
    EXPECT_FALSE(db.RetailerHasSomeNoProductSalesData(3, "3/1/2009", "3/31/2009"));
    for (const auto& t : sent.texts()) EXPECT_EQ(t.find("SalesAmtTotal"), std::string::npos) << t;
}

TEST_F(SalesQueriesTest, OtherRebateCollectionKeyedByID) {
    RecordingRunner sent;
    auto rebates = db.GetRetailerRebateOtherCollection(1);
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec GetRetailerRebateOtherByRetail 1"}));
    // Active rebates only, without the program assignment, by key.
    ASSERT_EQ(rebates->Count(), 2);
    EXPECT_EQ(rebates->Item(1)->RetailerRegionOtherRebateID(), 1);
    EXPECT_EQ(rebates->Item(2)->RetailerRegionOtherRebateID(), 4);
    EXPECT_DOUBLE_EQ(rebates->Item("K4")->OtherRebatePercent(), 0.015);
    EXPECT_TRUE(rebates->Item("K1")->RebateActive());
    EXPECT_FALSE(rebates->Exists("K2"));
    EXPECT_EQ(rebates->Item("K1")->RetailRebateTypeID(), Variant(int32_t{1}));
    EXPECT_EQ(db.GetRetailerRebateOtherCollection(6)->Count(), 0);   // only a program assignment
    // A rebate without a type is a rebate all the same.
    run("INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionOtherRebateID, RetailerRegionID, RetailRebateTypeID, "
        "OtherRebatePercent, RebateActive) VALUES (9, 6, NULL, 0.01, 1)");
    auto untyped = db.GetRetailerRebateOtherCollection(6);
    ASSERT_EQ(untyped->Count(), 1);
    EXPECT_TRUE(untyped->Item("K9")->RetailRebateTypeID().isNull());
}
