#include "areas/customers/fRetailRetirement.h"

#include <QLabel>
#include <QPushButton>
#include <optional>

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

// The years a row covers: none without a start year, up to 9999 without an end year.
struct YearRange {
    int32_t first, last;
    bool overlaps(const YearRange& o) const { return first <= o.last && o.first <= last; }
};
std::optional<YearRange> rangeOf(const std::string& start, const std::string& end) {
    const auto first = ui::Year(start);
    if (!first) return std::nullopt;
    const auto last = ui::Year(end);
    return YearRange{*first, last ? *last : 9999};
}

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
    const std::string typed = grdRetire->EditText();
    if (typed.empty()) return;   // a year can be taken out again
    if (!ui::Year(typed)) {
        ui::RefuseEdit(*grdRetire, cancel, "Please enter a year from 1900 to 9999.", "Retirement");
        return;
    }
    const std::string start = col == kStartYear ? typed : grdRetire->TextMatrix(row, kStartYear);
    const std::string end = col == kEndYear ? typed : grdRetire->TextMatrix(row, kEndYear);
    // A stored end year the window would not take (written elsewhere) still counts as a year.
    const auto first = ui::Year(start);
    const auto last = ui::WholeNumber(end);
    if (!end.empty() && first && last && *last < *first) {
        ui::RefuseEdit(*grdRetire, cancel, "The end year cannot come before the start year.", "Retirement");
        return;
    }
    const auto range = rangeOf(start, end);
    if (!range) return;
    for (long other = grdRetire->FixedRows(); other < grdRetire->Rows(); ++other) {
        if (other == row) continue;
        const auto otherRange = rangeOf(grdRetire->TextMatrix(other, kStartYear), grdRetire->TextMatrix(other, kEndYear));
        if (otherRange && range->overlaps(*otherRange)) {
            ui::RefuseEdit(*grdRetire, cancel, "These years overlap another range of this Retailer.", "Retirement");
            return;
        }
    }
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
