#pragma once
// The managers controller: the Edit Managers window over FieldTechnicalManagers. The grid
// lists every manager (name, type, regional sales manager, active flag) and writes a changed
// cell straight to its row; Insert adds a field technical manager by name. The "Type" and
// "Active" cells take only their letters; the "Sales Manager" list is read again each time it
// drops down, so a manager just made regional appears in it.
//
//   std::make_shared<cfrmSystemManagers>()->Open();   // modeless: the caller may let go at once
#include "areas/admin/SystemManagersController.h"

class cfrmSystemManagers : public SystemManagersController {
public:
    std::string className() const override { return "cfrmSystemManagers"; }

    // Prepares the window and shows it modeless.
    void Open();

    void grdManagers_ComboDropDown(int32_t row, int32_t col) override;
    void grdManagers_KeyPressEdit(int32_t row, int32_t col, int& keyAscii) override;

protected:
    admin::ReferenceRights rightsFor(const clsPermission& user) const override;
    const char* headings() const override { return "ID|Manager's Name|Type|Sales Manager|Active"; }
    std::shared_ptr<ado::Recordset> rows() override;
    void loadLists(controls::Grid& grid) override;
    bool addRow(const std::string& name) override;
};
