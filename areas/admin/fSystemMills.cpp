/*
 * Edit Mills on the shared reference editor. It supplies the mill rows, which are read through
 * gDB().GetMills(), and adds a mill by its typed name. It hides the key column again after every
 * data refresh of the grid. Unlike fSystemProducts, it gives no delete override and passes nullptr
 * where that window passes its delete-refusal text.
 */
#include "areas/admin/fSystemMills.h"

#include <QPushButton>

#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsMill.h"
#include "platform/controls/grid/Grid.h"

// grdMills and txtMill are the grid and name box that ReferenceEditor creates from the names in
// the config. Hiding the key is tied to AfterDataRefresh because each rebinding shows every column
// again.
fSystemMills::fSystemMills()
    : ReferenceEditor({"fSystemMills", "Edit Mills", "grdMills", "txtMill", "MillID", nullptr}),
      grdMills(grid_), txtMill(nameBox_) {
    // Each binding shows every column of the table again, the key among them.
    connect(grdMills, &controls::Grid::AfterDataRefresh, this, [this] { grdMills_AfterDataRefresh(); });
}

// The recordset that the shared editor binds to the grid.
std::shared_ptr<ado::Recordset> fSystemMills::readRows() { return gDB().GetMills(); }

// Makes a new mill object, sets only its name, and adds it as a row. The text is used exactly as
// handed in.
void fSystemMills::insertNamed(const std::string& typed) {
    auto mill = gDB().CreateMill();
    mill->setMillName(typed);
    mill->AddRow();
}

// Runs after each rebinding. A failure goes to the fatal-error report under this handler's tag, so
// it does not leave the grid event.
void fSystemMills::grdMills_AfterDataRefresh() {
    try {
        hideKeyColumn();
    } catch (...) { FrameWork::ReportFatalError("[fSystemMills.grdMills_AfterDataRefresh]"); }
}
