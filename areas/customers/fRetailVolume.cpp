/*
 * Connects the volume list and its add dialog to the stored distributor-retailer volume rows. The
 * list reads rows, deletes rows and makes its add dialog through the overrides below. The dialog
 * checks a year and a whole-number volume, adds one row, then hides.
 */
#include "areas/customers/fRetailVolume.h"

#include <QLabel>
#include <QPushButton>

#include "areas/customers/RetailerRules.h"
#include "common/forms/FrameWorkForms.h"
#include "ui/GridEntry.h"
#include "data/clsDB.h"
#include "data/clsDistroRetailVolume.h"
#include "platform/basic/Variant.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

namespace {

const char* const kYearTaken = "That Year already exists for this Retailer, please enter a different year.";
const char* const kNotAVolume = "Please enter a valid volume.";

}  // namespace

// ---- the list ----

fRetailVolume::fRetailVolume()
    : YearRowsWindow("fRetailVolume", "Projected Sales Volume", "grdVolume", "DistroRetailVolumeID"), grdVolume(list_) {
    // Lays the window out in twips in a fixed client area. The grid sits on the left, Insert and
    // Delete are stacked at the top right, and OK is at the bottom right.
    ui_detail::DialogFrame(*this);
    ui_detail::PlaceTwips(grdVolume, 120, 120, 3855, 2295);
    ui_detail::PlaceTwips(cmdInsert, 4140, 120, 1095, 375);
    ui_detail::PlaceTwips(cmdDelete, 4140, 600, 1095, 375);
    ui_detail::PlaceTwips(OKButton, 4140, 2040, 1095, 375);
    setFixedClientSizeTwips(5370, 2535);
}

ui::ListRights fRetailVolume::rightsFor(const clsPermission& user) const { return customers::RetailerListRightsFor(user); }

std::shared_ptr<ado::Recordset> fRetailVolume::readRows() const {
    // Reads the rows for the region ID held by the base window.
    return gDB().GetDistributorRetailerVolume(RegionID());   // newest year first
}

ui::YearValueDialog* fRetailVolume::makeAddDialog() const { return new fDistroRetailVolumeAdd(); }

// Deletes by the stored row's ID.
void fRetailVolume::deleteStored(int32_t id) const { gDB().DeleteDistroRetailVolume(id); }

// ---- the add dialog ----

fDistroRetailVolumeAdd::fDistroRetailVolumeAdd()
    : YearValueDialog("fDistroRetailVolumeAdd", "Add Sales Volume", "Projected Volume", {"lblYear", "lblVolume", "txtVolume"}),
      lblYear(yearLabel),
      lblVolume(valueLabel),
      txtVolume(valueBox) {}

void fDistroRetailVolumeAdd::Form_Load() {
    try {
        // Rights are read from the application's permissions each time the dialog loads. Without
        // the change right, OK is disabled and OKButton_Click returns at once.
        rights_ = customers::RetailerListRightsFor(*gAppSetting().Permissions());
        OKButton->setEnabled(rights_.change);
        FrameWork::FormCenter(*this);
        // The year picker starts on today's date.
        dtYear->setValue(basic::Variant(basic::Date::today()));
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fDistroRetailVolumeAdd_Form_Load]"); }
}

std::string fDistroRetailVolumeAdd::ValidateForm() const {
    std::string messages;
    // Every check appends its message rather than stopping, so a taken year and a volume of "abc"
    // give two lines together.
    if (gDB().DistroRetailVolumeExists(regionID_, GetYear())) messages += std::string(kYearTaken) + "\n";
    // A volume beyond 32 bits is no valid volume either.
    if (!ui::WholeNumber(txtVolume->Text())) messages += std::string(kNotAVolume) + "\n";
    return messages;
}

void fDistroRetailVolumeAdd::OKButton_Click() {
    try {
        if (!rights_.change) return;
        // A zero region ID means no region was set, so nothing is written.
        if (regionID_ == 0) {
            forms::MsgBox("Error: RetailerRegionID = 0, can't save this record.", forms::vbCritical, "Error", this);
            return;
        }
        const std::string messages = ValidateForm();
        if (!messages.empty()) {
            forms::MsgBox(messages, forms::vbInformation, "Validation Errors", this);
            return;
        }
        auto volume = gDB().CreateDistroRetailVolume();
        volume->setRetailerRegionID(regionID_);
        // This text passed the same WholeNumber check in ValidateForm just above, so the result
        // holds a value.
        volume->setProjVolume(*ui::WholeNumber(txtVolume->Text()));
        volume->setProjYear(GetYear());
        // The row is stored before the dialog hides. If storing throws, the error goes to
        // ReportFatalError and Hide is never reached, so the dialog stays open.
        volume->AddRow();
        Hide();
    } catch (...) { FrameWork::ReportFatalError("[fDistroRetailVolumeAdd_OKButton_Click]"); }
}
