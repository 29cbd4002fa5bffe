#pragma once
// One small set of customer, sales, allocation and payment rows that the gateway's query tests
// and the console tests of the procedures behind them share, as SQL statements in the
// program's dialect (fixed keys, so the tests can name the rows).
//
// Retailers      1 Acme Lumber (root) ─ 2 Acme North (division) ─ 3 Acme Store 12 (WA, #12)
//                                                                 └ 4 Acme Store 15 (OR, #15)
//                                     └ 5 Acme Outlet (WA, #20, inactive, division 2)
//                6 Beta Supply (root, no distributor), 7 Gamma Home (root, its own parent)
// Distributors   1 Northern Wholesale (Seattle, WA), 2 Coastal Supply (Portland, OR),
//                3 Northern Wholesale Spokane (under 1), 4 KPX (seeded), 5 Old Distributor (inactive)
// Relations      1: 1–3, 2: KPX–3, 3: 2–4, 4: 1–1, 5: 3–7
// Builders       1 Hill Homes (WA), 2 Valley Builders (under 1), 3 Old Builder (inactive);
//                links 1: builder 1, retailer 3 through distributor 1; 2: builder 2, retailer 3, none
// Sales          March 2009 counted: store 3 130 (product 1) + 50 (2) + 0 (6), store 4 70 (1),
//                retailer 1 10 (3) + 25 (6); excluded by 0x1000 / 0x4000, outside March, and one
//                row of store 4's pair kept without a relation. Product 6 is not printed.
// Allocations    retailer 1 by percent: 1 North 0.6, 2 South 0.4; retailer 7 by criteria:
//                3 North (products 1, 2; WA), 4 South (product 1; retailer 7), 5 Pine (WA)
// Payments       1 (retailer 1, 100.00 gross, adjustments 10.00 and -2.50, two lines, mill
//                payments 60.00 North and 40.00 South and one without a mill, with two mill
//                adjustments), 2 (retailer 1, 200.00), 3 (region 999, which is no retailer)
#include <string>
#include <vector>

namespace datatest {

inline const std::vector<std::string>& gatewayFixtureRows() {
    static const std::vector<std::string> rows = {
        // Retailers, divisions and stores.
        "INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, DivisionID, "
        "RetailerStoreNo, RetailerStoreState, Attributes) VALUES "
        "(1, NULL, 'Acme Lumber', NULL, NULL, NULL, 0), (2, 1, 'Acme North', NULL, NULL, NULL, 0), "
        "(3, 2, 'Acme Store 12', 2, '12', 'WA', 4), (4, 2, 'Acme Store 15', 2, '15', 'OR', 4), "
        "(5, 1, 'Acme Outlet', 2, '20', 'WA', 4100), (6, NULL, 'Beta Supply', NULL, NULL, NULL, 0), "
        "(7, 7, 'Gamma Home', NULL, NULL, 'ID', 0)",
        "INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionParentID, DistributorRegionName, "
        "DistributorRegionLocation, DistributorRegionState, Attributes) VALUES "
        "(1, NULL, 'Northern Wholesale', 'Seattle', 'WA', 0), (2, NULL, 'Coastal Supply', 'Portland', 'OR', 0), "
        "(3, 1, 'Northern Wholesale', 'Spokane', 'WA', 0), (5, NULL, 'Old Distributor', NULL, NULL, 4096)",
        "INSERT INTO DistributorRetailerRegion (DistroRetailID, DistributorRegionID, RetailerRegionID, ContractTerms, "
        "AllocatePercent) VALUES (1, 1, 3, 'Net 30', 1), (2, 4, 3, NULL, 0), (3, 2, 4, NULL, 1), (4, 1, 1, NULL, 1), "
        "(5, 3, 7, NULL, 1)",
        "INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionParentID, BuilderRegionName, BuilderRegionState, "
        "Attributes) VALUES (1, NULL, 'Hill Homes', 'WA', 0), (2, 1, 'Valley Builders', NULL, 0), "
        "(3, NULL, 'Old Builder', NULL, 4096)",
        "INSERT INTO BuilderRetailerRegion (BuilderRetailID, BuilderRegionID, RetailerRegionID, DistributorRegionID) "
        "VALUES (1, 1, 3, 1), (2, 2, 3, NULL)",

        // Sales: product 6 is a product the printed reports leave out.
        "UPDATE Product SET PrintVisible = 0 WHERE ProductTypeID = 6",
        "INSERT INTO RetailerRegionSales (RetailerRegionSalesID, DistroRetailID, RetailerRegionID, DistributorRegionID, "
        "ProductTypeID, RetailerRegionSalesDate, RetailerRegionSalesAmt, Attributes) VALUES "
        "(1, 1, 3, 1, 1, '2009-03-01', 100, 0), (2, 1, 3, 1, 2, '2009-03-31', 50, NULL), "
        "(3, 2, 3, 4, 1, '2009-03-15', 30, 0), (4, 3, 4, 2, 1, '2009-03-10', 70, 0), "
        "(5, 3, 4, 2, 1, '2009-03-11', 999, 4096), (6, 3, 4, 2, 2, '2009-03-12', 888, 16384), "
        "(7, 1, 3, 1, 1, '2009-04-01', 5, 0), (8, 1, 3, 1, 1, '2009-02-28', 7, 0), "
        "(9, 4, 1, 1, 3, '2009-03-20', 10, 0), (10, NULL, 4, 2, 3, '2009-03-05', 15, 0), "
        "(11, 1, 3, 1, 6, '2009-03-02', 0, 0), (12, 4, 1, 1, 6, '2009-03-03', 25, 0), "
        "(13, 5, 7, 3, 6, '2009-03-04', 40, 16384)",

        // Accruals, projected volumes, retirements and coefficients.
        "INSERT INTO RetailerRegionAccrual (RetailerRegionAccrualID, RetailerRegionID, RetailerRegionAccrualYear, "
        "RetailerRegionAccrualAmt) VALUES (1, 1, 2009, 1200), (2, 1, 2010, NULL)",
        "INSERT INTO DistroRetailVolume (DistroRetailVolumeID, RetailerRegionID, ProjYear, ProjVolume) VALUES "
        "(1, 3, 2009, 500), (2, 3, 2010, 0)",
        "INSERT INTO RetailerRetire (RetireID, RetailerRegionID, StartYear, EndYear) VALUES "
        "(1, 1, 2005, 2006), (2, 1, 2008, NULL), (3, 1, NULL, 2012)",
        "INSERT INTO BuilderRetire (RetireID, BuilderRegionID, StartYear, EndYear) VALUES (1, 1, 2001, 2001)",
        "INSERT INTO RetailerRegionCoefficient (RetailerRegionCoefficientID, RetailerRegionID, CoefYear, ProductTypeID, "
        "Coefficient) VALUES (1, 1, 2008, 2, 0.4), (2, 1, 2008, 1, 0.6), (3, 1, 2009, 1, 1)",
        "INSERT INTO DistributorCoefficient (DistributorCoefficientID, DistributorRegionID, CoefYear, Coefficient, "
        "ProductTypeID) VALUES (1, 1, 2009, 0.25, 1), (2, 1, 2009, 0.75, 2), (3, 1, 2010, 1, 1)",

        // Mills, rebate types and programs.
        "INSERT INTO Mill (MillID, MillName, Inactive, AlwaysInclude) VALUES (1, 'North Mill', 0, 0), "
        "(2, 'South Mill', 0, 0), (3, 'Closed Mill', 1, 0), (4, 'Always Mill', 1, 1), (5, 'Pine Mill', 0, 0)",
        "INSERT INTO RetailRebateType (RetailRebateTypeID, RetailRebateTypeDesc) VALUES (1, 'Co-op'), (2, 'Volume')",
        "INSERT INTO RebatePrograms (RebateProgramID, RebateProgramName, RebateProgramEffDate, RebateProgramTermDate, "
        "RebateProgramTieredCalcCode, RebatePayoutMethod, RebateRollupMethod, RebatePayoutType, RegionTypeCode) VALUES "
        "(1, 'Retail 2009', '2009-01-01', '2009-12-31', 'R', 'M', 'M', 'M', 'R'), "
        "(2, 'Builder 2009', '2009-01-01', '2009-12-31', 'N', 'M', 'M', 'Q', 'B')",

        // Rebate information: the newest row counts (retailer 3's two rows share a day).
        "INSERT INTO RetailerRegionRebateInfo (RetailerRegionRebateInfoID, RetailerRegionID, CreationDate, RebatePercent, "
        "RebateTypeAdvanced) VALUES (1, 1, '2009-01-01', 0.05, 1), (2, 1, '2009-02-01', 0.06, 0), "
        "(3, 6, '2009-01-01', 0.03, NULL), (4, 7, '2009-01-01', 0.04, 0), (5, 7, '2009-02-01', 0.045, 1), "
        "(6, 3, '2009-03-01', 0.02, 0), (7, 3, '2009-03-01', 0.025, 0)",
        // Other rebates and program assignments (type 99).
        "INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionOtherRebateID, RetailerRegionID, RetailRebateTypeID, "
        "RebateProgramID, OtherRebatePercent, RebateActive, [All], Hub, RenewalDate, ExpirationDate, PriceProtection, "
        "AutoRenewal) VALUES (1, 1, 1, 0, 0.02, 1, 1, 0, NULL, NULL, 0, 0), (2, 1, 2, 0, 0.01, 0, 0, 1, NULL, NULL, 0, 0), "
        "(3, 1, 99, 1, 0, 1, 0, 0, '2010-01-01', '2010-12-31', 1, 0), (4, 1, 2, 0, 0.015, 1, 0, 0, NULL, NULL, 0, 0), "
        "(5, 6, 99, 1, 0, 1, 0, 0, NULL, NULL, 0, 0)",
        "INSERT INTO BuilderRebateBaseAmt (BuilderRebateBaseAmtID, BuilderRegionID, BuilderRebateBaseTypeID, "
        "RebateProgramID, RenewalDate, ExpirationDate, PriceProtection, AutoRenewal) VALUES "
        "(1, 1, 99, 2, '2011-01-01', '2011-06-30', 0, 1)",

        // Mill allocations: retailer 1 by percent, retailer 7 by criteria.
        "INSERT INTO RetailMillAlloc (RetailMillAllocID, RetailerRegionID, MillID, CreationDate) VALUES "
        "(1, 1, 1, '2009-01-05'), (2, 1, 2, '2009-01-05'), (3, 7, 1, '2009-01-06'), (4, 7, 2, '2009-01-06'), "
        "(5, 7, 5, '2009-01-07')",
        "INSERT INTO RetailMillAllocByPercent (RetailMillAllocByPercentID, RetailMillAllocID, AllocPercent) VALUES "
        "(1, 1, 0.6), (2, 2, 0.4)",
        "INSERT INTO RetailMillAllocByProduct (RetailMillAllocByProductID, ProductTypeID, RetailMillAllocID) VALUES "
        "(1, 1, 3), (2, 2, 3), (3, 1, 4)",
        "INSERT INTO RetailMillAllocByState (RetailMillAllocByStateID, RetailStoreState, RetailMillAllocID) VALUES "
        "(1, 'WA', 3), (2, 'WA', 5)",
        "INSERT INTO RetailMillAllocByRetailerRegion (RetailMillAllocByRetailerID, RetailerRegionID, RetailMillAllocID) "
        "VALUES (1, 7, 4)",

        // Payments with their adjustments, lines and mill shares.
        "INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentDate, "
        "RetailerRegionPaymentAmt, PeriodStartDate, PeriodEndDate, RetailerRegionPaymentNote) VALUES "
        "(1, 1, '2009-04-15', 100, '2009-01-01', '2009-03-31', 'Q1 rebate'), "
        "(2, 1, '2009-07-15', 200, '2009-04-01', '2009-06-30', NULL), "
        "(3, 999, '2009-05-01', 50, '2009-01-01', '2009-03-31', 'No such retailer')",
        "INSERT INTO RetailerRegionPaymentAdjust (RetailerRegionPaymentAdjID, RetailerRegionPaymentID, RetailerRegionID, "
        "AdjDate, AdjAmt, AdjNote, RebateAmountTypeID) VALUES (1, 1, 1, '2009-04-20', 10, 'Late store', 1), "
        "(2, 1, 1, '2009-04-18', -2.5, 'Return', 2)",
        "INSERT INTO RetailerRegionPaymentDetail (RetailerRegionPaymentDetailID, RetailerRegionPaymentID, RetailerRegionID, "
        "RetailRebateTypeID, RebateBaseValue, RetailerRegionBaseAmt) VALUES (1, 1, 4, 1, 1, 60), (2, 1, 3, 1, 1, 40)",
        "INSERT INTO RetailMillAllocPayment (RetailMillAllocPaymentID, RetailerRegionPaymentID, MillID, RegionID, RebateDate, "
        "RebateAmt, RebateAmountTypeID) VALUES (1, 1, 1, 1, '2009-04-16', 60, 1), (2, 1, 2, 1, '2009-04-15', 40, 1), "
        "(3, 1, NULL, 1, '2009-04-17', 5, 1)",
        "INSERT INTO RetailMillAllocAdjust (RetailMillAllocAdjID, RetailMillAllocPaymentID, AdjDate, AdjNote, AdjAmt, "
        "RebateAmountTypeID) VALUES (1, 1, '2009-04-20', 'Freight', 5, 1), (2, 1, '2009-04-19', 'Credit', -1, 2)",
        "INSERT INTO RebatePaymentTrans (RebatePaymentTransID, RegionPaymentID, RegionID, RegionTypeCode, RebateBaseTypeID, "
        "RebateBaseValue, PaymentSubtotal, RebatePaymentAmt, Notes) VALUES "
        "(1, 1, 1, NULL, 1, 10, 100, 5, 'No code'), (2, 1, 2, 'B', 2, 20, 200, 10, 'Builder'), "
        "(3, 1, 1, 'R', 1, 30, 300, 15, 'Retailer')",
    };
    return rows;
}

}  // namespace datatest
