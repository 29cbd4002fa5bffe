#pragma once
// The spreadsheet helper procedures the workbook writers, the bulk imports and the exports
// share. Apart from the settings SpeedUpExcel saves, nothing is kept between calls.
#include <cstdint>
#include <string>

#include "platform/basic/Variant.h"
#include "platform/workbook/Workbook.h"

namespace controls { class Grid; }

namespace ExcelGeneric {

// Save (restore false): remembers the application's calculation mode, event handling,
// interactive mode and screen updating, switches interaction and screen updating off and,
// unless keepCalculation, sets manual calculation and switches events off. Restore puts
// back what the last save read; calculation and events only when that save changed them,
// followed by a calculation. One saved state for the whole program: a second save before the
// restore overwrites the first. Never raises.
void SpeedUpExcel(workbook::Application& application, bool restore, bool keepCalculation);

// Asks for a file ("Export Grid To Excel File", *.csv) and writes the grid to it: the last
// fixed row as headings (none without fixed rows), then every other row; every cell quoted,
// inner double quotes doubled, fields joined by commas, lines ended by CR LF, UTF-8.
// A cancelled dialog says "Export cancelled." and writes nothing.
void ExportGridToCSV(controls::Grid& grid);

// Whether a cell of the range's first row, in the columns firstColumn … lastColumn counted
// within the range, holds a number other than 0 or a text other than "" (blanks count).
// Computed values are read. "[ExcelGeneric_RangeHasMoreData]" on failure.
bool RangeHasMoreData(const workbook::Range& range, int32_t firstColumn, int32_t lastColumn);

// The name with : \ / ? * [ ] ' replaced by the replacement, cut to 31 letters (never inside
// one) as the spreadsheet counts them; "NoName" when nothing is left.
std::string GetSafeWorksheetName(const std::string& name, const std::string& replacement);

// Opens a workbook with the desktop's spreadsheet application. A path whose last part has no
// extension gets ".xlsx" (version 12.0 or later) or ".xls" when such a file exists. When the
// file cannot be opened the user is asked "Cannot find this file "…". Open another file?":
// Yes asks for a path (the variable takes the answer; a cancelled input opens nothing),
// No ends quietly.
void LaunchExcel(std::string& path);
void LaunchExcel(std::string& path, const std::string& versionText);

// The first column (1 … 256) of the row whose value equals the text, letter case ignored; -1.
int32_t FindColumnMatchingText(workbook::Worksheet& sheet, const std::string& text, int32_t row);

// Every CR LF becomes LF; a lone CR stays.
std::string FixCRLF(const std::string& text);

// Whether the workbook has a worksheet of that name (any case); chart sheets do not count.
bool WorksheetExists(const workbook::Workbook& book, const std::string& name);

// The column part (part 2 or more: "AB", "$AB") or the row part (part below 2: "28", "$28")
// of the cell in row n and column n (the last column when the sheet has fewer).
std::string GetCellAddressPart(workbook::Worksheet& sheet, int32_t n, int32_t part, bool keepDollar);

// Whether the name is a defined name that the sheet resolves to a range (an address is not).
bool NamedRangeExists(workbook::Worksheet& sheet, const std::string& name);

// A text that a cell keeps as text, as the user would see it typed: digits stay digits ("478",
// "555.0101" with its zeros), a leading "=" makes no formula; "" gives Empty.
basic::Variant TextCellValue(const std::string& text);

// The value formatted with the pattern: Null or Empty read as ""; an empty pattern gives "";
// a pattern with "%" gives no value (Empty) unless the value is a number other than 0.
basic::Variant FormatValue(const basic::Variant& value, const std::string& format);

// Formats a value for a factor cell: below 1 in size (not 0) with the fraction pattern, set on
// the range as well; whole numbers with the whole-number pattern; others with the decimal
// pattern (the whole-number one when empty), set on the range. Returns the text.
std::string SetRangeAlternateFormat(workbook::Range range, const basic::Variant& value,
                                    const std::string& wholePattern, const std::string& fractionPattern,
                                    const std::string& decimalPattern);

// The sum of every cell of the range read with the type code (5 double, 6 currency …).
basic::Variant AddValues(const workbook::Range& range, int32_t typeCode);
// Null or Empty on one side gives the other side unchanged; two numbers add (each read with
// the type code); one number gives it read with the type code; two texts join.
basic::Variant AddValues(const basic::Variant& first, const basic::Variant& second, int32_t typeCode);

}  // namespace ExcelGeneric
