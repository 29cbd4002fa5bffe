#pragma once
// The formatting object bound to one worksheet, its TargetWorksheet: the operations the
// workbook writers repeat on report templates. A block is a template section: the block at
// row r takes the height, first column and width of a shape range (never its own top row),
// so block(shape, r) covers rows r … r + h − 1 and the shape's columns.
//
// Every operation works on TargetWorksheet (unset: error 91) and raises failures again with
// "[clsExcelWorksheetFormat_<operation>]" put in front of the source, except HideBlankLines,
// which lets errors pass unchanged. Rows and columns are 1-based; colours are 0x00BBGGRR.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/workbook/Workbook.h"

class clsExcelWorksheetFormat {
public:
    // The text of a summing formula over the rows between the start range and the end
    // range (see the source for the two forms); "=SUM(B5:B8)", "=B5+B6+B7+B8", "=(B5*D5+…)".
    std::string SumRanges(const workbook::Range& startRange, const workbook::Range& endRange, int32_t rowOffset,
                          const std::string& op, int32_t associatedRowOffset, int32_t associatedColumnOffset,
                          bool shortForm) const;
    // Recalculates the block at row (the engine computes values when they are read).
    void CalculateRange(const workbook::Range& shape, int32_t row) const;
    // Copies the block at row to the rows starting h + rowOffset below it, columnOffset to
    // the side; with pageBreak that row begins a printed page. Returns that row.
    int32_t CopyRange(const workbook::Range& shape, int32_t row, bool pageBreak = false, int32_t rowOffset = 0,
                      int32_t columnOffset = 0) const;
    // Inserts empty cells of block size right below the block at row, within the shape's
    // columns, moving the cells below down. Returns row + h.
    int32_t InsertRange(const workbook::Range& shape, int32_t row, bool pageBreak = false) const;
    // Deletes the block at row; the cells move the way the spreadsheet chooses for the block's
    // shape (up unless it is taller than wide). Returns row − h.
    int32_t DeleteRange(const workbook::Range& shape, int32_t row) const;
    // Hides all but the last line of each run of blank lines between the row of
    // "Customer_Name" and that of "Report_Total" (name column of Customer_Name, value column
    // the width of Print_Area). A blank line has an empty name cell and a value cell that is
    // empty or 0.
    void HideBlankLines() const;
    // Clears the block at row (contents and formats). Returns row − h.
    int32_t ClearRange(const workbook::Range& shape, int32_t row) const;
    // Empties the block's contents and keeps its formats. Returns row − h.
    int32_t ClearFormulaRange(const workbook::Range& shape, int32_t row) const;

    const std::shared_ptr<workbook::Worksheet>& TargetWorksheet() const { return sheet_; }
    void setTargetWorksheet(std::shared_ptr<workbook::Worksheet> sheet) { sheet_ = std::move(sheet); }

    void SetRangeBackgroundColor(int32_t color, int32_t startRow, int32_t startColumn, int32_t endRow,
                                 int32_t endColumn) const;
    // Every edge and inner line thin and continuous; the colour is left alone.
    void SetRangeAllBorders(int32_t startRow, int32_t startColumn, int32_t endRow, int32_t endColumn) const;
    // The bottom edge (the top edge with topEdge) thin and continuous in the colour.
    void SetRangeBottomBorders(int32_t startRow, int32_t startColumn, int32_t endRow, int32_t endColumn,
                               int32_t borderColor, bool topEdge = false) const;
    // These three work on the start cell alone when the end row or end column is -1.
    void SetRangeNumberFormat(int32_t startRow, int32_t startColumn, int32_t endRow, int32_t endColumn,
                              const std::string& numberFormat) const;
    void SetRangeAlignmentRight(int32_t startRow, int32_t startColumn, int32_t endRow, int32_t endColumn) const;
    void SetRangeAlignmentCenter(int32_t startRow, int32_t startColumn, int32_t endRow, int32_t endColumn) const;
    // The print area from the start cell to the end cell ("A1:H40").
    void SetPrintArea(int32_t startRow, int32_t startColumn, int32_t endRow, int32_t endColumn) const;
    // (5, 2) → B5; (5, 2, 7, 4) → B5:D7; (5, 4, -1, -1, 0, -2) → B5:D5. Only one end at -1
    // names a cell outside the sheet and fails.
    workbook::Range ToRange(int32_t startRow, int32_t startColumn, int32_t endRow = -1, int32_t endColumn = -1,
                            int32_t rowOffset = 0, int32_t columnOffset = 0) const;

private:
    workbook::Worksheet& sheet(const char* operation) const;
    workbook::Range GetRange(int32_t startRow, int32_t startColumn, int32_t endRow, int32_t endColumn) const;
    workbook::Range block(const workbook::Range& shape, int32_t row) const;

    std::shared_ptr<workbook::Worksheet> sheet_;
};
