#pragma once
// Fills a tree view with the retailers and, under each, the distributors it buys from:
// retailers keyed "rrr" and the ID (tag "RETAILROOT"), distributors keyed by three letters
// of a counter that starts at AAC on every fill and the ID (tag "DISTRO"), so one
// distributor under two retailers has two keys. Nothing is selected.
namespace controls { class TreeView; }

namespace DistroRetailTree {

// `activeOnly` is accepted and changes nothing: every row of the procedure is shown.
void RetailDistroTreePopulate(controls::TreeView& tree, bool activeOnly);

}  // namespace DistroRetailTree
