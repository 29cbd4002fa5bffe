/*
 * Spreadsheet helpers shared by report writers. SpeedUpExcel saves and restores application
 * settings around bulk work, and the other functions export a grid to CSV, clean worksheet names,
 * open a file with the desktop application, look up cells, format values and add values. Only
 * SpeedUpExcel keeps state: a single program-wide record that the saving call fills and the
 * restoring call reads, so calls must pair in that order. Most functions pass failures on through
 * basic::Reraise tagged with their name, while WorksheetExists and NamedRangeExists turn any
 * failure into false.
 */
#include "reports/ExcelGeneric.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "shell/clsAppSetting.h"
#include "shell/Shell.h"
#include "common/FrameWork.h"
#include "common/clsUtil.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/forms/Dialogs.h"
#include "platform/controls/grid/Grid.h"
#include "platform/os/Desktop.h"
#include "platform/forms/mDirTreeView.h"

namespace fs = std::filesystem;
using basic::Variant;

namespace ExcelGeneric {

namespace {
// What the last save of SpeedUpExcel read; one record for the whole program.
struct SavedApplicationSettings {
    int32_t calculation = 0;
    bool enableEvents = false;
    bool interactive = false;
    bool screenUpdating = false;
    // This is set only when the save switched calculation and events, so the restore touches them
    // only then.
    bool calculationChanged = false;
};
SavedApplicationSettings& savedSettings() {
    static SavedApplicationSettings saved;
    return saved;
}

// These type codes are passed to FrameWork::ConvertType and clsUtil::CSVFormat.
constexpr int32_t kVbDouble = 5;
constexpr int32_t kVbString = 8;

// The byte length of the UTF-8 letter starting with `lead`; 1 for a stray byte.
size_t utf8LetterLength(unsigned char lead) {
    // The lead bytes are 0xxxxxxx for 1 byte, 110xxxxx for 2, 1110xxxx for 3 and 11110xxx for 4,
    // so 0xC3 >> 5 is 6 and gives 2. Continuation or invalid bytes count as 1, so a scanning loop
    // always moves forward.
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}
}  // namespace

void SpeedUpExcel(workbook::Application& application, bool restore, bool keepCalculation) {
    auto& saved = savedSettings();
    if (!restore) {
        // All four settings are read before any of them is changed.
        saved.calculation = application.Calculation();
        saved.enableEvents = application.EnableEvents();
        saved.interactive = application.Interactive();
        saved.screenUpdating = application.ScreenUpdating();
        saved.calculationChanged = false;
        application.setInteractive(false);
        application.setScreenUpdating(false);
        // Calculation and events stay as they were, and calculationChanged stays false, so the
        // restore leaves them alone.
        if (keepCalculation) return;
        application.setCalculation(workbook::xl::CalculationManual);
        application.setEnableEvents(false);
        saved.calculationChanged = true;
        return;
    }
    application.setInteractive(saved.interactive);
    application.setScreenUpdating(saved.screenUpdating);
    if (saved.calculationChanged) {
        application.setCalculation(saved.calculation);
        application.setEnableEvents(saved.enableEvents);
        // Calculate brings formulas up to date after a spell of manual calculation.
        application.Calculate();
    }
}

void ExportGridToCSV(controls::Grid& grid) {
    // ".csv" is added to a name without it.
    auto csvFile = [](const std::string& answer) {
        // The check ignores case: "Out.CSV" is kept and "out" becomes "out.csv". The same function
        // serves the dialog and the final path.
        return basic::LCase(answer).ends_with(".csv") ? answer : answer + ".csv";
    };
    const std::string answer = mDirTreeView::GetFileName_SaveWithFilter("Export Grid To Excel File", grid.window(),
                                                                         {{"Excel", "*.csv"}, {}}, csvFile);
    if (answer.empty()) {
        forms::MsgBox("Export cancelled.", forms::vbOKOnly, "Cancelled Operation");
        return;
    }
    const std::string path = csvFile(answer);
    // The file is opened in binary mode so "\r\n" is written as is, and any existing file is
    // overwritten.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) basic::Raise(basic::err::PathFileAccess, "ExcelGeneric", "Path/File access error: cannot write \"" + path + "\".");
    // Every cell quoted, a quote inside doubled (as list exports write text), so a cell such as
    // 11-7/8" joist keeps the file's columns.
    const clsUtil util;
    auto writeLine = [&](long row) {
        for (long c = 0; c < grid.Cols(); ++c) file << (c ? "," : "") << util.CSVFormat(grid.TextMatrix(row, c), kVbString);
        file << "\r\n";
    };
    const long fixedRows = grid.FixedRows();
    // Only the last fixed row is written as headings. Earlier fixed rows are left out.
    if (fixedRows > 0) writeLine(fixedRows - 1);
    for (long r = fixedRows; r < grid.Rows(); ++r) writeLine(r);
    // The flush is checked so that a failed write raises PathFileAccess instead of leaving a short
    // file unnoticed.
    if (!file.flush()) basic::Raise(basic::err::PathFileAccess, "ExcelGeneric", "Path/File access error: cannot write \"" + path + "\".");
}

bool RangeHasMoreData(const workbook::Range& range, int32_t firstColumn, int32_t lastColumn) {
    try {
        for (int32_t c = firstColumn; c <= lastColumn; ++c) {
            const Variant value = range.Cells(1, c).Value();
            // A numeric 0 counts as blank, like an empty text. The first other value ends the
            // search.
            if (basic::IsNumeric(value)) {
                if (basic::CDbl(value) != 0) return true;
            } else if (!basic::CStr(value).empty()) {
                return true;
            }
        }
        return false;
    } catch (...) { basic::Reraise("[ExcelGeneric_RangeHasMoreData]"); }
}

std::string GetSafeWorksheetName(const std::string& name, const std::string& replacement) {
    try {
        std::string safe = name;
        // For example, "Q1/Q2" with "-" becomes "Q1-Q2".
        for (const char* bad : {":", "\\", "/", "?", "*", "[", "]", "'"}) safe = basic::Replace(safe, bad, replacement);
        // 31 letters as the spreadsheet counts them (a letter beyond the basic plane counts two).
        size_t end = 0;
        int units = 0;
        while (end < safe.size()) {
            const size_t length = utf8LetterLength(static_cast<unsigned char>(safe[end]));
            const int weight = length == 4 ? 2 : 1;
            // Cutting stops before a letter that would pass 31 units, or whose bytes run past the
            // end. A four-byte letter counts as two units.
            if (units + weight > 31 || end + length > safe.size()) break;
            units += weight;
            end += length;
        }
        safe.resize(end);
        return safe.empty() ? "NoName" : safe;
    } catch (...) { basic::Reraise("[ExcelGeneric_GetSafeWorksheetName]"); }
}

void LaunchExcel(std::string& path) { LaunchExcel(path, gAppSetting().ExcelVersion()); }

void LaunchExcel(std::string& path, const std::string& versionText) {
    std::error_code ec;
    // No extension: nothing after a dot in the last part of the path.
    if (!path.empty() && fs::path(path).filename().extension().string().size() <= 1) {
        if (basic::Val(versionText) >= 12.0 && fs::is_regular_file(path + ".xlsx", ec)) path += ".xlsx";
        else if (fs::is_regular_file(path + ".xls", ec)) path += ".xls";
    }
    // The caller's variable tracks each path the user enters. An empty answer ends the loop at the
    // next check.
    for (;;) {
        if (path.empty()) return;
        if (fs::is_regular_file(path, ec)) {
            // If the desktop cannot open the file, the user is told where it is saved and no other
            // path is asked for.
            if (!os::OpenWithDesktop(path))
                forms::MsgBox("No program on this computer could open the file. It is saved as:\n" + path,
                              forms::vbOKOnly | forms::vbInformation);
            return;
        }
        if (forms::MsgBox("Cannot find this file \"" + path + "\". Open another file?", forms::vbYesNo) != forms::vbYes)
            return;
        path = forms::InputBox("Enter new path and file name", "", path);
    }
}

int32_t FindColumnMatchingText(workbook::Worksheet& sheet, const std::string& text, int32_t row) {
    try {
        const std::string wanted = basic::UCase(text);
        // Each of the 256 columns is read as text and compared after upper-casing. The first match
        // wins.
        for (int32_t c = 1; c <= 256; ++c)
            if (basic::UCase(basic::CStr(sheet.Cells(row, c).Value())) == wanted) return c;
        return -1;
    } catch (...) { basic::Reraise("[ExcelGeneric_FindColumnMatchingText]"); }
}

std::string FixCRLF(const std::string& text) {
    try {
        return basic::Replace(text, "\r\n", "\n");
    } catch (...) { basic::Reraise("[ExcelGeneric_FixCRLF]"); }
}

bool WorksheetExists(const workbook::Workbook& book, const std::string& name) {
    try {
        return book.findWorksheet(name) != nullptr;
    } catch (...) {
        return false;
    }
}

std::string GetCellAddressPart(workbook::Worksheet& sheet, int32_t n, int32_t part, bool keepDollar) {
    const int32_t column = std::min(n, sheet.ColumnsCount());
    // The second "$" is searched from index 1. For n = 28, "$AB$28" splits at index 3, so part 2
    // gives "$AB" and part 1 gives "$28". Without keepDollar these become "AB" and "28".
    const std::string address = sheet.Cells(n, column).Address(true, true);   // "$AB$28"
    const size_t second = address.find('$', 1);
    std::string piece = part >= 2 ? address.substr(0, second) : address.substr(second);
    if (!keepDollar) piece = basic::Replace(piece, "$", "");
    return piece;
}

bool NamedRangeExists(workbook::Worksheet& sheet, const std::string& name) {
    try {
        return sheet.NameExists(name);
    } catch (...) {
        return false;
    }
}

// The apostrophe prefix keeps digits from being read as a number and a leading "=" from being read
// as a formula.
Variant TextCellValue(const std::string& text) { return text.empty() ? Variant() : Variant("'" + text); }

Variant FormatValue(const Variant& value, const std::string& format) {
    const Variant v = value.isNull() || value.isEmpty() ? Variant(std::string()) : value;
    // Without "%", an empty pattern gives "". With "%", 0 gives Empty while 0.25 is formatted.
    if (format.find('%') == std::string::npos) return format.empty() ? std::string() : basic::Format(v, format);
    if (basic::IsNumeric(v) && basic::CDbl(v) != 0) return basic::Format(v, format);
    return Variant();
}

std::string SetRangeAlternateFormat(workbook::Range range, const Variant& value, const std::string& wholePattern,
                                    const std::string& fractionPattern, const std::string& decimalPattern) {
    try {
        const std::string decimal = decimalPattern.empty() ? wholePattern : decimalPattern;
        const double v = FrameWork::ConvertType(value, kVbDouble).toDouble();
        // For example, 0.5 takes the fraction pattern, which is also set on the range. 3 takes the
        // whole pattern and leaves the range's format alone. 2.5 takes the decimal pattern, which
        // is set on the range.
        if (v != 0 && std::fabs(v) < 1) {
            range.setNumberFormat(fractionPattern);
            return basic::Format(v, fractionPattern);
        }
        // The whole-number test rounds to a 32-bit number, which overflows past its range.
        if (v == static_cast<double>(basic::CLng(Variant(v)))) return basic::Format(v, wholePattern);
        range.setNumberFormat(decimal);
        return basic::Format(v, decimal);
    } catch (...) { basic::Reraise("[ExcelGeneric_SetRangeAlternateFormat]"); }
}

Variant AddValues(const workbook::Range& range, int32_t typeCode) {
    double sum = 0;
    for (int32_t r = 1; r <= range.RowsCount(); ++r)
        for (int32_t c = 1; c <= range.ColumnsCount(); ++c)
            sum += basic::CDbl(FrameWork::ConvertType(range.Cells(r, c).Value(), typeCode));
    // Each cell is converted with the type code and added as a double, and the sum is converted
    // back with the same code.
    return FrameWork::ConvertType(sum, typeCode);
}

Variant AddValues(const Variant& first, const Variant& second, int32_t typeCode) {
    auto blank = [](const Variant& v) { return v.isNull() || v.isEmpty() || v.isMissing(); };
    // A Missing value counts as blank, like Null and Empty.
    if (blank(first)) return second;
    if (blank(second)) return first;
    const bool firstNumber = basic::IsNumeric(first), secondNumber = basic::IsNumeric(second);
    if (firstNumber && secondNumber)
        return basic::Add(FrameWork::ConvertType(first, typeCode), FrameWork::ConvertType(second, typeCode));
    // A number paired with a text gives only the number, so "abc" and 5 give 5 read with the type
    // code. Two texts join, so "ab" and "cd" give "abcd".
    if (firstNumber) return FrameWork::ConvertType(first, typeCode);
    if (secondNumber) return FrameWork::ConvertType(second, typeCode);
    return basic::CStr(first) + basic::CStr(second);
}

}  // namespace ExcelGeneric
