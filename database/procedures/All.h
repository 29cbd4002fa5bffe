#pragma once
// Registers every stored procedure of the domain files with the registry (Procedures.h).
// Call once at start-up, before the first "exec"; calling it again does nothing more.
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
void RegisterSales();           // Sales.cpp: retailer region sales, import check sums
void RegisterMillAllocation();  // MillAllocation.cpp: mill allocation definitions and criteria, mill payments and adjustments
void RegisterRebatePrograms();  // RebatePrograms.cpp: rebate program headers and tiers, deleting and copying programs
void RegisterAccruals();        // Accruals.cpp: accrual plans (delete, copy, mill pay percentages), yearly accruals
void RegisterReports();         // Reports.cpp: the payment variance report, the reduction header export's work table

}  // namespace procedures
