/*
 * Implements the region accrual add dialog and list window shared by the retailer and builder
 * twins. The shared classes read the names that differ from a RegionAccrualKind. The add dialog
 * tells the twins apart by comparing the address of its kind with kBuilderAccrual, so a kind must
 * be one of the two constants defined here, not a copy. The list window's layout and rights are
 * shared, while each twin supplies its own add dialog, row query and delete through the
 * YearRowsWindow overrides.
 */
#include "areas/accruals/fRegionAccrual.h"

#include <QLabel>
#include <QPushButton>

#include "areas/accruals/AccrualRules.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsRegionAccrual.h"
#include "platform/basic/Error.h"
#include "platform/basic/Variant.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

namespace accruals {

// The fields are, in order: the kind named in messages, the key column's name, the region field
// named in the no-region message, and the add dialog's caption.
const RegionAccrualKind kRetailerAccrual{"Retailer", "RetailerRegionAccrualID", "RetailerRegionID", "Dialog Caption"};
const RegionAccrualKind kBuilderAccrual{"Builder", "BuilderRegionAccrualID", "BuilderRegionID", "Add Accrual"};

// ---- the add dialog ----

fRegionAccrualAdd::fRegionAccrualAdd(const char* name, const RegionAccrualKind& kind)
    : YearValueDialog(name, kind.addCaption, "Amount", {"Label1", "Label2", "txtAmount"}),
      Label1(yearLabel),
      Label2(valueLabel),
      txtAmount(valueBox),
      kind_(kind) {}

void fRegionAccrualAdd::Form_Load() {
    try {
        auto user = gAppSetting().Permissions();
        // OK is enabled only when a permission object exists and allows data changes; the click
        // handler repeats the same test before it saves.
        OKButton->setEnabled(user && user->MayChangeData());
        FrameWork::FormCenter(*this);
        dtYear->setValue(basic::Variant(basic::Date::now()));
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError(std::string("[") + objectName().toStdString() + "_Form_Load]"); }
}

bool fRegionAccrualAdd::ValidateForm(std::string& messages) const {
    try {
        // The twin is told by identity, so a kind that merely equals kBuilderAccrual field by
        // field would be taken for the retailer.
        const bool builder = &kind_ == &kBuilderAccrual;
        const bool taken = builder ? gDB().BuilderRegionAccrualExists(regionID_, GetYear())
                                   : gDB().RetailerRegionAccrualExists(regionID_, GetYear());
        // This appends rather than assigns, so text already in messages also makes the form
        // invalid; the click handler always passes an empty string.
        messages += YearlyAddMessages(kind_.kind, taken, txtAmount->Text());
        return messages.empty();
    } catch (...) { basic::Reraise(std::string("[") + objectName().toStdString() + "_ValidateForm]"); }
}

void fRegionAccrualAdd::OKButton_Click() {
    try {
        auto user = gAppSetting().Permissions();
        if (!user || !user->MayChangeData()) return;
        // A region ID of 0 is refused before any validation or lookup, and the message names the
        // kind's region field, e.g. "Error: BuilderRegionID = 0, can't save this record."
        if (regionID_ == 0) {
            forms::MsgBox(std::string("Error: ") + kind_.regionField + " = 0, can't save this record.", forms::vbCritical,
                          "Error", this);
            return;
        }
        std::string messages;
        if (!ValidateForm(messages)) {
            forms::MsgBox(messages, forms::vbInformation, "Validation Errors", this);
            return;
        }
        basic::Currency amount;
        ReadAmount(txtAmount->Text(), amount);
        if (&kind_ == &kBuilderAccrual) {
            auto row = gDB().CreateBuilderRegionAccrual();
            row->setBuilderRegionID(regionID_);
            row->setBuilderRegionAccrualAmt(amount);
            row->setBuilderRegionAccrualYear(GetYear());
            row->AddRow();
        } else {
            auto row = gDB().CreateRetailerRegionAccrual();
            row->setRetailerRegionID(regionID_);
            row->setRetailerRegionAccrualAmt(amount);
            row->setRetailerRegionAccrualYear(GetYear());
            row->AddRow();
        }
        // Reached only after AddRow returns; any error above skips the Hide and goes to
        // ReportFatalError.
        Hide();
    } catch (...) { FrameWork::ReportFatalError(std::string("[") + objectName().toStdString() + "_OKButton_Click]"); }
}

// ---- the list window ----

fRegionAccrual::fRegionAccrual(const char* name, const char* caption, const RegionAccrualKind& kind)
    : YearRowsWindow(name, caption, "grdAccrual", kind.idField), grdAccrual(list_) {
    // In twips, the grid spans x 120 to 3735 and the buttons start at 3900, leaving 165 between
    // them; the buttons end at 4875, inside the 5010-wide client.
    ui_detail::PlaceTwips(grdAccrual, 120, 120, 3615, 2295);
    ui_detail::PlaceTwips(cmdInsert, 3900, 180, 975, 375);
    ui_detail::PlaceTwips(cmdDelete, 3900, 720, 975, 375);
    ui_detail::PlaceTwips(OKButton, 3900, 2040, 975, 375);
    setFixedClientSizeTwips(5010, 2535);
}

// Only the change right is set, from MayChangeData; the other ListRights fields keep their
// defaults.
ui::ListRights fRegionAccrual::rightsFor(const clsPermission& user) const { return {.change = user.MayChangeData()}; }

}  // namespace accruals

fRetailAccrual::fRetailAccrual() : fRegionAccrual("fRetailAccrual", "Retail Accrual", accruals::kRetailerAccrual) {}

ui::YearValueDialog* fRetailAccrual::makeAddDialog() const { return new accruals::fRetailAccrualAdd(); }

std::shared_ptr<ado::Recordset> fRetailAccrual::readRows() const {
    return gDB().GetRetailerRegionAccrualRecordset(RegionID());
}

void fRetailAccrual::deleteStored(int32_t id) const { gDB().DeleteRetailerRegionAccrual(id); }

fBuilderAccrual::fBuilderAccrual() : fRegionAccrual("fBuilderAccrual", "Builder Accrual", accruals::kBuilderAccrual) {}

ui::YearValueDialog* fBuilderAccrual::makeAddDialog() const { return new accruals::fBuilderAccrualAdd(); }

std::shared_ptr<ado::Recordset> fBuilderAccrual::readRows() const {
    return gDB().GetBuilderRegionAccrualRecordset(RegionID());
}

void fBuilderAccrual::deleteStored(int32_t id) const { gDB().DeleteBuilderRegionAccrual(id); }
