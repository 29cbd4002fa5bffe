#pragma once
// The Tamber names of the sales import's audit (areas/feeds/SalesImportAudit.h).
#include "areas/feeds/SalesImportAudit.h"

using clsTamberSalesImportAuditRecord = feeds::SalesImportAuditRecord;
using clsTamberImportAuditCustomer = feeds::SalesImportAuditCustomer;
using clsTamberSalesImportAudit = feeds::SalesImportAudit;
using clsTamberSalesImportAuditReport = feeds::SalesImportAuditReport;
