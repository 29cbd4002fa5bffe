/*
 * Lists one builder's rebate base amounts in a bound grid from BoundListWindow; grdBaseAmt is the
 * base window's list_ grid. Setting the builder region ID reads that builder's recordset and binds
 * it to the grid. Each time binding rebuilds the columns, afterDataRefresh hides the ID column and
 * sets the widths again. Insert runs the New Base Amount dialog modally and rereads the list;
 * Delete asks first and then removes the current row through the binding. Edit and row rights come
 * from the shared builder list rule.
 */
#include "areas/builders/fBuilderRebateAmt.h"

#include <QPushButton>

#include "areas/builders/BuilderRules.h"
#include "areas/builders/fBuilderRebateAmtAdd.h"
#include "data/clsDB.h"
#include "platform/controls/grid/Grid.h"
#include "ui/GridGeneric.h"
#include "ui/WindowLayout.h"

namespace {

// Column indexes in the bound grid: 1 is the base type and 2 is the amount; column 0 is only given
// a narrow width.
constexpr long kBaseType = 1, kAmount = 2;

}  // namespace

fBuilderRebateAmt::fBuilderRebateAmt()
    : BoundListWindow("fBuilderRebateAmt", "Builder Rebate Amounts", "grdBaseAmt"), grdBaseAmt(list_) {
    setControlBox(false);
    ui_detail::PlaceTwips(grdBaseAmt, 120, 120, 4335, 2175);
    ui_detail::PlaceTwips(cmdInsert, 4620, 120, 975, 375);
    ui_detail::PlaceTwips(cmdDelete, 4620, 600, 975, 375);
    ui_detail::PlaceTwips(OKButton, 4620, 1920, 975, 375);
    setFixedClientSizeTwips(5760, 2415);
    // Only the amount is typed: the type is chosen when the row is added.
    connect(grdBaseAmt, &controls::Grid::BeforeEdit, this, [](long, long col, bool& cancel) {
        if (col != kAmount) cancel = true;
    });
}

void fBuilderRebateAmt::setBuilderRegionID(int32_t id) {
    builderRegionID_ = id;
    PopulateGrid();
}

void fBuilderRebateAmt::PopulateGrid() {
    try {
        rows_ = gDB().GetBuilderRebateBaseAmtRecordSet(builderRegionID_);
        grdBaseAmt->setDataSource(rows_);
    } catch (...) { basic::Reraise("[fBuilderRebateAmt_PopulateGrid]"); }
}

void fBuilderRebateAmt::afterDataRefresh() {
    const int32_t idColumn = GridGeneric::GridFindCol(*grdBaseAmt, 0, "BuilderRebateBaseAmtID");
    if (idColumn >= 0) grdBaseAmt->setColHidden(idColumn, true);
    grdBaseAmt->setColWidth(0, 195);
    grdBaseAmt->setColWidth(kBaseType, 2250);
    grdBaseAmt->setColWidth(kAmount, 1500);
}

ui::ListRights fBuilderRebateAmt::rightsFor(const clsPermission& user) const { return builders::BuilderListRightsFor(user); }

void fBuilderRebateAmt::insertRow() {
    builders::ShowNewBaseAmount(builderRegionID_);
    // The list is reread even if the dialog was cancelled, because the dialog writes straight to
    // the database.
    PopulateGrid();
}

void fBuilderRebateAmt::deleteRow() {
    const long row = currentDataRow();
    if (row < 0) return;
    // Through the binding, so that a row another user changed since it was read is refused
    // (and kept) instead of deleted unseen.
    if (GridGeneric::GridConfirmDelete(*grdBaseAmt, "")) removeRow(row);
}
