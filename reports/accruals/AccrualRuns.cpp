/*
 * Entry points that each build one accrual report object and call its CreateReport with the dates
 * from the criteria as short-date text, the template folder and the criteria themselves, returning
 * whatever the report returns. Only the mills run and the incentive request choose their dates
 * differently.
 */
#include "reports/accruals/AccrualRuns.h"

#include "platform/basic/Variant.h"
#include "reports/accruals/clsReportAccrualBuilder.h"
#include "reports/accruals/clsReportAccrualMills.h"
#include "reports/accruals/clsReportAccrualRetailer.h"
#include "reports/accruals/clsReportIncentiveRequest.h"

namespace reports {

namespace {
// A picker's date as the reports take it: the short-date text, without a time of day.
std::string dateText(basic::Date date) { return basic::CStr(basic::Variant(date.datePart())); }
}  // namespace

std::string RunAccrualRetailer(IReportCriteria& criteria) {
    clsReportAccrualRetailer report;
    return report.CreateReport(dateText(criteria.PeriodStart()), dateText(criteria.PeriodEnd()), criteria.TemplateFolder(),
                               criteria);
}

std::string RunAccrualMills(IReportCriteria& criteria) {
    clsReportAccrualMills report;
    // A summary without the executive summary runs on the report year, passing it as both the
    // start and the end; every other choice uses the period's start and end.
    if (criteria.Summary() == 1 && criteria.ExecSummary() != 1) {
        const std::string year = dateText(criteria.ReportYear());
        return report.CreateReport(year, year, criteria.TemplateFolder(), criteria);
    }
    return report.CreateReport(dateText(criteria.PeriodStart()), dateText(criteria.PeriodEnd()), criteria.TemplateFolder(),
                               criteria);
}

std::string RunAccrualBuilder(IReportCriteria& criteria) {
    clsReportAccrualBuilder report;
    return report.CreateReport(dateText(criteria.PeriodStart()), dateText(criteria.PeriodEnd()), criteria.TemplateFolder(),
                               criteria);
}

std::string RunIncentiveRequest(int32_t mode, IReportCriteria& criteria) {
    clsReportIncentiveRequest report;
    // The incentive request takes only the report year, along with the caller's mode.
    return report.CreateReport(dateText(criteria.ReportYear()), mode, criteria.TemplateFolder(), criteria);
}

}  // namespace reports
