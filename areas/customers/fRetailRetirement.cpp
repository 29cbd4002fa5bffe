#include "areas/customers/fRetailRetirement.h"

#include <QLabel>
#include <QPushButton>

#include "areas/customers/RetailerRules.h"
#include "ui/GridEntry.h"
#include "data/clsDB.h"
#include "platform/controls/grid/Grid.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

namespace {

// The list's columns: the fixed one, then the rows' fields.
constexpr long kStartYear = 1, kEndYear = 2, kRetireID = 3, kRegionColumn = 4;
constexpr long kMarkerWidth = 195, kScrollBarWidth = 240;   // twips

}  // namespace

fRetailRetirement::fRetailRetirement()
    : BoundListWindow("fRetailRetirement", "Retirement", "grdRetire"), grdRetire(list_) {
    ui_detail::PlaceTwips(grdRetire, 120, 120, 2295, 1455);
    ui_detail::PlaceTwips(cmdInsert, 2580, 180, 855, 375);
    ui_detail::PlaceTwips(cmdDelete, 2580, 780, 855, 375);
    ui_detail::PlaceTwips(OKButton, 4020, 1200, 975, 375);
    Label1 = new QLabel("For the range between Start and End years, this Retailer will not appear on the Incentive Report.",
                        this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    ui_detail::PlaceTwips(Label1, 120, 1800, 4935, 495);
    setFixedClientSizeTwips(5100, 2445);
}

void fRetailRetirement::setRetailerRegionID(int32_t id) {
    retailerRegionID_ = id;
    PopulateGrid();
}

void fRetailRetirement::PopulateGrid() {
    try {
        // Earliest start first, rows without a start year before the others.
        rows_ = gDB().GetRetailerRetirement(retailerRegionID_);
        grdRetire->setDataSource(rows_);
    } catch (...) { basic::Reraise("[fRetailRetirement_PopulateGrid]"); }
}

void fRetailRetirement::afterDataRefresh() {
    grdRetire->setColHidden(kRetireID, true);
    grdRetire->setColHidden(kRegionColumn, true);
    // A narrow row-marker column; the two years share the rest, beside a vertical scroll bar.
    grdRetire->setColWidth(0, kMarkerWidth);
    const long each = (grdRetire->Width() - kMarkerWidth - kScrollBarWidth) / 2;
    grdRetire->setColWidth(kStartYear, each);
    grdRetire->setColWidth(kEndYear, each);
}

void fRetailRetirement::validateEdit(long row, long col, bool& cancel) {
    if (col != kStartYear && col != kEndYear) return;
    std::vector<customers::RetirementRow> rows;
    for (long r = grdRetire->FixedRows(); r < grdRetire->Rows(); ++r)
        rows.push_back({grdRetire->TextMatrix(r, kStartYear), grdRetire->TextMatrix(r, kEndYear)});
    const std::string refusal = customers::RetirementYearRefusal(rows, static_cast<size_t>(row - grdRetire->FixedRows()),
                                                                 col == kEndYear, grdRetire->EditText());
    if (!refusal.empty()) ui::RefuseEdit(*grdRetire, cancel, refusal, "Retirement");
}

ui::ListRights fRetailRetirement::rightsFor(const clsPermission& user) const { return customers::RetailerListRightsFor(user); }

void fRetailRetirement::insertRow() {
    // An empty range, listed first; the user types its years into the list.
    gDB().CreateRetailerRetirement(retailerRegionID_);
    PopulateGrid();
}

void fRetailRetirement::deleteRow() {
    const long row = currentDataRow();
    if (row < 0) return;
    // Through the binding the row leaves the table too.
    if (GridGeneric::GridConfirmDelete(*grdRetire, "")) grdRetire->RemoveItem(row);
}
