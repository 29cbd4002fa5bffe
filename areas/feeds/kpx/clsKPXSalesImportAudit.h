#pragma once
// The KPX names of the sales import's audit (areas/feeds/SalesImportAudit.h).
#include "areas/feeds/SalesImportAudit.h"

using clsKPXSalesImportAuditRecord = feeds::SalesImportAuditRecord;
using clsKPXSalesImportAuditCustomer = feeds::SalesImportAuditCustomer;
using clsKPXSalesImportAudit = feeds::SalesImportAudit;
using clsKPXSalesImportAuditReport = feeds::SalesImportAuditReport;
