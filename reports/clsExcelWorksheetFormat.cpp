/*
 * Carries out the clsExcelWorksheetFormat operations on the target sheet. Every operation reaches
 * that sheet through sheet(), which raises error 91 naming the operation when no sheet is set. The
 * block operations turn a shape range and a row into a block through block(). Failures inside the
 * try blocks are raised again through Reraise with the operation's tag; HideBlankLines has no such
 * wrapper, so its errors pass unchanged. The operations that return a row give the caller a new
 * cursor, so template writers can chain them while walking down the sheet.
 */
#include "reports/clsExcelWorksheetFormat.h"

#include "platform/basic/Error.h"

using workbook::Range;

// Each operation's tag; the macro ends with this file (unity builds).
#define FORMAT_TAG(op) "[clsExcelWorksheetFormat_" op "]"

// Because every operation comes through here, an unset TargetWorksheet fails with the same error
// 91 everywhere, and the message names the operation, e.g. "(no target worksheet for CopyRange)".
workbook::Worksheet& clsExcelWorksheetFormat::sheet(const char* operation) const {
    if (!sheet_)
        basic::Raise(basic::err::ObjectVariableNotSet, "clsExcelWorksheetFormat",
                     std::string("Object variable or With block variable not set (no target worksheet for ") + operation +
                         ").");
    return *sheet_;
}

// Only the shape's height, first column and width are used, never its row: shape B10:D12 at row 20
// gives B20:D22, and a one-row shape maps row r onto row r alone.
Range clsExcelWorksheetFormat::block(const Range& shape, int32_t row) const {
    auto& ws = sheet("a block");
    return Range(ws.shared_from_this(), row, shape.Column(), row + shape.RowsCount() - 1,
                 shape.Column() + shape.ColumnsCount() - 1);
}

std::string clsExcelWorksheetFormat::SumRanges(const Range& startRange, const Range& endRange, int32_t rowOffset,
                                               const std::string& op, int32_t associatedRowOffset,
                                               int32_t associatedColumnOffset, bool shortForm) const {
    try {
        auto& ws = sheet("SumRanges");
        // Addresses are written relative, as "B5" rather than "$B$5".
        auto address = [&](int32_t r, int32_t c) { return ws.Cells(r, c).Address(false, false); };
        // The summed rows start rowOffset below the start range's top and end one start-range
        // height above the end range's top: start B4 (one row tall), rowOffset 1 and end B9 give
        // rows 5 to 8.
        int32_t firstRow = startRange.Row() + rowOffset;
        int32_t lastRow = endRange.Row() - startRange.RowsCount();
        // The columns come from the end range, not from the start range.
        int32_t firstColumn = endRange.Column();
        int32_t lastColumn = endRange.Column() + endRange.ColumnsCount() - 1;
        const bool associated = associatedRowOffset != 0 || associatedColumnOffset != 0;
        if (shortForm) {
            if (associated) {
                // In the short form the offsets move the whole summed range, and op is not used: a
                // column offset of 2 turns B5:B8 into D5:D8.
                firstRow += associatedRowOffset;
                lastRow += associatedRowOffset;
                firstColumn += associatedColumnOffset;
                lastColumn += associatedColumnOffset;
            }
            return "=SUM(" + address(firstRow, firstColumn) + ":" + address(lastRow, lastColumn) + ")";
        }
        std::string text = associated ? "=(" : "=";
        bool first = true;
        // The long form steps by the start range's height and width, so a two-row start range
        // takes every second row. Each term is one cell; when an offset is set, op and the
        // associated cell follow it: op "*" with column offset 2 gives
        // "=(B5*D5+B6*D6+B7*D7+B8*D8)". When lastRow lies above firstRow, no term is added and the
        // text is "=" or "=()".
        for (int32_t r = firstRow; r <= lastRow; r += startRange.RowsCount()) {
            for (int32_t c = firstColumn; c <= lastColumn; c += startRange.ColumnsCount()) {
                if (!first) text += "+";
                first = false;
                text += address(r, c);
                if (associated) text += op + address(r + associatedRowOffset, c + associatedColumnOffset);
            }
        }
        if (associated) text += ")";
        return text;
    } catch (...) { basic::Reraise(FORMAT_TAG("SumRanges")); }
}

void clsExcelWorksheetFormat::CalculateRange(const Range& shape, int32_t row) const {
    try {
        // Values are computed whenever they are read; naming the block checks it lies on the sheet.
        (void)block(shape, row);
    } catch (...) { basic::Reraise(FORMAT_TAG("CalculateRange")); }
}

int32_t clsExcelWorksheetFormat::CopyRange(const Range& shape, int32_t row, bool pageBreak, int32_t rowOffset,
                                           int32_t columnOffset) const {
    try {
        auto& ws = sheet("CopyRange");
        // The copy lands rowOffset rows past the row just under the block: row 20, height 3 and
        // rowOffset 0 give 23, directly below it; the page break, when asked for, goes on that
        // same row.
        const int32_t destination = row + shape.RowsCount() + rowOffset;
        block(shape, row).Copy(ws.Cells(destination, shape.Column() + columnOffset));
        if (pageBreak) ws.Rows(destination).setPageBreak(workbook::xl::PageBreakManual);
        return destination;
    } catch (...) { basic::Reraise(FORMAT_TAG("CopyRange")); }
}

int32_t clsExcelWorksheetFormat::InsertRange(const Range& shape, int32_t row, bool pageBreak) const {
    try {
        auto& ws = sheet("InsertRange");
        // The empty cells go where the next block down would start, so the block at row keeps its
        // place: row 20 with height 3 inserts at 23 and returns 23.
        const int32_t below = row + shape.RowsCount();
        block(shape, below).Insert(workbook::xl::Down);
        if (pageBreak) ws.Rows(below).setPageBreak(workbook::xl::PageBreakManual);
        return below;
    } catch (...) { basic::Reraise(FORMAT_TAG("InsertRange")); }
}

int32_t clsExcelWorksheetFormat::DeleteRange(const Range& shape, int32_t row) const {
    try {
        block(shape, row).Delete(0);
        // Row 20 with height 3 returns 17; ClearRange and ClearFormulaRange return the same
        // arithmetic even though no cells move.
        return row - shape.RowsCount();
    } catch (...) { basic::Reraise(FORMAT_TAG("DeleteRange")); }
}

int32_t clsExcelWorksheetFormat::ClearRange(const Range& shape, int32_t row) const {
    try {
        block(shape, row).Clear();
        return row - shape.RowsCount();
    } catch (...) { basic::Reraise(FORMAT_TAG("ClearRange")); }
}

int32_t clsExcelWorksheetFormat::ClearFormulaRange(const Range& shape, int32_t row) const {
    try {
        block(shape, row).ClearContents();
        return row - shape.RowsCount();
    } catch (...) { basic::Reraise(FORMAT_TAG("ClearFormulaRange")); }
}

void clsExcelWorksheetFormat::HideBlankLines() const {
    // The application's calculation and screen switches mean nothing to the engine, which
    // neither redraws nor recalculates while rows are hidden; they are left alone.
    auto& ws = sheet("HideBlankLines");
    // Print_Area's width is used as a column number: a print area four columns wide makes column D
    // the value column.
    const int32_t lastRow = ws.Range("Report_Total").Row();
    const int32_t valueColumn = ws.Range("Print_Area").ColumnsCount();
    const Range customerName = ws.Range("Customer_Name");
    const int32_t nameColumn = customerName.Column();
    int32_t blankRun = 0;
    for (int32_t r = customerName.Row(); r <= lastRow; ++r) {
        // A line counts as blank only when both cells qualify; a value cell holding text, even
        // "0", keeps the line visible, because only a number is compared with 0.
        bool blank = ws.Cells(r, nameColumn).Value().isEmpty();
        if (blank) {
            const basic::Variant value = ws.Cells(r, valueColumn).Value();
            blank = value.isEmpty() || (value.isNumber() && value.toDouble() == 0);
        }
        if (!blank) {
            blankRun = 0;
            continue;
        }
        // Hiding the row before, rather than this one, keeps the last line of each run: with blank
        // rows 10 to 12, row 10 is hidden at row 11 and row 11 at row 12, and row 12 stays; a
        // single blank line is never hidden.
        if (++blankRun > 1) ws.Rows(r - 1).setHidden(true);
    }
}

void clsExcelWorksheetFormat::SetRangeBackgroundColor(int32_t color, int32_t startRow, int32_t startColumn,
                                                      int32_t endRow, int32_t endColumn) const {
    try {
        auto& ws = sheet("SetRangeBackgroundColor");
        ws.Range(ws.Cells(startRow, startColumn), ws.Cells(endRow, endColumn)).Interior().setColor(color);
    } catch (...) { basic::Reraise(FORMAT_TAG("SetRangeBackgroundColor")); }
}

void clsExcelWorksheetFormat::SetRangeAllBorders(int32_t startRow, int32_t startColumn, int32_t endRow,
                                                 int32_t endColumn) const {
    try {
        auto& ws = sheet("SetRangeAllBorders");
        auto borders = ws.Range(ws.Cells(startRow, startColumn), ws.Cells(endRow, endColumn)).Borders();
        borders.setLineStyle(workbook::xl::Continuous);
        borders.setWeight(workbook::xl::Thin);
    } catch (...) { basic::Reraise(FORMAT_TAG("SetRangeAllBorders")); }
}

void clsExcelWorksheetFormat::SetRangeBottomBorders(int32_t startRow, int32_t startColumn, int32_t endRow,
                                                    int32_t endColumn, int32_t borderColor, bool topEdge) const {
    try {
        auto& ws = sheet("SetRangeBottomBorders");
        auto edge = ws.Range(ws.Cells(startRow, startColumn), ws.Cells(endRow, endColumn))
                        .Borders(topEdge ? workbook::xl::EdgeTop : workbook::xl::EdgeBottom);
        edge.setLineStyle(workbook::xl::Continuous);
        edge.setWeight(workbook::xl::Thin);
        edge.setColor(borderColor);
    } catch (...) { basic::Reraise(FORMAT_TAG("SetRangeBottomBorders")); }
}

void clsExcelWorksheetFormat::SetRangeNumberFormat(int32_t startRow, int32_t startColumn, int32_t endRow,
                                                   int32_t endColumn, const std::string& numberFormat) const {
    try {
        GetRange(startRow, startColumn, endRow, endColumn).setNumberFormat(numberFormat);
    } catch (...) { basic::Reraise(FORMAT_TAG("SetRangeNumberFormat")); }
}

void clsExcelWorksheetFormat::SetRangeAlignmentRight(int32_t startRow, int32_t startColumn, int32_t endRow,
                                                     int32_t endColumn) const {
    try {
        GetRange(startRow, startColumn, endRow, endColumn).setHorizontalAlignment(workbook::xl::Right);
    } catch (...) { basic::Reraise(FORMAT_TAG("SetRangeAlignmentRight")); }
}

void clsExcelWorksheetFormat::SetRangeAlignmentCenter(int32_t startRow, int32_t startColumn, int32_t endRow,
                                                      int32_t endColumn) const {
    try {
        GetRange(startRow, startColumn, endRow, endColumn).setHorizontalAlignment(workbook::xl::Center);
    } catch (...) { basic::Reraise(FORMAT_TAG("SetRangeAlignmentCenter")); }
}

void clsExcelWorksheetFormat::SetPrintArea(int32_t startRow, int32_t startColumn, int32_t endRow,
                                           int32_t endColumn) const {
    try {
        auto& ws = sheet("SetPrintArea");
        // Both corners are joined as relative addresses: (2, 3, 10, 5) gives "C2:E10".
        ws.PageSetup().setPrintArea(ws.Cells(startRow, startColumn).Address(false, false) + ":" +
                                    ws.Cells(endRow, endColumn).Address(false, false));
    } catch (...) { basic::Reraise(FORMAT_TAG("SetPrintArea")); }
}

Range clsExcelWorksheetFormat::GetRange(int32_t startRow, int32_t startColumn, int32_t endRow, int32_t endColumn) const {
    try {
        auto& ws = sheet("GetRange");
        // Either end at -1 means the start cell alone; otherwise the range spans the two corners.
        if (endRow == -1 || endColumn == -1) return ws.Cells(startRow, startColumn);
        return ws.Range(ws.Cells(startRow, startColumn), ws.Cells(endRow, endColumn));
    } catch (...) { basic::Reraise(FORMAT_TAG("GetRange")); }
}

Range clsExcelWorksheetFormat::ToRange(int32_t startRow, int32_t startColumn, int32_t endRow, int32_t endColumn,
                                       int32_t rowOffset, int32_t columnOffset) const {
    try {
        auto& ws = sheet("ToRange");
        // A set end wins over the offsets, which are used only when both ends are -1.
        if (endRow != -1 || endColumn != -1) return ws.Range(ws.Cells(startRow, startColumn), ws.Cells(endRow, endColumn));
        if (rowOffset != 0 || columnOffset != 0)
            return ws.Range(ws.Cells(startRow, startColumn), ws.Cells(startRow + rowOffset, startColumn + columnOffset));
        return ws.Cells(startRow, startColumn);
    } catch (...) { basic::Reraise(FORMAT_TAG("ToRange")); }
}

#undef FORMAT_TAG
