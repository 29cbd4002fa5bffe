#pragma once
// The Reports window's runs of the accrual reports, as app/Areas.cpp registers them: retailer
// "Accrual Rebates" (option 24) and the "Accrual Mill Allocation" group.
#include <cstdint>
#include <string>

#include "reports/IReportCriteria.h"

namespace reports {

// clsReportAccrualRetailer over the period pickers' dates.
std::string RunAccrualRetailer(IReportCriteria& criteria);
// clsReportAccrualMills: over the year picker's date when "Payments" is ticked (and "Executive
// Summary" is not), else over the period.
std::string RunAccrualMills(IReportCriteria& criteria);
// clsReportAccrualBuilder over the period pickers' dates (builder "Accrual Rebates", option 6).
std::string RunAccrualBuilder(IReportCriteria& criteria);
// clsReportIncentiveRequest over the year picker's date: mode 1 builders (option 7), 2 retailers
// (option 25). Returns "": the forms are filed in their folders.
std::string RunIncentiveRequest(int32_t mode, IReportCriteria& criteria);

}  // namespace reports
