// The grid's own block copy and paste: the copied block is noted, never put on the
// clipboard, and a paste fills the selection the way typing into each cell would.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/controls/grid/GridParts.h"

namespace controls {

void Grid::CopyBlock() {
    if (row_ < 0 || col_ < 0) return;
    copied_[0] = std::min(row_, rowSel_);
    copied_[1] = std::min(col_, colSel_);
    copied_[2] = std::max(row_, rowSel_);
    copied_[3] = std::max(col_, colSel_);
}

long Grid::PasteBlock() {
    if (!HasCopiedBlock()) return 0;
    // the grid lost the block's first cell since the copy (emptied or refilled smaller)
    if (copied_[0] >= Rows() || copied_[1] >= Cols()) return 0;
    return FillSelection(TextMatrix(copied_[0], copied_[1]));
}

long Grid::FillSelection(const std::string& text) {
    if (editor_ && !commitEdit()) return 0;
    // Only what the user sees is written: rows of collapsed groups and hidden rows or
    // columns (key columns of a bound grid, say) stay as they are.
    std::vector<std::pair<long, long>> cells;
    for (long r = fixedRows_; r < Rows(); ++r) {
        if (!shownRow(r)) continue;
        for (long c = fixedCols_; c < Cols(); ++c) {
            if (gridimpl::columnShows(*this, c) && inSelection(r, c)) cells.emplace_back(r, c);
        }
    }
    long written = 0;
    bool refused = false;
    for (const auto& [r, c] : cells) {
        // a handler may have changed the grid under the fill
        if (r >= Rows() || c >= Cols() || !editableCell(r, c)) continue;
        bool cancel = false;
        emit BeforeEdit(r, c, cancel);
        if (!cancel) emit StartEdit(r, c, cancel);
        const ComboSpec spec = ParseComboList(effectiveList(r, c));
        comboList_.clear();
        if (cancel || r >= Rows() || c >= Cols() || !editableCell(r, c)) continue;
        // a list cell takes only one of its entries, as its list box would
        if ((spec.kind == ComboSpec::Plain || spec.kind == ComboSpec::Keyed) && !spec.editable && !spec.find(text)) {
            refused = true;
            continue;
        }
        pendingCheck_ = GridBinding::limited(*this, c, text);
        pendingActive_ = true;
        emit ValidateEdit(r, c, cancel);
        const std::string value = pendingCheck_;
        pendingActive_ = false;
        if (cancel) {
            refused = true;
            continue;
        }
        if (r >= Rows() || c >= Cols()) continue;
        // a write the recordset refuses was reported; the cells after it keep their values
        if (value != TextMatrix(r, c) && !writeEdit(r, c, value)) break;
        ++written;
        emit AfterEdit(r, c);
    }
    if (refused) forms::Beep();
    return written;
}

}  // namespace controls
