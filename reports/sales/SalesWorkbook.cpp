/*
 * Holds the shared pieces of the sales reports that write their own cells: cell text and A1
 * addressing, the save dialog step, a work table dropped on exit, and the ReportWorkbook
 * lifecycle. ReportWorkbook::Open builds a fresh generator state, application, workbook and
 * formatting object in that order and links them. SetCellValue then writes through the opened
 * sheet. Finish sets the print area, runs SaveReportWorkbook and calls Close, which releases
 * everything. Open and the destructor both call Close, so a second Open or the object's
 * destruction first releases the previous run's objects.
 */
#include "reports/sales/SalesWorkbook.h"

#include "data/clsDB.h"
#include "platform/basic/Strings.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/mDirTreeView.h"
#include "platform/workbook/formula/Formula.h"
#include "reports/ExcelGeneric.h"

namespace reports::sales {

std::string CellText(const basic::Variant& value, const std::string& pattern) {
    if (value.isNull() || value.isEmpty()) return "";
    return basic::Format(value, pattern);
}

// Row comes first in the arguments but last in the result: CellAddress(12, c) gives the letters
// formula::columnLetters returns for c, followed by "12".
std::string CellAddress(int32_t row, int32_t column) { return ColumnLetters(column) + std::to_string(row); }

std::string ColumnLetters(int32_t column) { return formula::columnLetters(column); }

std::string SaveReportWorkbook(clsGeneratorState& state, QWidget* owner, bool retry, const std::string& cancelledText) {
    const std::string answer = mDirTreeView::GetFileName_SaveWithFilter(
        "Save Report", owner, {{"Excel Workbook", "*.xls"}, {}}, clsGeneratorState::WorkbookFileName);
    // The dialog gives "" when cancelled, so nothing is saved and the caller receives "" to tell a
    // cancel apart from a written file.
    if (answer.empty()) {
        forms::MsgBox(cancelledText, forms::vbOKOnly, "Cancelled Operation");
        return "";
    }
    // WorkbookFileName is handed to the dialog and applied again here, so the returned path is the
    // answer as WorkbookFileName shapes it on both save paths.
    const std::string written = clsGeneratorState::WorkbookFileName(answer);
    if (retry) return state.SaveResultWorkBookAs(answer) ? written : std::string();
    // The workbook is saved under the shaped name in one attempt, so a write failure escapes to
    // the caller's error handling.
    state.ResultWorkBook()->SaveAs(written);
    return written;
}

void WorkTableGuard::Drop() {
    if (name.empty()) return;
    const std::string table = name;
    // Clearing the name before the DROP makes Drop run at most once: the destructor's later call,
    // or a second Drop after a failure, returns at the empty check.
    name.clear();
    try {
        gDB().DBExec()->ExecSimpleSQL(basic::Replace("DROP TABLE ?", "?", table), false);
    } catch (...) {
        // Left for the stale work tables' clean-up.
    }
}

void ReportWorkbook::Open(const std::string& templateDir, const std::string& templateName,
                          const std::string& sheetName, const std::string& periodText) {
    // Any workbook from an earlier Open is released first, so one object can run several reports
    // in turn; Report_Sturdon reopens its book_ for each target.
    Close();
    state_ = std::make_shared<clsGeneratorState>();
    application_ = std::make_unique<workbook::Application>();
    application_->setDisplayAlerts(false);
    book_ = application_->Workbooks().Add(workbook::TemplateFile(templateDir + "/" + templateName));
    // The state holds the workbook so that its ResultWorkBook and SaveResultWorkBookAs can reach
    // it in the save step.
    state_->setResultWorkBook(book_);
    sheet_ = sheetName.empty() ? book_->ActiveSheet() : book_->Worksheets(sheetName);
    if (ExcelGeneric::NamedRangeExists(*sheet_, "Customer_Name")) {
        const workbook::Range name = sheet_->Range("Customer_Name");
        state_->setLastRow(name.Row());
        state_->setLastColumn(name.Column());
    }
    format_ = std::make_shared<clsExcelWorksheetFormat>();
    format_->setTargetWorksheet(sheet_);
    if (!periodText.empty()) {
        auto setup = sheet_->PageSetup();
        setup.setCenterHeader(basic::Replace(setup.CenterHeader(), "[Report Period]", periodText));
    }
}

std::string ReportWorkbook::Finish(QWidget* owner, bool printAreaAlways, bool retry) {
    // With LastRow 1 and printAreaAlways false, no print area is set; when forced, the max calls
    // keep the bottom-right corner at row 1, column 1 or beyond.
    if (printAreaAlways || state_->LastRow() > 1)
        format_->SetPrintArea(1, 1, std::max(state_->LastRow(), 1), std::max(state_->LastColumn(), 1));
    const std::string path = SaveReportWorkbook(*state_, owner, retry);
    // Close runs even after a cancelled save, so a cancel discards the workbook unsaved.
    Close();
    return path;
}

void ReportWorkbook::Close() {
    try {
        format_.reset();
        sheet_.reset();
        // The formatter and sheet references go before the workbook closes unsaved (false), and
        // the workbook closes before the application quits, with alerts switched off again first.
        if (book_) book_->Close(false);
        book_.reset();
        if (application_) {
            application_->setDisplayAlerts(false);
            application_->Quit();
        }
        application_.reset();
        state_.reset();
    } catch (...) {
        // Closing what is left of a run: nothing more to do about a failure.
    }
}

void ReportWorkbook::SetCellValue(const basic::Variant& value, basic::Variant* previous, const std::string& rangeName,
                                  const std::string& pattern, int32_t rowOffset, int32_t columnOffset,
                                  bool skipIfSame) {
    int32_t row = 0, column = 0;
    // With an empty rangeName the base is 0,0 and the offsets are absolute: offsets (5, 3) write
    // row 5, column 3.
    if (!rangeName.empty()) {
        const workbook::Range base = sheet_->Range(rangeName);
        row = base.Row();
        column = base.Column();
    }
    const std::string text = CellText(value, pattern);
    // The previous value is formatted with the same pattern, so two values that differ only in
    // what the pattern hides count as equal and are not rewritten.
    if (skipIfSame && previous && CellText(*previous, pattern) == text) return;
    // Empty text writes an empty Variant, which clears the cell instead of storing a blank string.
    sheet_->Cells(row + rowOffset, column + columnOffset).setValue(text.empty() ? basic::Variant() : basic::Variant(text));
    // previous advances only when a write happened, because the skip returns before this line.
    if (previous) *previous = value;
}

}  // namespace reports::sales
