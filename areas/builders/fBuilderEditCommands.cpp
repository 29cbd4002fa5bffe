// The builder editor's lists of related retailers and of the chosen retailer's distributors,
// and its commands that open another window or run a job: relations, sales, payments,
// retirement, Kestrins, address, rebate programs, base amounts, accrual plans, the rebate
// calculator, the Sturdon plans, the bulk import, the copies of all builders' accruals and
// programs into a new period, and About.
#include <QPushButton>

#include "areas/builders/clsBuilderImport.h"
#include "areas/builders/fBuilderEdit.h"
#include "areas/builders/fBuilderKestrin.h"
#include "areas/builders/fBuilderRebateAmt.h"
#include "areas/builders/fBuilderRetirement.h"
#include "areas/builders/fBuilderSales.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsBuilderRegion.h"
#include "data/clsDB.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "ui/LedgraForm.h"
#include "ui/RecordsetRows.h"
#include "ui/RegionEditor.h"
#include "ui/ScopedState.h"

bool fBuilderEdit::builderChosen(bool chosen, const std::string& title, int style) {
    if (!chosen) forms::MsgBox("Please select a Builder first.", style, title, this);
    return chosen;
}

// ---- the related retailers and distributors ----

void fBuilderEdit::LoadAssociatedRetailers() {
    try {
        LedgraForm::resetgrid(*grdBuilderRetail, true);
        LedgraForm::resetgrid(*grdDistroRetail, true);
        // One line for a retailer the procedure returns several times in a row.
        auto rs = gDB().GetRetailersForBuilderRegion(current_->BuilderRegionID());
        std::string last;
        ui_detail::ForEachRow(*rs, [&] {
            const basic::Variant name = (*rs)(basic::Variant("RetailerFullName"));
            if (name.isNull() || ui_detail::TextOrEmpty(name) == last) return;
            last = ui_detail::TextOrEmpty(name);
            grdBuilderRetail->AddItem(ui_detail::TextOrEmpty((*rs)(basic::Variant("RetailerRegionID"))) + "\t" + last);
        });
        cmdBuilderRetail->setVisible(rights_.manage);
        cmdBuilderRetail->setEnabled(true);
        const long first = grdBuilderRetail->FixedRows();
        if (grdBuilderRetail->Rows() <= first) return;
        // Moving the current cell to the first retailer reads its distributors; a cell already
        // there does not move, so they are read here.
        if (grdBuilderRetail->Row() == first && grdBuilderRetail->Col() == grdBuilderRetail->FixedCols()) {
            LoadAssociatedDistributors();
            return;
        }
        grdBuilderRetail->setRow(first);
        grdBuilderRetail->setCol(grdBuilderRetail->FixedCols());
    } catch (...) { basic::Reraise("[fBuilderEdit_LoadAssociatedRetailers]"); }
}

void fBuilderEdit::LoadAssociatedDistributors() {
    try {
        LedgraForm::resetgrid(*grdDistroRetail, true);
        const long row = grdBuilderRetail->Row();
        if (grdBuilderRetail->Rows() <= grdBuilderRetail->FixedRows() || row < grdBuilderRetail->FixedRows()) return;
        const int32_t retailerID = basic::CLng(basic::Variant(grdBuilderRetail->TextMatrix(row, 0)));
        auto rs = gDB().GetDistributorsForRetailerRegion(retailerID);
        ui_detail::ForEachRow(*rs, [&] {
            grdDistroRetail->AddItem("\t" + ui_detail::TextOrEmpty((*rs)(basic::Variant("DistributorFullName"))));
        });
    } catch (...) { basic::Reraise("[fBuilderEdit_LoadAssociatedDistributors]"); }
}

void fBuilderEdit::cmdBuilderRetail_Click() {
    try {
        if (!rights_.manage || !Linked().retailerRelations || !builderLoaded()) return;
        if (IsDirty()) {
            forms::MsgBox("Please save the current Builder before editing relationships.", forms::vbOKOnly,
                          "Save Builder", this);
            return;
        }
        const int32_t id = GetSelectedBuilderRegionID();
        if (!builderChosen(id > 0, "Validation Error", forms::vbInformation)) return;
        bool changed = false;
        {
            ui::BusyPointer busy(*this);
            changed = Linked().retailerRelations(gDB().GetBuilderRegion(id));
        }
        if (changed) LoadAssociatedRetailers();
    } catch (...) { reportFatal("[fBuilderEdit.cmdBuilderRetail_Click]"); }
}

void fBuilderEdit::cmdBuilderDistro_Click() {
    try {
        if (!rights_.manage || !Linked().distributorRelations) return;
        if (IsDirty()) {
            forms::MsgBox("Please save the current Builder before editing relationships.", forms::vbOKOnly,
                          "Save Builder", this);
            return;
        }
        const int32_t id = GetSelectedBuilderRegionID();
        if (!builderChosen(id > 0, "", forms::vbOKOnly)) return;
        if (Linked().distributorRelations(gDB().GetBuilderRegion(id))) LoadAssociatedDistributors();
    } catch (...) { reportFatal("[fBuilderEdit.cmdBuilderDistro_Click]"); }
}

// ---- sales, payments, retirement, Kestrins, address ----

void fBuilderEdit::ShowBuilderSales() {
    try {
        if (!rights_.save) return;
        if (!builderChosen(tvBuilder->SelectedItem() && current_->BuilderRegionID() > 0, "Builder Sales",
                           forms::vbInformation))
            return;
        if (!changesSettled()) return;
        ui::ShowOnce<fBuilderSales>([&](fBuilderSales& w) { w.setBuilderRegion(current_); });
    } catch (...) { reportFatal("[fBuilderEdit_ShowBuilderSales]"); }
}

void fBuilderEdit::ShowBuilderPayments() {
    try {
        if (!rights_.save || !Linked().payments) return;
        if (!builderChosen(tvBuilder->SelectedItem() != nullptr, "Builder Payments", forms::vbInformation)) return;
        if (!changesSettled()) return;
        Linked().payments(gDB().GetBuilderRegion(GetSelectedBuilderRegionID()));
    } catch (...) { reportFatal("[fBuilderEdit_ShowBuilderPayments]"); }
}

void fBuilderEdit::mnuEditRetire_Click() {
    try {
        if (!rights_.save) return;
        // Retirement years are kept on the top-level builder of the selection.
        const int32_t root = GetBuilderRegionRootID();
        if (!builderChosen(root != 0, "Retire", forms::vbInformation)) return;
        ui::ShowOnce<fBuilderRetirement>([&](fBuilderRetirement& w) { w.setBuilderRegionID(root); });
    } catch (...) { reportFatal("[fBuilderEdit.mnuEditRetire_Click]"); }
}

void fBuilderEdit::ShowKestrins() {
    try {
        if (!rights_.save) return;
        if (IsDirty()) {
            forms::MsgBox("Please save the current Builder before editing Kestrins.", forms::vbInformation, "Save Changes",
                          this);
            return;
        }
        // The accounts belong to no builder: the window shows them all.
        ui::ShowOnce<fBuilderKestrin>([](fBuilderKestrin&) {});
    } catch (...) { reportFatal("[fBuilderEdit_ShowKestrins]"); }
}

void fBuilderEdit::ShowAddress(const std::string& regionTypeCode, int32_t regionID, const std::string& name) {
    try {
        // The dialog writes the address: it takes the right to save, whatever the toolbar shows.
        if (!rights_.save || regionID == 0 || !Linked().address) return;
        Linked().address(regionTypeCode, regionID, name);
    } catch (...) { basic::Reraise("[fBuilderEdit_ShowAddress]"); }
}

// ---- base amounts, rebate programs, accrual plans, calculator, Sturdon ----

void fBuilderEdit::ShowRebateBaseAmounts() {
    try {
        if (!rights_.save) return;
        const int32_t id = current_->BuilderRegionID();
        if (!builderChosen(id > 0, "Select Builder", forms::vbOKOnly)) return;
        ui::ShowOnce<fBuilderRebateAmt>([&](fBuilderRebateAmt& w) { w.setBuilderRegionID(id); });
    } catch (...) { basic::Reraise("[fBuilderEdit_ShowRebateBaseAmounts]"); }
}

void fBuilderEdit::mnuToolTieredRebatesAdd_Click() {
    try {
        if (!rights_.programsAndAccruals && !rights_.manage) return;
        if (!builderChosen(current_->BuilderRegionID() > 0, "Select Builder", forms::vbOKOnly)) return;
        ShowTieredRebates(false);
    } catch (...) { reportFatal("[fBuilderEdit.mnuToolTieredRebatesAdd_Click]"); }
}

void fBuilderEdit::mnuToolTieredRebatesAssign_Click() {
    try {
        if (rights_.manage) ShowTieredRebates(true);
    } catch (...) { reportFatal("[fBuilderEdit.mnuToolTieredRebatesAssign_Click]"); }
}

void fBuilderEdit::ShowTieredRebates(bool assign) {
    try {
        if (!Linked().rebatePrograms) return;
        // Assigning opens the editor on every builder program; a new program goes to the
        // builder shown either way.
        const int32_t id = current_->BuilderRegionID();
        Linked().rebatePrograms(id, assign ? 0 : id, assign ? std::string() : current_->BuilderRegionName());
    } catch (...) { basic::Reraise("[fBuilderEdit_ShowTieredRebates]"); }
}

void fBuilderEdit::mnuToolsEditAccruals_Click() {
    try {
        if ((!rights_.programsAndAccruals && !rights_.manage) || !Linked().accrualPlans) return;
        const int32_t id = current_->BuilderRegionID();
        if (!builderChosen(id > 0, "Select Builder", forms::vbOKOnly)) return;
        Linked().accrualPlans("B", id, current_->BuilderRegionName());
    } catch (...) { reportFatal("[fBuilderEdit.mnuToolsEditAccruals_Click]"); }
}

void fBuilderEdit::mnuEditAccrual_Click() {
    try {
        if (!Linked().yearlyAccruals) return;
        const int32_t id = current_->BuilderRegionID();
        if (!builderChosen(id > 0, "Select Builder", forms::vbOKOnly)) return;
        if (!changesSettled()) return;
        Linked().yearlyAccruals(id);
    } catch (...) { reportFatal("[fBuilderEdit.mnuEditAccrual_Click]"); }
}

void fBuilderEdit::mnuToolRebate_Click() {
    try {
        if (!rights_.manage || !Linked().rebateCalculator || !changesSettled()) return;
        if (!builderChosen(tvBuilder->SelectedItem() != nullptr, "Rebate Calculator", forms::vbInformation)) return;
        // Shown once: the calculator never asks to be shown again.
        Linked().rebateCalculator(gDB().GetBuilderRegion(GetSelectedBuilderRegionID()));
    } catch (...) { reportFatal("[fBuilderEdit.mnuToolRebate_Click]"); }
}

void fBuilderEdit::SturdonEdit() {
    try {
        if (rights_.sturdon && Linked().sturdon) Linked().sturdon();
    } catch (...) { basic::Reraise("[fBuilderEdit_SturdonEdit]"); }
}

// ---- copies of all builders' accruals and programs into a new period ----

void fBuilderEdit::mnuToolsCopyAccruals_Click() {
    try {
        if (rights_.copyAllBuilders) ui::CopyAllToNewPeriod("B", false, this);
    } catch (...) { reportFatal("[fBuilderEdit.mnuToolsCopyAccruals_Click]"); }
}

void fBuilderEdit::mnuToolsCopyPrograms_Click() {
    try {
        if (rights_.copyAllBuilders) ui::CopyAllToNewPeriod("B", true, this);
    } catch (...) { reportFatal("[fBuilderEdit.mnuToolsCopyPrograms_Click]"); }
}

// ---- the bulk import (no menu shows it) and About ----

void fBuilderEdit::mnuToolsImport_Click() {
    try {
        if (!rights_.manage || !changesSettled()) return;
        if (forms::MsgBox("Import Builders from the Bulk-Add Builder Excel Spreadsheet?", forms::vbYesNo, "Confirm Import",
                          this) != forms::vbYes)
            return;
        clsBuilderImport import;
        int32_t processed = 0;
        {
            ui::BusyPointer busy(*this);
            processed = import.ImportBuilders(*this);
        }
        forms::MsgBox(import.ProcessedMessage(processed), forms::vbOKOnly, "Import", this);
        if (import.HasErrors()) LedgraForm::DisplayErrors(import.ErrorMessages(), import.ErrorCount(), false);
        PopulateTree();
        // The panel keeps its builder, read again (the import may have linked it to a new
        // parent), whose node the tree selects again.
        if (builderLoaded()) showShownKeepingTyping();
        reselectCurrent();
    } catch (...) { reportFatal("[fBuilderEdit.mnuToolsImport_Click]"); }
}

