#pragma once
// Registers every stored procedure of the domain files with the registry (Procedures.h).
// Call once at start-up, before the first "exec"; calling it again does nothing more.
namespace procedures {

void RegisterAll();

// One per domain file.
void RegisterReferenceData();   // ReferenceData.cpp: products, retail rebate types
void RegisterPrograms();        // Programs.cpp: rebate information, the rebate workbook's visual options
void RegisterCustomers();       // Customers.cpp: retailer region coefficients
void RegisterPayments();        // Payments.cpp: retailer and builder region payments and their adjustments
void RegisterSales();           // Sales.cpp: retailer sales import check sums
void RegisterMillAllocation();  // MillAllocation.cpp: mill allocation definitions and criteria, mill payments and adjustments
void RegisterRebatePrograms();  // RebatePrograms.cpp: rebate program headers and tiers, deleting and copying programs
void RegisterAccruals();        // Accruals.cpp: accrual plans (delete, copy, mill pay percentages), yearly accruals

}  // namespace procedures
