/*
 * Builds the Kestrin summary workbook for a date range. CreateReport opens the template, writes
 * the range, asks the database for the per-account sums and hands each record to WriteRow, then
 * adds the totals, sets the print area and asks where to save. WriteRow and PopulateTotals both
 * advance the last-row counter in clsGeneratorState, so rows follow in call order. Failures become
 * messages in the state's messenger instead of being raised out of CreateReport; HasErrors,
 * ErrorMessages and ErrorCount read them back.
 */
#include "areas/builders/clsReportKestrinSummary.h"

#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/basic/Variant.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/mDirTreeView.h"
#include "platform/workbook/Workbook.h"
#include "reports/clsExcelWorksheetFormat.h"
#include "reports/clsGeneratorState.h"

namespace {

// Account rows start at row 5; the rows above are the template's heading.
constexpr int32_t kFirstAccountRow = 5;
constexpr int32_t kColumnName = 1, kColumnNumber = 2, kColumnPoints = 3, kColumnTenths = 4;
// The spreadsheet's "currency" format as the program's locale shows it: $1,500.00.
const char* const kCurrencyFormat = "$#,##0.00";

// The text is parsed as a date and written back in month/day/year form.
std::string dateText(const std::string& text) { return basic::Format(basic::CDate(basic::Variant(text)), "mm/dd/yyyy"); }

// A field as the sheet's text: a missing value gives an empty cell.
basic::Variant textCell(const basic::Variant& value) {
    if (value.isNull() || value.isEmpty()) return basic::Variant();
    return basic::Variant(basic::CStr(value));
}

// Makes an A1-style address from a single letter, so only columns 1 to 26 work: row 5, column 3
// gives "C5".
std::string address(int32_t row, int32_t col) {
    return std::string(1, static_cast<char>('A' + col - 1)) + std::to_string(row);
}

// Must be called inside a catch block: it rethrows the exception being handled to sort it by type.
std::string describe(const char* head) {
    try {
        throw;
    } catch (const basic::Error& e) {
        return std::string(head) + "[" + e.source() + "] " + std::to_string(e.number()) + ": " + e.description();
    } catch (const std::exception& e) {
        return std::string(head) + "[] 0: " + e.what();
    } catch (...) {
        return std::string(head) + "[] 0: Unknown error";
    }
}

}  // namespace

clsReportKestrinSummary::clsReportKestrinSummary() : state_(std::make_unique<clsGeneratorState>()) {}
clsReportKestrinSummary::~clsReportKestrinSummary() = default;

bool clsReportKestrinSummary::HasErrors() const { return state_->Messenger()->MessageCount() > 0; }
std::vector<std::string> clsReportKestrinSummary::ErrorMessages() const { return state_->Messenger()->Messages(); }
int32_t clsReportKestrinSummary::ErrorCount() const { return static_cast<int32_t>(state_->Messenger()->MessageCount()); }

void clsReportKestrinSummary::addMessage(const std::string& message) { state_->Messenger()->AddMessage(message); }

std::string clsReportKestrinSummary::CreateReport(const std::string& startDate, const std::string& endDate,
                                                  const std::string& templateFolder, QWidget* caller) {
    std::string result;
    workbook::Application application;
    std::shared_ptr<workbook::Workbook> book;
    try {
        state_->setStartDate(startDate);
        state_->setEndDate(endDate);
        // The counter starts one row above the first account row, so the first WriteRow writes row
        // 5.
        state_->setLastRow(kFirstAccountRow - 1);
        state_->setLastColumn(kColumnTenths);
        application.setDisplayAlerts(false);
        book = application.Workbooks().Add(workbook::TemplateFile(templateFolder + "/KestrinsSummaryReport.xlt"));
        state_->setResultWorkBook(book);
        sheet_ = book->Worksheets("Report");
        format_ = std::make_unique<clsExcelWorksheetFormat>();
        format_->setTargetWorksheet(sheet_);
        sheet_->Range("DateRange").setValue(basic::Variant(dateText(startDate) + " to " + dateText(endDate)));
        // A failure while reading records is only recorded; the totals and the save still run over
        // the rows written so far.
        try {
            auto rs = gDB().GetReport_KestrinSum(startDate, endDate);
            // MoveFirst is called only when the recordset is not empty.
            if (!rs->EOF_()) rs->MoveFirst();
            for (; !rs->EOF_(); rs->MoveNext()) WriteRow(*rs);
        } catch (...) {
            try {
                throw;
            } catch (const basic::Error& e) {
                addMessage("Error while Populating Report: " + std::to_string(e.number()) + ": " + e.source() + " " +
                           e.description());
            } catch (...) {
                addMessage("Error while Populating Report: 0:  Unknown error");
            }
        }
        PopulateTotals();
        format_->SetPrintArea(1, 1, state_->LastRow(), state_->LastColumn());
        result = SaveWorkbook(caller);
    } catch (...) {
        addMessage(describe("Critical Error while Creating Report: "));
    }
    // Clean-up in every case; a failure here changes nothing more.
    try {
        format_.reset();
        sheet_.reset();
        // The book is closed without saving, because any save was already made through
        // SaveResultWorkBookAs.
        if (book) book->Close(false);
        application.setDisplayAlerts(false);
        application.Quit();
    } catch (...) {
    }
    return result;
}

void clsReportKestrinSummary::WriteRow(ado::Recordset& rs) {
    try {
        state_->IncrementLastRow();
        const int32_t row = state_->LastRow();
        sheet_->Cells(row, kColumnName).setValue(textCell(rs(basic::Variant("KestrinAccountName"))));
        sheet_->Cells(row, kColumnNumber).setValue(textCell(rs(basic::Variant("KestrinAccountNo"))));
        auto points = sheet_->Cells(row, kColumnPoints);
        points.setValue(rs(basic::Variant("TotalPoints")));
        points.setNumberFormat(kCurrencyFormat);
        // This column holds a formula over the points cell of its own row: row 5 gives "=C5/0.1".
        sheet_->Cells(row, kColumnTenths).setFormula("=" + address(row, kColumnPoints) + "/0.1");
    } catch (...) { basic::Reraise("[clsReportKestrinSummary.WriteRow]"); }
}

void clsReportKestrinSummary::PopulateTotals() {
    try {
        // One blank row is left under the accounts. With accounts ending at row 7, the totals go
        // into row 9 and sum rows 5 to 8; with no accounts they go into row 6 and sum C5:C5.
        state_->setLastRow(state_->LastRow() + 2);
        const int32_t row = state_->LastRow();
        const int32_t above = row - 1;   // the blank row below the accounts included
        sheet_->Cells(row, kColumnName).setValue(basic::Variant("TOTALS"));
        for (int32_t col : {kColumnPoints, kColumnTenths})
            sheet_->Cells(row, col).setFormula("=sum(" + address(kFirstAccountRow, col) + ":" + address(above, col) + ")");
    } catch (...) { basic::Reraise("[clsReportBuilderGenerator_PopulateTotals]"); }
}

std::string clsReportKestrinSummary::SaveWorkbook(QWidget* caller) {
    try {
        const std::string answer = mDirTreeView::GetFileName_SaveWithFilter(
            "Save Report", caller, {{"Excel Workbook", "*.xls"}, {}}, clsGeneratorState::WorkbookFileName);
        // An empty answer means the dialog was cancelled: the user is told and the result stays
        // empty.
        if (answer.empty()) {
            forms::MsgBox("Report cancelled.", forms::vbOKOnly, "Cancelled Operation");
            return "";
        }
        if (!state_->SaveResultWorkBookAs(answer)) return "";
        // Returns the name WorkbookFileName makes from the chosen path, or "" when the save
        // failed.
        return clsGeneratorState::WorkbookFileName(answer);
    } catch (...) { basic::Reraise("[clsReportBuilderGenerator_SaveWorkbook]"); }
}
