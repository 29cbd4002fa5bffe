/*
 * Shows and unloads the shared default instance of fProgBarDialog, rethrowing any failure with
 * each routine's own tag.
 */
#include "ui/ProgBarDialog.h"

#include "platform/forms/Screen.h"
#include "ui/fProgBarDialog.h"

namespace ProgBarDialog {

void DisplayProgBarDialog() {
    try {
        forms::Default<fProgBarDialog>().Show();
        forms::DoEvents();
    } catch (...) { basic::Reraise("[ProgBarDialog_DisplayProgBarDialog]"); }
}

void HideProgBarDialog() {
    try { forms::UnloadDefault<fProgBarDialog>(); } catch (...) { basic::Reraise("[ProgBarDialog_HideProgBarDialog]"); }
}

}  // namespace ProgBarDialog
