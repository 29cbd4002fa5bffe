#pragma once
// The two reports the Reports window runs itself, through the template report engine: the
// payment variance workbook and the reduction header CSV export. Each returns the path of the
// file written, or "" when the user cancelled.
#include <string>

#include "platform/basic/Date.h"

class QWidget;

namespace reports {

// "B" builders or "R" retailers: PaymentVariance.xlt filled from the PaymentVarianceReport
// procedure over the period (its end taken to 23:59:57).
std::string RunPaymentVariance(const std::string& regionTypeCode, basic::Date periodStart, basic::Date periodEnd,
                               const std::string& templateDir, QWidget* owner);
// The KHVBatchExport procedure fills a work table with the period's payments (both days
// included); its rows go to a CSV file the user names, and the table is dropped.
std::string RunReductionExport(basic::Date periodStart, basic::Date periodEnd, const std::string& templateDir,
                               QWidget* owner);

}  // namespace reports
