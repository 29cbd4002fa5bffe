#pragma once
// The formula language of the workbook engine: A1 formulas parsed and evaluated, the
// reference shifting a spreadsheet does when cells, rows, columns and sheets are inserted,
// deleted, copied or renamed, and the reading of text "as typed input".
//
// Formula texts are handled with or without their leading "=": a cell's formula is
// "=SUM(F5:F12)", a defined name's reference text is "'Jan 2005'!$F$5"; every function
// below accepts both, and the shifting functions give back the text in the form they got.
// Rows and columns are 1-based everywhere. Sheet names are compared without regard to case.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/basic/Variant.h"

namespace formula {

constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

// ---------------------------------------------------------------------------------------
// Error values. A formula that fails gives an error value, not an exception: a Variant
// holding an ErrorValue object (one shared instance per code, so two errors of the same
// code compare equal with Variant's ==). The engine stores it in a cell and shows its text.
// ---------------------------------------------------------------------------------------
enum class ErrorCode {
    Null,      // "#NULL!"
    Div0,      // "#DIV/0!"
    Value,     // "#VALUE!"
    Ref,       // "#REF!"
    Name,      // "#NAME?"
    Num,       // "#NUM!"
    NA,        // "#N/A"
    Circular,  // a formula that depends on itself; shown as "#CIRCULAR!" (no file error code:
               // write no cached value for it, the file is recalculated on open)
};

class ErrorValue : public basic::Object {
public:
    explicit ErrorValue(ErrorCode code) : code_(code) {}
    ErrorCode code() const { return code_; }
    std::string text() const;
    std::string typeName() const override { return "Error"; }

private:
    ErrorCode code_;
};

basic::Variant makeError(ErrorCode code);
bool isError(const basic::Variant& value);
std::optional<ErrorCode> errorCodeOf(const basic::Variant& value);
std::string errorText(ErrorCode code);                          // "#DIV/0!", "#N/A" …
std::optional<ErrorCode> errorFromText(std::string_view text);  // "#div/0!" → Div0 (any case)

// ---------------------------------------------------------------------------------------
// Addresses
// ---------------------------------------------------------------------------------------
struct Area {
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;  // inclusive, row1 <= row2, col1 <= col2

    int rows() const { return row2 - row1 + 1; }
    int columns() const { return col2 - col1 + 1; }
    bool contains(int row, int col) const { return row >= row1 && row <= row2 && col >= col1 && col <= col2; }
    bool operator==(const Area&) const = default;

    static Area cell(int row, int col) { return Area{row, col, row, col}; }
    static Area entireRows(int row1, int row2) { return Area{row1, 1, row2, MaxColumns}; }
    static Area entireColumns(int col1, int col2) { return Area{1, col1, MaxRows, col2}; }
};

struct SheetArea {
    std::string sheet;  // empty: the sheet the text was read on
    Area area;
    bool operator==(const SheetArea&) const = default;
};

std::string columnLetters(int col);                 // 1 → "A", 28 → "AB"; "" out of range
int columnNumber(std::string_view letters);         // "ab" → 28; 0 when not a column name
// "A1", "$B$2:C5", "A:C", "3:5" (no sheet part) → the area; nullopt when not an address.
std::optional<Area> parseAddress(std::string_view text);
// "E8", "$E$8", "E8:F9", "A:A", "3:3" (whole rows/columns written as such).
std::string addressText(const Area& area, bool absolute = false);
// A sheet name as a formula writes it: Master → Master, Jan 2005 → 'Jan 2005', O'Neil → 'O''Neil'.
std::string quoteSheetName(std::string_view sheet);
// "'Jan 2005'!$F$5" / "Master!A1:B3" / "F5" → sheet and area (sheet empty when not given);
// nullopt when the text is not a plain reference (a defined name's text may be a formula).
std::optional<SheetArea> parseReference(std::string_view text);

// ---------------------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------------------
// Raised by parse() for text that is not a formula (number 1004, the spreadsheet's
// "Application-defined or object-defined error"), with a description saying what is wrong.
constexpr int32_t ErrFormula = 1004;

class Expression;  // a parsed formula; opaque
using ParsedFormula = std::shared_ptr<const Expression>;

// Parses a formula (leading "=" optional). Raises ErrFormula on bad syntax, and on a wrong
// number of arguments to a function the engine knows. Unknown function names are not a
// syntax error: they evaluate to #NAME? as a spreadsheet does.
ParsedFormula parse(std::string_view formulaText);
// nullopt when the text parses; otherwise the message parse() would raise.
std::optional<std::string> syntaxError(std::string_view formulaText);
// Whether the text parses and every function it calls is one this engine computes. A
// formula another program computed keeps that program's value where this is false.
bool computable(std::string_view formulaText);
// What a formula reads: the areas it refers to (sheet "" for the sheet it stands on) and
// the defined names it uses (with the sheet part written before them, "" when none).
// A text that cannot be split into tokens reads nothing.
struct Precedents {
    std::vector<SheetArea> areas;
    std::vector<std::pair<std::string, std::string>> names;  // sheet part, name
};
Precedents precedentsOf(std::string_view formulaText);

// ---------------------------------------------------------------------------------------
// Evaluation
// ---------------------------------------------------------------------------------------
// What the evaluator asks of the workbook. All lookups are by sheet name, any case.
class Host {
public:
    virtual ~Host() = default;

    struct Cell {
        basic::Variant value;  // a constant: number, text, Boolean, Date, Currency, Empty, error
        std::string formula;   // non-empty: the cell holds this formula (value is then ignored)
    };

    virtual bool sheetExists(std::string_view sheet) const = 0;
    // What a cell holds. Cells outside the used part of a sheet are Empty.
    virtual Cell cell(std::string_view sheet, int row, int col) const = 0;
    // Last used row and column of a sheet ({0, 0} when empty): whole rows and columns
    // (SUM(A:A)) are read only that far.
    virtual std::pair<int, int> extent(std::string_view sheet) const = 0;
    // Calls fn(row, col) for the cells of `area` on `sheet` that may hold something, row by
    // row and left to right, until fn returns false; the cells left out are empty. This walks
    // the area as far as the sheet's extent; a host that knows which cells it holds visits
    // only those, so a range over a large, sparse sheet costs what the sheet holds.
    virtual void forEachCellIn(std::string_view sheet, const Area& area, const std::function<bool(int, int)>& fn) const;
    // The reference text of a defined name as seen from currentSheet: the sheet-scoped name
    // of currentSheet first, then the workbook-scoped one; names compared without case.
    // nullopt when there is no such name (the formula then gives #NAME?).
    virtual std::optional<std::string> definedName(std::string_view name, std::string_view currentSheet) const = 0;
};

// Results are Variants: numbers as double (dates and money too: the cell's number format
// says how they show), text as std::string, Boolean as bool, errors as above, and Empty for
// an empty formula text. A formula that only mirrors an empty cell ("=A1") gives 0. A text
// that does not parse evaluates to #NAME? (it should have been refused when written).
//
// A Calculation remembers the values of formula cells it has computed until invalidate();
// the object model keeps one per workbook and calls invalidate() after every write (cell
// value or formula, insert, delete, copy, name or sheet change), which makes the values it
// reads back always current. A cell reached again while it is being computed gives
// ErrorCode::Circular for the formulas on the cycle; it never loops. Nesting is bounded:
// a formula reached through names and cells nested too deep to follow gives #VALUE!.
class Calculation {
public:
    explicit Calculation(const Host& host);
    ~Calculation();
    Calculation(const Calculation&) = delete;
    Calculation& operator=(const Calculation&) = delete;

    // The value of a cell: a constant as stored (Empty stays Empty), a formula computed.
    basic::Variant value(std::string_view sheet, int row, int col);
    // The value of a formula as if it stood in sheet!row,col (the cell need not hold it).
    basic::Variant evaluate(std::string_view formulaText, std::string_view sheet, int row, int col);
    void invalidate();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// One-off evaluation without a cache kept between calls.
basic::Variant evaluate(std::string_view formulaText, const Host& host, std::string_view sheet, int row, int col);

// ---------------------------------------------------------------------------------------
// Shifting. Each function takes the text of one formula (or of a defined name's
// reference) and gives the text the spreadsheet would show after the edit. Texts that do
// not parse are given back unchanged. Function names are kept as written.
// ---------------------------------------------------------------------------------------
enum class ShiftDirection {
    Down,   // cells move down on insert, up on delete (entire rows, or cells within columns)
    Right,  // cells move right on insert, left on delete (entire columns, or cells within rows)
};

// Cells `area` of sheet `editedSheet` were inserted; the cells at and beyond them moved by
// area.rows() (Down) or area.columns() (Right). Only the cells in the area's columns (Down)
// or rows (Right) move: an entire-row insert is Area::entireRows(r, r + n - 1) with Down.
// formulaSheet is where the formula stands (for a defined name: its scope sheet, or "" for
// workbook scope); references without a sheet part point there.
// References past the edit move; ranges that span the insert point grow; a range whose
// columns (Down) are not all inside the area's columns is left as it is.
std::string shiftForInsert(std::string_view formulaText, std::string_view formulaSheet,
                           std::string_view editedSheet, const Area& area, ShiftDirection direction);
// Cells `area` were deleted and the cells beyond them moved back. References to deleted
// cells become #REF!; ranges lose their deleted part (a range wholly deleted becomes #REF!).
std::string shiftForDelete(std::string_view formulaText, std::string_view formulaSheet,
                           std::string_view editedSheet, const Area& area, ShiftDirection direction);
// The same rules for an area kept outside formulas (a merged area, a block's bounds): where
// it lies after the edit, nullopt when all its cells were deleted.
std::optional<Area> shiftAreaForInsert(const Area& target, const Area& inserted, ShiftDirection direction);
std::optional<Area> shiftAreaForDelete(const Area& target, const Area& deleted, ShiftDirection direction);
// A formula copied rowOffset rows down and colOffset columns right (fill down/right is a
// copy from the first cell): relative parts follow, absolute parts ($) stay. A reference
// pushed off the sheet becomes #REF!.
std::string shiftForCopy(std::string_view formulaText, int rowOffset, int colOffset);
// A sheet renamed: references naming oldName (any case) name newName (quoted when needed).
// Also for a copied sheet's sheet-scoped names: renameSheet(text, source, copy) points
// them at the copy.
std::string renameSheet(std::string_view formulaText, std::string_view oldName, std::string_view newName);
// A sheet deleted: references to it become #REF!.
std::string deleteSheet(std::string_view formulaText, std::string_view sheet);

// ---------------------------------------------------------------------------------------
// Text read as typed input (US conventions): what a spreadsheet stores when this text is
// typed into a cell, and the number format it gives the cell ("" = leave the cell's format).
//   "1,234" → 1234 "#,##0"       ".00" → 0 ""            "12.5%" → 0.125 "0.00%"
//   "$1.25" → 1.25 "$#,##0.00"   "03/15/2004" → Date "m/d/yyyy"   "TRUE" → true
//   "ST-000042" → text           "'0042" → text "0042"   "" → Empty
//   "=SUM(A1:A3)" → formula set, value Empty
// ---------------------------------------------------------------------------------------
struct TypedInput {
    basic::Variant value;      // double, bool, basic::Date, std::string or Empty
    std::string numberFormat;  // the format to give the cell, "" for none
    std::string formula;       // non-empty when the text is a formula (starts with "=")
};
TypedInput parseTypedInput(std::string_view text);

}  // namespace formula
