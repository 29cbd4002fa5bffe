#include "areas/feeds/kpx/fKPXSalesAddNew.h"

#include <QPushButton>
#include <algorithm>

#include "areas/feeds/kpx/KPXWindowRules.h"
#include "areas/feeds/kpx/fKPXProductDialogs.h"
#include "areas/feeds/kpx/fKPXShipToChoose.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsKPXSales.h"
#include "platform/basic/Date.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

using ui_detail::PlaceTwips;

namespace {

constexpr int kAddBoxLeft = 1680;

}  // namespace

fKPXSalesAddNew::fKPXSalesAddNew() {
    setObjectName("fKPXSalesAddNew");
    setCaption("KPX Sales Add New");
    int top = 180;
    auto row = [&](const char* label, QWidget* control, int width) {
        ui_detail::LabelLeftOf(this, label, kAddBoxLeft, top + 30, 1500, 255);
        PlaceTwips(control, kAddBoxLeft, top, width, 315);
        top += 420;
    };
    auto box = [&](const char* name, bool locked) {
        auto* b = new controls::TextBox(this);
        b->setObjectName(name);
        b->setLocked(locked);
        return b;
    };
    dtActivityDate = new controls::DTPicker(this);
    dtActivityDate->setObjectName("dtActivityDate");
    row("Activity Date:", dtActivityDate, 1500);
    row("Branch:", txtWarehouse = box("txtWarehouse", false), 2400);
    row("Customer:", txtCustomer = box("txtCustomer", false), 2400);
    row("Sales Amount:", txtSalesAmt = box("txtSalesAmt", false), 1500);
    const int productTop = top;
    row("Major/Minor ID:", txtMajorMinorID = box("txtMajorMinorID", true), 1500);
    const int shipToTop = top;
    row("KPX ShipTo ID:", txtKPXShipToID = box("txtKPXShipToID", true), 1500);
    row("ShipTo Name:", txtShipToName = box("txtShipToName", true), 2400);
    row("ShipTo Location:", txtShipToLocation = box("txtShipToLocation", true), 2400);
    cmdMajorMinorID = ui_detail::ButtonAt(this, "Select", "cmdMajorMinorID", kAddBoxLeft + 1620, productTop - 30, 800);
    cmdKPXShipToID = ui_detail::ButtonAt(this, "Select", "cmdKPXShipToID", kAddBoxLeft + 1620, shipToTop - 30, 800);
    cmdOK = ui_detail::ButtonAt(this, "OK", "cmdOK", kAddBoxLeft, top + 120, 975);
    cmdCancel = ui_detail::ButtonAt(this, "Cancel", "cmdCancel", kAddBoxLeft + 1125, top + 120, 975);
    // OK is wider than given for its caption: Cancel keeps its distance beside it.
    cmdCancel->move(std::max(cmdCancel->x(), cmdOK->geometry().right() + 1 + ui_detail::Px(150)), cmdCancel->y());
    setCancelButton(cmdCancel);
    setFixedClientSizeTwips(kAddBoxLeft + 3000, top + 720);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Hide(); });
    connect(cmdMajorMinorID, &QPushButton::clicked, this, [this] { cmdMajorMinorID_Click(); });
    connect(cmdKPXShipToID, &QPushButton::clicked, this, [this] { cmdKPXShipToID_Click(); });
}

void fKPXSalesAddNew::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        dtActivityDate->setValue(basic::Variant(basic::Date::today()));
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fKPXSalesAddNew_Form_Load]"); }
}

void fKPXSalesAddNew::cmdMajorMinorID_Click() {
    try {
        auto* chooser = new fKPXProductChoose();
        chooser->Load();
        chooser->ShowModal();
        if (!chooser->FormCancel()) {
            const int32_t id = chooser->MajorMinorID();
            txtMajorMinorID->setText(id < 0 ? std::string() : std::to_string(id));
        }
        chooser->Unload();
    } catch (...) { FrameWork::ReportFatalError("[fKPXSalesAddNew_cmdMajorMinorID_Click]"); }
}

void fKPXSalesAddNew::cmdKPXShipToID_Click() {
    try {
        auto& chooser = forms::Default<fKPXShipToChoose>();
        const basic::Variant current(txtKPXShipToID->Text());
        chooser.LoadData(basic::IsNumeric(current) ? basic::CLng(current) : -1);
        chooser.ShowModal();
        if (chooser.FormCancel()) {
            txtKPXShipToID->setText("");
            txtShipToLocation->setText("");
            txtShipToName->setText("");
            return;
        }
        txtKPXShipToID->setText(std::to_string(chooser.KPXShipToID()));
        txtShipToLocation->setText(chooser.ShipToLocation());
        txtShipToName->setText(chooser.ShiptoName());
    } catch (...) { FrameWork::ReportFatalError("[fKPXSalesAddNew_cmdKPXShipToID_Click]"); }
}

void fKPXSalesAddNew::cmdOK_Click() {
    try {
        if (!gAppSetting().Permissions()->MayChangeData()) {
            Hide();
            return;
        }
        std::string product = txtMajorMinorID->Text(), shipTo = txtKPXShipToID->Text(), errors;
        try {
            errors = feeds::SalesAddNewErrors(txtSalesAmt->Text(), product, shipTo);
            txtMajorMinorID->setText(product);
            txtKPXShipToID->setText(shipTo);
        } catch (...) { basic::Reraise("[fKPXSalesAddNew_ValidateForm]"); }
        if (!errors.empty()) {
            forms::MsgBox(errors, forms::vbInformation, "Validation Error", this);
            return;
        }
        SaveRecord();
        Hide();
    } catch (...) { FrameWork::ReportFatalError("[fKPXSalesAddNew_cmdOK_Click]"); }
}

void fKPXSalesAddNew::SaveRecord() {
    try {
        auto line = gDB().CreateKPXSales();
        line->setActivityDate(dtActivityDate->date());
        line->setWarehouse(basic::Variant(txtWarehouse->Text()));
        line->setCustomer(basic::Variant(txtCustomer->Text()));
        line->setSalesAmt(basic::CCur(basic::Variant(txtSalesAmt->Text())));
        line->setMajorMinorID(basic::CLng(basic::Variant(txtMajorMinorID->Text())));
        line->setKPXShipToID(basic::CLng(basic::Variant(txtKPXShipToID->Text())));
        line->AddRow();
    } catch (...) { basic::Reraise("[fKPXSalesAddNew_SaveRecord]"); }
}
