#pragma once
// The user editor: the Edit Managers window over Users, modal over Advanced Settings. The grid
// lists the users whose level exists (login, level by name, name, notes) and writes a changed
// cell straight to its row; Insert adds a login at the read-only level. A login that already
// has a user is refused with the user object's message, and a level change that would leave
// no administrator is refused before it is sent (or, when another session changed the
// administrators meanwhile, by the database): the message says so and the cell goes back.
//
//   auto users = std::make_shared<cfrmSystemUsers>();
//   users->Open(owner);     // returns once the window is closed
//   users->Release();
#include <set>
#include <string>

#include "areas/admin/SystemManagersController.h"

class cfrmSystemUsers : public SystemManagersController {
public:
    std::string className() const override { return "cfrmSystemUsers"; }

    // Prepares the window and shows it modally over `owner`.
    void Open(QWidget* owner);

    void grdManagers_ComboDropDown(int32_t row, int32_t col) override;
    void grdManagers_KeyPressEdit(int32_t, int32_t, int&) override {}

    // The grid's edits the window does not forward: the level check before a write, and the
    // database refusing one.
    void grdManagers_ValidateEdit(int32_t row, int32_t col, bool& cancel);
    void grdManagers_DataError(const std::string& description);

protected:
    admin::ReferenceRights rightsFor(const clsPermission& user) const override;
    const char* headings() const override { return "ID|Windows Login ID|Permission Level|Name|Notes"; }
    std::shared_ptr<ado::Recordset> rows() override;
    void loadLists(controls::Grid& grid) override;
    bool addRow(const std::string& login) override;
    void afterLoad() override;

private:
    void LoadPermissionLevels(controls::Grid& grid, int16_t column);

    // The keys of the administrators' levels, read with the list of levels.
    std::set<std::string> administratorLevels_;
};
