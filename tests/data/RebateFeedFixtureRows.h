#pragma once
// Rows added to the gateway fixture (GatewayFixtureRows.h) by the tests of the builder rebate
// inputs, the Kestrin and report queries, the feeds and the addresses, and by the console tests
// of the procedures behind them: SQL in the program's dialect, fixed keys.
//
// Builders       17 Summit Homes (root) ─ 20 Summit East
//                                       └ 18 Summit North ─ 19 Summit Ridge
//                21 Dormant Homes (root, inactive, a payment in 2008)
// Programs       builder: 10 Summit Volume 2008 (Q; tiers 101–103 type 1 stored out of ceiling
//                order, 104 excluded by 0x4000, 105 without a base type, 106 type 3), 11 Summit
//                Monthly to 15 Feb 2008 (M; tier 111 type 2), 12 Summit Annual 2008 (A), 13 Summit
//                2007 (M), 17 Unassigned Builder (assigned nowhere); assigned to 17 (10–13), 18 (10),
//                19 (10 twice). Retail: 14 Retail February 2008 (M, wholly inside Q1), 15 Retail
//                Early 2008 (M, to 15 Jan), 16 Retail Annual 2008 (A), all assigned to retailer 1;
//                14 also to division 2; 18 Unassigned Retail.
// Base amounts   17: type 1 500, type 3 0, type 5 2.5; 18: type 2 7, type 3 4; 20: type 1 0.
// Payments       builder 17 dated 31 Mar (100), 30 Jun (200), 30 Sep (300) 2008 and 10 Apr (25,
//                period to 31 Mar); 18 15 Apr (50, period to 31 Mar); 21 1 May (10); transactions
//                of program 10 for 17: 5/100, 7/200, 11/300; adjustments 2 Apr (10, on the March
//                payment) and 30 Sep (-5). Retailer 8 Closed Lumber (inactive) paid in Feb 2009.
// Actuals        17: type 1 10 (15 Jan 2008), 50 (31 Dec 2007), 100 (1 Apr 2008); 19: type 1 0.5
//                (10 Feb); 18: type 2 2 (1 Mar); 20: type 4 1000 (5 Mar); builder 1: type 1 999.
// Kestrin        accounts 10 Summit (entries 50: 1 Feb 2008 100 points, mills 1 and 2; 51: 15 Mar
//                50, mill 1), 11 Acme (52: 10 Jan 2008 30; 53: 31 Dec 2007 20), 12 Empty.
// Feeds          KPX batches 1 (KPX), 2 (ROV), 3 (no source) and the seeded 0; ship-tos 1 and 2
//                (Acme Lumber #500 Seattle WA → stores 3, 4), 3 (#600 Spokane, no state, no store),
//                4 (#700 → alias store 5), 5 (#500, deleted), 6 (Rovell, Beta #800 → 6), 8 (Zed
//                #900 → 4); sales lines 1 (matched, type 1), 2 (matched, no type), 3 (unmatched),
//                4 (Rovell, matched, type 1), 5 (batch 0, store 4, type 2), 6 (deleted), 7 (batch
//                without source), 8 (imported), 9 (missing batch), 10–15 Zed lines for matching.
//                Tamber ship-tos 1 (#900 → store 3), 2 (deleted), 3 (Gamma, no store); lines 1
//                (matched, type 1), 2 (no type), 3–6 Gamma lines for matching, 7 (deleted).
// Addresses      region 1 as a distributor, a retailer and a builder.
// Managers       10 Rita Sales (R), 11 Fred Field (F, under 10), 12 Nora Loose (F, no sales manager).
#include <string>
#include <vector>

namespace datatest {

inline const std::vector<std::string>& rebateFeedFixtureRows() {
    static const std::vector<std::string> rows = {
        "INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionParentID, BuilderRegionName, BuilderRegionState, "
        "BuilderAreaCode, BuilderMarket, BuilderPayoutTypeCode, BuilderEWPPackage, BuilderRegionNote, ContractTerms, "
        "Attributes) VALUES (17, NULL, 'Summit Homes', 'WA', 'R', 'Seattle', 'Q', 'Gold', 'Key account', 'Net 30', 0), "
        "(18, 17, 'Summit North', 'WA', NULL, NULL, NULL, NULL, NULL, NULL, 0), "
        "(19, 18, 'Summit Ridge', 'WA', NULL, NULL, NULL, NULL, NULL, NULL, 0), "
        "(20, 17, 'Summit East', 'WA', NULL, NULL, NULL, NULL, NULL, NULL, 0), "
        "(21, NULL, 'Dormant Homes', 'OR', NULL, NULL, NULL, NULL, NULL, NULL, 4096)",
        "INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, Attributes) VALUES "
        "(8, NULL, 'Closed Lumber', 4096)",
        "UPDATE RetailerRegion SET RetailerRegionContractTerms = 'Net 45', RetailerRegionNote = 'Top account', "
        "RetailerRegionPayoutType = 'Q', RetailerRegionRebateText = '3% quarterly' WHERE RetailerRegionID = 1",
        "UPDATE RetailerRegion SET AliasTo = 3 WHERE RetailerRegionID = 5",

        // Programs, tiers and assignments.
        "INSERT INTO RebatePrograms (RebateProgramID, RebateProgramName, RebateProgramEffDate, RebateProgramTermDate, "
        "RebateProgramTieredCalcCode, RebatePayoutMethod, RebateRollupMethod, RebatePayoutType, RegionTypeCode) VALUES "
        "(10, 'Summit Volume 2008', '2008-01-01', '2008-12-31', 'R', 'M', 'M', 'Q', 'B'), "
        "(11, 'Summit Monthly Feb 2008', '2008-01-01', '2008-02-15', 'B', 'M', 'M', 'M', 'B'), "
        "(12, 'Summit Annual 2008', '2008-01-01', '2008-12-31', 'S', 'M', 'M', 'A', 'B'), "
        "(13, 'Summit 2007', '2007-01-01', '2007-12-31', 'R', 'M', 'M', 'M', 'B'), "
        "(14, 'Retail February 2008', '2008-02-01', '2008-02-28', 'R', 'M', 'M', 'M', 'R'), "
        "(15, 'Retail Early 2008', '2007-07-01', '2008-01-15', 'R', 'M', 'M', 'M', 'R'), "
        "(16, 'Retail Annual 2008', '2008-01-01', '2008-12-31', 'R', 'M', 'M', 'A', 'R'), "
        "(17, 'Unassigned Builder', '2008-01-01', '2008-12-31', 'R', 'M', 'M', 'M', 'B'), "
        "(18, 'Unassigned Retail', '2008-01-01', '2008-12-31', 'R', 'M', 'M', 'M', 'R')",
        "INSERT INTO RebateTieredAmt (TierID, RebateProgramID, RebateBaseTypeID, CalculationTypeCode, RebateFactor, "
        "RebateCeiling, Attributes) VALUES (101, 10, 1, 'R', 0.03, 1000000, 0), (102, 10, 1, 'R', 0.01, 100, NULL), "
        "(103, 10, 1, 'R', 0.02, 200, 16385), (104, 10, 2, 'R', 0.5, 50, 16384), (105, 10, NULL, 'R', 0.07, 10, 0), "
        "(106, 10, 3, 'R', 0.04, 500, 0), (111, 11, 2, 'B', 0.5, 100, 0), (121, 12, 4, 'S', 0.1, 0, 0), "
        "(131, 13, 1, 'R', 0.9, 10, 0), (141, 14, 1, 'R', 0.02, 0, 0), (151, 15, 2, 'R', 0.01, 0, 0), "
        "(161, 16, 1, 'R', 0.03, 0, 0)",
        "INSERT INTO BuilderRebateBaseAmt (BuilderRebateBaseAmtID, BuilderRegionID, BuilderRebateBaseTypeID, "
        "BuilderRebateBaseValue, RebateProgramID) VALUES (20, 17, 99, 0, 10), (21, 17, 99, 0, 11), (22, 17, 99, 0, 12), "
        "(23, 17, 99, 0, 13), (24, 18, 99, 0, 10), (25, 19, 99, 0, 10), (26, 19, 99, 0, 10), "
        "(30, 17, 1, 500, 0), (31, 17, 3, 0, 0), (32, 17, 5, 2.5, 0), (33, 18, 2, 7, 0), (34, 18, 3, 4, 0), "
        "(35, 20, 1, 0, 0)",
        "INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionOtherRebateID, RetailerRegionID, RetailRebateTypeID, "
        "RebateProgramID, RebateActive) VALUES (10, 1, 99, 14, 1), (11, 1, 99, 15, 1), (12, 1, 99, 16, 1), "
        "(13, 2, 99, 14, 1)",

        // Builder payments, their transactions and adjustments; a retailer payment.
        "INSERT INTO BuilderRegionPayment (BuilderRegionPaymentID, BuilderRegionID, BuilderRegionPaymentDate, "
        "BuilderRegionPaymentAmt, PeriodStartDate, PeriodEndDate) VALUES "
        "(40, 17, '2008-03-31', 100, '2008-01-01', '2008-03-31'), (41, 17, '2008-06-30', 200, '2008-04-01', '2008-06-30'), "
        "(42, 17, '2008-09-30', 300, '2008-07-01', '2008-09-30'), (43, 18, '2008-04-15', 50, '2008-01-01', '2008-03-31'), "
        "(44, 21, '2008-05-01', 10, '2008-01-01', '2008-03-31'), (45, 17, '2008-04-10', 25, '2008-01-01', '2008-03-31')",
        "INSERT INTO RebatePaymentTrans (RebatePaymentTransID, RegionPaymentID, RegionID, RegionTypeCode, RebateProgramID, "
        "RebateBaseValue, RebatePaymentAmt) VALUES (40, 40, 17, 'B', 10, 100, 5), (41, 41, 17, 'B', 10, 200, 7), "
        "(42, 42, 17, 'B', 10, 300, 11), (43, 41, 17, 'B', 11, 1000, 99), (44, 41, 18, 'B', 10, 1000, 99)",
        "INSERT INTO BuilderRegionPaymentAdjust (BuilderRegionPaymentAdjID, BuilderRegionPaymentID, AdjDate, AdjAmt) "
        "VALUES (40, 40, '2008-04-02', 10), (41, 42, '2008-09-30', -5)",
        "INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentDate, "
        "RetailerRegionPaymentAmt, PeriodStartDate, PeriodEndDate) VALUES (10, 8, '2009-02-01', 5, '2009-01-01', '2009-01-31')",
        "INSERT INTO BuilderRegionAccrual (BuilderRegionAccrualID, BuilderRegionID, BuilderRegionAccrualYear, "
        "BuilderRegionAccrualAmt) VALUES (40, 17, 2008, 1500), (41, 17, 2009, NULL)",
        "INSERT INTO BuilderActual (BuilderActualID, BuilderRegionID, BuilderAmtTypeID, ActualAmt, ActualDate) VALUES "
        "(40, 17, 1, 10, '2008-01-15'), (41, 19, 1, 0.5, '2008-02-10'), (42, 18, 2, 2, '2008-03-01'), "
        "(43, 20, 4, 1000, '2008-03-05'), (44, 17, 1, 50, '2007-12-31'), (45, 1, 1, 999, '2008-01-20'), "
        "(46, 17, 1, 100, '2008-04-01')",
        // A sale of the year before, which a year's sum leaves out.
        "INSERT INTO RetailerRegionSales (RetailerRegionSalesID, DistroRetailID, RetailerRegionID, DistributorRegionID, "
        "ProductTypeID, RetailerRegionSalesDate, RetailerRegionSalesAmt, Attributes) VALUES "
        "(40, 1, 3, 1, 1, '2008-12-31', 400, 0)",

        // Kestrin.
        "INSERT INTO KestrinAccount (KestrinAccountID, KestrinAccountNo, KestrinAccountName) VALUES "
        "(10, 1001, 'Summit Kestrin'), (11, 1002, 'Acme Kestrin'), (12, 1003, 'Empty Account')",
        "INSERT INTO BuilderKestrin (BuilderKestrinID, KestrinAccountID, BuilderKestrinDate, BuilderKestrinPoints) VALUES "
        "(50, 10, '2008-02-01', 100), (51, 10, '2008-03-15', 50), (52, 11, '2008-01-10', 30), (53, 11, '2007-12-31', 20)",
        "INSERT INTO BuilderKestrinMillAlloc (BuilderKestrinMillAllocID, BuilderKestrinID, MillID) VALUES "
        "(60, 50, 1), (61, 50, 2), (62, 51, 1)",

        // Feed products, batches and ship-tos.
        "INSERT INTO KPXProduct (MajorMinorID, KPXProductDesc, ProductTypeID) VALUES (1001, '2x10 Joist', 1), "
        "(1002, 'Rim Board', NULL), (1003, 'Beam', 2), (1004, 'Hanger', NULL)",
        "INSERT INTO ROVProduct (MajorMinorID, ProductDesc, Item, ProductTypeID) VALUES (2001, 'ROV Joist', 'R-1', 1), "
        "(2002, 'ROV Rim', 'R-2', NULL)",
        "INSERT INTO TamberProduct (MajorMinorID, TamberProductDesc, ProductTypeID) VALUES (3001, 'T Joist', 1), "
        "(3002, 'T Rim', NULL)",
        "INSERT INTO KPXBatch (BatchID, Filename, DataSource) VALUES (1, 'kpx-march.xlsx', 'KPX'), (2, 'rovell-march', 'ROV'), "
        "(3, 'kpx-old.xlsx', NULL)",
        "INSERT INTO KPXShipTo (KPXShipToID, RetailerName, ShipToID, Branch, StoreNo, StoreLocation, State, "
        "RetailerRegionID, DataSource, Deleted) VALUES (1, 'Acme Lumber', 500, 'B1', 12, 'Seattle', 'WA', 3, 'KPX', 0), "
        "(2, 'Acme Lumber', 500, 'B1', 15, 'Seattle', 'WA', 4, NULL, 0), "
        "(3, 'Acme Lumber', 600, NULL, NULL, 'Spokane', NULL, NULL, 'KPX', 0), "
        "(4, 'Acme Lumber', 700, NULL, 20, 'Seattle', 'WA', 5, 'KPX', 0), "
        "(5, 'Acme Lumber', 500, NULL, NULL, 'Seattle', 'WA', 3, 'KPX', 1), "
        "(6, 'Beta Supply', 800, 'R9', NULL, 'Tacoma', 'WA', 6, 'ROV', 0), "
        "(8, 'Zed Store', 900, NULL, NULL, 'Yakima', 'WA', 4, 'KPX', 0)",
        "INSERT INTO KPXSales (KPXSalesID, BatchID, ActivityDate, Warehouse, Customer, ProductDesc, SalesAmt, KPXShipToID, "
        "MajorMinorID, Item, ShipToName, ShipToCity, ShipToState, SalesRegion, SuperGroup, BuyingGroup, Imported, "
        "ImportedDate, ImportShipToID, Deleted) VALUES "
        "(1, 1, '2008-03-05', 'W1', 'ACME', '2x10', 100, 1, 1001, NULL, 'Acme Lumber #12', 'Seattle', 'WA', '', '', '', 0, NULL, '500', 0), "
        "(2, 1, '2008-03-06', 'W1', 'ACME', 'Rim', 50, 1, 1002, NULL, 'Acme Lumber #12', 'Seattle', 'WA', '', '', '', 0, NULL, '500', 0), "
        "(3, 1, '2008-03-07', 'W2', 'BETA', 'Joist', 30, -1, 1001, NULL, 'Beta Yard', 'Tacoma', 'WA', '', '', '', 0, NULL, '801', 0), "
        "(4, 2, '2008-03-08', NULL, 'BETA', 'ROV Joist', 40, 6, 2001, 'R-1', 'Beta Supply', 'Tacoma', 'WA', 'R9', 'SG', 'BG', 0, NULL, '800', 0), "
        "(5, 0, '2008-03-09', 'W1', 'ACME', NULL, 20, 2, 1003, NULL, 'Acme Lumber #15', 'Seattle', 'WA', '', '', '', 0, NULL, NULL, 0), "
        "(6, 1, '2008-03-10', 'W1', 'ACME', '2x10', 70, 1, 1001, NULL, 'Acme Lumber #12', 'Seattle', 'WA', '', '', '', 0, NULL, '500', 1), "
        "(7, 3, '2008-03-11', 'W1', 'ACME', '2x10', 10, 1, 1001, NULL, 'Acme Lumber #12', 'Seattle', 'WA', '', '', '', 0, NULL, '500', 0), "
        "(8, 1, '2008-02-11', 'W1', 'ACME', '2x10', 5, 1, 1001, NULL, 'Acme Lumber #12', 'Seattle', 'WA', '', '', '', 1, '2008-02-20', '500', 0), "
        "(9, 99, '2008-03-12', 'W1', 'ACME', '2x10', 15, 1, 1001, NULL, 'Acme Lumber #12', 'Seattle', 'WA', '', '', '', 0, NULL, '500', 0), "
        "(10, 1, '2008-03-13', 'W3', 'ZED', 'Joist', 12, -1, 1001, NULL, 'Zed Store', 'Yakima', 'WA', '', '', '', 0, NULL, '900', 0), "
        "(11, 2, '2008-03-13', NULL, 'ZED', 'ROV Joist', 13, -1, 2001, 'R-1', 'Zed Store', 'Yakima', 'WA', 'R3', '', '', 0, NULL, '900', 0), "
        "(12, 1, '2008-03-14', 'W3', 'ZED', 'Joist', 14, 0, 1001, NULL, 'Zed Store', 'Yakima', 'WA', '', '', '', 0, NULL, '900', 0), "
        "(13, 1, '2008-03-15', 'W3', 'ZED', 'Joist', 16, 3, 1001, NULL, 'Zed Store', 'Yakima', 'WA', '', '', '', 0, NULL, '900', 0), "
        "(14, 1, '2008-03-16', 'W3', 'ZED', 'Joist', 17, -1, 1001, NULL, 'Zed Store', 'Yakima', 'WA', '', '', '', 0, NULL, '900', 1), "
        "(15, 1, '2008-02-16', 'W3', 'ZED', 'Joist', 18, -1, 1001, NULL, 'Zed Store', 'Yakima', 'WA', '', '', '', 1, '2008-02-20', '900', 0)",
        "INSERT INTO TamberShipTo (TamberShipToID, RetailerName, ShipToID, Branch, StoreNo, StoreLocation, State, "
        "RetailerRegionID, Deleted) VALUES (1, 'Acme Lumber', 900, NULL, 12, 'Seattle', 'WA', 3, 0), "
        "(2, 'Acme Lumber', 900, NULL, NULL, 'Seattle', 'WA', 4, 1), (3, 'Gamma Home', 901, NULL, NULL, 'Boise', 'ID', NULL, 0)",
        "INSERT INTO TamberSales (TamberSalesID, BatchID, ActivityDate, Warehouse, Customer, ProductDesc, SalesAmt, "
        "TamberShipToID, MajorMinorID, ShipToName, ShipToCity, ShipToState, Imported, ImportShipToID, Deleted) VALUES "
        "(1, 5, '2008-03-05', 'T1', 'ACME', 'Joist', 60, 1, 3001, 'Acme #12', 'Seattle', 'WA', 0, '900', 0), "
        "(2, 5, '2008-03-06', 'T1', 'ACME', 'Rim', 25, 1, 3002, 'Acme #12', 'Seattle', 'WA', 0, '900', 0), "
        "(3, 5, '2008-03-07', 'T2', 'GAMMA', 'Joist', 35, -1, 3001, 'Gamma', 'Boise', 'ID', 0, '901', 0), "
        "(4, 5, '2008-03-08', 'T2', 'GAMMA', 'Joist', 45, -1, 3001, 'Gamma', 'Boise', 'ID', 0, '901', 0), "
        "(5, 5, '2008-03-09', 'T2', 'GAMMA', 'Joist', 55, 0, 3001, 'Gamma', 'Boise', 'ID', 0, '901', 0), "
        "(6, 5, '2008-03-10', 'T2', 'GAMMA', 'Joist', 65, -1, 3001, 'Gamma', NULL, 'ID', 0, '901', 0), "
        "(7, 5, '2008-03-11', 'T1', 'ACME', 'Joist', 70, 1, 3001, 'Acme #12', 'Seattle', 'WA', 0, '900', 1)",

        // Addresses and managers.
        "INSERT INTO CustomerAddresses (AddressID, RegionID, RegionTypeCode, Address, City, State, Zip, Phone, Contact, "
        "FTM_ID) VALUES (1, 1, 'D', '1 Harbor Way', 'Seattle', 'WA', '98101', '555-0100', 'Dana', 0), "
        "(2, 1, 'R', '10 Mill Rd', 'Tacoma', 'WA', '98402', '555-0111', 'Rory', 0), "
        "(3, 1, 'B', '5 Summit Ave', 'Bellevue', 'WA', '98004', '555-0122', 'Bea', 0)",
        "INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, RSM_ID, Active) VALUES "
        "(10, 'Rita Sales', 'R', 0, 'Y'), (11, 'Fred Field', 'F', 10, 'Y'), (12, 'Nora Loose', 'F', NULL, 'Y')",
    };
    return rows;
}

}  // namespace datatest
