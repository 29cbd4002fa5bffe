#include "areas/customers/fRetailVolume.h"

#include <QGridLayout>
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
    : BoundListWindow("fRetailVolume", "Projected Sales Volume", "grdVolume"), grdVolume(list_) {
    ui_detail::DialogFrame(*this);
    ui_detail::PlaceTwips(grdVolume, 120, 120, 3855, 2295);
    ui_detail::PlaceTwips(cmdInsert, 4140, 120, 1095, 375);
    ui_detail::PlaceTwips(cmdDelete, 4140, 600, 1095, 375);
    ui_detail::PlaceTwips(OKButton, 4140, 2040, 1095, 375);
    setFixedClientSizeTwips(5370, 2535);
}

void fRetailVolume::setRetailerRegionID(int32_t id) {
    retailerRegionID_ = id;
    PopulateVolume();
}

void fRetailVolume::PopulateVolume() {
    try {
        rows_ = gDB().GetDistributorRetailerVolume(retailerRegionID_);   // newest year first
        grdVolume->setDataSource(rows_);
    } catch (...) { basic::Reraise("[fRetailVolume_PopulateVolume]"); }
}

long fRetailVolume::keyColumn() const { return GridGeneric::GridFindCol(*grdVolume, 0, "DistroRetailVolumeID"); }

void fRetailVolume::afterDataRefresh() {
    grdVolume->setColHidden(keyColumn(), true);
    grdVolume->setColWidth(0, 255);   // the narrow fixed column
    // The two shown columns share the width.
    const long width =
        static_cast<long>(basic::Round(static_cast<double>(grdVolume->Width()) / (grdVolume->Cols() - 2) - 150));
    for (long col = grdVolume->FixedCols(); col < grdVolume->Cols(); ++col) grdVolume->setColWidth(col, width);
}

ui::ListRights fRetailVolume::rightsFor(const clsPermission& user) const { return customers::RetailerListRightsFor(user); }

void fRetailVolume::insertRow() {
    auto* add = new fDistroRetailVolumeAdd();
    add->Load();
    add->setRetailerRegionID(retailerRegionID_);
    add->ShowModal();
    add->Unload();
    PopulateVolume();   // whether or not a row was added
}

void fRetailVolume::deleteRow() {
    const long row = currentDataRow();
    if (row < 0) return;
    if (!GridGeneric::GridConfirmDelete(*grdVolume, "")) return;
    gDB().DeleteDistroRetailVolume(basic::CLng(basic::Variant(grdVolume->TextMatrix(row, keyColumn()))));
    PopulateVolume();
}

// ---- the add dialog ----

fDistroRetailVolumeAdd::fDistroRetailVolumeAdd() {
    setObjectName("fDistroRetailVolumeAdd");
    setCaption("Add Sales Volume");
    ui_detail::DialogFrame(*this);
    lblYear = new QLabel("Year", this);
    lblYear->setObjectName("lblYear");
    dtYear = new controls::DTPicker(this);
    dtYear->setObjectName("dtYear");
    dtYear->setCustomFormat("yyyy");
    ui_detail::SizeTwips(dtYear, 1215, 315);
    lblVolume = new QLabel("Projected Volume", this);
    lblVolume->setObjectName("lblVolume");
    txtVolume = new controls::TextBox(this);
    txtVolume->setObjectName("txtVolume");
    ui_detail::SizeTwips(txtVolume, 1575, 315);
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    ui_detail::SizeTwips(OKButton, 1095, 375);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    ui_detail::SizeTwips(CancelButton, 1095, 375);

    // Each label above its field, the buttons on the right.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(ui_detail::Px(180), ui_detail::Px(120), ui_detail::Px(180), ui_detail::Px(180));
    grid->setHorizontalSpacing(ui_detail::Px(240));
    grid->setVerticalSpacing(ui_detail::Px(60));
    grid->addWidget(lblYear, 0, 0);
    grid->addWidget(dtYear, 1, 0, Qt::AlignLeft);
    grid->addWidget(lblVolume, 2, 0);
    grid->addWidget(txtVolume, 3, 0, Qt::AlignLeft);
    grid->addWidget(OKButton, 1, 1);
    grid->addWidget(CancelButton, 3, 1);
    grid->setRowMinimumHeight(2, ui_detail::Px(255));
    ui_detail::FixClientSize(this, 3495, 1575);

    setDefaultButton(OKButton);
    setCancelButton(CancelButton);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

void fDistroRetailVolumeAdd::Form_Load() {
    try {
        rights_ = customers::RetailerListRightsFor(*gAppSetting().Permissions());
        OKButton->setEnabled(rights_.change);
        FrameWork::FormCenter(*this);
        dtYear->setValue(basic::Variant(basic::Date::today()));
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fDistroRetailVolumeAdd_Form_Load]"); }
}

int32_t fDistroRetailVolumeAdd::GetYear() const { return dtYear->date().year(); }

std::string fDistroRetailVolumeAdd::ValidateForm() const {
    std::string messages;
    if (gDB().DistroRetailVolumeExists(retailerRegionID_, GetYear())) messages += std::string(kYearTaken) + "\n";
    // A volume beyond 32 bits is no valid volume either.
    if (!ui::WholeNumber(txtVolume->Text())) messages += std::string(kNotAVolume) + "\n";
    return messages;
}

void fDistroRetailVolumeAdd::OKButton_Click() {
    try {
        if (!rights_.change) return;
        if (retailerRegionID_ == 0) {
            forms::MsgBox("Error: RetailerRegionID = 0, can't save this record.", forms::vbCritical, "Error", this);
            return;
        }
        const std::string messages = ValidateForm();
        if (!messages.empty()) {
            forms::MsgBox(messages, forms::vbInformation, "Validation Errors", this);
            return;
        }
        auto volume = gDB().CreateDistroRetailVolume();
        volume->setRetailerRegionID(retailerRegionID_);
        volume->setProjVolume(*ui::WholeNumber(txtVolume->Text()));
        volume->setProjYear(GetYear());
        volume->AddRow();
        Hide();
    } catch (...) { FrameWork::ReportFatalError("[fDistroRetailVolumeAdd_OKButton_Click]"); }
}

void fDistroRetailVolumeAdd::CancelButton_Click() { Hide(); }
