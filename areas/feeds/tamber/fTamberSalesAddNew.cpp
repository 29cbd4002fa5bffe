// The choosers are in fTamberSalesEntryLinks.cpp, with the review window's other ways out.
#include "areas/feeds/tamber/fTamberSalesAddNew.h"

#include "data/clsDB.h"
#include "data/clsTamberSales.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "shell/Shell.h"

namespace {

// The boxes at 1440, the ship-to's shown name and location indented to 1980, the "Select"
// buttons beside the codes, Cancel left of OK.
feeds::SalesAddNewFeed tamberAddNew() {
    // The positional fields give the form name, caption, ship-to label, the names of the ship-to
    // box and button, and the TamberSales table.
    feeds::SalesAddNewFeed feed{"fTamberSalesAddNew", "Tamber Sales Add New", "Tamber ShipTo ID:", "txtTamberShipToID",
                                "cmdTamberShipToID", "TamberSales", false};
    feed.layout.boxLeft = 1440;
    feed.layout.dateWidth = 1455;
    // The chained assignment sets the code, text and shown widths all to 1875 twips.
    feed.layout.codeWidth = feed.layout.textWidth = feed.layout.shownWidth = 1875;
    feed.layout.shownLeft = 1980;
    feed.layout.selectLeft = 3420;
    feed.layout.selectWidth = 735;
    feed.layout.selectRaise = 0;
    feed.layout.cancelLeft = 2400;
    feed.layout.okLeft = 3360;
    feed.layout.buttonWidth = 855;
    feed.layout.buttonHeight = 435;
    feed.layout.buttonTop = 3600;
    feed.layout.clientWidth = 4395;
    feed.layout.clientHeight = 4110;
    return feed;
}

}  // namespace

// Aliases the shared dialog's ship-to box and button under their Tamber names, so both names reach
// the same controls.
fTamberSalesAddNew::fTamberSalesAddNew() : feeds::SalesAddNewForm(tamberAddNew()) {
    txtTamberShipToID = txtShipToKey;
    cmdTamberShipToID = cmdShipToKey;
}

// Each box goes through basic conversions: the amount through CCur, the product code and ship-to
// ID through CLng. No batch is set here. The row is written by AddRow.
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
