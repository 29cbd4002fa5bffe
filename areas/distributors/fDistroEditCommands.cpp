// The distributor editor's lists of related retailers and of the chosen retailer's builders, and
// its commands that open another window or run a job: product coefficients, address, the
// relation window, the bulk import and About.
#include <QPushButton>

#include "areas/distributors/clsDistributorImport.h"
#include "areas/distributors/fDistroEdit.h"
#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsCustomerAddress.h"
#include "data/clsDB.h"
#include "data/clsDistributorRegion.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "ui/LedgraForm.h"
#include "ui/RecordsetRows.h"
#include "ui/ScopedState.h"
#include "ui/fCoefEdit.h"

// ---- the related retailers and builders ----

void fDistroEdit::LoadAssociatedRetailers() {
    try {
        LedgraForm::resetgrid(*grdDistroRetail, true);
        // The builders belong to a retailer of the list: they go with it.
        LedgraForm::resetgrid(*grdBuilderRetail, true);
        auto rs = gDB().GetRetailersForDistributorRegion(current_->DistributorRegionID());
        ui_detail::ForEachRow(*rs, [&] {
            grdDistroRetail->AddItem(ui_detail::TextOrEmpty((*rs)(basic::Variant("RetailerRegionID"))) + "\t" +
                                     ui_detail::TextOrEmpty((*rs)(basic::Variant("RetailerFullName"))));
            grdDistroRetail->setRowData(grdDistroRetail->Rows() - 1, (*rs)(basic::Variant("DistroRetailID")));
        });
        const long first = grdDistroRetail->FixedRows();
        if (grdDistroRetail->Rows() <= first) return;
        // Moving the current cell to the first retailer reads its builders; a cell already
        // there does not move, so they are read here.
        if (grdDistroRetail->Row() == first && grdDistroRetail->Col() == grdDistroRetail->FixedCols()) {
            LoadAssociatedBuilders();
            return;
        }
        grdDistroRetail->setRow(first);
        grdDistroRetail->setCol(grdDistroRetail->FixedCols());
    } catch (...) { basic::Reraise("[fDistroEdit_LoadAssociatedRetailers]"); }
}

void fDistroEdit::LoadAssociatedBuilders() {
    try {
        LedgraForm::resetgrid(*grdBuilderRetail, true);
        const long row = grdDistroRetail->Row();
        if (grdDistroRetail->Rows() <= grdDistroRetail->FixedRows() || row < grdDistroRetail->FixedRows()) return;
        // Every builder of the retailer, under whichever distributor.
        const int32_t retailerID = basic::CLng(basic::Variant(grdDistroRetail->TextMatrix(row, 0)));
        auto rs = gDB().GetBuildersForRetailerRegion(retailerID, 0);
        ui_detail::ForEachRow(*rs, [&] {
            grdBuilderRetail->AddItem("\t" + ui_detail::TextOrEmpty((*rs)(basic::Variant("BuilderFullName"))));
            grdBuilderRetail->setRowData(grdBuilderRetail->Rows() - 1, (*rs)(basic::Variant("BuilderRegionID")));
        });
    } catch (...) { basic::Reraise("[fDistroEdit_LoadAssociatedBuilders]"); }
}

// ---- coefficients, address, relations ----

void fDistroEdit::EditProductCoefficients() {
    try {
        // The coefficients window writes: it takes the right to save, whatever the toolbar shows.
        if (!rights_.save) return;
        const int32_t id = current_->DistributorRegionID();
        if (id < 1) {
            forms::MsgBox("Please select a Distributor first.", forms::vbOKOnly, "Choose Distributor", this);
            return;
        }
        auto* window = new fCoefEdit();
        window->Load();
        window->setFormMode(fCoefEdit::kDistributorMode);
        window->setMainID(id);
        window->setOwnerName(current_->DistributorRegionName());
        window->LoadYears();
        window->ShowModal();
        window->Unload();
    } catch (...) { basic::Reraise("[fDistroEdit_EditProductCoefficients]"); }
}

void fDistroEdit::ShowAddress(const std::string& regionTypeCode, int32_t regionID, const std::string& name) {
    try {
        // The dialog writes the address: it takes the right to save, whatever the toolbar shows.
        if (regionID == 0 || !Linked().address || !rights_.save) return;
        Linked().address(regionTypeCode, regionID, name);
        // The dialog wrote the shown distributor's address row: the panel's next save writes the
        // manager through the row as stored now, so the user's own edit is neither taken for
        // another user's change nor put back. A manager another user stored meanwhile is still
        // asked about: the dialog never writes one.
        if (!shownAddress_ || regionID != current_->DistributorRegionID()) return;
        auto stored = gDB().GetCustomerAddress(regionID, regionTypeCode);
        if (stored && stored->AddressID() == shownAddress_->AddressID() &&
            FrameWork::ConvertType(stored->FTM_ID(), basic::vbLong).toLong() ==
                FrameWork::ConvertType(shownAddress_->FTM_ID(), basic::vbLong).toLong())
            shownAddress_ = stored;
    } catch (...) { basic::Reraise("[fDistroEdit_ShowAddress]"); }
}

void fDistroEdit::cmdDistroRetail_Click() {
    try {
        if (!Linked().retailerRelations || !rights_.manage) return;
        if (IsDirty()) {
            forms::MsgBox("Please save the current Distributor before editing relationships.", forms::vbOKOnly,
                          "Save Distributor", this);
            return;
        }
        // The relations are always those of the top-level distributor above the chosen node.
        const int32_t root = GetDistributorRootID();
        if (root == 0) {
            forms::MsgBox("Please select a Distributor first.", forms::vbInformation, "Validation Error", this);
            return;
        }
        if (Linked().retailerRelations(gDB().GetDistributorRegion(root))) LoadAssociatedRetailers();
    } catch (...) { reportFatal("[fDistroEdit.cmdDistroRetail_Click]"); }
}

// ---- the bulk import and About ----

void fDistroEdit::mnuToolsImport_Click() {
    try {
        if (!rights_.manage || !changesSettled()) return;
        if (forms::MsgBox("Import Distributors from the Bulk-Add Distributor Excel Spreadsheet?", forms::vbYesNo,
                          "Confirm Import", this) != forms::vbYes)
            return;
        // The pointer comes back however the import ends, before any fatal-error report.
        ui::BusyPointer busy(*this);
        clsDistributorImport import;
        const int32_t processed = import.ImportDistributors(*this);
        forms::MsgBox(import.ProcessedMessage(processed), forms::vbOKOnly, "Import", this);
        if (import.HasErrors()) LedgraForm::DisplayErrors(import.ErrorMessages(), import.ErrorCount(), false);
        PopulateTree();
        // The panel keeps its distributor, read again: the import may have written its row (a
        // stored distributor a sheet row names is linked to its new parent).
        if (current_->DistributorRegionID() > 0) showShownKeepingTyping();
        // The tree marks its node again where it shows one.
        if (controls::Node* node = tree_.NodeOf(current_->DistributorRegionID())) tvDistro->setSelectedItem(node);
    } catch (...) { reportFatal("[fDistroEdit.mnuToolsImport_Click]"); }
}

