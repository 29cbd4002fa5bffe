#include "areas/admin/cfrmSystemManagers.h"

#include "data/clsDB.h"
#include "data/clsManager.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "ui/LedgraGrid.h"

void cfrmSystemManagers::Open() {
    auto& w = window();
    w.Show();
}

admin::ReferenceRights cfrmSystemManagers::rightsFor(const clsPermission& user) const {
    return admin::ReferenceRightsFor(user);
}

std::shared_ptr<ado::Recordset> cfrmSystemManagers::rows() { return gDB().GetManagersRW(); }

void cfrmSystemManagers::loadLists(controls::Grid& grid) {
    LedgraGrid::LoadRSManagers(grid, static_cast<int16_t>(admin::kManagerSalesManagerCol));
}

bool cfrmSystemManagers::addRow(const std::string& name) {
    auto manager = gDB().CreateManager();
    manager->setManagerName(basic::Variant(name));
    manager->setManagerTypeCode("F");
    manager->AddRow();
    return true;
}

void cfrmSystemManagers::grdManagers_ComboDropDown(int32_t, int32_t) {
    grid().update();
    loadLists(grid());
}

void cfrmSystemManagers::grdManagers_KeyPressEdit(int32_t row, int32_t col, int& keyAscii) {
    const admin::FilteredKey filtered = admin::FilterManagerKey(col, keyAscii);
    keyAscii = filtered.key;
    if (filtered.message.empty()) return;
    // The cell keeps its text: an edit the refused key would have started (or one that has
    // changed nothing yet) is given up, so the editor does not open emptied.
    auto& g = grid();
    if (g.IsEditing() && g.EditText() == g.TextMatrix(row, col)) g.FinishEditing(true);
    forms::MsgBox(filtered.message, forms::vbOKOnly);
}
