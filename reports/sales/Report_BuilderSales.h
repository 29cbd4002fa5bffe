#pragma once
// The builder sales detail workbook: one line per actual amount of the chosen builder and the
// builders below it in the period (date, amount, base description), under the builder's name.
#include <cstdint>
#include <memory>
#include <string>

#include "common/clsDateUtil.h"
#include "platform/basic/Variant.h"
#include "reports/IReportCriteria.h"

namespace reports::sales { class ReportWorkbook; }
namespace ado { class Recordset; }

class Report_BuilderSales {
public:
    Report_BuilderSales();
    ~Report_BuilderSales();
    // The path saved, or "" when nothing was saved. The lines are written whatever the
    // window's hidden Summary box holds.
    std::string CreateReport(int32_t RegionID, const basic::Variant& StartDate, const basic::Variant& EndDate,
                             const std::string& sTemplateDir, IReportCriteria& fCaller);

private:
    void PopulateReportDetail();
    void PopulateDetail(ado::Recordset& rs, int32_t builderRegionID, int32_t& row);

    clsDateUtil dateUtil_;
    std::unique_ptr<reports::sales::ReportWorkbook> book_;
    int32_t regionID_ = 0;
    std::string startText_;
    std::string endText_;
};
