// The procedures behind the builder rebate, report, Kestrin, feed and address queries, called
// from the administrator's console as the program sends them: the calculator's program lines,
// the report customer rows, the deletes with the rows they report, and the feed processing.
#include "../../data/GatewayFixtureRows.h"
#include "../../data/RebateFeedFixtureRows.h"
#include "ConsoleProceduresFixture.h"

namespace {

using consoletest::Rows;

class RebateFeedProceduresTest : public consoletest::ConsoleProceduresTest {
protected:
    std::vector<std::string> fixtureRows() const override {
        auto all = datatest::gatewayFixtureRows();
        const auto& more = datatest::rebateFeedFixtureRows();
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }
};

TEST_F(RebateFeedProceduresTest, TheCalculatorsProgramLines) {
    const std::vector<std::string> columns{"BuilderRebateBaseTypeID", "Tiered", "BuilderRebateBaseValue",
                                           "BuilderRebateBaseDesc", "RebateProgramID", "TierID", "RebateProgramTermDate"};
    EXPECT_EQ(rows("exec GetLatestRebateProgram 17,'01/01/2008','03/31/2008','B','''M'', ''Q'''", columns),
              // Program 10's tiers pay through the tiered amount alone, so their lines carry no factor;
              // program 11's tier keeps its rate as the factor.
              (Rows{"1|1|0|Model|10|101|12/31/2008", "1|1|0|Model|10|102|12/31/2008",
                    "1|1|0|Model|10|103|12/31/2008", "2|1|0.5|Unit|11|111|2/15/2008", "3|1|0|Floor|10|106|12/31/2008",
                    "5|0|2.5|Lin Ft|NULL|NULL|NULL"}));
    // Named arguments; a region kind without programs gives the own amounts alone.
    EXPECT_EQ(rows("exec GetLatestRebateProgram @BuilderRegionID = 17, @PeriodBegin = '01/01/2008', "
                   "@PeriodEnd = '03/31/2008', @RegionTypeCode = 'R', @PayoutTypes = '''M'', ''Q'''",
                   {"BuilderRebateBaseTypeID", "Tiered"}),
              (Rows{"1|0", "3|0", "5|0"}));
    // No payout type due (Null): no program.
    EXPECT_EQ(rows("exec GetLatestRebateProgram 18,'01/01/2008','03/31/2008','B',Null", {"BuilderRebateBaseTypeID", "Tiered"}),
              (Rows{"2|0", "3|0"}));
}

TEST_F(RebateFeedProceduresTest, TheYearlyReportsCustomerRows) {
    EXPECT_EQ(rows("exec GetReportRetail_Base 2009", {"RetailerRegionID", "RetailerRegionDesc", "RetailerRegionContractTerms",
                                                       "RetailerRegionNote", "RetailerRegionPayoutType",
                                                       "RetailerRegionRebateText"}),
              (Rows{"1|Acme Lumber|Net 45|Top account|Q|3% quarterly", "6|Beta Supply|NULL|NULL|NULL|NULL",
                    "8|Closed Lumber|NULL|NULL|NULL|NULL", "7|Gamma Home|NULL|NULL|NULL|NULL"}));
    EXPECT_EQ(rows("exec GetReportBuilder_Base 2008", {"BuilderRegionID", "BuilderRegionName", "BuilderAreaCode",
                                                        "BuilderMarket", "BuilderPayoutTypeCode", "BuilderEWPPackage",
                                                        "BuilderRegionNote", "ContractTerms"}),
              (Rows{"21|Dormant Homes|NULL|NULL|NULL|NULL|NULL|NULL", "1|Hill Homes|NULL|NULL|NULL|NULL|NULL|NULL",
                    "17|Summit Homes|R|Seattle|Q|Gold|Key account|Net 30"}));
}

TEST_F(RebateFeedProceduresTest, DeletesReportTheRowsTheyDeleted) {
    struct Case { std::string call, report; };
    const Case cases[] = {
        {"exec KPXShipToDeleteRow 2", "(1 row affected)\n"},
        {"exec KPXShipToDeleteRow 2", "(0 rows affected)\n"},   // marked already
        {"exec TamberShipToDeleteRow 3", "(1 row affected)\n"},
        {"exec KPXSalesDeleteRow 3", "(1 row affected)\n"},
        {"exec TamberSalesDeleteRow 999", "(0 rows affected)\n"},
        {"exec KestrinAccountDeleteRow 10", "(1 row affected)\n"},   // with its entries and their mills
        {"exec BuilderKestrinDeleteRow 52", "(1 row affected)\n"},
        {"exec BuilderKestrinMillAllocDeleteRow 62", "(0 rows affected)\n"},   // went with account 10
        {"exec BuilderRebateBaseAmtDeleteRow 33", "(1 row affected)\n"},
        {"exec CustomerAddressDeleteRow 3", "(1 row affected)\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(affected(c.call), c.report) << c.call;
    EXPECT_EQ(rows("SELECT COUNT(*) AS N FROM BuilderKestrin WHERE KestrinAccountID = 10", {"N"}), (Rows{"0"}));
    EXPECT_EQ(rows("SELECT COUNT(*) AS N FROM BuilderKestrinMillAlloc", {"N"}), (Rows{"0"}));
    // Marked, not removed: lines keep their ship-to, a deleted line is no longer pending.
    EXPECT_EQ(rows("SELECT Deleted, RetailerName FROM KPXShipTo WHERE KPXShipToID = 2", {"Deleted", "RetailerName"}),
              (Rows{"True|Acme Lumber"}));
    EXPECT_EQ(rows("SELECT KPXShipToID FROM KPXSales WHERE KPXSalesID = 5", {"KPXShipToID"}), (Rows{"2"}));
    EXPECT_EQ(rows("SELECT Deleted FROM KPXSales WHERE KPXSalesID = 3", {"Deleted"}), (Rows{"True"}));
}

TEST_F(RebateFeedProceduresTest, ProcessingBooksTheMatchedLinesOnce) {
    EXPECT_EQ(affected("exec UpdateKPXSalesData"), "(3 rows affected)\n");
    EXPECT_EQ(affected("exec UpdateKPXSalesData"), "(0 rows affected)\n");
    EXPECT_EQ(affected("exec UpdateTamberSalesData"), "(0 rows affected)\n");   // no Tamber distributor yet
    EXPECT_EQ(affected("INSERT INTO FeedDistributors (DataSource, DistributorRegionID) VALUES ('TAMBER', 1)"),
              "(1 row affected)\n");
    EXPECT_EQ(affected("exec UpdateTamberSalesData"), "(1 row affected)\n");
    EXPECT_EQ(rows("SELECT RetailerRegionID, SUM(RetailerRegionSalesAmt) AS Amount FROM RetailerRegionSales WHERE "
                   "RetailerRegionSalesID > 40 GROUP BY RetailerRegionID ORDER BY RetailerRegionID",
                   {"RetailerRegionID", "Amount"}),
              (Rows{"3|170", "4|20"}));
}

// The KPX writers as the records send them: a batch, a line matched to a ship-to with a store,
// a ship-to and products; then the processing books the new line.
TEST_F(RebateFeedProceduresTest, KpxWritersAndTheProcessingOfWhatTheyWrote) {
    EXPECT_EQ(affected("exec KPXBatchAddRow '/feeds/O''Hare.xls',0,0"), "(1 row affected)\n");
    const auto batch = rows("SELECT MAX(BatchID) AS B FROM KPXBatch", {"B"});
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(affected("exec KPXBatchUpdateRow " + batch[0] + ",'/feeds/O''Hare.xls',1,25.5"), "(1 row affected)\n");
    EXPECT_EQ(rows("SELECT Filename, TotalRows, DataSource FROM KPXBatch WHERE BatchID = " + batch[0],
                   {"Filename", "TotalRows", "DataSource"}),
              (Rows{"/feeds/O'Hare.xls|1|KPX"}));
    EXPECT_EQ(affected("exec KPXSalesAddRow '02-Mar-2009','12','ACME',Null,'2X10',25.5,1,1001,'Acme #3','Seattle','WA','500'," +
                       batch[0]),
              "(1 row affected)\n");
    EXPECT_EQ(rows("SELECT Warehouse, SuperGroup, Imported FROM KPXSales WHERE BatchID = " + batch[0],
                   {"Warehouse", "SuperGroup", "Imported"}),
              (Rows{"12||False"}));
    EXPECT_EQ(affected("exec KPXShipToAddRow 'New Lumber',4321,Null,7,'Springfield','IL',Null,Null,Null"), "(1 row affected)\n");
    EXPECT_EQ(affected("exec KPXShipToAddRow 'New Lumber',4321,Null,7,'Springfield','IL',Null,Null,Null,'ROV'"),
              "(1 row affected)\n");
    EXPECT_EQ(rows("SELECT DataSource FROM KPXShipTo WHERE ShipToID = 4321 ORDER BY DataSource", {"DataSource"}),
              (Rows{"KPX", "ROV"}));
    EXPECT_EQ(affected("exec KPXProductAddRow 1203,'10'' rim board',Null"), "(1 row affected)\n");
    EXPECT_EQ(affected("exec KPXProductAddRow 1203,'rim board',2"), "(1 row affected)\n");
    EXPECT_EQ(affected("exec KPXProductAddRow 1203,'ROV rim',Null,'ROV','R-44'"), "(1 row affected)\n");
    EXPECT_EQ(rows("SELECT KPXProductDesc, ProductTypeID FROM KPXProduct WHERE MajorMinorID = 1203",
                   {"KPXProductDesc", "ProductTypeID"}),
              (Rows{"rim board|2"}));
    EXPECT_EQ(rows("SELECT Item FROM ROVProduct WHERE MajorMinorID = 1203", {"Item"}), (Rows{"R-44"}));
    EXPECT_EQ(affected("exec KPXProductDeleteRow 1203"), "(1 row affected)\n");

    // The fixture's three bookable lines and the new one (ship-to 1 → store 3, product type 1).
    EXPECT_EQ(affected("exec UpdateKPXSalesData"), "(4 rows affected)\n");
    EXPECT_EQ(rows("SELECT COUNT(*) AS N FROM RetailerRegionSales WHERE RetailerRegionSalesAmt = 25.5 AND "
                   "RetailerRegionID = 3 AND DistributorRegionID = 4",
                   {"N"}),
              (Rows{"1"}));
}

// The Tamber writers as the import and the records send them: a batch, a matched and an
// unmatched line of it, a line entered by hand, a ship-to and a product; then the processing,
// once the Tamber distributor is enrolled, books the matched lines and leaves the other pending.
TEST_F(RebateFeedProceduresTest, TamberWritersAndTheProcessingOfWhatTheyWrote) {
    EXPECT_EQ(affected("exec TamberBatchAddRow '/feeds/Tamber.xlsx',0,0"), "(1 row affected)\n");
    const auto batch = rows("SELECT MAX(BatchID) AS B FROM TamberBatch", {"B"});
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(affected("exec TamberProductAddRow 512,'O''NEIL 4X8',Null"), "(1 row affected)\n");
    EXPECT_EQ(affected("exec TamberProductAddRow 512,'4X8',2"), "(1 row affected)\n");   // a code held: its type
    EXPECT_EQ(rows("SELECT TamberProductDesc, ProductTypeID FROM TamberProduct WHERE MajorMinorID = 512",
                   {"TamberProductDesc", "ProductTypeID"}),
              (Rows{"4X8|2"}));
    // Ship-to 1 has store 3; the second line's ship-to was not found (-1).
    EXPECT_EQ(affected("exec TamberSalesAddRow '31-Mar-2009','12','ACME',Null,'4X8',40.5,1,512,'Acme','Seattle','WA','900'," +
                       batch[0]),
              "(1 row affected)\n");
    EXPECT_EQ(affected("exec TamberSalesAddRow '31-Mar-2009','12','NOBODY',Null,'4X8',9,-1,512,'Nobody','Nowhere','ZZ','1'," +
                       batch[0]),
              "(1 row affected)\n");
    EXPECT_EQ(affected("exec TamberSalesAddRow '14-Mar-2008','12',Null,Null,Null,250.5,-1,-1,'','','',Null,0"),
              "(1 row affected)\n");
    EXPECT_EQ(affected("exec TamberBatchUpdateRow " + batch[0] + ",'/feeds/Tamber.xlsx',2,49.5"), "(1 row affected)\n");
    EXPECT_EQ(affected("exec TamberShipToAddRow 'New Lumber',4321,'   ',7,'Springfield','IL',0,Null,Null"),
              "(1 row affected)\n");
    EXPECT_EQ(rows("SELECT Branch, RetailerRegionID, Deleted FROM TamberShipTo WHERE ShipToID = 4321",
                   {"Branch", "RetailerRegionID", "Deleted"}),
              (Rows{"   |0|False"}));

    EXPECT_EQ(affected("INSERT INTO FeedDistributors (DataSource, DistributorRegionID) VALUES ('TAMBER', 1)"),
              "(1 row affected)\n");
    // The fixture's bookable line and the matched new one.
    EXPECT_EQ(affected("exec UpdateTamberSalesData "), "(2 rows affected)\n");
    EXPECT_EQ(rows("SELECT COUNT(*) AS N FROM RetailerRegionSales WHERE RetailerRegionSalesAmt = 40.5 AND "
                   "RetailerRegionID = 3 AND DistributorRegionID = 1 AND ProductTypeID = 2",
                   {"N"}),
              (Rows{"1"}));
    EXPECT_EQ(rows("SELECT Customer FROM TamberSales WHERE Imported = 0 AND Deleted = 0 AND BatchID = " + batch[0],
                   {"Customer"}),
              (Rows{"NOBODY"}));
    EXPECT_EQ(affected("exec UpdateTamberSalesData "), "(0 rows affected)\n");
}

}  // namespace
