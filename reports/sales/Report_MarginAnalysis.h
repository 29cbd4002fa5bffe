#pragma once
// The margin analysis workbook for the year of the start date: on "Master" one line per
// distributor, location, national and local retailer and builder of the year (repeated cells
// blanked), a copy of Master per active regional sales manager showing the manager's lines and
// columns, and on the two formula sheets the retailers' accrual percentages and the builders'
// rebate rates as four named lists. The Reports window keeps its option hidden; a caller
// creates the class and runs it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/clsDateUtil.h"
#include "platform/basic/Variant.h"
#include "reports/IReportCriteria.h"
#include "reports/IReportSimple.h"

class Report_Simple;
namespace workbook { class Worksheet; }

// The LIKE operand that matches every text beginning with the name taken literally: apostrophes
// doubled, the pattern characters % _ [ and the escape character ! escaped:
// "O'Brien_" → 'O''Brien!_%' ESCAPE '!'.
std::string LikePrefixOperand(const std::string& name);
// A manager's short name: the name up to its first comma, or the name without trailing blanks.
std::string ManagerShortName(const std::string& managerName);

class Report_MarginAnalysis : public IReportSimple {
public:
    Report_MarginAnalysis();
    ~Report_MarginAnalysis() override;
    // The region and distributor are accepted and not used. The saved path, or "".
    std::string CreateReport(int32_t RegionID, int32_t DistributorID, const basic::Variant& StartDate,
                             const basic::Variant& EndDate, const std::string& sTemplateDir, IReportCriteria& fCaller);

    bool PreserveLastBlockForSummary() override { return false; }
    bool CustomFormatting(workbook::Worksheet&, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t&, int32_t&,
                          const std::string&, const std::string&) override {
        return false;
    }
    int32_t CustomAfterRow(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat, clsGeneratorState& oGenState,
                           int32_t& lCustomerRow, int32_t& nCols, int32_t ReportOptions,
                           const std::string& CustomerName, const std::string& OtherName) override;
    int32_t CustomEndOfSection(workbook::Worksheet&, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t&, int32_t&,
                               int32_t&, int32_t, const std::string&) override {
        return 0;
    }
    void CustomEndOfReport(workbook::Worksheet&, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t&, int32_t&,
                           int32_t&, int32_t, const std::string&) override {}
    void CustomBeginReport(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat, clsGeneratorState& oGenState,
                           int32_t& lNextCustomerRow, int32_t& nCols, int32_t ReportOptions,
                           const std::string& sAltSheetName, const std::string& sChartName) override;
    int32_t CustomBeforeRow(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat, clsGeneratorState& oGenState,
                            int32_t& lCustomerRow, int32_t& nCols, int32_t ReportOptions,
                            const std::string& CustomerName, const std::string& OtherName) override;

private:
    std::string PopulateMasterReport(const std::string& sTemplateDir, IReportCriteria& fCaller);
    void PopulateManagerSheets(Report_Simple& engine, const std::string& table);
    void FinishSheet(Report_Simple& engine, workbook::Worksheet& master);
    void WriteFormulaList(workbook::Worksheet& sheet, const std::string& sql, int32_t& titleRow, int32_t firstColumn,
                          const std::string& title, const std::string& name, bool retailers);

    clsDateUtil dateUtil_;
    std::string startText_;
    std::string endText_;
    bool beginDone_ = false;
    struct Manager {
        std::string shortName;
        std::shared_ptr<workbook::Worksheet> sheet;
    };
    std::vector<Manager> managers_;
    std::string column2_;
    std::string column3_;
};
