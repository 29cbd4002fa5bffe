#include "areas/admin/cfrmSystemUsers.h"

#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"

namespace {

// The database's refusal to leave Users without an administrator (a trigger on either backend).
constexpr const char* kLastAdministratorRefused = "The last administrator cannot be removed or given another level";

}  // namespace

void cfrmSystemUsers::Open(QWidget* owner) {
    auto& w = window(owner);
    w.ShowModal();
}

admin::ReferenceRights cfrmSystemUsers::rightsFor(const clsPermission& user) const { return admin::UsersRightsFor(user); }

std::shared_ptr<ado::Recordset> cfrmSystemUsers::rows() {
    // A user whose level is no level of UserPermissions is left out by the join.
    return gDB().DBExec()->RunSQLReturnRS_RW("SELECT u.ID, u.LoginID, "
                                             "u.PermissionID, u.Name, u.Notes "
                                             "FROM Users AS u INNER JOIN UserPermissions AS p "
                                             "ON p.ID = u.PermissionID ORDER BY LoginID");
}

void cfrmSystemUsers::loadLists(controls::Grid& grid) {
    LoadPermissionLevels(grid, static_cast<int16_t>(admin::kUserLevelCol));
}

void cfrmSystemUsers::LoadPermissionLevels(controls::Grid& grid, int16_t column) {
    auto levels = gDB().DBExec()->ExecSimpleSQL("SELECT Name, ID FROM UserPermissions", false);
    grid.setColComboList(column, controls::Grid::BuildComboList(*levels, "Name", "ID"));
    levels->Close();
    administratorLevels_.clear();
    auto administrators = gDB().DBExec()->ExecSimpleSQL(
        "SELECT ID FROM UserPermissions WHERE Permission = " + std::to_string(clsPermission::AdministratorMask), false);
    for (; !administrators->isEOF(); administrators->MoveNext())
        administratorLevels_.insert(basic::CStr((*administrators)("ID")));
    administrators->Close();
}

bool cfrmSystemUsers::addRow(const std::string& login) {
    clsPermission user;
    user.setDBExec(gDB().DBExec());
    user.setAdministrator(gAppSetting().Permissions());
    try {
        user.setLoginID(login);
    } catch (const basic::Error& e) {
        if (e.number() != clsPermission::ErrUserExists) throw;
        // Listed already (whatever the letter case): nothing is changed, the name stays in the box.
        forms::MsgBox(e.description(), forms::vbExclamation);
        return false;
    }
    user.setPermissionID(6);
    user.Save();
    return true;
}

void cfrmSystemUsers::grdManagers_ComboDropDown(int32_t, int32_t) { grid().update(); }

void cfrmSystemUsers::afterLoad() {
    auto& g = grid();
    const std::weak_ptr<cfrmSystemUsers> self = std::static_pointer_cast<cfrmSystemUsers>(shared_from_this());
    QObject::connect(&g, &controls::Grid::ValidateEdit, &g, [self](long row, long col, bool& cancel) {
        auto users = self.lock();
        if (!users) return;
        try {
            users->grdManagers_ValidateEdit(static_cast<int32_t>(row), static_cast<int32_t>(col), cancel);
        } catch (...) { FrameWork::ReportFatalError("[fSystemManagers.grdManagers_ValidateEdit]"); }
    }, Qt::DirectConnection);
    QObject::connect(&g, &controls::Grid::DataError, &g, [self](int, const std::string& description) {
        if (auto users = self.lock()) users->grdManagers_DataError(description);
    }, Qt::DirectConnection);
}

void cfrmSystemUsers::grdManagers_ValidateEdit(int32_t row, int32_t col, bool&) {
    try {
        auto& g = grid();
        if (col != admin::kUserLevelCol || !g.IsEditing()) return;
        const std::string stored = g.TextMatrix(row, col);
        const std::string chosen = g.EditText();   // the chosen level's key
        if (chosen.empty() || chosen == stored) return;
        // The administrators as the grid shows them; one another session demoted meanwhile is
        // the database's to refuse.
        long others = 0;
        for (long r = g.FixedRows(); r < g.Rows(); ++r)
            if (r != row && administratorLevels_.count(g.TextMatrix(r, col))) ++others;
        if (!admin::LeavesNoAdministrator(administratorLevels_.count(stored) > 0, administratorLevels_.count(chosen) > 0,
                                          others))
            return;
        g.FinishEditing(true);   // the cell goes back to its level; nothing is sent
        forms::MsgBox(admin::kNeedsAnAdministrator, forms::vbExclamation);
    } catch (...) { basic::Reraise(tag("grdManagers_ValidateEdit", '.')); }
}

void cfrmSystemUsers::grdManagers_DataError(const std::string& description) {
    auto& g = grid();
    if (description.find(kLastAdministratorRefused) != std::string::npos) {
        g.FinishEditing(true);   // the cell goes back; the window stays
        forms::MsgBox(description, forms::vbExclamation);
        return;
    }
    // Any other refusal (a row another user changed meanwhile, a login taken twice) as the grid
    // says it: the edit stays for the user to change or abandon with Escape.
    forms::MsgBox(description, forms::vbExclamation, "Data Error", &g);
}
