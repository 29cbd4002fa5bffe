#pragma once
// Docking a progress bar over a panel of a window's status bar.
#include <cstdint>

namespace controls { class ProgressBar; class StatusBar; }

namespace StatusBarCtrl {

// The panel loses its bevel and the bar covers it, shown and given the focus; it stays over
// the panel as the window is resized. Panels are numbered from 1.
void MoveProgressBarIntoPanel(controls::ProgressBar& bar, controls::StatusBar& statusBar, int16_t panelIndex);

}  // namespace StatusBarCtrl
