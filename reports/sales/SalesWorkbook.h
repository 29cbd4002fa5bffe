#pragma once
// What the sales reports that write their own cells share: opening a workbook from its
// template, the cell writer, the report save step and finishing the workbook. The workbook is
// closed (unsaved) and the application quit on every way out of a run: by Finish, or by the
// destructor when a run ends in an error.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/basic/Variant.h"
#include "platform/workbook/Workbook.h"
#include "reports/clsExcelWorksheetFormat.h"
#include "reports/clsGeneratorState.h"

class QWidget;

namespace reports::sales {

// A value as the report writes it: Null and Empty as "", else formatted with the pattern (an
// empty pattern gives the value's general text form, dates in the short date form).
std::string CellText(const basic::Variant& value, const std::string& pattern);

// The relative A1 address of a cell ("K12") and the letters of a column ("K").
std::string CellAddress(int32_t row, int32_t column);
std::string ColumnLetters(int32_t column);

// The report save step: "Save Report" (an Excel workbook); a cancelled dialog says "Report
// cancelled." and gives "". With retry the state's SaveResultWorkBookAs saves (offering Retry
// while the file cannot be written; giving up there saves nothing and gives ""); without it
// the workbook is saved once and a failure is raised. Returns the file written. A report whose
// cancel reads otherwise gives its own text.
std::string SaveReportWorkbook(clsGeneratorState& state, QWidget* owner, bool retry,
                               const std::string& cancelledText = "Report cancelled.");

// A report's work table, dropped on every way out of the run ("DROP TABLE name").
struct WorkTableGuard {
    std::string name;
    WorkTableGuard() = default;
    explicit WorkTableGuard(std::string table) : name(std::move(table)) {}
    ~WorkTableGuard() { Drop(); }
    WorkTableGuard(const WorkTableGuard&) = delete;
    WorkTableGuard& operator=(const WorkTableGuard&) = delete;
    // Drops it now (errors ignored: a table left behind is dropped as stale a day later).
    void Drop();
};

class ReportWorkbook {
public:
    ReportWorkbook() = default;
    ~ReportWorkbook() { Close(); }
    ReportWorkbook(const ReportWorkbook&) = delete;
    ReportWorkbook& operator=(const ReportWorkbook&) = delete;

    // A new state and hidden application (alerts off), the workbook made from
    // templateDir/templateName (the shipped twin of an .xlt name), its sheet by name (the
    // active sheet for ""); the cursors at Customer_Name's cell when the sheet names it; the
    // formatting object bound to the sheet; "[Report Period]" in the centre header replaced by
    // the period text unless that is empty.
    void Open(const std::string& templateDir, const std::string& templateName, const std::string& sheetName,
              const std::string& periodText);
    // The print area A1 to LastRow, LastColumn (only when LastRow > 1 unless always), the save
    // step, then the workbook closed. Returns the file written or "".
    std::string Finish(QWidget* owner, bool printAreaAlways = false, bool retry = true);
    // Closes the workbook unsaved and quits the application; errors are ignored.
    void Close();

    // The cell writer: the cell at the named range's first cell plus the offsets (the bare
    // offsets when rangeName is ""), given the value's text, unless skipIfSame and a previous
    // value whose text equals it (then nothing is written and previous stays). A Null value is
    // written as an empty cell and compares as "".
    void SetCellValue(const basic::Variant& value, basic::Variant* previous, const std::string& rangeName,
                      const std::string& pattern, int32_t rowOffset, int32_t columnOffset, bool skipIfSame);

    clsGeneratorState& state() { return *state_; }
    clsExcelWorksheetFormat& format() { return *format_; }
    workbook::Worksheet& sheet() { return *sheet_; }
    const std::shared_ptr<workbook::Worksheet>& sheetPtr() const { return sheet_; }
    const std::shared_ptr<clsGeneratorState>& statePtr() const { return state_; }
    const std::shared_ptr<clsExcelWorksheetFormat>& formatPtr() const { return format_; }
    workbook::Workbook& book() { return *book_; }
    workbook::Application& application() { return *application_; }
    bool isOpen() const { return book_ != nullptr; }

private:
    std::unique_ptr<workbook::Application> application_;
    std::shared_ptr<workbook::Workbook> book_;
    std::shared_ptr<workbook::Worksheet> sheet_;
    std::shared_ptr<clsGeneratorState> state_;
    std::shared_ptr<clsExcelWorksheetFormat> format_;
};

}  // namespace reports::sales
