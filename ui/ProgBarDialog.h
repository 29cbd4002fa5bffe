#pragma once
// Showing and removing the "Loading..." window around work that keeps the program busy.
namespace ProgBarDialog {

// Shows the window modeless and lets the waiting events through once, so it is painted
// before the work starts.
void DisplayProgBarDialog();
// Unloads it; the next show makes a fresh one.
void HideProgBarDialog();

}  // namespace ProgBarDialog
