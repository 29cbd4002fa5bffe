/*
 * Holds what the two controllers of the managers window share: it creates the fSystemManagers
 * window through frm_, and the window's Form_Load forwards back to Form_Load here, which sets the
 * user's rights, fills the grid and then lets the subclass finish in afterLoad. PopulateGrid asks
 * the subclass for headings, rows and lists, keeps the newest recordset in rs_ and closes the one
 * it replaces. Insert checks the rights and the name box, hands the name to addRow and reads the
 * grid again only when addRow accepts the name. Errors are rethrown with a tag that names the
 * controller and the member.
 */
#include "areas/admin/SystemManagersController.h"

#include <QPushButton>

#include "common/forms/FrameWorkForms.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"

SystemManagersController::~SystemManagersController() = default;

fSystemManagers& SystemManagersController::window(QWidget* owner) {
    // shared_from_this requires that a shared_ptr already owns this controller; otherwise the call
    // throws std::bad_weak_ptr.
    auto& w = frm_.Create(shared_from_this(), owner);
    w.Load();
    return w;
}

void SystemManagersController::Prepare(QWidget* owner) { window(owner); }

void SystemManagersController::Release() {
    try {
        // A window that is already unloaded (get() returns null) is skipped, and any error from
        // Unload is swallowed.
        if (auto* w = frm_.get()) w->Unload();
    } catch (...) {
    }
}

// This is only valid while the window exists, because frm_ is dereferenced without a check.
controls::Grid& SystemManagersController::grid() const { return *frm_->grdManagers; }

std::string SystemManagersController::tag(const char* member, char separator) const {
    // For example, tag("PopulateGrid") on cfrmSystemUsers gives "[cfrmSystemUsers_PopulateGrid]",
    // and passing '.' as the separator gives "[cfrmSystemUsers.grdManagers_ValidateEdit]".
    return "[" + className() + separator + member + "]";
}

void SystemManagersController::Form_Load() {
    try {
        auto& w = *frm_.get();
        FrameWork::FormCenter(w);
        // The rights are read once per load, and every later handler uses rights_, so a change in
        // the user's permissions only takes effect in a new window.
        rights_ = rightsFor(*gAppSetting().Permissions());
        // Without change rights the grid takes no edits at all, and the Insert button and name box
        // are disabled just below.
        if (!rights_.change) grid().setEditable(controls::geNone);
        w.cmdInsert->setEnabled(rights_.change);
        w.txtName->setEnabled(rights_.change);
        PopulateGrid();
        LedgraForm::DisplayColors(w);
        afterLoad();
    } catch (...) { basic::Reraise(tag("Form_Load")); }
}

void SystemManagersController::PopulateGrid() {
    try {
        auto& g = grid();
        g.setFormatString(headings());
        // The old recordset stays alive until the grid is bound to the new one.
        auto previous = rs_;
        rs_ = rows();
        g.setDataSource(rs_);
        // If rows() returns the same recordset again, it must not be closed because the grid is
        // now bound to it; a failure to close the old one is ignored.
        if (previous && previous != rs_) {
            try {
                previous->Close();
            } catch (...) {
            }
        }
        // This runs on every refresh, so each successful Insert also reloads the drop-down lists.
        loadLists(g);
        // AutoSize runs only when at least one column lies beyond the fixed ones; with 0 fixed
        // columns and 5 columns, it sizes columns 0 to 4.
        if (g.Cols() > g.FixedCols()) g.AutoSize(g.FixedCols(), g.Cols() - 1);
    } catch (...) { basic::Reraise(tag("PopulateGrid")); }
}

void SystemManagersController::grdManagers_AfterDataRefresh() {
    try {
        // This searches row 0 for the heading "ID" and hides that column; a result of -1 (not
        // found) leaves every column visible.
        const int32_t key = GridGeneric::GridFindCol(grid(), 0, "ID");
        if (key >= 0) grid().setColHidden(key, true);
    } catch (...) { basic::Reraise(tag("grdMills_AfterDataRefresh", '.')); }
}

bool SystemManagersController::ValidateForm() {
    try {
        return admin::NameGiven(frm_->txtName->Text());
    } catch (...) { basic::Reraise(tag("ValidateForm")); }
}

void SystemManagersController::cmdInsert_Click() {
    try {
        // The rights are checked again here, even though the button is disabled for users without
        // them, so a direct call changes nothing.
        if (!rights_.change || !ValidateForm()) return;
        // The name as typed: blanks are a name too.
        if (!addRow(frm_->txtName->Text())) return;
        // The box is cleared only after addRow succeeds, so a refused name stays in the box to be
        // corrected.
        frm_->txtName->setText(QString());
        // The whole grid is read again so the new row appears in it.
        PopulateGrid();
    } catch (...) { basic::Reraise(tag("cmdInsert_Click")); }
}
