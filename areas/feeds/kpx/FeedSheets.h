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

// An amount text's commas are thousands separators or it is no number: "1,250.00" reads 1250,
// "12,50" (a decimal comma, most likely 12.50) and "1,2,3" raise a type mismatch instead of
// reading as 1250 and 123.
void CheckThousandsSeparators(const basic::Variant& value);

// A text of more than `size` characters (UTF-8 counted by character) for the field: raises
// kFeedTextTooLong naming the field and both lengths. A size of 0 takes any text.
inline constexpr int32_t kFeedTextTooLong = basic::err::UserBase + 0x66D;
void CheckFits(const std::string& text, const std::string& field, int size);

// The cells of one sheet row as an import reads them: each read remembers its cell, so that a
// failure can say which row, column and value it was.
class RowCells {
public:
    RowCells(workbook::Worksheet& sheet, int32_t row) : sheet_(sheet), row_(row) {}
    workbook::Range operator()(int32_t column) {
        column_ = column;
        return sheet_.Cells(row_, column);
    }
    basic::Variant value(int32_t column) { return CellValue((*this)(column)); }
    // Text of the cell; raises kFeedTextTooLong when it is longer than the field's `size`.
    std::string text(int32_t column, const std::string& field = "", int size = 0);
    // The cell as a whole number (empty: 0) / an amount (empty: 0, thousands separators checked).
    int32_t whole(int32_t column);
    basic::Currency amount(int32_t column);
    // "Row R, column C: "value"" of the cell read last (a long value shortened); "" before any.
    std::string where() const;

private:
    workbook::Worksheet& sheet_;
    int32_t row_;
    int32_t column_ = 0;
};

}  // namespace feeds
