// The gateway's base data of the yearly reports: the customer rows, payments and adjustments by
// quarter over a retailer subtree, Kestrin points per account and a retailer subtree's sales.
#include "RebateFeedFixture.h"

using namespace datatest;

class ReportBaseQueriesTest : public RebateFeedTest {};

TEST_F(ReportBaseQueriesTest, CustomerRowsOfTheYear) {
    RecordingRunner sent;
    // Active top-level retailers, and inactive ones paid in the year; by name.
    EXPECT_EQ(rows(db.GetReport_Retail(2009), {"RetailerRegionID", "RetailerRegionDesc", "RetailerRegionContractTerms",
                                              "RetailerRegionNote", "RetailerRegionPayoutType", "RetailerRegionRebateText"}),
              (std::vector<std::string>{"1|Acme Lumber|Net 45|Top account|Q|3% quarterly", "6|Beta Supply|NULL|NULL|NULL|NULL",
                                        "8|Closed Lumber|NULL|NULL|NULL|NULL", "7|Gamma Home|NULL|NULL|NULL|NULL"}));
    EXPECT_EQ(column(db.GetReport_Retail(2008), "RetailerRegionID"), (std::vector<std::string>{"1", "6", "7"}));
    EXPECT_EQ(rows(db.GetReport_Builder(2008), {"BuilderRegionID", "BuilderRegionName", "BuilderAreaCode", "BuilderMarket",
                                               "BuilderPayoutTypeCode", "BuilderEWPPackage", "BuilderRegionNote",
                                               "ContractTerms"}),
              (std::vector<std::string>{"21|Dormant Homes|NULL|NULL|NULL|NULL|NULL|NULL",
                                        "1|Hill Homes|NULL|NULL|NULL|NULL|NULL|NULL",
                                        "17|Summit Homes|R|Seattle|Q|Gold|Key account|Net 30"}));
    EXPECT_EQ(column(db.GetReport_Builder(2009), "BuilderRegionID"), (std::vector<std::string>{"1", "17"}));
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec GetReportRetail_Base 2009", "exec GetReportRetail_Base 2008",
                                                      "exec GetReportBuilder_Base 2008", "exec GetReportBuilder_Base 2009"}));
}

TEST_F(ReportBaseQueriesTest, RetailerPaymentsByQuarter) {
    RecordingRunner sent;
    auto quarters = db.GetReport_Retail_PaymentsByQuarter(1, 2009);
    // The subtree of retailer 1 is read first, then the four clauses go as one statement.
    const std::string q1 =
        "SELECT 'Q1' as PaymentQtr, p.PaymentAmt, a.AdjustAmt FROM ( SELECT sum(ad.AdjAmt) as AdjustAmt FROM "
        "RetailerRegionPayment qa INNER JOIN RetailerRegionPaymentAdjust ad on qa.RetailerRegionPaymentID = "
        "ad.RetailerRegionPaymentID WHERE qa.RetailerRegionID in (1, 2, 3, 4, 5) and ad.AdjDate between '1/1/2009' and "
        "'3/31/2009'  ) as a,  ( SELECT sum(q.RetailerRegionPaymentAmt) as PaymentAmt FROM RetailerRegionPayment q WHERE "
        "q.PeriodEndDate between '1/1/2009' and '3/31/2009' and q.RetailerRegionID in (1, 2, 3, 4, 5) ) as p ";
    const std::string statement = sent.last();
    EXPECT_EQ(statement.substr(0, q1.size()), q1);
    for (const char* piece : {" UNION SELECT 'Q2'", "between '4/1/2009' and '6/30/2009'", " UNION SELECT 'Q3'",
                              "between '7/1/2009' and '9/30/2009'", " UNION SELECT 'Q4'",
                              "between '10/1/2009' and '12/31/2009'"})
        EXPECT_NE(statement.find(piece), std::string::npos) << piece;
    // Payment 1 (period to 31 March) counts in Q1, its adjustments of 18 and 20 April in Q2.
    auto found = rows(quarters, {"PaymentQtr", "PaymentAmt", "AdjustAmt"});
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"Q1|100|NULL", "Q2|200|7.5", "Q3|NULL|NULL", "Q4|NULL|NULL"}));

    // A payment whose period ends on a quarter's last day counts in that quarter; a region that
    // is no top-level retailer has no subtree and gives four empty quarters.
    found = rows(db.GetReport_Retail_PaymentsByQuarter(2, 2009), {"PaymentQtr", "PaymentAmt", "AdjustAmt"});
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"Q1|NULL|NULL", "Q2|NULL|NULL", "Q3|NULL|NULL", "Q4|NULL|NULL"}));
}

TEST_F(ReportBaseQueriesTest, BuilderPaymentsByQuarter) {
    RecordingRunner sent;
    auto found = rows(db.GetReport_Builder_PaymentsByQuarter(17, 2008), {"PaymentQtr", "PaymentAmt", "AdjustAmt"});
    std::sort(found.begin(), found.end());
    // Q1: the payments whose period ends 31 March, of 17 and of 18 below it, whenever paid; the
    // adjustment of 2 April to the March payment counts in Q2; one of 30 September in Q3.
    EXPECT_EQ(found, (std::vector<std::string>{"Q1|175|NULL", "Q2|200|10", "Q3|300|-5", "Q4|NULL|NULL"}));
    const std::string statement = sent.last();
    const std::string q1 =
        "SELECT 'Q1' as PaymentQtr, p.PaymentAmt, a.AdjustAmt FROM ( SELECT sum(ad.AdjAmt) as AdjustAmt FROM "
        "BuilderRegionPayment qa INNER JOIN BuilderRegionPaymentAdjust ad on qa.BuilderRegionPaymentID = "
        "ad.BuilderRegionPaymentID WHERE qa.BuilderRegionID in (17, 20, 18, 19) and ad.AdjDate between '1/1/2008' and "
        "'3/31/2008'  ) as a,  ( SELECT sum(q.BuilderRegionPaymentAmt) as PaymentAmt FROM BuilderRegionPayment q WHERE "
        "q.PeriodEndDate between '1/1/2008' and '3/31/2008' and q.BuilderRegionID in (17, 20, 18, 19) ) as p  UNION ";
    EXPECT_EQ(statement.substr(0, q1.size()), q1);
    // A quarter's clause names the quarter and its whole days.
    EXPECT_NE(statement.find(" UNION SELECT 'Q4' as PaymentQtr"), std::string::npos);
    EXPECT_NE(statement.find("q.PeriodEndDate between '10/1/2008' and '12/31/2008' and q.BuilderRegionID in (17, 20, 18, 19)"),
              std::string::npos);
    // The payments of 18 alone need 18 to be a top-level builder.
    auto e = errorOf([&] { db.GetReport_Builder_PaymentsByQuarter(18, 2008); });
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_GetReport_Builder_PaymentsByQuarter]")) << e.source();
}

TEST_F(ReportBaseQueriesTest, KestrinPointsPerAccount) {
    RecordingRunner sent;
    auto sums = rows(db.GetReport_KestrinSum("1/1/2008", "3/31/2008"), {"KestrinAccountName", "KestrinAccountNo",
                                                                       "TotalPoints"});
    std::sort(sums.begin(), sums.end());
    // The empty account and the entry of December 2007 are left out.
    EXPECT_EQ(sums, (std::vector<std::string>{"Acme Kestrin|1002|30", "Summit Kestrin|1001|150"}));
    EXPECT_EQ(sent.last(), "select sum(BuilderKestrinPoints) as TotalPoints, KestrinAccountNo, KestrinAccountName From "
                           "BuilderKestrin, KestrinAccount Where (BuilderKestrinDate between '01-Jan-2008' and "
                           "'31-Mar-2008') AND KestrinAccount.KestrinAccountID = BuilderKestrin.KestrinAccountID Group By "
                           "KestrinAccountName, KestrinAccountNo");
    // Texts that are no dates go in as 0: nothing falls between them.
    EXPECT_TRUE(column(db.GetReport_KestrinSum("soon", "later"), "TotalPoints").empty());
}

TEST_F(ReportBaseQueriesTest, SalesOfAYearOverTheRetailerSubtree) {
    RecordingRunner sent;
    // 2009 over 1–5: 100 + 50 (Null attributes) + 30 + 70 + 5 + 7 + 10 + 0 + 25; not the rows
    // marked 0x1000 or 0x4000, nor the one kept without a relation, nor 2008's.
    EXPECT_EQ(db.GetRetailerSalesYTD_AllChildren(1, 2009), basic::Currency::fromInt(297));
    EXPECT_EQ(sent.last(), "SELECT sum(rrs.RetailerRegionSalesAmt) as TotalSales From RetailerRegionSales rrs, "
                           "DistributorRetailerRegion drr Where drr.DistroRetailID = rrs.DistroRetailID and "
                           "(ISNULL(rrs.Attributes, 0) & (CAST(0x1000 AS INT) | CAST(0x4000 AS INT))) = 0 AND "
                           "year(rrs.RetailerRegionSalesDate) = 2009 and drr.RetailerRegionID IN (1, 2, 3, 4, 5)");
    EXPECT_EQ(db.GetRetailerSalesYTD_AllChildren(1, 2008), basic::Currency::fromInt(400));
    EXPECT_EQ(db.GetRetailerSalesYTD_AllChildren(6, 2009), basic::Currency());   // no sales
    EXPECT_EQ(db.GetRetailerSalesYTD_AllChildren(3, 2009), basic::Currency());   // a store has no subtree
    run("UPDATE RetailerRegionSales SET Attributes = 20480 WHERE RetailerRegionSalesID = 1");   // both bits
    EXPECT_EQ(db.GetRetailerSalesYTD_AllChildren(1, 2009), basic::Currency::fromInt(197));
}
