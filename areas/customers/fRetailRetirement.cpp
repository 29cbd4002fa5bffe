/*
 * Lists one retailer region's retirement ranges. Setting the region ID refills the grid from the
 * database. Insert creates a stored row and then refills. An edit to either year column is checked
 * against the other rows before it is taken.
 */
#include "areas/customers/fRetailRetirement.h"

#include "areas/customers/RetailerRules.h"
#include "ui/GridEntry.h"
#include "data/clsDB.h"
#include "platform/controls/grid/Grid.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

fRetailRetirement::fRetailRetirement() : RetirementWindow("fRetailRetirement", "Retailer", "Label1") {}

void fRetailRetirement::setRetailerRegionID(int32_t id) {
    retailerRegionID_ = id;
    PopulateGrid();
}

void fRetailRetirement::PopulateGrid() {
    try {
        // Earliest start first, rows without a start year before the others.
        fill([this] { return gDB().GetRetailerRetirement(retailerRegionID_); });
    } catch (...) { basic::Reraise("[fRetailRetirement_PopulateGrid]"); }
}

void fRetailRetirement::validateEdit(long row, long col, bool& cancel) {
    // Only the two year columns are checked. The rows are copied as their current text, and the
    // cell's typed text is passed separately.
    if (col != kStartYear && col != kEndYear) return;
    std::vector<customers::RetirementRow> rows;
    for (long r = grdRetire->FixedRows(); r < grdRetire->Rows(); ++r)
        rows.push_back({grdRetire->TextMatrix(r, kStartYear), grdRetire->TextMatrix(r, kEndYear)});
    // The grid row minus the fixed rows is the index into rows: with one fixed row, grid row 1 is
    // index 0.
    const std::string refusal = customers::RetirementYearRefusal(rows, static_cast<size_t>(row - grdRetire->FixedRows()),
                                                                 col == kEndYear, grdRetire->EditText());
    // An empty refusal accepts the edit; any other text cancels it with that message.
    if (!refusal.empty()) ui::RefuseEdit(*grdRetire, cancel, refusal, "Retirement");
}

ui::ListRights fRetailRetirement::rightsFor(const clsPermission& user) const { return customers::RetailerListRightsFor(user); }

void fRetailRetirement::insertRow() {
    // An empty range, listed first; the user types its years into the list.
    gDB().CreateRetailerRetirement(retailerRegionID_);
    PopulateGrid();
}

void fRetailRetirement::deleteRow() {
    // A negative row means no data row is current, so nothing is deleted.
    const long row = currentDataRow();
    // Through the binding the row leaves the table too.
    if (row >= 0 && GridGeneric::GridConfirmDelete(*grdRetire, "")) removeRow(row);
}
