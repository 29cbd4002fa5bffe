/*
 * A dialog that adds one sales amount to a relation. The constructor lays out the date, product
 * and amount fields and two buttons in twips. Form_Load centres the window, dates it today and
 * fills the product list. The caller names the relation through setDistroRetailID. OK checks the
 * edit-sales right, a nonzero relation and the field validation, then stores one sales row and
 * hides the dialog.
 */
#include "areas/distroretail/fDistroRetailSalesAdd.h"

#include <QLabel>
#include <QPushButton>

#include "areas/distroretail/DistroRetailRules.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegionSales.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

using ui_detail::PlaceTwips;

fDistroRetailSalesAdd::fDistroRetailSalesAdd() {
    setObjectName("fDistroRetailSalesAdd");
    setCaption("New Sales");
    setControlBox(false);
    setShowInTaskbar(false);
    // The three fields share one row at top 420 with their labels at 120. The buttons stack in a
    // column starting at left 5760.
    setFixedClientSizeTwips(7020, 1140);
    // Each label takes its field's left and width, so its centred text sits over that field.
    auto centredLabel = [&](const char* text, const char* name, int left, int width) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        PlaceTwips(label, left, 120, width, 255);
        return label;
    };
    dtSalesDate = new controls::DTPicker(this);
    dtSalesDate->setObjectName("dtSalesDate");
    dtSalesDate->setFormat(controls::DTPicker::dtpShortDate);
    PlaceTwips(dtSalesDate, 120, 420, 1575, 315);
    lblDate = centredLabel("Date", "lblDate", 120, 1575);
    cboProduct = new controls::ComboBox(this);
    cboProduct->setObjectName("cboProduct");
    PlaceTwips(cboProduct, 1815, 420, 2535, 315);
    lblProduct = centredLabel("Product", "lblProduct", 1815, 2535);
    txtAmount = new controls::TextBox(this);
    txtAmount->setObjectName("txtAmount");
    txtAmount->setAlignment(Qt::AlignRight);
    PlaceTwips(txtAmount, 4470, 420, 1095, 315);
    lblAmount = centredLabel("Amount", "lblAmount", 4470, 1095);
    OKButton = ui_detail::ButtonAt(this, "OK", "OKButton", 5760, 120, 1095);
    CancelButton = ui_detail::ButtonAt(this, "Cancel", "CancelButton", 5760, 600, 1095);
    // Routes the keyboard's default and cancel keys to OKButton_Click and CancelButton_Click.
    setDefaultButton(OKButton);
    setCancelButton(CancelButton);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

void fDistroRetailSalesAdd::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        dtSalesDate->setValue(basic::Variant(basic::Date::now()));
        LedgraForm::LoadProductCombo(*cboProduct);
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fDistroRetailSalesAdd.Form_Load]"); }
}

// A list index of -1 leaves no product chosen. The date is not reset, so it carries over between
// uses.
void fDistroRetailSalesAdd::setDistroRetailID(int32_t id) {
    distroRetailID_ = id;
    cboProduct->setListIndex(-1);
    txtAmount->setText("");
}

void fDistroRetailSalesAdd::OKButton_Click() {
    try {
        // The window hides Insert from such a user; the dialog stores nothing for one either.
        if (!distroretail::DistroRetailRightsFor(*gAppSetting().Permissions()).editSales) return;
        // 0 is the field's starting value, before any relation has been named.
        if (distroRetailID_ == 0) {
            forms::MsgBox("Error: DistroRetailID = 0, can't save this record.", forms::vbCritical, "Error", this);
            return;
        }
        basic::Currency amount;
        // Returns the validation text and fills amount from the typed text. Only an empty result
        // lets the amount be used.
        const std::string errors = distroretail::NewSalesErrors(cboProduct->ListIndex(), txtAmount->Text(), amount);
        if (!errors.empty()) {
            forms::MsgBox(errors, forms::vbInformation, "Validation Errors", this);
            return;
        }
        auto sales = gDB().CreateRetailerRegionSales();
        sales->setDistroRetailID(distroRetailID_);
        // Stores the chosen entry's item data as the product type.
        sales->setProductTypeID(cboProduct->ItemData(cboProduct->ListIndex()));
        sales->setRetailerRegionSalesAmt(amount);
        sales->setRetailerRegionSalesDate(dtSalesDate->date());
        // Hide comes only after AddRow, so a failed store leaves the dialog open and the error is
        // reported.
        sales->AddRow();
        Hide();
    } catch (...) { FrameWork::ReportFatalError("[fDistroRetailSalesAdd.OKButton_Click]"); }
}
