#pragma once
// What the feed imports share about the workbooks they read: reading a cell as the value
// model converts it, writing a text that stays text, telling an old binary .xls by its content,
// whether the user may write the results, and whether a workbook was imported before.
#include <cstdint>
#include <string>

#include "platform/basic/Variant.h"
#include "platform/workbook/Workbook.h"

namespace feeds {

// The name of the sheet an import adds to mark a workbook as imported.
inline constexpr const char* kImportResults = "Import Results";

// A cell's value; an error value (#REF! …) raises a type mismatch naming the cell.
basic::Variant CellValue(const workbook::Range& cell);
// A cell's value as text: Empty gives "", a number its general form; an error value raises.
std::string CellText(const workbook::Range& cell);
// Puts text into a cell as it stands: never read as a number, a date or a formula.
void PutText(workbook::Range cell, const std::string& text);
// Whether a cell holds a date: a date value (a number under a date format), or a text the value
// model reads as a date. A plain number does not.
bool HoldsDate(const basic::Variant& value);

// Whether the file is an old binary workbook (.xls), told by its first bytes.
bool IsOldBinaryWorkbook(const std::string& path);
// Whether the results of an import can be written: the file exists and the user may write it;
// for an old .xls, whose results go to a new .xlsx beside it, the folder must be writable.
bool MayWriteResults(const std::string& path);
// Whether a workbook has been imported already: it has the results sheet (`sheetName`), or, for
// an .xls, one of the .xlsx files saving it wrote beside it has ("Name.xlsx", "Name (2).xlsx" …,
// up to the first name not taken).
bool AlreadyImported(const workbook::Workbook& book, const std::string& path,
                     const std::string& sheetName = kImportResults);

// The last row of the sheet that holds anything; every row below it is blank.
int32_t LastUsedRow(workbook::Worksheet& sheet);

}  // namespace feeds
