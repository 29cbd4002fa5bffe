#pragma once
// The template report engine. It turns up to three queries into a workbook made from a
// template (report mode), or one query into a CSV file (list mode). A caller makes one engine
// per report run, sets its options, calls CreateReport and gets back the path of the saved
// file, or "" when the user cancelled.
//
// The template's active sheet names Customer_Area (the first detail block: fields are written
// from its first column, its rows above the last are heading rows) and Copy_Area (the block
// duplicated for each output row); optionally Report_Name ("Builder " or "Retailer " goes in
// front of its value), Report_Total (blocks are then inserted above it rather than copied
// over what lies below), Customer_Name (its font is given to each block's first cell) and
// the heading ranges Custom_Headings_1..3 / Custom_HeadingsA_0..3; "[Report Period]" in the
// centre header becomes "From mm/dd/yyyy to mm/dd/yyyy". Report_Total and every merged area
// below Copy_Area must lie within Copy_Area's columns (blocks are inserted and deleted within
// them); a template that breaks the rule is refused with an error naming it.
//
// Query texts carry "@RegionTypeCode" (every one replaced by the code, unquoted) and
// "@StartDate", "@EndDate" (the first of each replaced by the quoted period text).
// A report class that adds section headings or totals implements IReportSimple and hands
// itself to the engine with setParentObject; the engine calls it during the fill.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/clsDateUtil.h"
#include "common/clsUtil.h"
#include "platform/basic/Error.h"
#include "platform/basic/Variant.h"
#include "reports/IReportSimple.h"
#include "reports/clsExcelWorksheetFormat.h"
#include "reports/clsGeneratorState.h"

class QWidget;
namespace ado { class Recordset; }
namespace workbook { class Application; class Workbook; class Worksheet; }

// The engine refuses a second report on one object, and hooks in list mode.
constexpr int32_t kReportEngineReused = basic::err::UserBase + 0x660;
constexpr int32_t kReportHooksInListMode = basic::err::UserBase + 0x661;
// A template whose Report_Total or a merged area below Copy_Area reaches past Copy_Area's columns.
constexpr int32_t kReportTemplateLayout = basic::err::UserBase + 0x662;

// The optional part of a report run, each by its name:
//     engine.CreateReport(…, QuerySQLa, {.bNoClose = true});
struct ReportSimpleOptions {
    std::string QuerySQLb = "";            // the second and third queries, "" for none
    std::string QuerySQLc = "";
    bool bDeleteEmptyRows = false;
    bool bNoClose = false;            // the workbook stays open for the caller (the result is "")
    bool bSimpleListReport = false;   // QuerySQLa's rows go to a CSV file; no workbook is opened
};

class Report_Simple {
public:
    using Options = ReportSimpleOptions;
    Report_Simple();
    ~Report_Simple();
    Report_Simple(const Report_Simple&) = delete;
    Report_Simple& operator=(const Report_Simple&) = delete;

    // Sets the print area (A1 to LastRow, LastColumn, when LastRow > 1), asks where to save
    // ("Save Report", an Excel workbook) and saves, then closes the workbook unsaved and quits
    // the application. Returns the file written, or "" when nothing was saved.
    std::string CloseWorkBook(QWidget* fCaller);
    // Makes another sheet of the open workbook the target; the first switch remembers the
    // sheet it leaves. LastRow and LastColumn follow that sheet's Customer_Area.
    void setAlternateWorkSheet(std::shared_ptr<workbook::Worksheet> shtAlt);
    void RestoreDefaultWorkSheet();
    // One report run. sSheetName is accepted and not used (the template's active sheet is
    // filled). The dates are dates or date texts. With bNoClose the caller ends the run with
    // CloseWorkBook.
    std::string CreateReport(const std::string& RegionTypeCode, const std::string& sTemplateName,
                             const std::string& sSheetName, const basic::Variant& StartDate,
                             const basic::Variant& EndDate, const std::string& sTemplateDir, QWidget* fCaller,
                             const std::string& QuerySQLa, const ReportSimpleOptions& options = {});
    // List mode: runs QuerySQLa, asks for a CSV file ("Create Reduction Header File") and
    // writes a heading line of field names and one line per row (UTF-8, CR LF). "" when the
    // dialog was cancelled.
    std::string PopulateListDetail(const std::string& QuerySQLa, const std::string& QuerySQLb,
                                   const std::string& QuerySQLc, const std::string& RegionTypeCode, QWidget* fCaller,
                                   bool bDeleteEmptyRows, int16_t nKeepBlankRows);
    // Fills the target sheet from the queries (see Report_SimpleDetail.cpp).
    void PopulateReportDetail(const std::string& QuerySQLa, const std::string& QuerySQLb,
                              const std::string& QuerySQLc, const std::string& RegionTypeCode, bool bDeleteEmptyRows,
                              int16_t nKeepBlankRows);

    // The report class taking part in the fill; it outlives the engine (it owns it).
    void setParentObject(IReportSimple* hooks) { hooks_ = hooks; }
    void setUseGreenBarOutput(bool on) { useGreenBar_ = on; }
    void setReportChangeIndicator(std::string fieldName) { changeIndicator_ = std::move(fieldName); }
    // Recordset 1 to 3; another number raises 9.
    void setSkipFields(int16_t recordset, int32_t count);
    void setHiddenFields(int16_t recordset, int32_t count);
    void setVirtualFields(int16_t recordset, int32_t count);
    void setOffsetDirection(int32_t direction) { offsetDirection_ = direction; }
    void setReportOptions(int32_t options) { reportOptions_ = options; }

    // The state and format objects of the open workbook; null when none is open.
    const std::shared_ptr<clsGeneratorState>& GenStateObject() const { return state_; }
    const std::shared_ptr<clsExcelWorksheetFormat>& GenFormatObject() const { return format_; }
    const std::shared_ptr<workbook::Worksheet>& TargetWorksheet() const { return target_; }

private:
    struct Fill;
    using RecordsetList = std::vector<std::shared_ptr<ado::Recordset>>;

    void OpenTemplate(const std::string& sTemplateDir);
    void CheckTemplateLayout(const std::string& templatePath);
    std::string SaveWorkbook(QWidget* fCaller);
    void RunReportQuery(const std::string& query, const std::string& RegionTypeCode, RecordsetList& recordsets);
    void PopulateList(ado::Recordset& rs, std::string& out, bool& headerWritten);
    void readCustomerArea();
    void release();
    static int32_t& fieldSetting(std::vector<int32_t>& values, int16_t recordset);

    std::unique_ptr<workbook::Application> application_;
    std::shared_ptr<workbook::Workbook> workbook_;
    std::shared_ptr<workbook::Worksheet> target_;
    std::shared_ptr<workbook::Worksheet> defaultSheet_;
    std::shared_ptr<clsGeneratorState> state_;
    std::shared_ptr<clsExcelWorksheetFormat> format_;
    IReportSimple* hooks_ = nullptr;
    clsUtil util_;
    clsDateUtil dateUtil_;
    std::string startDateText_;
    std::string endDateText_;
    std::string templateName_;
    int32_t reportOptions_ = 0;
    std::string changeIndicator_;
    bool useGreenBar_ = false;
    int32_t offsetDirection_ = 0;
    std::vector<int32_t> skipFields_{0, 0, 0};
    std::vector<int32_t> hiddenFields_{0, 1, 1};
    std::vector<int32_t> virtualFields_{0, 0, 0};
    bool used_ = false;
};
