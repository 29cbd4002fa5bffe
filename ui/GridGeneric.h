#pragma once
// The routines windows with an editable grid share: emptying the data rows, telling whether
// the user changed or added rows, confirming a delete (the Delete key too), spreading the
// columns over the grid's width, and finding a column or a row's ID by a heading's text.
// They act on the grid alone; the caller deletes or saves.
#include <cstdint>
#include <string>

namespace controls { class Grid; }

namespace GridGeneric {

void EmptyGridData(controls::Grid& grid);
// Any row, the headings included, with status 2 (changed by the user).
bool IsGridModified(const controls::Grid& grid);
// Data rows with status 0 (added and not edited since).
int32_t GridCountNewRows(const controls::Grid& grid);
// For key code 46 (Delete): GridConfirmDelete with no prompt; any other key: false at once.
bool TrapDeleteKey(controls::Grid& grid, int16_t keyCode, int16_t shift);
// The cursor row when it is a data row (below the fixed rows, not a subtotal row), else -1:
// after a fill or an import the cursor may sit on a heading row, which no command acts on.
long CurrentDataRow(const controls::Grid& grid);
// Highlights the current row, asks `prompt` ("Delete Row?" when empty) under "Confirm
// Delete" and puts the cursor back on column 1 of the row; true for Yes. With the cursor on
// no data row it asks nothing and answers false.
bool GridConfirmDelete(controls::Grid& grid, const std::string& prompt = "");
// Gives every column from the fixed ones on the width / (Cols - hidden - 1) - 100 twips.
void GridResize(controls::Grid& grid, int16_t hiddenColumns);
// The first column whose text in `row` equals `text`, letter case aside; -1 when none.
int32_t GridFindCol(const controls::Grid& grid, int32_t row, const std::string& text);
// The number in the column headed `heading` of `row` (the current row for -1): -1 for a
// heading row or a heading no column has; 0 for a fixed column, a row past the end, or a
// cell that is empty or not a number.
int32_t GridGetCurrentID(const controls::Grid& grid, const std::string& heading, int32_t row = -1);

}  // namespace GridGeneric
