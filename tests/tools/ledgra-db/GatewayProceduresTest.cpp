// The procedures behind the gateway's queries, called from the administrator's console as the
// program sends them, on the gateway tests' fixture: each answers with the rows and columns its
// callers read, and each delete reports the rows it deleted.
#include "ConsoleProceduresFixture.h"

namespace {

using consoletest::GatewayProceduresTest;
using consoletest::Rows;

// Each call is an exec text with positional or named arguments, and each expected row lists the
// asked-for columns in the given order, joined by '|', with NULL where the value is null. The ids
// and values here all come from the fixture's rows, so changing that data changes these
// expectations.
TEST_F(GatewayProceduresTest, RegionsDuplicatesRetirementsAndCoefficients) {
    // Region 3 is a store under region 2, with store number 12 and state WA. The fields it leaves
    // unset come back as NULL rather than as empty text.
    EXPECT_EQ(rows("exec GetRetailerRegion 3", {"RetailerRegionID", "RetailerRegionParentID", "RetailerRegionDesc",
                                                "DivisionID", "RetailerStoreNo", "RetailerStoreState", "Attributes",
                                                "ManagerID", "RetailerRegionNote"}),
              (Rows{"3|2|Acme Store 12|2|12|WA|4|NULL|NULL"}));
    // Surrounding spaces and letter case do not matter. ' acme store 12' and 'wa ' still find
    // region 3, which is stored as 'Acme Store 12', '12' and 'WA'.
    EXPECT_EQ(rows("exec FindRetailerRegionDuplicate ' acme store 12','12','wa '", {"RetailerRegionID"}), (Rows{"3"}));
    // With Null for both the store number and the state, region 1 is found by its description
    // alone.
    EXPECT_EQ(rows("exec FindRetailerRegionDuplicate 'Acme Lumber',Null,Null", {"RetailerRegionID"}), (Rows{"1"}));
    // A shorter description does not match: 'Acme' with state WA finds no row, even though 'Acme
    // Store 12' is in WA.
    EXPECT_EQ(rows("exec FindRetailerRegionDuplicate 'Acme',Null,'WA'", {"RetailerRegionID"}), (Rows{}));
    // The name alone does not decide. Region 1 is also called Northern Wholesale, but it is in
    // Seattle, so only the Spokane row 3 matches.
    EXPECT_EQ(rows("exec FindDistributorRegionDuplicate 'Northern Wholesale', 'Spokane', 'WA'", {"DistributorRegionID"}),
              (Rows{"3"}));
    // Builder descriptions are also matched in any letter case.
    EXPECT_EQ(rows("exec FindBuilderRegionDuplicate 'old builder'", {"BuilderRegionID"}), (Rows{"3"}));
    // Retirement is answered for a given year as 1 or 0. Retailer 1 counts as retired in 2009
    // (this line) but not in 2007 (the next line).
    EXPECT_EQ(rows("exec IsRetailerRetired 1, 2009", {"Retired"}), (Rows{"1"}));
    EXPECT_EQ(rows("exec IsRetailerRetired 1, 2007", {"Retired"}), (Rows{"0"}));
    EXPECT_EQ(rows("exec IsBuilderRetired 1, 2001", {"Retired"}), (Rows{"1"}));
    // Only years that have coefficients are listed, one row per year, in ascending order.
    EXPECT_EQ(rows("exec GetRetailerRegionCoefficientYears 1", {"CoefYear"}), (Rows{"2008", "2009"}));
    // Each year gives one coefficient per product type, along with its row id CID. Here 0.6 + 0.4
    // sums to 1, as does 0.25 + 0.75 for distributor 1.
    EXPECT_EQ(rows("exec GetRetailerRegionCoefficientData 1, 2008", {"ProductTypeID", "Coefficient", "CID"}),
              (Rows{"1|0.6|2", "2|0.4|1"}));
    EXPECT_EQ(rows("exec GetDistributorCoefficientData 1, 2009", {"ProductTypeID", "Coefficient", "CID"}),
              (Rows{"1|0.25|1", "2|0.75|2"}));
}

TEST_F(GatewayProceduresTest, SalesOfARegionsOwnRelations) {
    // The retailer's own relation only; its stores' sales are theirs.
    EXPECT_EQ(rows("exec GetRetailerRegionSalesByDate 1, '01-Mar-2009', '31-Mar-2009'", {"ProductTypeID", "SalesAmt"}),
              (Rows{"3|10", "6|25"}));
    // Named arguments and m/d/yyyy dates reach the same procedure as the positional dd-Mon-yyyy
    // form above.
    EXPECT_EQ(rows("exec GetRetailerRegionSalesByDate @RetailerRegionID = 4, @StartDate = '3/1/2009', "
                   "@EndDate = '3/31/2009'",
                   {"ProductTypeID", "SalesAmt"}),
              (Rows{"1|70"}));
    // The total covers region 3's sales in March 2009, here 180.
    EXPECT_EQ(rows("exec GetRetailerRegionTotalSalesAmt 3, '01-Mar-2009', '31-Mar-2009'", {"TotalSalesAmt"}), (Rows{"180"}));
    // A region with no sales in the range totals NULL, not 0, so callers must expect a missing
    // sum.
    EXPECT_EQ(rows("exec GetRetailerRegionTotalSalesAmt 6, '01-Mar-2009', '31-Mar-2009'", {"TotalSalesAmt"}),
              (Rows{"NULL"}));
}

TEST_F(GatewayProceduresTest, RelationsAndTheDistributorRetailerTree) {
    // The full name is built from the description, state and store number, as in 'Acme Store 12,
    // WA #12'. Acme Lumber comes back as its bare description.
    EXPECT_EQ(rows("exec GetRetailersForDistributorRegion 1", {"RetailerRegionID", "RetailerFullName", "DistroRetailID"}),
              (Rows{"1|Acme Lumber|4", "3|Acme Store 12, WA #12|1"}));
    // A distributor's full name appends ' - location, state'. KPX has no location and comes back
    // bare.
    EXPECT_EQ(rows("exec GetDistributorsForRetailerRegion 3",
                   {"DistributorRegionID", "DistributorFullName", "DistributorRegionParentID", "DistroRetailID"}),
              (Rows{"4|KPX|NULL|2", "1|Northern Wholesale - Seattle, WA|NULL|1"}));
    // The doubled space after the procedure name still parses into the same two arguments.
    EXPECT_EQ(rows("exec GetBuildersForDistributorRegion  1, 3", {"BuilderRegionID", "BuilderFullName", "BuilderRetailID"}),
              (Rows{"1|Hill Homes, WA|1"}));
    EXPECT_EQ(rows("exec GetDistributorsForBuilderRegion 1, 3", {"DistributorRegionID", "DistributorFullName"}),
              (Rows{"1|Northern Wholesale - Seattle, WA"}));
    // AllocatePercent comes back as 1 or 0 for the two links of retailer 3.
    EXPECT_EQ(rows("exec GetDistributorRetailerRegions @RetailerRegionID = 3",
                   {"DistroRetailID", "DistributorRegionID", "RetailerRegionID", "AllocatePercent"}),
              (Rows{"1|1|3|1", "2|4|3|0"}));
    EXPECT_EQ(rows("exec GetDistributorRetailerRegionsByDistro @DistributorRegionID = 1", {"DistroRetailID", "RetailerRegionID"}),
              (Rows{"1|3", "4|1"}));
    EXPECT_EQ(rows("exec GetDistributorRetailerRegionByID 1, 3",
                   {"DistroRetailID", "ContractTerms", "RetailerRegionDesc", "DistributorRegionName"}),
              (Rows{"1|Net 30|Acme Store 12|Northern Wholesale"}));
    // Without an argument every link is listed, ordered by DistroRetailID. Each link is shown with
    // its retailer description and distributor name.
    EXPECT_EQ(rows("exec GetAllDistributorRetailerRegions", {"DistroRetailID", "RetailerRegionDesc", "DistributorRegionName"}),
              (Rows{"1|Acme Store 12|Northern Wholesale", "2|Acme Store 12|KPX", "3|Acme Store 15|Coastal Supply",
                    "4|Acme Lumber|Northern Wholesale", "5|Gamma Home|Northern Wholesale"}));
    // With a retailer: the distributors of its tree, with the distributor record's columns.
    EXPECT_EQ(rows("exec DistroRetailTreePopulate 1",
                   {"DistributorRegionID", "DistributorRegionName", "DistributorRegionLocation", "Attributes"}),
              (Rows{"2|Coastal Supply|Portland|0", "4|KPX|NULL|0", "1|Northern Wholesale|Seattle|0"}));
    // Without: one row per pair, and a Null distributor for a top-level retailer without one.
    EXPECT_EQ(rows("exec DistroRetailTreePopulate", {"RetailerRegionID", "RetailerRegionDesc", "DistributorRegionID"}),
              (Rows{"1|Acme Lumber|1", "3|Acme Store 12|4", "3|Acme Store 12|1", "4|Acme Store 15|2", "6|Beta Supply|NULL",
                    "7|Gamma Home|3"}));
}

TEST_F(GatewayProceduresTest, MillAllocationAndRebateInformation) {
    // Rows are ordered by mill name (North, Pine, South), not by MillID.
    EXPECT_EQ(rows("exec GetRetailMillAlloc 7", {"MillID", "MillName", "RetailMillAllocID"}),
              (Rows{"1|North Mill|3", "5|Pine Mill|5", "2|South Mill|4"}));
    // CreationDate prints as m/d/yyyy without leading zeros.
    EXPECT_EQ(rows("exec GetRetailMillAllocByRetailMill 7, 2", {"RetailMillAllocID", "CreationDate", "RetailerRegionID",
                                                                "MillID"}),
              (Rows{"4|1/6/2009|7|2"}));
    // Retailer 1 has no allocation for mills 4 and 5, so those two are listed.
    EXPECT_EQ(rows("exec GetUnAllocatedMills 1", {"MillID", "MillName"}), (Rows{"4|Always Mill", "5|Pine Mill"}));
    EXPECT_EQ(rows("exec GetRetailMillAllocProducts 3", {"ProductTypeID", "RetailMillAllocID"}), (Rows{"1|3", "2|3"}));
    // Only repeated values are reported: product 1 occurs twice among retailer 7's allocations.
    EXPECT_EQ(rows("exec CheckDuplicates_RetailMillAllocByProduct 7", {"ProductTypeID", "Occurrences"}), (Rows{"1|2"}));
    EXPECT_EQ(rows("exec CheckDuplicates_RetailMillAllocByState 7", {"RetailStoreState", "Occurrences"}), (Rows{"WA|2"}));
    // With no repeated retailer region, the result is an empty set rather than a row with a count
    // of 0.
    EXPECT_EQ(rows("exec CheckDuplicates_RetailMillAllocByRetailerRegion 7", {"RetailerRegionID", "Occurrences"}), (Rows{}));
    // A single row comes back, the latest one, and the bit column prints as False.
    EXPECT_EQ(rows("exec GetMostRecentRetailerRegionRebateInfo 3",
                   {"RetailerRegionRebateInfoID", "CreationDate", "RebatePercent", "RetailerRegionID", "RebateTypeAdvanced"}),
              (Rows{"7|3/1/2009|0.025|3|False"}));
    // The full column list checks that every column the caller reads exists. It then counts the
    // rows: retailer 1 has two.
    EXPECT_EQ(rows("exec GetRetailerRebateOtherByRetail 1",
                   {"RetailerRegionOtherRebateID", "RebateActive", "OtherRebatePercent", "CreatedDate", "RetailRebateTypeID",
                    "PriceProtection", "AutoRenewal", "RenewalDate"}).size(),
              2u);
    EXPECT_EQ(rows("exec GetRetailerRebateOtherByRetail 1", {"RetailerRegionOtherRebateID", "OtherRebatePercent"}),
              (Rows{"1|0.02", "4|0.015"}));
}

// Each delete reports its count through the console's affected-rows line. The cases run in order
// against one shared database, so later cases see the effects of earlier ones.
TEST_F(GatewayProceduresTest, DeletesReportTheRowsTheyDeleted) {
    struct Case { std::string call, report; };
    const Case cases[] = {
        {"exec RetailerRegionSalesDeleteRow 4", "(1 row affected)\n"},
        {"exec RetailerRegionSalesDeleteRow 4", "(0 rows affected)\n"},
        {"exec RetailerRegionOtherRebateInfoDeleteRow 2", "(1 row affected)\n"},
        {"exec DistroRetailVolumeDeleteRow 1", "(1 row affected)\n"},
        {"exec RetailerRegionAccrualDeleteRow 2", "(1 row affected)\n"},
        {"exec RetailerRegionPaymentAdjustDeleteRow 2", "(1 row affected)\n"},
        {"exec RetailMillAllocAdjustDeleteRow 2", "(1 row affected)\n"},
        {"exec RetailMillAllocPaymentDeleteRow 1", "(1 row affected)\n"},   // with its adjustment
        {"exec RetailMillAllocDeleteRow 3", "(1 row affected)\n"},          // with its criteria
        {"exec RetailerRegionPaymentDeleteRow 2", "(1 row affected)\n"},
    };
    // The second delete of row 4 finds nothing and reports 0 rows rather than failing.
    for (const auto& c : cases) EXPECT_EQ(affected(c.call), c.report) << c.call;
    // The adjustment deleted by its own case was row 2. Any adjustment left after that belonged to
    // payment 1 and went with it, so none remain.
    EXPECT_EQ(rows("SELECT COUNT(*) AS N FROM RetailMillAllocAdjust", {"N"}), (Rows{"0"}));
    // Deleting allocation 3 also removed its by-product criteria. Its report still counts only the
    // allocation row itself.
    EXPECT_EQ(rows("SELECT COUNT(*) AS N FROM RetailMillAllocByProduct WHERE RetailMillAllocID = 3", {"N"}), (Rows{"0"}));
}

}  // namespace
