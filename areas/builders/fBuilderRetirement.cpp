#include "areas/builders/fBuilderRetirement.h"

#include <QLabel>
#include <QPushButton>

#include "areas/builders/BuilderRules.h"
#include "data/clsDB.h"
#include "platform/controls/grid/Grid.h"
#include "ui/GridGeneric.h"
#include "ui/WindowLayout.h"

namespace {

// The list's columns: the fixed one, then the rows' fields.
constexpr long kStartYear = 1, kEndYear = 2, kRetireID = 3, kBuilderColumn = 4;
constexpr long kRowMarkerWidth = 195, kScrollWidth = 240;   // twips

}  // namespace

fBuilderRetirement::fBuilderRetirement()
    : BoundListWindow("fBuilderRetirement", "Retirement", "grdRetire"), grdRetire(list_) {
    setShowInTaskbar(false);
    ui_detail::PlaceTwips(grdRetire, 120, 120, 2295, 1455);
    ui_detail::PlaceTwips(cmdInsert, 2580, 180, 855, 375);
    ui_detail::PlaceTwips(cmdDelete, 2580, 780, 855, 375);
    ui_detail::PlaceTwips(OKButton, 4020, 1200, 975, 375);
    Label1 = new QLabel("For the range between Start and End years, this Builder will not appear on the Incentive Report.",
                        this);
    Label1->setObjectName("Label1(1)");
    Label1->setWordWrap(true);
    ui_detail::PlaceTwips(Label1, 120, 1800, 4935, 495);
    setFixedClientSizeTwips(5100, 2445);
}

void fBuilderRetirement::setBuilderRegionID(int32_t id) {
    builderRegionID_ = id;
    PopulateGrid();
}

void fBuilderRetirement::PopulateGrid() {
    try {
        rows_ = gDB().GetBuilderRetirement(builderRegionID_);
        grdRetire->setDataSource(rows_);
    } catch (...) { basic::Reraise("[fBuilderRetirement_PopulateGrid]"); }
}

void fBuilderRetirement::afterDataRefresh() {
    grdRetire->setColHidden(kRetireID, true);
    grdRetire->setColHidden(kBuilderColumn, true);
    grdRetire->setColWidth(0, kRowMarkerWidth);
    const long each = (grdRetire->Width() - kRowMarkerWidth - kScrollWidth) / 2;
    grdRetire->setColWidth(kStartYear, each);
    grdRetire->setColWidth(kEndYear, each);
}

ui::ListRights fBuilderRetirement::rightsFor(const clsPermission& user) const {
    return builders::BuilderListRightsFor(user);
}

void fBuilderRetirement::insertRow() {
    // An empty range; the user types its years into the list.
    gDB().CreateBuilderRetirement(builderRegionID_);
    PopulateGrid();
}

void fBuilderRetirement::deleteRow() {
    const long row = currentDataRow();
    if (row < 0) return;
    // Through the binding the row leaves the table too.
    if (GridGeneric::GridConfirmDelete(*grdRetire, "")) removeRow(row);
}
