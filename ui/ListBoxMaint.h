#pragma once
// Tab stops of a list whose entries hold tab-separated columns.
#include <cstdint>
#include <vector>

namespace controls { class ListBox; }

namespace ListBoxMaint {

// Stops in dialog units; an empty list of stops raises 9.
void ListBoxSetTabStops(controls::ListBox& list, const std::vector<int32_t>& stops);

}  // namespace ListBoxMaint
