// The retailer editor's lists of associated distributors and builders, and its commands that
// open another window or run a job for a region: relations, address, payments, retirement,
// coefficients, accrual plans, rebate programs, the rebate wizard, the copy of all retailers'
// accruals and programs into a new period, projected volumes, the bulk import and About.
#include <QPushButton>

#include "common/FrameWork.h"
#include "areas/customers/clsRetailerImport.h"
#include "ui/fCoefEdit.h"
#include "areas/customers/fRetailEdit.h"
#include "areas/customers/fRetailRetirement.h"
#include "areas/customers/fRetailVolume.h"
#include "data/clsCustomerAddress.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "ui/LedgraForm.h"
#include "ui/RecordsetRows.h"
#include "ui/RegionEditor.h"
#include "ui/ScopedState.h"

// ---- which region a command acts on ----

int32_t fRetailEdit::GetRetailerRegionID() const {
    try { return tree_.SelectedID(); } catch (...) { basic::Reraise("[fRetailEdit_GetRetailerRegionID]"); }
}

int32_t fRetailEdit::GetRetailerRegionRootID() const {
    try { return tree_.RootID(); } catch (...) { basic::Reraise("[fRetailEdit_GetRetailerRegionRootID]"); }
}

int32_t fRetailEdit::regionFor(customers::RetailCommand command) const {
    // Each command's region comes from three candidates: the selected node, that node's top-level
    // retailer, and the region the panel shows (0 for the empty record). customers::RegionFor
    // picks one per command, and a 0 from it means there is nothing to act on.
    return customers::RegionFor(command, {.selected = GetRetailerRegionID(),
                                          .selectedTopLevel = GetRetailerRegionRootID(),
                                          .shown = current_->RetailerRegionID()});
}

// ---- the associated distributors and builders ----

void fRetailEdit::LoadAssociatedDistributors() {
    try {
        LedgraForm::resetgrid(*grdDistroRetail, true);
        // The list follows the region the panel shows, not the selected node. Before the first
        // selection current_ is the empty record, so the lookup is for ID 0.
        auto rs = gDB().GetDistributorsForRetailerRegion(current_->RetailerRegionID());
        ui_detail::ForEachRow(*rs, [&] {
            // Each row becomes two tab-separated cells, the distributor's region ID and then its
            // full name. A missing column value gives empty text, so a row is still added.
            grdDistroRetail->AddItem(ui_detail::TextOrEmpty((*rs)(basic::Variant("DistributorRegionID"))) + "\t" +
                                     ui_detail::TextOrEmpty((*rs)(basic::Variant("DistributorFullName"))));
        });
        // Moving the current cell to the first row reloads the builders.
        if (grdDistroRetail->Rows() > grdDistroRetail->FixedRows()) grdDistroRetail->setRow(grdDistroRetail->FixedRows());
    } catch (...) { basic::Reraise("[fRetailEdit_LoadAssociatedDistributors]"); }
}

void fRetailEdit::LoadAssociatedBuilders() {
    try {
        LedgraForm::resetgrid(*grdBuilderRetail, true);
        // Every builder of the region, whichever distributor row is current; one line for a
        // builder the procedure returns several times in a row.
        auto rs = gDB().GetBuildersForRetailerRegion(current_->RetailerRegionID(), 0);
        // previous and first collapse only consecutive repeats. Names A, A, B, A give three lines:
        // A, B, A. The first flag makes sure the first row is added even when its name is empty
        // and so equals the starting previous.
        std::string previous;
        bool first = true;
        ui_detail::ForEachRow(*rs, [&] {
            const std::string name = ui_detail::TextOrEmpty((*rs)(basic::Variant("BuilderFullName")));
            // The leading tab leaves the grid's first column empty and puts the name in the
            // second.
            if (first || name != previous) grdBuilderRetail->AddItem("\t" + name);
            previous = name;
            first = false;
        });
    } catch (...) { basic::Reraise("[fRetailEdit_LoadAssociatedBuilders]"); }
}

// ---- relations and address ----

bool fRetailEdit::savedForRelations() {
    // IsDirty is the window's unsaved-changes flag, shared with the panel. No save is offered
    // here: the user gets the message and the caller stops.
    if (!IsDirty()) return true;
    forms::MsgBox("Please save the current Retailer before editing relationships.", forms::vbOKOnly, "Save Retailer", this);
    return false;
}

void fRetailEdit::cmdDistroRetail_Click() {
    try {
        // Rights and the linked window are checked before the dirty test. The save message
        // therefore only appears when the command could otherwise run.
        if (!rights_.reshape || !Linked().distributorRelations || !savedForRelations()) return;
        const int32_t id = regionFor(customers::RetailCommand::EditDistributors);
        if (!retailerChosen(id != 0, "", forms::vbOKOnly)) return;
        ui::BusyPointer busy(*this);
        // The editor gets the region looked up through gDB by ID, not current_. The list is read
        // again only when the user left the editor with OK.
        if (Linked().distributorRelations(gDB().GetRetailerRegion(id))) LoadAssociatedDistributors();
    } catch (...) { reportFatal("[fRetailEdit_cmdDistroRetail_Click]"); }
}

void fRetailEdit::cmdBuilderRetail_Click() {
    try {
        if (!Linked().builderRelations || !savedForRelations()) return;
        const int32_t root = regionFor(customers::RetailCommand::EditBuilders);
        // Here the region must be positive rather than just non-zero, and the message uses the
        // "Validation Error" title with the information style.
        if (!retailerChosen(root > 0, "Validation Error", forms::vbInformation)) return;
        // After OK both lists are read again. Reloading the distributors can already reload the
        // builders through the moved current cell, and the explicit call covers an empty
        // distributor list.
        if (Linked().builderRelations(gDB().GetRetailerRegion(root))) {
            LoadAssociatedDistributors();
            LoadAssociatedBuilders();
        }
    } catch (...) { reportFatal("[fRetailEdit_cmdBuilderRetail_Click]"); }
}

void fRetailEdit::ShowAddress(const std::string& regionTypeCode, int32_t regionID, const std::string& regionName) {
    try {
        // It returns silently for a user without edit rights, for the empty record (ID 0), or when
        // no address window was set.
        if (!rights_.edit || regionID == 0 || !Linked().address) return;
        Linked().address(regionTypeCode, regionID, regionName);
    } catch (...) { basic::Reraise("[fRetailEdit_ShowAddress]"); }
}

int32_t fRetailEdit::EnsureCustomerAddress(int32_t regionID) {
    try {
        // The address row of type "R" is looked up for the region. When there is none, a new
        // unsaved address takes its place, so currentAddress_ is never left empty on return.
        currentAddress_ = gDB().GetCustomerAddress(regionID, "R");
        if (!currentAddress_) currentAddress_ = gDB().CreateCustomerAddress();
        // currentAddressID_ is only filled while it is 0, so an ID set earlier is kept. The
        // returned ID is always that of currentAddress_, which can then differ from it.
        if (currentAddressID_ == 0) currentAddressID_ = currentAddress_->AddressID();
        return currentAddress_->AddressID();
    } catch (...) { basic::Reraise("[fRetailEdit_EnsureCustomerAddress]"); }
}

// ---- payments, retirement, coefficients, accrual plans, programs, wizard ----

void fRetailEdit::mnuEditPayment_Click() {
    try {
        if (!rights_.edit || !Linked().payments) return;
        const int32_t id = regionFor(customers::RetailCommand::Payments);
        if (!retailerChosen(id != 0, "View Payment", forms::vbInformation)) return;
        Linked().payments(gDB().GetRetailerRegion(id));
    } catch (...) { reportFatal("[fRetailEdit_mnuEditPayment_Click]"); }
}

void fRetailEdit::mnuEditRetire_Click() {
    try {
        if (!rights_.edit) return;
        const int32_t root = regionFor(customers::RetailCommand::RetireRetailer);
        if (!retailerChosen(root != 0, "Retire", forms::vbInformation)) return;
        // The callback gives the retirement window the chosen region's ID.
        ui::ShowOnce<fRetailRetirement>([&](fRetailRetirement& w) { w.setRetailerRegionID(root); });
    } catch (...) { reportFatal("[fRetailEdit_mnuEditRetire_Click]"); }
}

void fRetailEdit::EditProductCoefficients() {
    try {
        const int32_t id = regionFor(customers::RetailCommand::Coefficients);
        if (!retailerChosen(id > 0, "Choose Retailer", forms::vbOKOnly)) return;
        ui::ShowOnce<fCoefEdit>([&](fCoefEdit& w) {
            w.setFormMode(fCoefEdit::kRetailerMode);
            w.setMainID(id);
            // The owner name is the name box as it stands, so unsaved typing in it is passed on.
            w.setOwnerName(txtRetailer[0]->Text());
            // The years are loaded last, once the mode, region ID and owner are set.
            w.LoadYears();
        });
    } catch (...) { basic::Reraise("[fRetailEdit_EditProductCoefficients]"); }
}

void fRetailEdit::mnuToolsAccrualsEdit_Click() {
    try {
        if (!Linked().accrualPlans) return;
        const int32_t id = regionFor(customers::RetailCommand::EditAccruals);
        if (!retailerChosen(id != 0, "Select Retailer", forms::vbOKOnly)) return;
        // The region ID comes from regionFor, but the description is always that of the region the
        // panel shows.
        Linked().accrualPlans("R", id, current_->RetailerRegionDesc());
    } catch (...) { reportFatal("[fRetailEdit_mnuToolsAccrualsEdit_Click]"); }
}

void fRetailEdit::mnuToolTieredRebatesAdd_Click() {
    try {
        // Adding requires a region for the command. Assigning, below, opens the editor without
        // that check.
        if (!retailerChosen(regionFor(customers::RetailCommand::AddEditRebateProgram) != 0, "Select Retailer",
                            forms::vbOKOnly))
            return;
        ShowRebateProgram(false);
    } catch (...) { reportFatal("[fRetailEdit_mnuToolTieredRebatesAdd_Click]"); }
}

void fRetailEdit::mnuToolTieredRebatesAssign_Click() {
    try { ShowRebateProgram(true); } catch (...) { reportFatal("[fRetailEdit_mnuToolTieredRebatesAssign_Click]"); }
}

void fRetailEdit::ShowRebateProgram(bool assign) {
    try {
        if (!Linked().rebatePrograms) return;
        // Assigning opens the editor on every retailer program; a new program goes to the
        // region shown either way.
        const int32_t id = current_->RetailerRegionID();
        // Shown region 42 named "North": adding passes (42, 42, "North") and assigning passes (42,
        // 0, "").
        Linked().rebatePrograms(id, assign ? 0 : id, assign ? std::string() : current_->RetailerRegionDesc());
    } catch (...) { basic::Reraise("[fRetailEdit_ShowRebateProgram]"); }
}

void fRetailEdit::mnuToolsRebateCalc_Click() {
    try {
        // Rights, the wizard and the pending-changes check all come before the region is chosen. A
        // blocked user therefore sees no "select a retailer" message.
        if (!rights_.reshape || !Linked().rebateWizard || !changesSettled()) return;
        // The wizard runs for a whole top-level retailer.
        const int32_t root = regionFor(customers::RetailCommand::CalculateRebate);
        if (!retailerChosen(root != 0, "Rebate Calc", forms::vbInformation)) return;
        Linked().rebateWizard(gDB().GetRetailerRegion(root));
    } catch (...) { reportFatal("[fRetailEdit_mnuToolsRebateCalc_Click]"); }
}

// ---- copies of all retailers' accruals and programs into a new period ----

void fRetailEdit::mnuToolsCopyAccruals_Click() {
    try {
        // "R" is the region type code used throughout, and the flag picks accruals (false) or
        // programs (true). Without the right the command does nothing and says nothing.
        if (rights_.copyAllRetailers) ui::CopyAllToNewPeriod("R", false, this);
    } catch (...) { reportFatal("[fRetailEdit_mnuToolsCopyAccruals_Click]"); }
}

void fRetailEdit::mnuToolsCopyPrograms_Click() {
    try {
        if (rights_.copyAllRetailers) ui::CopyAllToNewPeriod("R", true, this);
    } catch (...) { reportFatal("[fRetailEdit_mnuToolsCopyPrograms_Click]"); }
}

// ---- commands no menu shows: projected volumes, yearly accruals, the bulk import ----

void fRetailEdit::mnuEditVolume_Click() {
    try {
        const int32_t id = regionFor(customers::RetailCommand::SalesVolume);
        // The retailer check comes before the pending-changes check, so with no region the user is
        // told that first.
        if (!retailerChosen(id != 0, "Retail Volume", forms::vbOKOnly)) return;
        if (!changesSettled()) return;
        ui::ShowOnce<fRetailVolume>([&](fRetailVolume& w) { w.setRetailerRegionID(id); });
    } catch (...) { reportFatal("[fRetailEdit_mnuEditVolume_Click]"); }
}

void fRetailEdit::mnuEditAccrual_Click() {
    try {
        if (!Linked().yearlyAccruals) return;
        const int32_t id = regionFor(customers::RetailCommand::ViewAccrual);
        if (!retailerChosen(id != 0, "Retail Accrual", forms::vbOKOnly)) return;
        if (!changesSettled()) return;
        Linked().yearlyAccruals(id);
    } catch (...) { reportFatal("[fRetailEdit_mnuEditAccrual_Click]"); }
}

void fRetailEdit::mnuToolsImport_Click() {
    try {
        if (!rights_.reshape || !changesSettled()) return;
        if (forms::MsgBox("Import Retailers from the Bulk-Add Retailers Excel Spreadsheet?", forms::vbYesNo,
                          "Confirm Import", this) != forms::vbYes)
            return;
        clsRetailerImport import;
        int32_t processed = 0;
        {
            // The busy pointer is scoped to the import alone, so it is gone before the result and
            // error boxes appear.
            ui::BusyPointer busy(*this);
            processed = import.ImportRetailers(*this);
        }
        forms::MsgBox(import.ProcessedMessage(processed), forms::vbOKOnly, "Import", this);
        if (import.HasErrors()) LedgraForm::DisplayErrors(import.ErrorMessages(), import.ErrorCount(), false);
        // The tree is read again and its first node shown even when the import reported errors.
        // Retailers it did add then appear.
        PopulateTree();
        clickFirstNode();
    } catch (...) { reportFatal("[fRetailEdit_mnuToolsImport_Click]"); }
}

