// The choosers are in fTamberSalesEntryLinks.cpp, with the review window's other ways out.
#include "areas/feeds/tamber/fTamberSalesAddNew.h"

#include "data/clsDB.h"
#include "data/clsTamberSales.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "shell/Shell.h"

fTamberSalesAddNew::fTamberSalesAddNew()
    : feeds::SalesAddNewForm({"fTamberSalesAddNew", "Tamber Sales Add New", "Tamber ShipTo ID:", "txtTamberShipToID",
                              "cmdTamberShipToID", false}) {
    txtTamberShipToID = txtShipToKey;
    cmdTamberShipToID = cmdShipToKey;
}

void fTamberSalesAddNew::insertLine() {
    auto line = gDB().CreateTamberSales();
    line->setActivityDate(dtActivityDate->date());
    line->setWarehouse(basic::Variant(txtWarehouse->Text()));
    line->setCustomer(basic::Variant(txtCustomer->Text()));
    line->setSalesAmt(basic::CCur(basic::Variant(txtSalesAmt->Text())));
    line->setMajorMinorID(basic::CLng(basic::Variant(txtMajorMinorID->Text())));
    line->setTamberShipToID(basic::CLng(basic::Variant(txtShipToKey->Text())));
    line->AddRow();
}
