#pragma once
// The mill accrual report ("Accrual Mill Allocation"): how rebate costs fall on the mills, in
// the sheet "Mill Summary" of one of two templates:
//   - the allocation summary (AccrualMillsSummary.xlt): for the period, one line per mill with
//     its share of the retailer and of the builder accruals; mills with neither are left out;
//   - the payment summary ("Payments" ticked, AccrualMillPaymentSummary.xlt): for the year of
//     the dates, the retailer and the builder mill payments of each mill by month, and a sorted
//     list of every mill met.
// One object runs one report; its workbook is closed however the run ends.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/clsDateUtil.h"
#include "platform/workbook/Workbook.h"
#include "reports/IReportCriteria.h"
#include "reports/clsGeneratorState.h"

namespace ado { class Recordset; }

class clsReportAccrualMills {
public:
    clsReportAccrualMills();
    ~clsReportAccrualMills();
    clsReportAccrualMills(const clsReportAccrualMills&) = delete;
    clsReportAccrualMills& operator=(const clsReportAccrualMills&) = delete;

    // The dates are short-date texts (the year picker's date twice for the payment summary).
    // Returns the saved workbook's path, or "" when the save was cancelled.
    std::string CreateReport(const std::string& StartDate, const std::string& EndDate, const std::string& sTemplateDir,
                             IReportCriteria& fCaller);

    // The first line of payment block k (1 to 3): F + (N + R + 1) × (k − 1), with F the row of
    // First_Mill_Name, N the row count and R the first row of Mill_Area.
    static int32_t PaymentBlockRow(int32_t millNameRow, int32_t millAreaRows, int32_t millAreaRow, int32_t block);

private:
    std::string SaveWorkbook(IReportCriteria& fCaller);
    void PopulateMillSummary();
    void PopulateMillPaymentSummary();
    void PopulateMillAllocationPercent(ado::Recordset& rs, int32_t row, int32_t offset, const std::string& field);
    void PopulateMillPayment(ado::Recordset& rs, int32_t row);
    std::shared_ptr<ado::Recordset> millAccrual(int32_t summary);
    void release();

    std::string startDate_, endDate_;
    std::shared_ptr<clsGeneratorState> state_;
    std::unique_ptr<workbook::Application> application_;
    std::shared_ptr<workbook::Workbook> workbook_;
    std::shared_ptr<workbook::Worksheet> sheet_;
    clsDateUtil dateUtil_;
    std::vector<std::string> millNames_;   // each name once (any case), in the order first met
    int32_t nameColumn_ = 0;
};
