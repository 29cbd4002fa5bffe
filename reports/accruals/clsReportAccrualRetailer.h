#pragma once
// The retailer accrual report: a period's accrual plans, payments and sales of the retailers
// as a workbook, in three forms the Reports window chooses ("Accrual Rebates"):
//   - the detail statement (AccrualRetailerDetail.xlt, sheet "Retailer"): one numbered block
//     per customer and page, with its quarterly payments and sales, mills and plan lines;
//   - the summary statement (AccrualRetailerSummary.xlt, sheet "Retail Summary"): blocks filling
//     the pages, a subtotal after each run of customers of one country and direct status, the
//     mills' subtotals, and one workbook per FTM or RSM when sorted by them;
//   - the executive summary (RetailerExecAccrualSummary.xlt) through the template report engine,
//     with a totals line after each section of direct and other customers.
// One object runs one report. The work tables it is handed are dropped, and its workbook closed,
// however the run ends.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/clsDateUtil.h"
#include "common/clsUtil.h"
#include "platform/basic/Variant.h"
#include "platform/workbook/Workbook.h"
#include "reports/IReportCriteria.h"
#include "reports/accruals/AccrualBlocks.h"
#include "reports/IReportSimple.h"
#include "reports/clsExcelWorksheetFormat.h"
#include "reports/clsGeneratorState.h"
#include "reports/sales/SalesWorkbook.h"

namespace ado { class Recordset; }

class clsReportAccrualRetailer : public IReportSimple {
public:
    clsReportAccrualRetailer();
    ~clsReportAccrualRetailer() override;
    clsReportAccrualRetailer(const clsReportAccrualRetailer&) = delete;
    clsReportAccrualRetailer& operator=(const clsReportAccrualRetailer&) = delete;

    // The report run: the dates are the period pickers' short-date texts, used unchanged for the
    // procedures and the page header. Returns the path of the workbook saved last, or "" when
    // the last save was cancelled.
    std::string CreateReport(const std::string& StartDate, const std::string& EndDate, const std::string& sTemplateDir,
                             IReportCriteria& fCaller);

    // The executive summary's hooks (the engine calls them).
    bool PreserveLastBlockForSummary() override { return false; }
    bool CustomFormatting(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat, clsGeneratorState& oGenState,
                          int32_t& lCustomerRow, int32_t& lNextCustomerRow, const std::string& sPrintTitles,
                          const std::string& sCustomerArea) override;
    int32_t CustomAfterRow(workbook::Worksheet&, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t& lCustomerRow,
                           int32_t&, int32_t, const std::string&, const std::string&) override {
        return lCustomerRow;
    }
    int32_t CustomEndOfSection(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat,
                               clsGeneratorState& oGenState, int32_t& lFirstCustomerRow, int32_t& lNextCustomerRow,
                               int32_t& nCols, int32_t ReportOptions, const std::string& sLabel) override;
    void CustomEndOfReport(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat, clsGeneratorState& oGenState,
                           int32_t& lFirstCustomerRow, int32_t& lNextCustomerRow, int32_t& nCols,
                           int32_t ReportOptions, const std::string& sLabel) override;
    void CustomBeginReport(workbook::Worksheet&, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t&, int32_t&,
                           int32_t, const std::string&, const std::string&) override {}
    int32_t CustomBeforeRow(workbook::Worksheet&, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t& lCustomerRow,
                            int32_t&, int32_t, const std::string&, const std::string&) override {
        return lCustomerRow;
    }

    // The totals line of a section ended above `row` (row + 1 is the totals row); public for
    // the tests of its rules.
    void PopulateSectionTotals(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat, int32_t& row, int32_t nCols);
    void setSectionRows(int32_t firstRow, int32_t rulesRow) { execFirstRow_ = firstRow; execRulesRow_ = rulesRow; }

    // The two cell writers of the statement blocks, on the open statement sheet (public for the
    // tests of their rules).
    void SetCheckedValue(int32_t row, int32_t column, const basic::Variant& value, const std::string& format,
                         int32_t typeCode);
    void AccumulateValue(int32_t row, int32_t column, const basic::Variant& value, const std::string& format,
                         int32_t typeCode);
    // Binds the writers to a sheet without a run (tests).
    void setTargetSheet(std::shared_ptr<workbook::Worksheet> sheet);

private:
    // The named cells of the statement's template (BlockGeometry), with its own.
    struct Geometry : accruals::BlockGeometry {
        int32_t accrualRow = 0, accrualColumn = 0;
        int32_t priorRow = 0, priorColumn = 0;
    };

    // 17.101: the frame.
    void OpenWorkBook(const std::string& sTemplateDir, IReportCriteria& fCaller);
    std::string CloseWorkBook(IReportCriteria& fCaller);
    std::string SaveWorkbook(IReportCriteria& fCaller);
    void ReleaseWorkBook();
    void PopulateExpirationDate(int32_t regionID, int32_t row);
    void readGeometry();
    workbook::Range copyShape() const;
    // Inserts `count` rows below `row`, formatted as it; the cells of `keepColumns` are copied
    // into them from `sourceRow` (a row still as the template has it), formulas moved along.
    void InsertRowsBelow(int32_t row, int32_t count, const std::vector<int32_t>& keepColumns = {},
                         int32_t sourceRow = 0);

    // 17.102 and 17.103: the detail statement and the block writers.
    void PopulateAccrualDetail();
    void PopulateDetail(ado::Recordset& rs, int32_t regionID, int32_t planID, int32_t blockRow, int32_t firstRow,
                        int32_t lastRow);
    void PopulateMillAllocationPercent(int32_t planID, int32_t regionID, int32_t firstMillRow, int32_t lastMillRow);
    bool GetNextMillAllocation(ado::Recordset& plan, ado::Recordset& paid, const basic::Variant& totalPayments,
                               std::string& millName, basic::Variant& paidShare, basic::Variant& planPercent,
                               bool& realMill);
    void PopulatePayments(int32_t regionID, int32_t row);
    void PopulateSales(int32_t regionID, int32_t row, int32_t priorYear);
    void PopulatePriorYearSales(int32_t regionID, int32_t row);

    // 17.104: the summary statement.
    void PopulateAccrualSummary(const std::string& sTemplateDir, IReportCriteria& fCaller);
    int32_t PopulateSubtotals(int32_t blockRow, int32_t firstRow, const std::string& label, bool pageBreak);
    void PopulateMillSubtotals(int32_t blockRow);

    // 17.105: the executive summary.
    std::string CreateExecSummary(const std::string& sTemplateDir, IReportCriteria& fCaller);

    // Runs ReportRetailerAccrual and returns the work table's name; the table is dropped when
    // the run ends, however it ends.
    std::string accrualWorkTable(int32_t summary, int32_t orderBy);
    void dropWorkTables();
    workbook::Range cell(int32_t row, int32_t column) const { return sheet_->Cells(row, column); }
    std::string address(int32_t row, int32_t column) const;

    std::string startDate_, endDate_;
    int32_t regionID_ = 0, managerID_ = 0;
    // The open statement workbook; state_, format_ and sheet_ are its (or, in the rules' tests,
    // a bare sheet's).
    reports::sales::ReportWorkbook book_;
    std::shared_ptr<clsGeneratorState> state_;
    std::shared_ptr<clsExcelWorksheetFormat> format_;
    std::shared_ptr<workbook::Worksheet> sheet_;
    clsUtil util_;
    clsDateUtil dateUtil_;
    bool summaryLayout_ = false;
    bool perGroup_ = false;
    std::string groupText_;
    std::vector<std::string> millTable_;
    std::map<std::string, int32_t> millIndex_;   // lower-cased name → position (1, 2, …)
    int32_t millAccrualOffset_ = 6;
    int32_t inserted_ = 0;   // rows inserted into the block being written
    int32_t execFirstRow_ = 0, execRulesRow_ = 0;
    std::string keptName_;
    std::string lastSaved_;
    Geometry g_;
    std::vector<std::string> workTables_;
};
