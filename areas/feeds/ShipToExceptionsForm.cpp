/*
 * Builds and runs the exceptions window. The constructor lays out an eleven-column grid and wires
 * its edit events so that only the Matched Store column's button does anything. Form_Load reads
 * the user's change permission, and setRows takes an import's exception rows, a lookup and the
 * importer, then fills the grid. Each row's RowData holds the ship-to ID, or 0 for Critical and
 * Validation rows. The cell-button handler uses that ID to find the ship-to through the lookup and
 * write the chosen retailer region to it at once. The importer is held so that the ship-tos the
 * lookup returns stay alive.
 */
#include "areas/feeds/ShipToExceptionsForm.h"

#include <QPushButton>

#include "areas/feeds/kpx/KPXWindowRules.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsFeedShipTo.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"
#include "ui/fChooseRetailer.h"

using ui_detail::PlaceTwips;

namespace feeds {

namespace {
// Upper bound for the Status column after auto-sizing, so a long Critical message is cut here
// rather than widening the grid.
constexpr long kWidestStatus = 3600;   // twips
}  // namespace

ShipToExceptionsForm::ShipToExceptionsForm(const char* name) : name_(name) {
    setObjectName(name);
    setCaption("Import Exceptions");
    grdExceptions = new controls::Grid(this);
    grdExceptions->setObjectName("grdExceptions");
    PlaceTwips(grdExceptions, 120, 120, 9855, 3075);
    cmdDone = ui_detail::ButtonAt(this, "Done", "cmdDone", 9060, 3360, 915);
    // Wider than given for its caption: it keeps its right edge inside the window.
    cmdDone->move(ui_detail::Px(9060 + 915) - cmdDone->width(), cmdDone->y());
    grdExceptions->setCols(11);
    grdExceptions->setRows(1);
    grdExceptions->setFixedRows(1);
    grdExceptions->setFixedCols(1);
    // The columns in grid order: column 0 is the fixed selector column, and RetailerRegionID, only
    // 15 twips wide, is the hidden store-ID column that the cell-button handler reads and writes.
    static const std::pair<const char*, long> columns[] = {
        {"", 255},       {"Row ", 615},     {"Category", 1125}, {"Status", 1620},        {"ShipToID", 750},
        {"Retailer Name", 1275}, {"Location", 915}, {"StoreNo", 825}, {"State", 765}, {"Matched Store", 1605},
        {"RetailerRegionID", 15},
    };
    for (long col = 0; col < 11; ++col) {
        grdExceptions->setTextMatrix(0, col, columns[col].first);
        grdExceptions->setColWidth(col, columns[col].second);
    }
    setFixedClientSizeTwips(10110, 3825);
    connect(cmdDone, &QPushButton::clicked, this, [this] { Hide(); });
    // Cancels any edit outside Matched Store, and every edit when the user may not change data.
    connect(grdExceptions, &controls::Grid::BeforeEdit, this, [this](long, long col, bool& cancel) {
        if (col != colMatched || !mayChange_) cancel = true;
    });
    connect(grdExceptions, &controls::Grid::CellButtonClick, this,
            [this](long row, long col) { grdExceptions_CellButtonClick(row, col); });
    // The store column offers its button only: what is typed there is dropped.
    connect(grdExceptions, &controls::Grid::ValidateEdit, this,
            [this](long, long, bool&) { grdExceptions->FinishEditing(true); });
}

void ShipToExceptionsForm::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        // Read once at load; the cell-button handler checks the same flag again, so it does
        // nothing without the right.
        mayChange_ = gAppSetting().Permissions()->MayChangeData();
        grdExceptions->setEditable(mayChange_ ? controls::geKeyboardMouse : controls::geNone);
        grdExceptions->setColComboList(colMatched, "...");
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError(tag("_Form_Load")); }
}

void ShipToExceptionsForm::setRows(std::vector<ShipToExceptionRow> rows, ShipToLookup find,
                                   std::shared_ptr<const void> importer) {
    // Loads the window first if needed, so the grid, its editability and mayChange_ are set before
    // the rows go in.
    if (!isLoaded()) Load();
    rows_ = std::move(rows);
    find_ = std::move(find);
    importer_ = std::move(importer);
    PopulateGrid();
}

void ShipToExceptionsForm::PopulateGrid() {
    try {
        // Clears the earlier data rows, so a new import replaces the last one instead of adding to
        // it.
        GridGeneric::EmptyGridData(*grdExceptions);
        for (const ShipToExceptionRow& e : rows_) {
            const std::string row = std::to_string(e.row);
            // Critical and Validation rows carry no ship-to, so their ship-to columns stay blank
            // and their key is 0. Matching kinds without a record, and any other kind, are not
            // listed.
            if (e.kind == kCritical || e.kind == kValidation) {
                // Ten texts for columns 1 to 10; AddRow puts a tab before each, so column 0 stays
                // empty.
                AddRow({row, e.kind == kCritical ? "Critical" : "Validation Error", e.message, "", "", "", "", "", "", ""},
                       0);
            } else if ((e.kind == kRootMatch || e.kind == kStoreMatch) && e.shipTo) {
                const clsFeedShipTo& shipTo = *e.shipTo;
                AddRow({row, e.kind == kRootMatch ? "Can't Match Root" : "Can't Match Store", e.message,
                        std::to_string(shipTo.ShipToID()), shipTo.RetailerName(), VariantText(shipTo.StoreLocation()),
                        VariantText(shipTo.StoreNo()), VariantText(shipTo.State()), "", ""},
                       e.shipToKey);
            }
        }
        // The given widths are too narrow for the headings in this font. A long message (a
        // Critical one) would push every other column out of sight: its column is cut at a
        // width that leaves the ship-to in view.
        grdExceptions->AutoSize(1, colMatched);
        if (grdExceptions->ColWidth(colStatus) > kWidestStatus) grdExceptions->setColWidth(colStatus, kWidestStatus);
    } catch (...) { basic::Reraise(tag("_PopulateGrid")); }
}

// Builds one tab-separated line with a tab before every text; for example {"5","Critical",…} gives
// "\t5\tCritical…". The new row is the last one, so Rows() - 1 is where its key goes.
void ShipToExceptionsForm::AddRow(const std::vector<std::string>& texts, int32_t shipToKey) {
    try {
        std::string row;
        for (const std::string& t : texts) row += "\t" + t;
        grdExceptions->AddItem(row);
        grdExceptions->setRowData(grdExceptions->Rows() - 1, basic::Variant(shipToKey));
    } catch (...) { basic::Reraise(tag(".AddRow")); }
}

void ShipToExceptionsForm::grdExceptions_CellButtonClick(long row, long) {
    try {
        if (!mayChange_) return;
        // The key AddRow stored. A value of 0 or less marks the Critical and Validation rows,
        // which have no ship-to to write to.
        const int32_t id = basic::CLng(grdExceptions->RowData(row));
        if (id <= 0) {
            forms::MsgBox("You cannot select a Retailer for this type of Exception.", forms::vbInformation | forms::vbOKOnly,
                          "Select Retailer", this);
            return;
        }
        const std::string current = grdExceptions->TextMatrix(row, colRegionID);
        auto& chooser = forms::Default<fChooseRetailer>();
        // A region cell that is still empty (it always is for a new row) opens the chooser at 0;
        // otherwise it opens at the current region ID.
        chooser.LoadData(current.empty() ? 0 : basic::CLng(basic::Variant(current)), "");
        chooser.ShowModal();
        if (chooser.FormCancel()) return;
        const int32_t region = chooser.RetailerRegionID();
        // The grid is updated before the lookup, so the cell shows the choice even when the lookup
        // finds no ship-to. A region of 0 or less empties the Matched Store cell.
        grdExceptions->setTextMatrix(row, colRegionID, std::to_string(region));
        grdExceptions->setTextMatrix(row, colMatched, region > 0 ? chooser.RetailerRegionDesc() : "");
        auto shipTo = find_ ? find_(id) : nullptr;
        if (!shipTo) return;
        // A region of 0 or less is stored as Null, which removes the store; UpdateRow writes the
        // change immediately, with no separate save step.
        shipTo->setRetailerRegionID(region > 0 ? basic::Variant(region) : basic::Variant::Null());
        shipTo->UpdateRow();
    } catch (...) { FrameWork::ReportFatalError(tag("_grdExceptions_CellButtonClick")); }
}

// For example, with name_ "fKPXShipToExceptions" and "_Form_Load" this gives
// "[fKPXShipToExceptions_Form_Load]"; callers pass the "_" or "." themselves.
std::string ShipToExceptionsForm::tag(const char* procedure) const { return "[" + name_ + procedure + "]"; }

}  // namespace feeds
