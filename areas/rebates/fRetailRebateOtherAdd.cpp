/*
 * A dialog for adding one active other rebate (a rebate type plus a percentage) to the retailer
 * region given by setRetailerRegionID. Form_Load fills the type list and leaves nothing selected.
 * On OK, ValidateForm rewrites the box with the fraction made from the typed text. OK then
 * requires a chosen type, builds the row from the box and the combo, stores it and hides the
 * window. Each refusal puts the typed text back in the box. "New Type" opens the type dialog
 * modally and, unless it was cancelled, reloads the list while keeping the earlier choice.
 */
#include "areas/rebates/fRetailRebateOtherAdd.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "areas/rebates/RetailRebateWizard.h"
#include "areas/rebates/fRetailRebateTypeAdd.h"
#include "common/Numbers.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsRetailerOtherRebateInfo.h"
#include "platform/basic/Variant.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Controls.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

fRetailRebateOtherAdd::fRetailRebateOtherAdd() {
    setObjectName("fRetailRebateOtherAdd");
    setCaption("Add Rebate");
    ui_detail::DialogFrame(*this);
    cboType = new controls::ComboBox(this);
    cboType->setObjectName("cboType");
    txtRebate = new controls::TextBox(this);
    txtRebate->setObjectName("txtRebate");
    txtRebate->setAlignment(Qt::AlignRight);
    cmdNewType = new QPushButton("New Type", this);
    cmdNewType->setObjectName("cmdNewType");
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    // None of the three buttons is auto-default, so pressing Enter in the rate box does not
    // trigger whichever button last had focus.
    for (auto* b : {cmdNewType, OKButton, CancelButton}) b->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    auto* typeLabel = new QLabel("Rebate Type", this);
    typeLabel->setAlignment(Qt::AlignCenter);
    auto* rateLabel = new QLabel("Rebate %", this);
    rateLabel->setAlignment(Qt::AlignCenter);
    grid->addWidget(typeLabel, 0, 0);
    grid->addWidget(rateLabel, 0, 1);
    grid->addWidget(cboType, 1, 0);
    grid->addWidget(txtRebate, 1, 1);
    grid->addWidget(cmdNewType, 1, 2);
    grid->addWidget(OKButton, 0, 3);
    grid->addWidget(CancelButton, 1, 3);
    grid->setColumnStretch(0, 3);
    ui_detail::SizeTwips(cboType, 2400, 315);
    ui_detail::SizeTwips(txtRebate, 900, 315);
    ui_detail::FixClientSize(this, 5610, 1350);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(cmdNewType, &QPushButton::clicked, this, [this] { cmdNewType_Click(); });
}

void fRetailRebateOtherAdd::loadTypes() { LedgraForm::LoadRetailRebateTypeCombo(cboType); }

void fRetailRebateOtherAdd::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        loadTypes();
        // No type is preselected, so OK refuses to store anything until the user picks one (the
        // ListIndex() < 0 check in OKButton_Click).
        cboType->setListIndex(-1);
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateOtherAdd.Form_Load]"); }
}

bool fRetailRebateOtherAdd::ValidateForm() {
    try {
        // The typed text is kept so that it can be put back if the value is refused.
        const std::string typed = txtRebate->Text();
        const double fraction = rebates::OtherRebateFraction(typed);
        // From here on, the box holds the fraction as text; a true result leaves it there for
        // OKButton_Click to read.
        txtRebate->setText(basic::CStr(basic::Variant(fraction)));
        // A rate beyond the currency range could never be worked into a payment.
        if (fraction == 0 || !Numbers::TypedCurrency(basic::Variant(fraction))) {
            // The box is restored on refusal, so the user sees what they typed and a later
            // validation does not convert an already converted value a second time.
            txtRebate->setText(typed);
            forms::MsgBox("Please enter a valid rebate percentage.", forms::vbInformation, "Validation", this);
            return false;
        }
        return true;
    } catch (...) { basic::Reraise("[fRetailRebateOtherAdd_ValidateForm]"); }
}

void fRetailRebateOtherAdd::OKButton_Click() {
    try {
        // Without change rights, OK does nothing at all: the window stays open and no row is
        // stored.
        if (!rebates::WizardRightsOf(gAppSetting().Permissions().get()).mayChange) return;
        // Read before ValidateForm rewrites the box, so the typed text can be put back if the type
        // check fails.
        const std::string typed = txtRebate->Text();
        if (!ValidateForm()) return;
        // The row needs a type: nothing is stored until one is chosen. The typed text goes back,
        // so that the next OK reads what the user typed, not its fraction (150 would become 1.5%).
        if (cboType->ListIndex() < 0) {
            txtRebate->setText(typed);
            forms::MsgBox("Please select a Rebate Type.", forms::vbInformation, "Validation", this);
            return;
        }
        auto rebate = gDB().CreateRetailerOtherRebateInfo();
        // Reads the fraction that ValidateForm left in the box, not the text the user typed.
        rebate->setOtherRebatePercent(basic::CDbl(basic::Variant(txtRebate->Text())));
        // The chosen item's ItemData is the type ID that LoadRetailRebateTypeCombo attached to it.
        rebate->setRetailRebateTypeID(basic::Variant(cboType->ItemData(cboType->ListIndex())));
        rebate->setRetailerRegionID(basic::Variant(regionID_));
        rebate->setRebateActive(true);
        // The window hides only after AddRow returns; if the store throws, the error is reported
        // and the dialog stays open.
        rebate->AddRow();
        Hide();
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateOtherAdd_OKButton_Click]"); }
}

void fRetailRebateOtherAdd::CancelButton_Click() { Hide(); }

void fRetailRebateOtherAdd::cmdNewType_Click() {
    try {
        auto* dialog = new fRetailRebateTypeAdd();
        dialog->Load();
        dialog->ShowModal();
        if (!dialog->CancelStatus()) {
            // The chosen type stays chosen when the list is filled again.
            const int32_t chosen = cboType->ListIndex() >= 0 ? cboType->ItemData(cboType->ListIndex()) : -1;
            // The list is emptied and loaded again so that a type just added in the dialog appears
            // in it.
            cboType->Clear();
            loadTypes();
            // Cleared first, so nothing is selected if there was no earlier choice (-1) or if the
            // chosen ID is no longer listed. Example: ID 7 found at index 3 after the reload
            // selects index 3. The loop does not stop at a match, so with duplicate IDs the last
            // one wins.
            cboType->setListIndex(-1);
            for (int i = 0; i < cboType->ListCount(); ++i)
                if (cboType->ItemData(i) == chosen) cboType->setListIndex(i);
        }
        // The type dialog is unloaded whether it ended with OK or with Cancel.
        dialog->Unload();
    } catch (...) {
        // Reraise throws again under this member's tag; the inner catch turns that into a fatal
        // error report, so no exception leaves the click handler.
        try { basic::Reraise("[fRetailRebateOtherAdd_cmdNewType_Click]"); }
        catch (...) { FrameWork::ReportFatalError("[fRetailRebateOtherAdd_cmdNewType_Click]"); }
    }
}
