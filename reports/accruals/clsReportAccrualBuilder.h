#pragma once
// The builder accrual report: a period's builder accrual plans with their actual amounts,
// payments, mills and plan lines, in four forms the Reports window chooses ("Accrual Rebates"
// under the builder reports):
//   - the detail workbook (AccrualBuilderDetail.xlt, sheet "Builder"): one numbered block per
//     plan and page;
//   - the summary workbook (AccrualBuilderSummary.xlt, sheet "Builder Summary"): blocks filling
//     the pages and a "Report Summary" block, one workbook per FTM or RSM when sorted by them;
//   - the executive summary (BuilderExecSummary.xlt) and the executive accrual summary
//     (BuilderExecAccrualSummary.xlt) through the template report engine, a builder's figures,
//     its mills' accruals and their payments side by side.
// One object runs one report. Its workbook is closed, and the work tables it is handed are
// dropped, however the run ends.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "common/clsDateUtil.h"
#include "common/clsUtil.h"
#include "data/SQLExec.h"
#include "platform/basic/Variant.h"
#include "reports/IReportCriteria.h"
#include "reports/accruals/AccrualBlocks.h"
#include "reports/IReportSimple.h"
#include "reports/sales/SalesWorkbook.h"

namespace ado { class Recordset; }

class clsReportAccrualBuilder : public IReportSimple {
public:
    clsReportAccrualBuilder() = default;
    clsReportAccrualBuilder(const clsReportAccrualBuilder&) = delete;
    clsReportAccrualBuilder& operator=(const clsReportAccrualBuilder&) = delete;

    // The report run over the period pickers' short-date texts, used unchanged for the
    // procedures and the page header. Returns the path of the workbook saved last, or "" when
    // the last save was cancelled.
    std::string CreateReport(const std::string& StartDate, const std::string& EndDate, const std::string& sTemplateDir,
                             IReportCriteria& fCaller);
    // The summary workbook(s), on the open summary workbook; the last stays open for CreateReport.
    void PopulateAccrualSummary(const std::string& sTemplateDir, IReportCriteria& fCaller);

    // The executive summaries' hooks: the heading row under Custom_HeadingsA_2 filled right in
    // the executive accrual summary, and six more rows in the print area.
    bool PreserveLastBlockForSummary() override { return false; }
    bool CustomFormatting(workbook::Worksheet&, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t&, int32_t&,
                          const std::string&, const std::string&) override {
        return false;
    }
    int32_t CustomAfterRow(workbook::Worksheet&, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t& lCustomerRow,
                           int32_t&, int32_t, const std::string&, const std::string&) override {
        return lCustomerRow;
    }
    int32_t CustomEndOfSection(workbook::Worksheet&, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t&, int32_t&,
                               int32_t&, int32_t, const std::string&) override {
        return 0;
    }
    void CustomEndOfReport(workbook::Worksheet&, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t&,
                           int32_t& lNextCustomerRow, int32_t&, int32_t, const std::string&) override {
        lNextCustomerRow += 6;
    }
    void CustomBeginReport(workbook::Worksheet& sht, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t&, int32_t&,
                           int32_t, const std::string&, const std::string&) override;
    int32_t CustomBeforeRow(workbook::Worksheet&, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t& lCustomerRow,
                            int32_t&, int32_t, const std::string&, const std::string&) override {
        return lCustomerRow;
    }
    void setHeadingFill(bool fill) { headingFill_ = fill; }

private:
    // The named cells of the statement's template (BlockGeometry), with its own.
    struct Geometry : accruals::BlockGeometry {
        int32_t averageRow = 0, averageColumn = 0;       // Avg_Floor_Start
        int32_t floorsRow = 0, floorsColumn = 0;         // Accrual_Floors
        int32_t balanceRow = 0, balanceColumn = 0;       // Accrual_Balance (summary)
    };

    // 17.201: the frame and the detail workbook.
    void OpenWorkBook(const std::string& sTemplateDir);
    std::string CloseWorkBook(IReportCriteria& fCaller);
    void readGeometry();
    workbook::Range copyShape() const;
    void PopulateAccrualDetail();
    std::string CreateExecSummary(const std::string& sTemplateDir, IReportCriteria& fCaller);

    // 17.202: the block writers.
    void PopulateDetail(ado::Recordset& rs, int32_t regionID, int32_t planID, int32_t blockRow, int32_t row,
                        int32_t lastRow);
    void PopulateSales(int32_t regionID, int32_t row);
    void PopulatePayments(int32_t regionID, int32_t row);
    void PopulateMillAllocationPercent(int32_t planID, int32_t regionID, int32_t row, int32_t lastMillRow);
    void PopulatePriorYearSales(int32_t regionID, int32_t row);
    void PopulateExpirationDate(int32_t regionID, int32_t row);

    // 17.203: the summary workbook.
    int32_t PopulateSubtotals(int32_t row, bool pageBreak);
    void PopulateMillSubtotals(int32_t row);

    // Runs a work-table procedure and returns the table's name; the table is dropped when the
    // run ends, however it ends.
    std::string workTable(const std::string& procedure, const SQLExec::ParamList& params);
    std::string accrualWorkTable(int32_t summary, int32_t orderBy);
    workbook::Worksheet& sheet() { return book_.sheet(); }
    workbook::Range cell(int32_t row, int32_t column) { return book_.sheet().Cells(row, column); }
    std::string address(int32_t row, int32_t column) const;

    std::string startDate_, endDate_;
    int32_t regionID_ = 0, managerID_ = 0;
    reports::sales::ReportWorkbook book_;
    std::list<reports::sales::WorkTableGuard> workTables_;
    clsUtil util_;
    clsDateUtil dateUtil_;
    bool summary_ = false;
    bool perGroup_ = false;
    bool headingFill_ = false;
    std::string groupText_;
    std::string keptName_;
    std::vector<std::string> millTable_;
    std::map<std::string, int32_t> millIndex_;   // lower-cased name → position (1, 2, …)
    int32_t millAccrualOffset_ = 6;
    int32_t inserted_ = 0;   // rows inserted into the block being written
    Geometry g_;
};
