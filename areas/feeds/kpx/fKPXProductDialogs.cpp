#include "areas/feeds/kpx/fKPXProductDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <limits>

#include "areas/feeds/kpx/KPXWindowRules.h"
#include "common/forms/FrameWorkForms.h"
#include "common/forms/NumbersForms.h"
#include "data/clsDB.h"
#include "data/clsKPXProduct.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListBox.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/LedgraForm.h"
#include "ui/ListBoxMaint.h"
#include "ui/WindowLayout.h"

using ui_detail::PlaceTwips;

// ---- the product chooser ----

fKPXProductChoose::fKPXProductChoose() {
    setObjectName("fKPXProductChoose");
    setCaption("Select KPX Product");
    lstProducts = new controls::ListBox(this);
    lstProducts->setObjectName("lstProducts");
    PlaceTwips(lstProducts, 120, 120, 6315, 2790);
    cmdOK = ui_detail::ButtonAt(this, "OK", "cmdOK", 6600, 300, 975);
    cmdCancel = ui_detail::ButtonAt(this, "Cancel", "cmdCancel", 6600, 900, 975);
    cmdNoSelection = ui_detail::ButtonAt(this, "No Selection", "cmdNoSelection", 5220, 3000, 1215);
    setCancelButton(cmdCancel);
    setFixedClientSizeTwips(7635, 3510);
    // OK and Cancel are wider than given for their captions: the window keeps its margin right
    // of them.
    const int right = std::max(cmdOK->geometry().right(), cmdCancel->geometry().right()) + 1 + ui_detail::Px(60);
    if (right > width()) setFixedSize(right, height());
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        formCancel_ = false;
        Hide();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        formCancel_ = true;
        Hide();
    });
    connect(cmdNoSelection, &QPushButton::clicked, this, [this] {
        try { lstProducts->ClearSelection(); lstProducts->setListIndex(-1); }
        catch (...) { FrameWork::ReportFatalError("[fKPXProductChoose_cmdNoSelection_Click]"); }
    });
}

void fKPXProductChoose::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        ListBoxMaint::ListBoxSetTabStops(*lstProducts, {24, 120});
        PopulateListBox();
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fKPXProductChoose.Form_Load]"); }
}

void fKPXProductChoose::Form_QueryUnload(bool&, int) { formCancel_ = true; }

void fKPXProductChoose::PopulateListBox() {
    try {
        auto rs = gDB().GetAllKPXProduct();
        for (; !rs->EOF_(); rs->MoveNext()) {
            const int32_t id = basic::CLng((*rs)("MajorMinorID"));
            lstProducts->AddItem(std::to_string(id) + "\t" + basic::CStr((*rs)("KPXProductDesc")));
            lstProducts->setItemData(lstProducts->NewIndex(), id);
        }
    } catch (...) { basic::Reraise("[fKPXProductChoose_PopulateListBox]"); }
}

int32_t fKPXProductChoose::MajorMinorID() const {
    try {
        const int index = lstProducts->ListIndex();
        return index >= 0 && lstProducts->Selected(index) ? lstProducts->ItemData(index) : -1;
    } catch (...) { basic::Reraise("[fKPXProductChoose_MajorMinorID]"); }
}

// ---- the add-product dialog ----

fKPXProductAddNew::fKPXProductAddNew() {
    setObjectName("fKPXProductAddNew");
    setCaption("Product Add New");
    auto label = [&](const char* text, const char* name, int top) {
        QLabel* l = ui_detail::LabelLeftOf(this, text, 1440, top, 1215, 255);
        l->setObjectName(name);
        return l;
    };
    auto box = [&](const char* name, int top, int width) {
        auto* b = new controls::TextBox(this);
        b->setObjectName(name);
        PlaceTwips(b, 1440, top, width, 315);
        return b;
    };
    label("Major/Minor ID:", "Label1_1", 300);
    txtMajorMinorID = box("txtMajorMinorID", 240, 975);
    label("Desc:", "Label1_2", 780);
    txtKPXDesc = box("txtKPXDesc", 720, 2715);
    Label1_0 = label("Item:", "Label1_0", 1140);
    txtItem = box("txtItem", 1080, 2715);
    Label1_0->setVisible(false);
    txtItem->setVisible(false);
    label("Product Desc:", "Label1_3", 1560);
    cboProductType = new controls::ComboBox(this);
    cboProductType->setObjectName("cboProductType");
    PlaceTwips(cboProductType, 1440, 1500, 1875, 315);
    cmdOK = ui_detail::ButtonAt(this, "OK", "cmdOK", 4320, 240, 855);
    cmdCancel = ui_detail::ButtonAt(this, "Cancel", "cmdCancel", 4320, 900, 855);
    setCancelButton(cmdCancel);
    setFixedClientSizeTwips(5295, 1935);
    // OK and Cancel are wider than given for their captions: the window keeps its margin right
    // of them.
    const int right = std::max(cmdOK->geometry().right(), cmdCancel->geometry().right()) + 1 + ui_detail::Px(120);
    if (right > width()) setFixedSize(right, height());
    // The labels are wider than given for their texts: the window keeps its margin left of them.
    int left = width();
    for (QLabel* l : findChildren<QLabel*>()) left = std::min(left, l->x());
    ui_detail::WidenFrom(this, std::numeric_limits<int>::min(), ui_detail::Px(60) - left);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Hide(); });
}

void fKPXProductAddNew::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        Numbers::ForceTextBoxNumeric(txtMajorMinorID, true);
        LedgraForm::LoadProductCombo(*cboProductType);
        cboProductType->setListIndex(-1);
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fKPXProductAddNew_Form_Load]"); }
}

void fKPXProductAddNew::setDataSource(const std::string& code) {
    dataSource_ = basic::Trim(code);
    const bool item = feeds::ProductHasItem(dataSource_);
    Label1_0->setVisible(item);
    txtItem->setVisible(item);
}

void fKPXProductAddNew::cmdOK_Click() {
    try {
        if (!gAppSetting().Permissions()->MayChangeData()) {
            Hide();
            return;
        }
        int32_t id = 0;
        const bool rovell = feeds::ProductHasItem(dataSource_);
        std::string errors;
        try {
            errors = feeds::ProductAddErrors(
                txtKPXDesc->Text(), txtItem->Text(), dataSource_, txtMajorMinorID->Text(), cboProductType->ListIndex(),
                [rovell](int32_t n) { return rovell ? gDB().ROVProductMajorMinorIDExists(n) : gDB().KPXProductMajorMinorIDExists(n); },
                id);
        } catch (...) { basic::Reraise("[fKPXProductAddNew_ValidateForm]"); }
        if (!errors.empty()) {
            forms::MsgBox(errors, forms::vbInformation, "Validation Error", this);
            return;
        }
        SaveRecord(id);
        Hide();
    } catch (...) { FrameWork::ReportFatalError("[fKPXProductAddNew_cmdOK_Click]"); }
}

void fKPXProductAddNew::SaveRecord(int32_t majorMinorID) {
    try {
        auto product = gDB().CreateKPXProduct();
        product->setKPXProductDesc(txtKPXDesc->Text());
        product->setMajorMinorID(majorMinorID);
        product->setProductTypeID(basic::Variant(cboProductType->ItemData(cboProductType->ListIndex())));
        // A KPX product is written with its three values; a Rovell one with the code and item.
        const bool rovell = feeds::ProductHasItem(dataSource_);
        product->setDataSource(rovell ? dataSource_ : "");
        product->setItem(rovell ? txtItem->Text() : "");
        product->AddRow();
    } catch (...) { basic::Reraise("[fKPXProductAddNew_SaveRecord]"); }
}
