/*
 * The KPX version of the shared manual sales line dialog. The constructor passes the KPX texts and
 * the "KPXSales" table to the shared form and points the KPX-named members at its ship-to
 * controls. The product and ship-to choices run the shared choosers with the KPX dialogs. The add
 * step stores the entered values as one new KPXSales row.
 */
#include "areas/feeds/kpx/fKPXSalesAddNew.h"

#include "areas/feeds/kpx/fKPXProductDialogs.h"
#include "areas/feeds/kpx/fKPXShipToChoose.h"
#include "data/clsDB.h"
#include "data/clsKPXSales.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "shell/Shell.h"

fKPXSalesAddNew::fKPXSalesAddNew()
    : feeds::SalesAddNewForm({"fKPXSalesAddNew", "KPX Sales Add New", "KPX ShipTo ID:", "txtKPXShipToID", "cmdKPXShipToID",
                               "KPXSales"}) {
    // These are aliases, not new controls: the KPX names and the shared form's names reach the
    // same ship-to key box and button.
    txtKPXShipToID = txtShipToKey;
    cmdKPXShipToID = cmdShipToKey;
}

bool fKPXSalesAddNew::chooseProduct(int32_t& majorMinorID) {
    return feeds::RunProductChooser<fKPXProductChoose>(majorMinorID);
}

bool fKPXSalesAddNew::chooseShipTo(int32_t current, int32_t& shipToID, std::string& name, std::string& location) {
    // The lambda tells the shared chooser to take the picked KPXShipToID as the returned ship-to
    // id.
    return feeds::RunShipToChooser<fKPXShipToChoose>(current, shipToID, name, location,
                                                     [](const fKPXShipToChoose& c) { return c.KPXShipToID(); });
}

void fKPXSalesAddNew::insertLine() {
    auto line = gDB().CreateKPXSales();
    line->setActivityDate(dtActivityDate->date());
    line->setWarehouse(basic::Variant(txtWarehouse->Text()));
    line->setCustomer(basic::Variant(txtCustomer->Text()));
    line->setSalesAmt(basic::CCur(basic::Variant(txtSalesAmt->Text())));
    line->setMajorMinorID(basic::CLng(basic::Variant(txtMajorMinorID->Text())));
    // This reads txtShipToKey, which is the same box as txtKPXShipToID.
    line->setKPXShipToID(basic::CLng(basic::Variant(txtShipToKey->Text())));
    line->AddRow();
}
