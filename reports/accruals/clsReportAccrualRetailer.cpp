// The retailer accrual report's frame (which statement runs, opening, saving and closing the
// statement workbook, the expiration date) and its executive summary with the engine's hooks.
// The block writers and the detail statement are in clsReportAccrualRetailerBlocks.cpp, the
// summary statement in clsReportAccrualRetailerSummary.cpp.
#include "reports/accruals/clsReportAccrualRetailer.h"

#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "reports/ExcelGeneric.h"
#include "reports/Report_Simple.h"
#include "reports/accruals/AccrualBlocks.h"
#include "reports/accruals/AccrualRules.h"

using basic::Variant;

clsReportAccrualRetailer::clsReportAccrualRetailer() = default;

// The CreateReport guard does the same cleanup. Here the work-table list is already empty and only
// the workbook is closed again.
clsReportAccrualRetailer::~clsReportAccrualRetailer() {
    dropWorkTables();
    ReleaseWorkBook();
}

// The executive summary returns straight from the engine, without opening the statement workbook
// or changing Excel's speed settings.
std::string clsReportAccrualRetailer::CreateReport(const std::string& StartDate, const std::string& EndDate,
                                                   const std::string& sTemplateDir, IReportCriteria& fCaller) {
    // However the run ends, its work tables are dropped and its workbook closed unsaved.
    struct Cleanup {
        clsReportAccrualRetailer& report;
        bool speedUp = false;
        // The speed settings are put back only when the run changed them and the book is still
        // open. The tables are dropped and the book released even if restoring fails.
        ~Cleanup() {
            try {
                if (speedUp && report.book_.isOpen()) ExcelGeneric::SpeedUpExcel(report.book_.application(), true, true);
            } catch (...) {
                // Restoring settings on the way out of a failed run: nothing more to do.
            }
            report.dropWorkTables();
            report.ReleaseWorkBook();
        }
    } cleanup{*this};
    try {
        state_ = std::make_shared<clsGeneratorState>();
        startDate_ = StartDate;
        endDate_ = EndDate;
        regionID_ = fCaller.RegionID();
        managerID_ = fCaller.ManagerID();
        if (fCaller.ExecSummary() == 1) return CreateExecSummary(sTemplateDir, fCaller);
        OpenWorkBook(sTemplateDir, fCaller);
        ExcelGeneric::SpeedUpExcel(book_.application(), false, true);
        // The flag is set right after the settings change, so a failure from here on still gets
        // them restored.
        cleanup.speedUp = true;
        if (fCaller.Summary() == 1) {
            perGroup_ = true;
            PopulateAccrualSummary(sTemplateDir, fCaller);
        } else {
            PopulateAccrualDetail();
        }
        ExcelGeneric::SpeedUpExcel(book_.application(), true, true);
        // The flag is cleared once the settings are restored, so the guard does not restore them a
        // second time.
        cleanup.speedUp = false;
        return CloseWorkBook(fCaller);
    } catch (...) { basic::Reraise("[clsReportAccrualRetailer_CreateReport]"); }
}

// summaryLayout_ is set before readGeometry, because only the summary layout reads Max_Page_Area.
// The state created in CreateReport is replaced by the open book's own state.
void clsReportAccrualRetailer::OpenWorkBook(const std::string& sTemplateDir, IReportCriteria& fCaller) {
    try {
        const bool summary = fCaller.Summary() == 1;
        if (summary) summaryLayout_ = true;
        book_.Open(sTemplateDir, summary ? "AccrualRetailerSummary.xlt" : "AccrualRetailerDetail.xlt",
                   summary ? "Retail Summary" : "Retailer", "From " + startDate_ + " to " + endDate_);
        state_ = book_.statePtr();
        format_ = book_.formatPtr();
        sheet_ = book_.sheetPtr();
        readGeometry();
    } catch (...) { basic::Reraise("[clsReportAccrualRetailer_OpenWorkBook]"); }
}

// The geometry is filled in a local copy and assigned in one step, so a lookup that throws leaves
// g_ unchanged. Each named cell is looked up once per opened workbook.
void clsReportAccrualRetailer::readGeometry() {
    Geometry g;
    auto at = [&](const char* name, int32_t& row, int32_t& column) {
        const workbook::Range r = sheet_->Range(name);
        row = r.Row();
        column = r.Column();
    };
    at("Customer_Name", g.nameRow, g.nameColumn);
    const workbook::Range copy = sheet_->Range("Copy_Area");
    g.copyRows = copy.RowsCount();
    g.copyColumns = copy.ColumnsCount();
    const workbook::Range area = sheet_->Range("Customer_Area");
    g.areaRow = area.Row();
    g.areaColumn = area.Column();
    g.areaRows = area.RowsCount();
    g.areaColumns = area.ColumnsCount();
    // In the detail layout, pageRows keeps the default that BlockGeometry gives it.
    if (summaryLayout_) g.pageRows = sheet_->Range("Max_Page_Area").RowsCount();
    at("Accrual_Annual_Sales", g.accrualRow, g.accrualColumn);
    at("First_Qtr_Payment", g.quarterRow, g.quarterColumn);
    at("Payment_Sales", g.salesRow, g.salesColumn);
    at("Total_Payments", g.totalRow, g.totalColumn);
    at("First_Mill_Name", g.millRow, g.millColumn);
    at("Prior_Year_Sales", g.priorRow, g.priorColumn);
    at("Expiration_Date", g.expirationRow, g.expirationColumn);
    g_ = g;
}

// The range runs from column 1 to copyColumns and starts on the customer-name row. For example,
// nameRow 8, copyRows 12 and copyColumns 10 give A8:J19.
workbook::Range clsReportAccrualRetailer::copyShape() const {
    return sheet_->Range(sheet_->Cells(g_.nameRow, 1), sheet_->Cells(g_.nameRow + g_.copyRows - 1, g_.copyColumns));
}

// Returns the relative A1-style address, for example "C12" for row 12, column 3.
std::string clsReportAccrualRetailer::address(int32_t row, int32_t column) const {
    return format_->ToRange(row, column).Address(false, false);
}

void clsReportAccrualRetailer::InsertRowsBelow(int32_t row, int32_t count, const std::vector<int32_t>& keepColumns,
                                               int32_t sourceRow) {
    accruals::InsertRowsBelow(*sheet_, row, count, keepColumns, sourceRow);
}

std::string clsReportAccrualRetailer::CloseWorkBook(IReportCriteria& fCaller) {
    // The print area is set only after something has been written below row 1.
    if (state_ && format_ && state_->LastRow() > 1)
        format_->SetPrintArea(1, 1, state_->LastRow(), state_->LastColumn());
    const std::string path = SaveWorkbook(fCaller);
    // The workbook is released whether the save succeeded, failed or was cancelled.
    ReleaseWorkBook();
    return path;
}

// The shared pointers are cleared before the book closes, so none of them still refers to a closed
// sheet. CloseWorkBook, the guard and the destructor may each call this method.
void clsReportAccrualRetailer::ReleaseWorkBook() {
    format_.reset();
    sheet_.reset();
    state_.reset();
    book_.Close();
}

std::string clsReportAccrualRetailer::SaveWorkbook(IReportCriteria& fCaller) {
    try {
        // After ReleaseWorkBook state_ is empty, so there is nothing to save and the method
        // returns "".
        if (!state_) return "";
        return accruals::SaveKeptWorkbook(*state_, keptName_, groupText_, perGroup_, fCaller.OwnerWindow());
    } catch (...) { basic::Reraise("[clsReportAccrualRetailer_SaveWorkbook]"); }
}

void clsReportAccrualRetailer::PopulateExpirationDate(int32_t regionID, int32_t row) {
    try {
        accruals::WriteExpirationDate("RetailerRegionOtherRebateInfo", "RetailerRegionID", "R", regionID,
                                      cell(row, g_.expirationColumn));
    } catch (...) { basic::Reraise("[clsReportAccrualRetailer_PopulateExpirationDate]"); }
}

std::string clsReportAccrualRetailer::accrualWorkTable(int32_t summary, int32_t orderBy) {
    const std::string table = gDB().DBExec()->RunSPReturnString(
        "ReportRetailerAccrual",
        accruals::AccrualTableParameters(regionID_, managerID_, startDate_, endDate_, summary, orderBy));
    // The name is recorded as soon as the procedure returns it, so dropWorkTables removes the
    // table even if the report fails later.
    workTables_.push_back(table);
    return table;
}

// Each table is dropped in its own try, so one failure does not keep the others from being
// dropped. The list is cleared in every case.
void clsReportAccrualRetailer::dropWorkTables() {
    for (const auto& table : workTables_) {
        try {
            gDB().DBExec()->ExecSimpleSQL(basic::Replace("DROP TABLE ?", "?", table), false);
        } catch (...) {
            // A table that cannot be dropped now is dropped with the stale ones a day later.
        }
    }
    workTables_.clear();
}

// ---- the executive summary ----

std::string clsReportAccrualRetailer::CreateExecSummary(const std::string& sTemplateDir, IReportCriteria& fCaller) {
    const std::string table = gDB().DBExec()->RunSPReturnString("Report_ExecRetailerAccrual",
                                                                accruals::ExecTableParameters(20, startDate_, endDate_));
    // The table is recorded before the engine runs, so the guard drops it if the engine throws.
    workTables_.push_back(table);
    Report_Simple engine;
    engine.setParentObject(this);
    engine.setReportChangeIndicator("Direct");
    engine.setUseGreenBarOutput(true);
    // With both rows 0, the end-of-section and end-of-report hooks write no totals until
    // CustomFormatting has located the rules row.
    execFirstRow_ = execRulesRow_ = 0;
    const std::string result = engine.CreateReport("R", "RetailerExecAccrualSummary.xlt", "", Variant(startDate_),
                                                   Variant(endDate_), sTemplateDir, fCaller.OwnerWindow(),
                                                   "SELECT * FROM " + table);
    dropWorkTables();
    return result;
}

// Leaves one blank row after the section's last customer, so the totals row falls two rows below
// it.
int32_t clsReportAccrualRetailer::CustomEndOfSection(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat,
                                                     clsGeneratorState&, int32_t&, int32_t& lNextCustomerRow,
                                                     int32_t& nCols, int32_t, const std::string&) {
    if (execRulesRow_ != 0) {
        ++lNextCustomerRow;
        PopulateSectionTotals(sht, oGenFormat, lNextCustomerRow, nCols);
    }
    return 0;
}

// The row returned by the inner DeleteRange call is the start row for the outer call. The row
// after the customer row becomes the rules row whose formulas the totals copy. The first data row
// is four rows down, for example customer row 10 gives rules row 11 and first data row 14.
bool clsReportAccrualRetailer::CustomFormatting(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat,
                                                clsGeneratorState&, int32_t& lCustomerRow, int32_t& lNextCustomerRow,
                                                const std::string&, const std::string& sCustomerArea) {
    const workbook::Range shape = sht.Range(sCustomerArea);
    oGenFormat.DeleteRange(shape, oGenFormat.DeleteRange(shape, lNextCustomerRow + 1));
    lNextCustomerRow = lCustomerRow + 4;
    oGenFormat.ClearFormulaRange(shape, lCustomerRow);
    execRulesRow_ = lCustomerRow + 1;
    lCustomerRow = lNextCustomerRow;
    execFirstRow_ = lCustomerRow;
    return true;
}

void clsReportAccrualRetailer::CustomEndOfReport(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat,
                                                 clsGeneratorState&, int32_t&, int32_t& lNextCustomerRow,
                                                 int32_t& nCols, int32_t, const std::string&) {
    if (execRulesRow_ != 0) PopulateSectionTotals(sht, oGenFormat, lNextCustomerRow, nCols);
}

void clsReportAccrualRetailer::PopulateSectionTotals(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat,
                                                     int32_t& row, int32_t nCols) {
    // t is the totals row. For example, with execFirstRow_ 14 and row 20 coming in, the totals go
    // on row 21. Column 3's rule then gets C14 and C20 for the section, plus A21 and B21 from the
    // totals row.
    ++row;
    const int32_t t = row;
    // A column left of column 1 gives an empty address, so the first two columns get one or both
    // left-hand addresses empty.
    auto at = [&](int32_t r, int32_t c) { return c < 1 ? std::string() : sht.Cells(r, c).Address(false, false); };
    for (int32_t c = 1; c <= nCols; ++c) {
        const workbook::Range rule = sht.Cells(execRulesRow_, c);
        const accruals::TotalsCell total =
            accruals::SectionTotalsCell(rule.Formula(), at(execFirstRow_, c), at(t - 1, c), at(t, c - 2), at(t, c - 1));
        workbook::Range target = sht.Cells(t, c);
        if (total.formula)
            target.setFormula(total.text);
        else
            target.setValue(total.text.empty() ? Variant() : Variant(total.text));
        target.Font().setBold(true);
        target.setNumberFormat(rule.NumberFormat());
    }
    // The line above the totals is underlined in the colour of the totals row's font in column 1.
    oGenFormat.SetRangeBottomBorders(t - 1, 1, t - 1, nCols, sht.Cells(t, 1).Font().Color());
}
