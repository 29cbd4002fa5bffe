#pragma once
// The two reports the Reports window runs itself, through the template report engine: the
// payment variance workbook and the reduction header CSV export. Each returns the path of the
// file written, or "" when the user cancelled.
#include <functional>
#include <string>

#include "platform/basic/Date.h"
#include "reports/IReportCriteria.h"

class QWidget;

namespace reports {

// A report as the Reports window runs it: it reads its criteria back from the window and
// returns the path of the file it saved, or "" when nothing was saved.
using ReportRun = std::function<std::string(IReportCriteria& criteria)>;

// The runs, registered once at start-up (app/Areas.cpp) under the Reports window's option
// number (Option1's index), the mill allocation group under its slot. The window enables the
// options that have a run when it opens and shows the others disabled.
void RegisterReportRun(int option, ReportRun run);
void RegisterMillAllocationRun(ReportRun run);
// The registered run, or nullptr.
const ReportRun* FindReportRun(int option);
const ReportRun* FindMillAllocationRun();
// Forgets every run (the tests' tear-down).
void ClearReportRuns();

// "B" builders or "R" retailers: PaymentVariance.xlt filled from the PaymentVarianceReport
// procedure over the period (its end taken to 23:59:57).
std::string RunPaymentVariance(const std::string& regionTypeCode, basic::Date periodStart, basic::Date periodEnd,
                               const std::string& templateDir, QWidget* owner);
// The KHVBatchExport procedure fills a work table with the period's payments (both days
// included); its rows go to a CSV file the user names, and the table is dropped.
std::string RunReductionExport(basic::Date periodStart, basic::Date periodEnd, const std::string& templateDir,
                               QWidget* owner);

}  // namespace reports
