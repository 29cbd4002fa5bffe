#pragma once
// The retailer sales workbook: the detail page (customer blocks with product subtotals), the
// summary page, the product blocks, and the executive monthly path (the monthly sales, the
// executive summary and the executive detail workbooks with mill allocation rows under each
// retailer and a mill accrual section per group of retailers), which runs the template
// report engine with this class as its hooks.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/clsDateUtil.h"
#include "common/clsUtil.h"
#include "platform/basic/Variant.h"
#include "reports/IReportCriteria.h"
#include "reports/IReportSimple.h"

namespace ado { class Recordset; }
namespace reports::sales { class ReportWorkbook; }

// Which workbook a run writes, from the Reports window's boxes and the chosen customer and
// distributor. A box the chosen option hides does not steer it: "Retail KPX Sales - By
// Product" (sort 4) always writes the detail page with customer blocks.
enum class RetailSalesOutput { Executive, Summary, Detail, ProductBlocks };
RetailSalesOutput ChooseRetailSalesOutput(int32_t regionID, int32_t distributorID, int summary, int execSummary,
                                          int32_t sortIndex);

// The executive variants: 0 the monthly sales workbook, 1 the executive summary, 2 the
// executive detail.
enum class ExecSalesVariant { MonthlySales, ExecutiveSummary, ExecutiveDetail };
ExecSalesVariant ChooseExecSalesVariant(int32_t regionID, int32_t distributorID, int summary, int execSummary);
const char* ExecSalesTemplate(ExecSalesVariant variant);

// "EXEC RetailerSalesSummaryReport region, distributor, 'start', 'end', kpx, summary, sort".
std::string RetailerSalesQuery(int32_t regionID, int32_t distributorID, const std::string& startText,
                               const std::string& endText, bool kpxOnly, bool summary, int32_t sortIndex);

// The mill queries of the executive workbooks: the allocation percentages of the year's
// retailer accrual plans, and the mill payments of the period by month (each allocation
// payment's adjustments summed before they are added, so a payment counts once).
std::string ExecMillAllocationQuery(const std::string& year);
std::string ExecMillPaymentQuery(const std::string& startText, const std::string& endText);

class Report_RetailSales : public IReportSimple {
public:
    Report_RetailSales();
    ~Report_RetailSales() override;

    // The path saved, or "" when the user cancelled the save.
    std::string CreateReport(int32_t RegionID, int32_t DistributorID, const basic::Variant& StartDate,
                             const basic::Variant& EndDate, const std::string& TemplateDir, IReportCriteria& Caller);

    // The report engine's hooks (executive path).
    bool PreserveLastBlockForSummary() override { return preserve_; }
    bool CustomFormatting(workbook::Worksheet&, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t&, int32_t&,
                          const std::string&, const std::string&) override {
        return false;
    }
    int32_t CustomAfterRow(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat, clsGeneratorState& oGenState,
                           int32_t& lCustomerRow, int32_t& nCols, int32_t ReportOptions,
                           const std::string& CustomerName, const std::string& OtherName) override;
    int32_t CustomEndOfSection(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat,
                               clsGeneratorState& oGenState, int32_t& lFirstCustomerRow, int32_t& lNextCustomerRow,
                               int32_t& nCols, int32_t ReportOptions, const std::string& sLabel) override;
    void CustomEndOfReport(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat, clsGeneratorState& oGenState,
                           int32_t& lFirstCustomerRow, int32_t& lNextCustomerRow, int32_t& nCols,
                           int32_t ReportOptions, const std::string& sLabel) override;
    void CustomBeginReport(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat, clsGeneratorState& oGenState,
                           int32_t& lNextCustomerRow, int32_t& nCols, int32_t ReportOptions,
                           const std::string& sAltSheetName, const std::string& sChartName) override;
    int32_t CustomBeforeRow(workbook::Worksheet&, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t& lCustomerRow,
                            int32_t&, int32_t, const std::string&, const std::string&) override {
        return lCustomerRow;
    }

    // The mill accrual section (mode 1) or the subtotal row (mode 0) after a group of retailers.
    void PopulateSectionTotals(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat, int32_t& firstRow,
                               int32_t& nextRow, int32_t& nCols, int32_t mode, const std::string& label);
    void AddMillName(const std::string& name);
    const std::vector<std::string>& MillNames() const { return millNames_; }
    // The group name of a section label: the label without its first letter, trimmed, with
    // " (Direct)" when that letter is "Y".
    static std::string GroupName(const std::string& label);

private:
    struct MillRow {
        std::string retailer, mill;
        basic::Variant percent;
        std::string isRealMill;
        std::vector<basic::Variant> amounts;
    };
    struct MillResult {
        std::vector<MillRow> rows;
        size_t at = 0;
        bool atEnd() const { return at >= rows.size(); }
    };

    std::string CreateExecReport(const std::string& TemplateDir, IReportCriteria& Caller);
    void OpenWorkBook(const std::string& TemplateDir);
    std::shared_ptr<ado::Recordset> RunSalesQuery(IReportCriteria& Caller, bool summary);
    void PopulateReportDetail(IReportCriteria& Caller);
    void PopulateReportSummary(IReportCriteria& Caller);
    void PopulateDetail(ado::Recordset& rs, int32_t RetailerRegionID, int32_t& Row, int32_t& NextRow, bool DetailMode);
    void PopulateProductDetail(ado::Recordset& rs, int32_t& Row, int32_t& NextRow, bool DetailMode);
    void PopulateProductSubtotal(int32_t& GroupFirstRow, int32_t& Row, int32_t& NextRow, const std::string& ProductDesc);
    void PopulateSubtotals(int32_t FirstRow, int32_t EndRow, int32_t TargetRow);
    void WriteDetailColumns(ado::Recordset& rs, int32_t Row, std::vector<basic::Variant>& previous, bool DetailMode);
    void WriteGrandTotal(int32_t NextRow, bool summaryPage);

    static MillResult ReadMillResult(const std::string& sql, bool payments);
    static std::pair<std::string, std::string> SeekRetailerRow(MillResult* result, const std::string& name);
    bool MillRowsExhausted() const;
    void PopulateMillAllocation(workbook::Worksheet& sht, int32_t k);
    void PopulateMillPayment(workbook::Worksheet& sht, int32_t k);

    clsUtil util_;
    clsDateUtil dateUtil_;
    std::unique_ptr<reports::sales::ReportWorkbook> book_;
    int32_t regionID_ = 0;
    int32_t distributorID_ = 0;
    std::string startText_;
    std::string endText_;
    bool summaryFlag_ = false;

    // The executive path.
    bool preserve_ = false;
    std::unique_ptr<MillResult> allocations_;
    std::unique_ptr<MillResult> payments_;
    std::map<std::string, size_t> millIndex_;       // upper-cased name → index, from 1
    std::vector<std::string> millNames_;
    int32_t rowsPerPage_ = 0;
    int32_t rowsOnPage_ = 0;
    int32_t sectionRow_ = 0;
    std::string lastCustomerName_;
};
