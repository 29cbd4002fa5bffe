#pragma once
// Typing into a grid cell of the calculator as the user would.
#include <string>

#include "platform/controls/grid/Grid.h"

namespace buildercalctest {

// The edit, the checks, the events after it; a refused value is dropped and false returned.
inline bool Enter(controls::Grid& grid, long row, long col, const std::string& text) {
    grid.Select(row, col);
    grid.EditCell();
    if (!grid.IsEditing()) return false;
    grid.setEditText(text);
    const bool done = grid.FinishEditing();
    if (!done) grid.FinishEditing(true);
    return done;
}

}  // namespace buildercalctest
