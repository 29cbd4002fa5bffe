/*
 * Looks up the numbered panel, removes its bevel, docks the progress bar over it, then shows and
 * focuses the bar; any error is re-raised tagged with this routine's name.
 */
#include "ui/StatusBarCtrl.h"

#include "platform/basic/Error.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/StatusBar.h"

namespace StatusBarCtrl {

void MoveProgressBarIntoPanel(controls::ProgressBar& bar, controls::StatusBar& statusBar, int16_t panelIndex) {
    try {
        controls::StatusPanel* panel = statusBar.panel(panelIndex);
        panel->setBevel(controls::StatusPanel::sbrNoBevel);
        panel->Dock(&bar);
        bar.setVisible(true);
        bar.setFocus();
    } catch (...) { basic::Reraise("[StatusBarCtrl.MoveProgressBarIntoPanel]"); }
}

}  // namespace StatusBarCtrl
