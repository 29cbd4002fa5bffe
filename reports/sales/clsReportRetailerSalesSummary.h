#pragma once
// The retailer sales by state workbook: every top-level retailer with one row per state of its
// tree, the period's sales of each print-visible product in that state, and a row total.
// Nothing in the program offers it yet; a caller creates the class and runs it.
#include <cstdint>
#include <memory>
#include <string>

#include "common/HashTable.h"
#include "reports/IReportCriteria.h"

namespace reports::sales { class ReportWorkbook; }

class clsReportRetailerSalesSummary {
public:
    clsReportRetailerSalesSummary();
    ~clsReportRetailerSalesSummary();
    // The dates go as given into the sales query and the date range cell. Returns the path
    // saved, or "" when the save dialog was cancelled.
    std::string CreateReport(const std::string& StartDate, const std::string& EndDate, const std::string& TemplateDir,
                             IReportCriteria& Caller);

private:
    void PopulateReport();
    void IndexProductIDColumns();
    int32_t PopulateRetailers();
    int32_t PopulateRetailerStates(int32_t Row, int32_t RootID);
    void PopulateSales();

    std::unique_ptr<reports::sales::ReportWorkbook> book_;
    std::string startDate_;
    std::string endDate_;
    HashTable productColumns_;
};
