/*
 * Builds the Retirement window in code, places its controls in twips and connects their signals to
 * the handlers. setRetailerRegionID loads that retailer's rows from the gateway into rows_, which
 * becomes the grid's data source. Each refresh hides the ID and region columns and sizes the year
 * columns. Every typed year passes grdRetire_ValidateEdit before the grid accepts it. Insert and
 * Delete change the rows, and Done only hides the window.
 */
#include "customers/fRetailRetirement.h"

#include <QLabel>
#include <QPushButton>
#include <optional>

#include "common/forms/FrameWorkForms.h"
#include "customers/GridEntry.h"
#include "data/clsDB.h"
#include "platform/controls/grid/Grid.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

namespace {

// The list's columns: the fixed one, then the rows' fields.
constexpr long kStartYear = 1, kEndYear = 2, kRetireID = 3, kRegionColumn = 4;
// Fixed widths that are taken off the grid's width before the two year columns share what is left.
constexpr long kMarkerWidth = 195, kScrollBarWidth = 240;   // twips

// The years a row covers: none without a start year, up to 9999 without an end year.
struct YearRange {
    int32_t first, last;
    // Closed ranges overlap when each starts no later than the other ends. Example: 2000–2005 and
    // 2005–2010 overlap, since 2000 ≤ 2010 and 2005 ≤ 2005.
    bool overlaps(const YearRange& o) const { return first <= o.last && o.first <= last; }
};
// When Year gives no value for the start there is no range, so that row takes part in no overlap
// check. No value for the end leaves the range open up to 9999.
std::optional<YearRange> rangeOf(const std::string& start, const std::string& end) {
    const auto first = customers_detail::Year(start);
    if (!first) return std::nullopt;
    const auto last = customers_detail::Year(end);
    return YearRange{*first, last ? *last : 9999};
}

}  // namespace

fRetailRetirement::fRetailRetirement() {
    setObjectName("fRetailRetirement");
    setCaption("Retirement");
    setMinMaxButtons(false);
    grdRetire = new controls::Grid(this);
    grdRetire->setObjectName("grdRetire");
    ui_detail::PlaceTwips(grdRetire, 120, 120, 2295, 1455);
    cmdInsert = new QPushButton("Insert", this);
    cmdInsert->setObjectName("cmdInsert");
    ui_detail::PlaceTwips(cmdInsert, 2580, 180, 855, 375);
    cmdDelete = new QPushButton("Delete", this);
    cmdDelete->setObjectName("cmdDelete");
    ui_detail::PlaceTwips(cmdDelete, 2580, 780, 855, 375);
    OKButton = new QPushButton("Done", this);
    OKButton->setObjectName("OKButton");
    ui_detail::PlaceTwips(OKButton, 4020, 1200, 975, 375);
    Label1 = new QLabel("For the range between Start and End years, this Retailer will not appear on the Incentive Report.",
                        this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    ui_detail::PlaceTwips(Label1, 120, 1800, 4935, 495);
    setFixedClientSizeTwips(5100, 2445);
    for (QPushButton* button : {cmdInsert, cmdDelete, OKButton}) button->setAutoDefault(false);

    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(grdRetire, &controls::Grid::AfterDataRefresh, this, [this] { grdRetire_AfterDataRefresh(); });
    // A failure inside validation goes to the fatal report here, because grdRetire_ValidateEdit
    // has no handler of its own.
    connect(grdRetire, &controls::Grid::ValidateEdit, this, [this](long row, long col, bool& cancel) {
        try { grdRetire_ValidateEdit(row, col, cancel); }
        catch (...) { FrameWork::ReportFatalError("[fRetailRetirement_grdRetire_ValidateEdit]"); }
    });
    // The grid's data error is passed with its description to ReportRefusedWrite, under the
    // window's caption, and is not raised.
    connect(grdRetire, &controls::Grid::DataError, this, [this](int, const std::string& description) {
        customers_detail::ReportRefusedWrite(*grdRetire, description, "Retirement");
    });
}

void fRetailRetirement::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fRetailRetirement_Form_Load]"); }
}

// Each assignment reloads the list, so it must be set before the window is shown if the grid is to
// hold this retailer's rows.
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

void fRetailRetirement::grdRetire_AfterDataRefresh() {
    try {
        grdRetire->setColHidden(kRetireID, true);
        grdRetire->setColHidden(kRegionColumn, true);
        // A narrow row-marker column; the two years share the rest, beside a vertical scroll bar.
        grdRetire->setColWidth(0, kMarkerWidth);
        // Example: if Width() gives 2295, as the grid was placed, each year column gets (2295 -
        // 195 - 240) / 2 = 930.
        const long each = (grdRetire->Width() - kMarkerWidth - kScrollBarWidth) / 2;
        grdRetire->setColWidth(kStartYear, each);
        grdRetire->setColWidth(kEndYear, each);
    } catch (...) { FrameWork::ReportFatalError("[fRetailRetirement_grdRetire_AfterDataRefresh]"); }
}

void fRetailRetirement::grdRetire_ValidateEdit(long row, long col, bool& cancel) {
    // Only the two year columns are checked; edits to any other column are accepted as they are.
    if (col != kStartYear && col != kEndYear) return;
    const std::string typed = grdRetire->EditText();
    // An empty start leaves the row out of the overlap checks, and an empty end makes the range
    // run to 9999.
    if (typed.empty()) return;   // a year can be taken out again
    if (!customers_detail::Year(typed)) {
        customers_detail::RefuseEdit(*grdRetire, cancel, "Please enter a year from 1900 to 9999.", "Retirement");
        return;
    }
    // The typed text takes the place of the edited column, and the row's other year is read from
    // the grid.
    const std::string start = col == kStartYear ? typed : grdRetire->TextMatrix(row, kStartYear);
    const std::string end = col == kEndYear ? typed : grdRetire->TextMatrix(row, kEndYear);
    // The order check runs only when both years are present. Example: with a start of 2010, a
    // typed end of 2005 is refused.
    if (!end.empty() && customers_detail::Year(start) && *customers_detail::Year(end) < *customers_detail::Year(start)) {
        customers_detail::RefuseEdit(*grdRetire, cancel, "The end year cannot come before the start year.", "Retirement");
        return;
    }
    const auto range = rangeOf(start, end);
    if (!range) return;
    // Every data row below the fixed rows is compared except the edited one, and the first overlap
    // found refuses the edit.
    for (long other = grdRetire->FixedRows(); other < grdRetire->Rows(); ++other) {
        if (other == row) continue;
        const auto otherRange = rangeOf(grdRetire->TextMatrix(other, kStartYear), grdRetire->TextMatrix(other, kEndYear));
        if (otherRange && range->overlaps(*otherRange)) {
            customers_detail::RefuseEdit(*grdRetire, cancel, "These years overlap another range of this Retailer.", "Retirement");
            return;
        }
    }
}

void fRetailRetirement::cmdInsert_Click() {
    try {
        // An empty range, listed first; the user types its years into the list.
        gDB().CreateRetailerRetirement(retailerRegionID_);
        PopulateGrid();
    } catch (...) { FrameWork::ReportFatalError("[fRetailRetirement_cmdInsert_Click]"); }
}

void fRetailRetirement::cmdDelete_Click() {
    try {
        const long row = grdRetire->Row();
        // With no data rows, or with the current row on a fixed row, there is nothing to delete.
        if (grdRetire->Rows() <= grdRetire->FixedRows() || row < grdRetire->FixedRows()) return;
        // Through the binding the row leaves the table too.
        if (GridGeneric::GridConfirmDelete(*grdRetire, "")) grdRetire->RemoveItem(row);
    } catch (...) { FrameWork::ReportFatalError("[fRetailRetirement_cmdDelete_Click]"); }
}

void fRetailRetirement::OKButton_Click() {
    // Everything is stored already; the caller unloads the window.
    Hide();
}
