#include "areas/accruals/fRegionAccrual.h"

#include <QGridLayout>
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

const RegionAccrualKind kRetailerAccrual{"Retailer", "RetailerRegionAccrualID", "RetailerRegionID", "Dialog Caption"};
const RegionAccrualKind kBuilderAccrual{"Builder", "BuilderRegionAccrualID", "BuilderRegionID", "Add Accrual"};

// ---- the add dialog ----

fRegionAccrualAdd::fRegionAccrualAdd(const char* name, const RegionAccrualKind& kind) : kind_(kind) {
    setObjectName(name);
    setCaption(kind.addCaption);
    ui_detail::DialogFrame(*this);
    Label1 = new QLabel("Year", this);
    Label1->setObjectName("Label1");
    dtYear = new controls::DTPicker(this);
    dtYear->setObjectName("dtYear");
    dtYear->setCustomFormat("yyyy");
    ui_detail::SizeTwips(dtYear, 1215, 315);
    Label2 = new QLabel("Amount", this);
    Label2->setObjectName("Label2");
    txtAmount = new controls::TextBox(this);
    txtAmount->setObjectName("txtAmount");
    ui_detail::SizeTwips(txtAmount, 1575, 315);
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
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(dtYear, 1, 0, Qt::AlignLeft);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(txtAmount, 3, 0, Qt::AlignLeft);
    grid->addWidget(OKButton, 1, 1);
    grid->addWidget(CancelButton, 3, 1);
    grid->setRowMinimumHeight(2, ui_detail::Px(255));
    ui_detail::FixClientSize(this, 3495, 1575);

    setDefaultButton(OKButton);
    setCancelButton(CancelButton);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

void fRegionAccrualAdd::Form_Load() {
    try {
        auto user = gAppSetting().Permissions();
        OKButton->setEnabled(user && user->MayChangeData());
        FrameWork::FormCenter(*this);
        dtYear->setValue(basic::Variant(basic::Date::now()));
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError(std::string("[") + objectName().toStdString() + "_Form_Load]"); }
}

int32_t fRegionAccrualAdd::GetYear() const { return dtYear->date().year(); }

bool fRegionAccrualAdd::ValidateForm(std::string& messages) const {
    try {
        const bool builder = &kind_ == &kBuilderAccrual;
        const bool taken = builder ? gDB().BuilderRegionAccrualExists(regionID_, GetYear())
                                   : gDB().RetailerRegionAccrualExists(regionID_, GetYear());
        messages += YearlyAddMessages(kind_.kind, taken, txtAmount->Text());
        return messages.empty();
    } catch (...) { basic::Reraise(std::string("[") + objectName().toStdString() + "_ValidateForm]"); }
}

void fRegionAccrualAdd::OKButton_Click() {
    try {
        auto user = gAppSetting().Permissions();
        if (!user || !user->MayChangeData()) return;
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
        Hide();
    } catch (...) { FrameWork::ReportFatalError(std::string("[") + objectName().toStdString() + "_OKButton_Click]"); }
}

// ---- the list window ----

fRegionAccrual::fRegionAccrual(const char* name, const char* caption, const RegionAccrualKind& kind)
    : BoundListWindow(name, caption, "grdAccrual"), grdAccrual(list_), kind_(kind) {
    ui_detail::PlaceTwips(grdAccrual, 120, 120, 3615, 2295);
    ui_detail::PlaceTwips(cmdInsert, 3900, 180, 975, 375);
    ui_detail::PlaceTwips(cmdDelete, 3900, 720, 975, 375);
    ui_detail::PlaceTwips(OKButton, 3900, 2040, 975, 375);
    setFixedClientSizeTwips(5010, 2535);
}

void fRegionAccrual::setRegionID(int32_t id) {
    regionID_ = id;
    PopulateForm();
}

void fRegionAccrual::PopulateForm() {
    try {
        rows_ = readRows();
        grdAccrual->setDataSource(rows_);
    } catch (...) { basic::Reraise(tag("PopulateForm")); }
}

void fRegionAccrual::afterDataRefresh() {
    const int32_t idCol = GridGeneric::GridFindCol(*grdAccrual, 0, kind_.idField);
    if (idCol >= 0) grdAccrual->setColHidden(idCol, true);
    // A narrow row-marker column; the two shown columns share the rest, beside a vertical
    // scroll bar.
    constexpr long kMarkerWidth = 195, kScrollBarWidth = 240;   // twips
    grdAccrual->setColWidth(0, kMarkerWidth);
    const long each = (grdAccrual->Width() - kMarkerWidth - kScrollBarWidth) / 2;
    for (long col = grdAccrual->FixedCols(); col < grdAccrual->Cols(); ++col)
        if (col != idCol) grdAccrual->setColWidth(col, each);
}

ui::ListRights fRegionAccrual::rightsFor(const clsPermission& user) const { return {.change = user.MayChangeData()}; }

void fRegionAccrual::insertRow() {
    auto* add = makeAddDialog();
    add->Load();
    add->setRegionID(regionID_);
    add->ShowModal();
    add->Unload();
    PopulateForm();   // whether or not a year was added
}

void fRegionAccrual::deleteRow() {
    const long row = currentDataRow();
    if (row < 0) return;
    if (!GridGeneric::GridConfirmDelete(*grdAccrual, "")) return;
    const int32_t col = GridGeneric::GridFindCol(*grdAccrual, 0, kind_.idField);
    if (col < 0) return;
    deleteStored(basic::CLng(basic::Variant(grdAccrual->TextMatrix(row, col))));
    PopulateForm();
}

}  // namespace accruals

fRetailAccrual::fRetailAccrual() : fRegionAccrual("fRetailAccrual", "Retail Accrual", accruals::kRetailerAccrual) {}

accruals::fRegionAccrualAdd* fRetailAccrual::makeAddDialog() const { return new accruals::fRetailAccrualAdd(); }

std::shared_ptr<ado::Recordset> fRetailAccrual::readRows() const {
    return gDB().GetRetailerRegionAccrualRecordset(RegionID());
}

void fRetailAccrual::deleteStored(int32_t id) const { gDB().DeleteRetailerRegionAccrual(id); }

fBuilderAccrual::fBuilderAccrual() : fRegionAccrual("fBuilderAccrual", "Builder Accrual", accruals::kBuilderAccrual) {}

accruals::fRegionAccrualAdd* fBuilderAccrual::makeAddDialog() const { return new accruals::fBuilderAccrualAdd(); }

std::shared_ptr<ado::Recordset> fBuilderAccrual::readRows() const {
    return gDB().GetBuilderRegionAccrualRecordset(RegionID());
}

void fBuilderAccrual::deleteStored(int32_t id) const { gDB().DeleteBuilderRegionAccrual(id); }
