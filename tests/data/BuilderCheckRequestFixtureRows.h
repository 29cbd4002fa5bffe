#pragma once
// Rows added to gatewayFixtureRows() for the builder-side, tree and check-request queries and
// the console tests of their procedures (fixed keys, so the tests can name the rows).
//
// Builders       1 Hill Homes ─ 6 Alder Homes ─ 5 Creek Homes; 1 ─ 2 Valley Builders;
//                3 Old Builder (inactive); 4 Pine Homes (its own parent)
// Distributors   6 Delta Supply (Tulsa, OK; its own parent) with branches 7 (no location, OK),
//                8 (Enid, no state), 9 (neither); 10 Echo Supply (inactive branch of 2)
// Builder pays   1 (builder 1, 500 net, 520 gross; adjustments 15 and -5; mill payments 300
//                North and 200 South, one of a mill that is gone; a mill adjustment), 2 (builder
//                1, 300), 3 (builder 2, 100)
// Retailer mills mill payment 4 (retailer payment 2, amount type 7: no rebate type); mill
//                adjustments 3 (of mill payment 2) and 4 (of mill payment 3, which has no mill)
// Accruals       builder 1 2009 1000, 2010 1500; builder 2 2009 50
// Actuals        builder 1 (type 1, March), 5 (type 2, April), 2 (type 3, February), 1 (type 77,
//                no such type), 3 (type 1)
// Base amounts   builder 1: the program assignment (99), Model 25, Unit 40; builder 2: Model 5
// Vendors        1 Acme Lumber Co (EFT, USD), 2 Hill Homes LLC (Check, CAD), 3 Old Vendor (inactive)
// Requests       1 ready (retailer payment 1, three lines, two offset lines one deleted),
//                2 ready (builder payment 1), 3 paid by JE, 4 not approved outside the program,
//                5 cancelled, 6 of a vendor that is gone, 7 of a payment that is gone and without
//                lines, 8 submitted, 9 for manual processing, 10 back to processing,
//                11 ready but without lines
// Permissions    APPROVER: Approve; SENDER: SendForPayment; BOTH: both; NOBODY: none
// Ledger codes   mill 1's business unit BU1; accounts, products and affiliates in GLCodes
#include <string>
#include <vector>

namespace datatest {

inline const std::vector<std::string>& builderCheckRequestFixtureRows() {
    static const std::vector<std::string> rows = {
        "INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionParentID, BuilderRegionName, BuilderRegionState, "
        "Attributes) VALUES (4, 4, 'Pine Homes', 'OR', 0), (5, 6, 'Creek Homes', NULL, 0), (6, 1, 'Alder Homes', 'WA', 0)",
        "INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionParentID, DistributorRegionName, "
        "DistributorRegionLocation, DistributorRegionState, Attributes) VALUES "
        "(6, 6, 'Delta Supply', 'Tulsa', 'OK', 0), (7, 6, 'Delta Supply', NULL, 'OK', 0), "
        "(8, 6, 'Delta Supply', 'Enid', NULL, 0), (9, 6, 'Delta Supply', NULL, NULL, 0), "
        "(10, 2, 'Echo Supply', 'Salem', 'OR', 4096)",

        // Builder payments with their adjustments, mill payments and a mill adjustment.
        "INSERT INTO BuilderRegionPayment (BuilderRegionPaymentID, BuilderRegionID, BuilderRegionPaymentDate, "
        "BuilderRegionPaymentAmt, BuilderRegionPaymentGrossAmt, PeriodStartDate, PeriodEndDate, BuilderRegionPaymentNote) "
        "VALUES (1, 1, '2009-05-15', 500, 520, '2009-01-01', '2009-03-31', 'Q1 builder'), "
        "(2, 1, '2009-08-15', 300, 300, '2009-04-01', '2009-06-30', ''), "
        "(3, 2, '2009-06-01', 100, 100, '2009-01-01', '2009-03-31', 'Valley')",
        "INSERT INTO BuilderRegionPaymentAdjust (BuilderRegionPaymentAdjID, BuilderRegionPaymentID, AdjDate, AdjAmt, "
        "AdjNote, RebateAmountTypeID, BuilderID) VALUES (1, 1, '2009-05-20', 15, 'Extra homes', 1, 1), "
        "(2, 1, '2009-05-18', -5, 'Return', 2, 1), (3, 3, '2009-06-02', 1, 'Valley extra', 1, 2)",
        "INSERT INTO BuilderMillAllocPayment (BuilderMillAllocPaymentID, BuilderRegionPaymentID, MillID, RebateDate, "
        "RebateAmt, RebateAmountTypeID, BuilderID) VALUES (1, 1, 1, '2009-05-16', 300, 1, 1), "
        "(2, 1, 2, '2009-05-15', 200, 1, 1), (3, 1, 99, '2009-05-17', 20, 1, 1), (4, 3, 1, '2009-06-01', 100, 1, 2)",
        "INSERT INTO BuilderMillAllocAdjust (BuilderMillAllocAdjID, BuilderMillAllocPaymentID, AdjAmt, AdjNote, AdjDate) "
        "VALUES (1, 1, 7, 'Freight', '2009-05-21')",
        "INSERT INTO RetailMillAllocPayment (RetailMillAllocPaymentID, RetailerRegionPaymentID, MillID, RegionID, "
        "RebateDate, RebateAmt, RebateAmountTypeID) VALUES (4, 2, 1, 1, '2009-07-16', 200, 7)",
        "INSERT INTO RetailMillAllocAdjust (RetailMillAllocAdjID, RetailMillAllocPaymentID, AdjDate, AdjNote, AdjAmt, "
        "RebateAmountTypeID) VALUES (3, 2, '2009-04-17', 'South credit', -2, 1), (4, 3, '2009-04-22', 'No mill', 3, 1)",

        // Yearly accruals, actuals and base amounts.
        "INSERT INTO BuilderRegionAccrual (BuilderRegionAccrualID, BuilderRegionID, BuilderRegionAccrualYear, "
        "BuilderRegionAccrualAmt) VALUES (1, 1, 2009, 1000), (2, 1, 2010, 1500), (3, 2, 2009, 50)",
        "INSERT INTO BuilderActual (BuilderActualID, BuilderRegionID, BuilderAmtTypeID, ActualAmt, ActualDate) VALUES "
        "(1, 1, 1, 10, '2009-03-01'), (2, 5, 2, 20, '2009-04-01'), (3, 2, 3, 5, '2009-02-01'), "
        "(4, 1, 77, 8, '2009-05-01'), (5, 3, 1, 9, '2009-06-01')",
        "INSERT INTO BuilderRebateBaseAmt (BuilderRebateBaseAmtID, BuilderRegionID, BuilderRebateBaseTypeID, "
        "BuilderRebateBaseValue) VALUES (2, 1, 1, 25), (3, 1, 2, 40), (4, 2, 1, 5)",

        // Vendors, requests, their amount lines and journal-entry offsets.
        "INSERT INTO CheckRequestsVendors (CheckRequestVendorsID, VendorName, StreetAddressLine1, StreetAddressLine2, City, "
        "State, PostalCode, QRVPayeeID, QRVAddressID, QRVLocationID, DefaultCurrency, DefaultPaymentMethod, Active) VALUES "
        "(1, 'Acme Lumber Co', '1 Main St', NULL, 'Seattle', 'WA', '98101', 'P100', 'A1', 'L1', 'USD', 'EFT', 1), "
        "(2, 'Hill Homes LLC', '9 Hill Rd', 'Suite 2', 'Spokane', 'WA', '99201', 'P200', 'A2', 'L2', 'CAD', 'Check', 1), "
        "(3, 'Old Vendor', '3 Gone Ln', NULL, 'Salem', 'OR', '97301', 'P300', 'A3', 'L3', 'USD', 'Check', 0)",
        "INSERT INTO CheckRequests (CheckRequestsID, RetailerRegionPaymentID, BuilderRegionPaymentID, CheckRequestVendorsID, "
        "PayByEFTOrJEOrCheck, PaymentNote, SpecialHandlingMessage, StatusApproved, StatusApprovedForPayment, "
        "StatusCancelled, StatusBackToProcessing, SubmittedToAccountingForPayment, SubmittedToAccountingDate, "
        "StatusProcessCheckManually) VALUES "
        "(1, 1, NULL, 1, 'EFT', 'Q1 rebate', 'Hold', 1, 1, 0, 0, 0, NULL, 0), "
        "(2, NULL, 1, 2, 'Check', 'Builder Q1', NULL, 1, 1, 0, 0, 0, NULL, 0), "
        "(3, 2, NULL, 1, 'JE', NULL, NULL, 1, 1, 0, 0, 0, NULL, 0), "
        "(4, NULL, 2, 2, 'Check', NULL, NULL, 0, 1, 0, 0, 0, NULL, 0), "
        "(5, 3, NULL, 1, 'EFT', NULL, NULL, 1, 1, 1, 0, 0, NULL, 0), "
        "(6, NULL, 3, 99, 'EFT', NULL, NULL, 1, 1, 0, 0, 0, NULL, 0), "
        "(7, 77, NULL, 1, 'EFT', NULL, NULL, 0, 0, 0, 0, 0, NULL, 0), "
        "(8, 1, NULL, 1, 'EFT', NULL, NULL, 1, 1, 0, 0, 1, '2009-05-01', 0), "
        "(9, 1, NULL, 1, 'Check', NULL, NULL, 1, 1, 0, 0, 0, NULL, 1), "
        "(10, NULL, 1, 2, 'Check', NULL, NULL, 1, 1, 0, 1, 0, NULL, 0), "
        "(11, 2, NULL, 1, 'EFT', NULL, NULL, 1, 1, 0, 0, 0, NULL, 0)",
        "INSERT INTO CheckRequestsDetail (CheckRequestsDetailID, CheckRequestsID, Amount, GLAccountBusinessUnit, "
        "GLAccountNumber, GLAccountProduct, GLAffiliate, CurrencyTypeID) VALUES "
        "(1, 1, 60, 'BU1', '4000', 'PRD1', 'AFF1', 'USD'), (2, 1, 30, 'BU2', '4000', 'PRD2', NULL, 'USD'), "
        "(3, 1, 10, 'BU1', '4100', 'PRD1', NULL, 'USD'), (4, 2, 200, 'BU1', '4000', 'PRD1', NULL, 'CAD'), "
        "(5, 3, 50, NULL, NULL, NULL, NULL, 'USD'), (6, 4, 75, NULL, NULL, NULL, NULL, 'USD'), "
        "(7, 5, 20, NULL, NULL, NULL, NULL, 'USD'), (8, 6, 80, NULL, NULL, NULL, NULL, 'USD'), "
        "(9, 8, 90, NULL, NULL, NULL, NULL, 'USD'), (10, 9, 15, NULL, NULL, NULL, NULL, 'USD'), "
        "(11, 10, 25, NULL, NULL, NULL, NULL, 'USD')",
        "INSERT INTO CheckRequestsJournalEntryDetail (CheckRequestsJournalEntryDetailID, CheckRequestsID, "
        "JournalEntryDebitAmount, GLAccountBusinessUnit, GLAccountNumber, GLAccountProduct, GLAffiliate, CurrencyTypeID, "
        "Deleted) VALUES (1, 1, 10, 'BU1', '2000', 'PRD1', NULL, 'USD', 0), (2, 1, 5, 'BU2', '2000', NULL, NULL, 'USD', 1)",
        "INSERT INTO SystemPermissions (SubSystemName, LoginID, PermissionName) VALUES "
        "('CheckRequest', 'APPROVER', 'Approve'), ('CheckRequest', 'SENDER', 'SendForPayment'), "
        "('CheckRequest', 'BOTH', 'Approve'), ('CheckRequest', 'BOTH', 'SendForPayment'), "
        "('Other', 'NOBODY', 'Approve')",
        "UPDATE Mill SET BusinessUnit = 'BU1' WHERE MillID = 1",
        "INSERT INTO GLCodes (CodeKind, Code, Description) VALUES ('Account', '4000', 'Rebates'), "
        "('Account', '4100', 'Allowances'), ('Product', 'PRD1', 'Joists'), ('Affiliate', 'AFF1', 'Canada')",
    };
    return rows;
}

}  // namespace datatest
