/*
 * Grid helpers that read row status and cell text, ask before a delete, and size columns. The
 * delete helpers share CurrentDataRow, so a cursor on a heading or subtotal row never leads to a
 * prompt. Failures are rethrown tagged with the routine's name.
 */
#include "ui/GridGeneric.h"

#include "common/FrameWork.h"
#include "platform/basic/Strings.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"

namespace GridGeneric {

void EmptyGridData(controls::Grid& grid) {
    try { grid.setRows(grid.FixedRows()); } catch (...) { basic::Reraise("[GridGeneric_EmptyGridData]"); }
}

bool IsGridModified(const controls::Grid& grid) {
    try {
        // Starts at row 0, so a changed status on a fixed row counts too.
        for (long row = 0; row < grid.Rows(); ++row)
            if (grid.RowStatus(row) == controls::grsChanged) return true;
        return false;
    } catch (...) { basic::Reraise("[GridGeneric.IsGridModified]"); }
}

int32_t GridCountNewRows(const controls::Grid& grid) {
    try {
        int32_t count = 0;
        // Starts below the fixed rows, so headings are never counted.
        for (long row = grid.FixedRows(); row < grid.Rows(); ++row)
            if (grid.RowStatus(row) == controls::grsAdded) ++count;
        return count;
    } catch (...) { basic::Reraise("[GridGeneric_GridCountNewRows]"); }
}

bool TrapDeleteKey(controls::Grid& grid, int16_t keyCode, int16_t /*shift*/) {
    // The && stops at any key other than 46, so only Delete can open the prompt.
    try { return keyCode == 46 && GridConfirmDelete(grid, ""); }
    catch (...) { basic::Reraise("[GridGeneric_TrapDeleteKey]"); }
}

long CurrentDataRow(const controls::Grid& grid) {
    const long row = grid.Row();
    if (row < grid.FixedRows() || row >= grid.Rows() || grid.IsSubtotal(row)) return -1;
    return row;
}

bool GridConfirmDelete(controls::Grid& grid, const std::string& prompt) {
    try {
        const long row = CurrentDataRow(grid);
        if (row < 0) return false;
        // Highlights columns 1 to the last of the row so the user sees which row the question is
        // about.
        grid.Select(row, 1, row, grid.Cols() - 1);
        const int answer = forms::MsgBox(prompt.empty() ? "Delete Row?" : prompt, forms::vbYesNo, "Confirm Delete");
        // Collapses the selection back to one cell before the answer is returned, whatever the
        // answer is.
        grid.Select(row, 1);
        return answer == forms::vbYes;
    } catch (...) { basic::Reraise("[GridGeneric.GridConfirmDelete]"); }
}

void GridResize(controls::Grid& grid, int16_t hiddenColumns) {
    try {
        const long visible = grid.Cols() - hiddenColumns - 1;
        // Refuses visible = 0 up front with a division-by-zero error; for example, a grid of 4
        // columns with 3 hidden hits this case.
        if (visible == 0) basic::Raise(basic::err::DivisionByZero, "GridGeneric", "Division by zero");
        // Example: width 9000, 4 columns, 1 hidden: 9000 / 2 - 100 = 4400 for every column from
        // the first non-fixed one.
        const long width = static_cast<long>(basic::Round(static_cast<double>(grid.Width()) / visible - 100));
        for (long col = grid.FixedCols(); col < grid.Cols(); ++col) grid.setColWidth(col, width);
    } catch (...) { basic::Reraise("[GridGeneric_GridResize]"); }
}

int32_t GridFindCol(const controls::Grid& grid, int32_t row, const std::string& text) {
    try {
        const std::string wanted = basic::UCase(text);
        for (long col = 0; col < grid.Cols(); ++col)
            if (basic::UCase(grid.TextMatrix(row, col)) == wanted) return static_cast<int32_t>(col);
        return -1;
    } catch (...) { basic::Reraise("[GridGeneric_GridFindCol]"); }
}

int32_t GridGetCurrentID(const controls::Grid& grid, const std::string& heading, int32_t row) {
    try {
        const long r = row == -1 ? grid.Row() : row;
        if (r < grid.FixedRows()) return -1;
        // Headings are searched in row 0 alone; a heading in another fixed row is not found.
        const int32_t col = GridFindCol(grid, 0, heading);
        if (col == -1) return -1;
        if (col >= grid.FixedCols() && col < grid.Cols() && r < grid.Rows()) {
            const basic::Variant text(grid.TextMatrix(r, col));
            if (basic::IsNumeric(text)) return FrameWork::ConvertType(text, basic::vbLong).toLong();
        }
        return 0;
    } catch (...) { basic::Reraise("[GridGeneric.GridGetCurrentID]"); }
}

}  // namespace GridGeneric
