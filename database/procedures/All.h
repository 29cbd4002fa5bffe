#pragma once
// Registers every stored procedure of the domain files with the registry (Procedures.h).
// Call once at start-up, before the first "exec"; calling it again does nothing more.
#include <string>

namespace procedures {

void RegisterAll();

// One per domain file.
void RegisterReferenceData();   // ReferenceData.cpp: products, retail rebate types
void RegisterPrograms();        // Programs.cpp: rebate information, other rebates, the rebate workbook's visual options
void RegisterCustomers();       // Customers.cpp: retailer regions, relations, addresses, retailer coefficients
void RegisterBuilders();        // Builders.cpp: builder regions, base amounts and types, actuals, coefficients
void RegisterDistributors();    // Distributors.cpp: distributor regions, coefficients, sales, mill links
void RegisterKestrin();         // Kestrin.cpp: Kestrin accounts, point entries and their mills
void RegisterPayments();        // Payments.cpp: retailer and builder region payments and their adjustments
void RegisterSales();           // Sales.cpp: retailer region sales, sales sums of a subtree, import check sums
void RegisterMillAllocation();  // MillAllocation.cpp: mill allocation definitions and criteria, the allocated mills of a
                                // region and repeated criteria, mill payments and adjustments
void RegisterRebatePrograms();  // RebatePrograms.cpp: rebate program headers and tiers, deleting and copying programs
void RegisterAccruals();        // Accruals.cpp: accrual plans (delete, copy, mill pay percentages), yearly accruals
void RegisterRegionQueries();   // RegionQueries.cpp: a retailer region, duplicate finders, retirements, coefficients
void RegisterRelations();       // Relations.cpp: distributor-retailer and builder-retailer relations, projected volumes
void RegisterCheckRequests();   // CheckRequests.cpp: requests for the payments that have none
void RegisterReports();         // Reports.cpp: the payment variance report, the reduction header export's work table,
                                // the customer rows of the yearly retailer and builder reports
void RegisterAccrualReports();  // AccrualReports.cpp: the retailer accrual statement, its payments and sales, the
                                // executive accrual summary and the mill accrual report (called by RegisterReports)
void RegisterSalesReports();    // SalesReports.cpp: the retailer and builder sales rows, executive sales, margin analysis
void RegisterFeeds();           // Feeds.cpp: deleting feed ship-tos and sales lines, booking the pending lines as sales
void RegisterSturdon();         // Sturdon.cpp: guarded deletes of Sturdon plans and invoices, the statement rows

// The counted other rebates of the retailer region given as the one '?': not the program
// assignments (type 99), not inactive ones, by key. Every procedure that lists a region's
// other rebates (the rebate wizard's work tables too) uses this row set.
std::string CountedOtherRebatesSQL();

}  // namespace procedures
