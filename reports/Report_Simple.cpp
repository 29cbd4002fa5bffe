// The template report engine: options, opening a template, running the report queries,
// list mode, switching the target sheet, closing and saving. The fill of a sheet is in
// Report_SimpleDetail.cpp.
#include "reports/Report_Simple.h"

#include <fstream>

#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/mDirTreeView.h"
#include "platform/workbook/Workbook.h"
#include "reports/ExcelGeneric.h"

using basic::Variant;

namespace {
// Type code handed to CSVFormat for the heading line's field names; values go through
// kAutomaticType instead.
constexpr int32_t kVbStringType = 8;
constexpr int32_t kAutomaticType = -1;

// A query of blanks only counts as no query, so RunReportQuery adds no recordset for it.
bool blankQuery(const std::string& text) { return basic::Trim(text).empty(); }

// The CSV file list mode writes for a chosen name: ".csv" added (blanks trimmed) unless there.
std::string listFileName(const std::string& answer) {
    // The ".csv" check ignores letter case, and a name that already has it is returned untrimmed:
    // "Out.CSV" stays "Out.CSV", while " list " becomes "list.csv".
    return basic::LCase(answer).ends_with(".csv") ? answer : basic::Trim(answer) + ".csv";
}
}  // namespace

Report_Simple::Report_Simple() = default;

// Releasing here closes a workbook left open by bNoClose or by a run that raised; that workbook is
// closed unsaved and the application quits.
Report_Simple::~Report_Simple() { release(); }

// Recordset numbers 1 to 3 map to indexes 0 to 2, so recordset 2 is values[1]; any other number
// raises before the vector is indexed.
int32_t& Report_Simple::fieldSetting(std::vector<int32_t>& values, int16_t recordset) {
    if (recordset < 1 || recordset > 3)
        basic::Raise(basic::err::SubscriptOutOfRange, "Report_Simple", "Subscript out of range: recordset " +
                                                                           std::to_string(recordset) + " (1 to 3).");
    return values[size_t(recordset - 1)];
}
void Report_Simple::setSkipFields(int16_t recordset, int32_t count) { fieldSetting(skipFields_, recordset) = count; }
void Report_Simple::setHiddenFields(int16_t recordset, int32_t count) { fieldSetting(hiddenFields_, recordset) = count; }
void Report_Simple::setVirtualFields(int16_t recordset, int32_t count) { fieldSetting(virtualFields_, recordset) = count; }

std::string Report_Simple::CreateReport(const std::string& RegionTypeCode, const std::string& sTemplateName,
                                        const std::string& /*sSheetName*/, const Variant& StartDate,
                                        const Variant& EndDate, const std::string& sTemplateDir, QWidget* fCaller,
                                        const std::string& QuerySQLa, const Options& options) {
    try {
        const std::string& QuerySQLb = options.QuerySQLb;
        const std::string& QuerySQLc = options.QuerySQLc;
        const bool bDeleteEmptyRows = options.bDeleteEmptyRows, bNoClose = options.bNoClose,
                   bSimpleListReport = options.bSimpleListReport;
        // One run per engine: a second would write over the first one's workbook and choices.
        if (used_)
            basic::Raise(kReportEngineReused, "Report_Simple",
                         "A report engine runs one report; a new report needs a new engine.");
        // List mode never reaches the fill, so hooks handed to it would never be called; the run
        // is refused instead.
        if (bSimpleListReport && hooks_)
            basic::Raise(kReportHooksInListMode, "Report_Simple",
                         "A list report writes a CSV file and takes no report hooks.");
        // The engine counts as used before any work, so a run that raises partway still blocks a
        // second run.
        used_ = true;
        startDateText_ = dateUtil_.ToDate(basic::CStr(StartDate));
        endDateText_ = dateUtil_.ToEndDate(basic::CStr(EndDate));
        templateName_ = sTemplateName;
        // List mode returns before a template is opened; bNoClose and bDeleteEmptyRows have no
        // effect there.
        if (bSimpleListReport)
            return PopulateListDetail(QuerySQLa, QuerySQLb, QuerySQLc, RegionTypeCode, fCaller, bDeleteEmptyRows, 1);
        OpenTemplate(sTemplateDir);
        // The two SpeedUpExcel calls bracket the fill: the first with false before it, the second
        // with true after it.
        ExcelGeneric::SpeedUpExcel(*application_, false, true);
        PopulateReportDetail(QuerySQLa, QuerySQLb, QuerySQLc, RegionTypeCode, bDeleteEmptyRows, 1);
        ExcelGeneric::SpeedUpExcel(*application_, true, true);
        // With bNoClose the workbook stays open and "" is returned; the caller ends the run with
        // CloseWorkBook, otherwise the destructor closes the workbook unsaved.
        if (bNoClose) return "";
        return CloseWorkBook(fCaller);
    } catch (...) { basic::Reraise("[Report_Simple_CreateReport]"); }
}

// LastRow becomes Customer_Area's top row and LastColumn its rightmost column: an area starting in
// column 2 that is 5 columns wide gives 2 + 5 - 1 = 6.
void Report_Simple::readCustomerArea() {
    const workbook::Range area = target_->Range("Customer_Area");
    state_->setLastRow(area.Row());
    state_->setLastColumn(area.Column() + area.ColumnsCount() - 1);
}

// Each call makes a new state and application; DisplayAlerts is off so the workbook calls raise no
// prompts. The layout check runs before the period check and before anything is written.
void Report_Simple::OpenTemplate(const std::string& sTemplateDir) {
    state_ = std::make_shared<clsGeneratorState>();
    application_ = std::make_unique<workbook::Application>();
    application_->setDisplayAlerts(false);
    const std::string path = workbook::TemplateFile(sTemplateDir + "/" + templateName_);
    workbook_ = application_->Workbooks().Add(path);
    state_->setResultWorkBook(workbook_);
    target_ = workbook_->ActiveSheet();
    readCustomerArea();
    format_ = std::make_shared<clsExcelWorksheetFormat>();
    format_->setTargetWorksheet(target_);
    CheckTemplateLayout(path);

    // The period in the centre header; its end is shown without the time of day.
    if (startDateText_.empty() || endDateText_.empty())
        basic::Raise(basic::err::TypeMismatch, "Report_Simple", "Type mismatch: the report period needs a start and an end date.");
    // The mm/dd/yyyy format keeps the date only, so a time of day carried by the end date text
    // does not appear in the header.
    const std::string period = "From " + basic::Format(basic::CDate(Variant(startDateText_)), "mm/dd/yyyy") + " to " +
                               basic::Format(basic::CDate(Variant(endDateText_)), "mm/dd/yyyy");
    auto pageSetup = target_->PageSetup();
    // Every "[Report Period]" in the centre header is replaced; a header without the marker is
    // written back unchanged.
    pageSetup.setCenterHeader(basic::Replace(pageSetup.CenterHeader(), "[Report Period]", period));
}

void Report_Simple::CheckTemplateLayout(const std::string& templatePath) {
    // Blocks are inserted and deleted within Copy_Area's columns, which a range reaching past
    // them would be split by; say which range and template before anything is filled.
    const workbook::Range copy = target_->Range("Copy_Area");
    const int32_t left = copy.Column(), right = copy.LastColumn();
    auto refuse = [&](const std::string& what, const workbook::Range& range) {
        basic::Raise(kReportTemplateLayout, "Report_Simple",
                     "The report template \"" + templatePath + "\" cannot be filled: " + what + " " +
                         range.Address(false, false) + " reaches beyond the columns of Copy_Area (" +
                         copy.Address(false, false) + "). Report_Total and every merged area below Copy_Area must "
                         "lie within Copy_Area's columns.");
    };
    // Rows are checked down to the used range's last row, or further when Report_Total ends lower.
    int32_t lastRow = target_->UsedRange().LastRow();
    if (ExcelGeneric::NamedRangeExists(*target_, "Report_Total")) {
        const workbook::Range total = target_->Range("Report_Total");
        if (total.Column() < left || total.LastColumn() > right) refuse("Report_Total", total);
        lastRow = std::max(lastRow, total.LastRow());
    }
    // A merged area that crosses a side of Copy_Area's columns holds a cell of the edge column.
    for (int32_t r = copy.LastRow() + 1; r <= lastRow; ++r) {
        for (int32_t c : {left, right}) {
            const workbook::Range cell = target_->Cells(r, c);
            if (!cell.MergeCells()) continue;
            const workbook::Range merged = cell.MergeArea();
            if (merged.Column() < left || merged.LastColumn() > right) refuse("the merged area", merged);
        }
    }
}

std::string Report_Simple::CloseWorkBook(QWidget* fCaller) {
    // A print area is set only when LastRow is above 1 and both state and format objects still
    // exist.
    if (state_ && format_ && state_->LastRow() > 1) format_->SetPrintArea(1, 1, state_->LastRow(), state_->LastColumn());
    // The save must come before release, which closes the workbook without saving.
    const std::string path = SaveWorkbook(fCaller);
    release();
    return path;
}

// The sheet and helper references are dropped before the workbook is closed without saving.
// Failures are swallowed because this also runs from the destructor.
void Report_Simple::release() {
    try {
        format_.reset();
        state_.reset();
        target_.reset();
        defaultSheet_.reset();
        if (workbook_) workbook_->Close(false);
        workbook_.reset();
        if (application_) {
            application_->setDisplayAlerts(false);
            application_->Quit();
        }
        application_.reset();
    } catch (...) {
        // Closing what is left of a run: nothing more to do about a failure.
    }
}

// An empty answer from the dialog shows "Report cancelled." and returns "". A failed
// SaveResultWorkBookAs returns "" with no message of its own. The result is the answer passed
// through WorkbookFileName.
std::string Report_Simple::SaveWorkbook(QWidget* fCaller) {
    try {
        const std::string answer =
            mDirTreeView::GetFileName_SaveWithFilter("Save Report", fCaller, {{"Excel Workbook", "*.xls"}, {}},
                                                     clsGeneratorState::WorkbookFileName);
        if (answer.empty()) {
            forms::MsgBox("Report cancelled.", forms::vbOKOnly, "Cancelled Operation");
            return "";
        }
        if (!state_ || !state_->SaveResultWorkBookAs(answer)) return "";
        return clsGeneratorState::WorkbookFileName(answer);
    } catch (...) { basic::Reraise("[Report_Simple_SaveWorkbook]"); }
}

// defaultSheet_ is set only on the first switch, so later switches keep the original sheet.
// format_ is dereferenced, so a workbook must be open.
void Report_Simple::setAlternateWorkSheet(std::shared_ptr<workbook::Worksheet> shtAlt) {
    if (!defaultSheet_) defaultSheet_ = target_;
    target_ = std::move(shtAlt);
    readCustomerArea();
    format_->setTargetWorksheet(target_);
}

void Report_Simple::RestoreDefaultWorkSheet() {
    // Restoring goes through setAlternateWorkSheet, so Customer_Area is re-read from the default
    // sheet and the format object follows it.
    if (defaultSheet_) setAlternateWorkSheet(defaultSheet_);
}

// A blank query adds no entry, so recordset numbers count non-blank queries only: with QuerySQLb
// blank, QuerySQLc becomes recordset 2. Every "@RegionTypeCode" is replaced, but only the first
// "@StartDate" and the first "@EndDate". The recordset is pushed even when it is null or closed.
void Report_Simple::RunReportQuery(const std::string& query, const std::string& RegionTypeCode,
                                   RecordsetList& recordsets) {
    if (blankQuery(query)) return;
    std::string text = basic::Replace(query, "@RegionTypeCode", RegionTypeCode);
    text = basic::Replace(text, "@StartDate", util_.SQLFormatChar(startDateText_, false), 1, 1);
    text = basic::Replace(text, "@EndDate", util_.SQLFormatChar(endDateText_, false), 1, 1);
    auto rs = gDB().DBExec()->ExecSimpleSQL(text, false);
    if (rs && rs->State() == ado::adStateOpen && !rs->BOF() && !rs->EOF_()) rs->MoveFirst();
    recordsets.push_back(std::move(rs));
}

// The query runs before the save dialog, so it has already executed when the user cancels. Only
// QuerySQLa is used.
std::string Report_Simple::PopulateListDetail(const std::string& QuerySQLa, const std::string& /*QuerySQLb*/,
                                              const std::string& /*QuerySQLc*/, const std::string& RegionTypeCode,
                                              QWidget* fCaller, bool /*bDeleteEmptyRows*/,
                                              int16_t /*nKeepBlankRows*/) {
    try {
        RecordsetList recordsets;
        RunReportQuery(QuerySQLa, RegionTypeCode, recordsets);
        const std::string answer =
            mDirTreeView::GetFileName_SaveWithFilter("Create Reduction Header File", fCaller,
                                                     {{"Excel File", "*.csv"}, {}}, listFileName);
        if (answer.empty()) return "";
        const std::string path = listFileName(answer);
        std::string out;
        bool headerWritten = false;
        // A blank query or a recordset that is not open writes an empty file, and so does a result
        // with no rows, because the heading line is written only together with the first row.
        if (!recordsets.empty() && recordsets[0] && recordsets[0]->State() == ado::adStateOpen) {
            auto& rs = *recordsets[0];
            while (!rs.EOF_()) {
                PopulateList(rs, out, headerWritten);
                rs.MoveNext();
            }
            rs.Close();
        }
        // Binary mode keeps the CR LF line ends exactly as built, and trunc replaces an existing
        // file.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (file) file << out;
        // A file that cannot be opened or flushed raises PathFileAccess rather than returning the
        // path.
        if (!file || !file.flush())
            basic::Raise(basic::err::PathFileAccess, "Report_Simple", "Path/File access error: cannot write \"" + path + "\".");
        return path;
    } catch (...) { basic::Reraise("[Report_Simple_PopulateListDetail]"); }
}

// headerWritten makes the field names go out once per file, ahead of the first row. Fields are
// read by index and joined with commas.
void Report_Simple::PopulateList(ado::Recordset& rs, std::string& out, bool& headerWritten) {
    try {
        const long count = rs.Fields().Count();
        if (!headerWritten) {
            for (long i = 0; i < count; ++i)
                out += (i ? "," : "") + util_.CSVFormat(rs.Fields(Variant(int32_t(i))).Name(), kVbStringType);
            out += "\r\n";
            headerWritten = true;
        }
        for (long i = 0; i < count; ++i)
            out += (i ? "," : "") + util_.CSVFormat(rs.Fields(Variant(int32_t(i))).Value(), kAutomaticType);
        out += "\r\n";
    } catch (...) { basic::Reraise("[Report_Simple_PopulateList]"); }
}
