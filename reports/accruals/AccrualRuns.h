#pragma once
// The Reports window's runs of the accrual reports, as app/Areas.cpp registers them: retailer
// "Accrual Rebates" (option 24) and the "Accrual Mill Allocation" group.
#include <string>

#include "reports/IReportCriteria.h"

namespace reports {

// clsReportAccrualRetailer over the period pickers' dates.
std::string RunAccrualRetailer(IReportCriteria& criteria);
// clsReportAccrualMills: over the year picker's date when "Payments" is ticked (and "Executive
// Summary" is not), else over the period.
std::string RunAccrualMills(IReportCriteria& criteria);

}  // namespace reports
