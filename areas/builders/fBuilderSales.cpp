/*
 * Shows one builder's actual sales amounts in a bound grid from BoundListWindow, with the
 * builder's name in a locked box above it. setBuilderRegion stores the builder, shows its name and
 * reads the rows. After each binding, afterDataRefresh hides the ID column and reloads the
 * amount-type combo. The base window's Insert button is hidden and its OK is renamed Done, so
 * Delete and Done are the only buttons. Delete asks first, removes the row by its BuilderActualID
 * through the database and rereads the whole list.
 */
#include "areas/builders/fBuilderSales.h"

#include <QLabel>
#include <QPushButton>

#include "areas/builders/BuilderRules.h"
#include "data/clsBuilderRegion.h"
#include "data/clsDB.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

namespace {

// Column 1 shows the amount types through a combo of their IDs and descriptions.
constexpr long kAmountType = 1;

}  // namespace

fBuilderSales::fBuilderSales()
    : BoundListWindow("fBuilderSales", "Builder Sales", "grdActual"), grdActual(list_), cmdDone(OKButton) {
    setControlBox(false);
    OKButton->setObjectName("cmdDone");
    cmdInsert->setVisible(false);
    cmdDelete->setText("<< Delete");
    Label1 = ui_detail::LabelLeftOf(this, "For Builder:", 1320, 120, 1080, 315);
    Label1->setObjectName("Label1");
    txtName = new controls::TextBox(this);
    txtName->setObjectName("txtName");
    txtName->setLocked(true);
    ui_detail::PlaceTwips(txtName, 1320, 120, 3600, 315);
    ui_detail::PlaceTwips(grdActual, 120, 540, 5415, 2895);
    ui_detail::PlaceTwips(cmdDelete, 5655, 540, 1095, 375);
    ui_detail::PlaceTwips(cmdDone, 5655, 3060, 1095, 375);
    setFixedClientSizeTwips(6870, 3555);
}

void fBuilderSales::setBuilderRegion(const std::shared_ptr<clsBuilderRegion>& builder) {
    try {
        builder_ = builder;
        // builder must not be null: it is dereferenced here and again in PopulateSales.
        txtName->setText(builder_->BuilderRegionName());
        PopulateSales();
    } catch (...) { basic::Reraise("[fBuilderSales.BuilderRegion]"); }
}

void fBuilderSales::PopulateSales() {
    try {
        rows_ = gDB().GetBuilderActualRecordset(builder_->BuilderRegionID());
        grdActual->setDataSource(rows_);
    } catch (...) { basic::Reraise("[fBuilderSales_PopulateSales]"); }
}

int32_t fBuilderSales::GetCurrentBuilderActualID(long row) const {
    try { return GridGeneric::GridGetCurrentID(*grdActual, "BuilderActualID", static_cast<int32_t>(row)); }
    catch (...) { basic::Reraise("[fBuilderSales_GetCurrentBuilderActualID]"); }
}

void fBuilderSales::afterDataRefresh() {
    const int32_t idColumn = GridGeneric::GridFindCol(*grdActual, 0, "BuilderActualID");
    if (idColumn >= 0) grdActual->setColHidden(idColumn, true);
    // Binding rebuilds the columns: the amount types' list is given again.
    LedgraForm::LoadGridColumnCombo(*grdActual, *gDB().GetBuilderAmtTypes(), "BuilderRebateBaseTypeID",
                                    "BuilderRebateBaseDesc", kAmountType);
    grdActual->setColWidth(0, 195);
    for (long col = 1; col <= 3; ++col) grdActual->setColWidth(col, 1620);
}

ui::ListRights fBuilderSales::rightsFor(const clsPermission& user) const { return builders::BuilderListRightsFor(user); }

void fBuilderSales::deleteRow() {
    if (currentDataRow() < 0) return;
    if (!GridGeneric::GridConfirmDelete(*grdActual, "")) return;
    // The row is deleted by ID in the database rather than through the binding, so the list is
    // reread afterwards to drop it.
    gDB().DeleteBuilderActual(GetCurrentBuilderActualID());
    PopulateSales();
}
