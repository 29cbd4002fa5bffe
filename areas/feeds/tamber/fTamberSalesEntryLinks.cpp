// The Tamber review window's ways to the feed's other windows: the ship-to chooser and the
// add-ship-to dialog for a line, the ship-to and product windows, and the manual line dialog's
// two choosers.
#include "areas/feeds/tamber/fTamberProduct.h"
#include "areas/feeds/tamber/fTamberProductChoose.h"
#include "areas/feeds/tamber/fTamberSalesAddNew.h"
#include "areas/feeds/tamber/fTamberSalesEntry.h"
#include "areas/feeds/tamber/fTamberShipTo.h"
#include "areas/feeds/tamber/fTamberShipToAdd.h"
#include "areas/feeds/tamber/fTamberShipToChoose.h"
#include "common/FrameWork.h"
#include "data/clsDB.h"
#include "data/clsTamberSales.h"
#include "data/clsTamberShipTo.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"

// ---- the review window ----

void fTamberSalesEntry::createShipTo(long row) {
    // A dialog of the review window's own, modal: the ship-to window keeps its modeless one.
    auto* dialog = new fTamberShipToAdd();
    dialog->Load();
    dialog->setCaller(this);
    auto line = gDB().GetTamberSalesRecord(lineIDOfRow(row));
    if (!line) {
        forms::MsgBox("Error: Couldn't load TamberSales Record.  Aborted.", forms::vbCritical | forms::vbOKOnly, "Error", this);
        dialog->Unload();
        return;
    }
    setLineAwaiting(line->TamberSalesID());
    dialog->Populate(*line);
    dialog->ShowModal();
    if (dialog->isLoaded()) dialog->Unload();
}

void fTamberSalesEntry::AddNewTamberShipTo(const std::shared_ptr<clsTamberShipTo>& shipTo, const std::string&) {
    try {
        UpdateSales_ShipTo(LineAwaitingShipTo(), shipTo->TamberShipToID());
    } catch (...) { basic::Reraise("[fTamberSalesEntry_AddNewTamberShipTo]"); }
}

void fTamberSalesEntry::chooseShipTo(long row) {
    const int32_t line = lineIDOfRow(row);
    auto& chooser = forms::Default<fTamberShipToChoose>();
    chooser.LoadData(0);
    chooser.ShowModal();
    if (!chooser.FormCancel()) UpdateSales_ShipTo(line, chooser.TamberShipToID());
}

void fTamberSalesEntry::showProducts() {
    auto& products = forms::Default<fTamberProduct>();
    products.Show();
    products.raise();
}

void fTamberSalesEntry::showShipTos() {
    auto& shipTos = forms::Default<fTamberShipTo>();
    shipTos.Show();
    shipTos.raise();
}

// ---- the manual line dialog ----

bool fTamberSalesAddNew::chooseProduct(int32_t& majorMinorID) {
    return feeds::RunProductChooser<fTamberProductChoose>(majorMinorID);
}

bool fTamberSalesAddNew::chooseShipTo(int32_t current, int32_t& shipToID, std::string& name, std::string& location) {
    return feeds::RunShipToChooser<fTamberShipToChoose>(current, shipToID, name, location,
                                                        [](const fTamberShipToChoose& c) { return c.TamberShipToID(); });
}
