/*
 * Step 5 of the rebate wizard sets the visual options of the region's workbook. setRetailerRegion
 * shows the region's name and presets the boxes: three come from the stored options by type
 * number, and the hidden no-product box comes from whether the retailer has such sales in step 1's
 * period. Only the last-year-quarter and percentage-change boxes are laid out and shown. "Next >>"
 * stores the state of all four boxes as added or deleted option rows. It then hands the region to
 * the final step; Form_Load disables the button while no final step has been set.
 */
#include "areas/rebates/fRetailRebateGen5.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "areas/rebates/RetailRebateWizard.h"
#include "areas/rebates/fRetailRebateGen1.h"
#include "areas/rebates/fRetailRebateGen4.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsRetailerRebateVisualOption.h"
#include "data/clsRetailerRegion.h"
#include "platform/controls/Controls.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

fRetailRebateGen5::fRetailRebateGen5() {
    setObjectName("fRetailRebateGen5");
    setCaption("Rebate Generator - Step 5");
    setMinMaxButtons(false);
    txtName = new controls::TextBox(this);
    txtName->setObjectName("txtName");
    // Locked, because the name is only shown and not edited.
    txtName->setLocked(true);
    auto* heading = new QLabel("Visual Options", this);
    heading->setAlignment(Qt::AlignCenter);
    chkLastYearQtr = new controls::CheckBox("Show Last Year Quarter Column", this);
    chkLastYearQtr->setObjectName("chkLastYearQtr");
    chkPercentChange = new controls::CheckBox("Show Percentage Change", this);
    chkPercentChange->setObjectName("chkPercentChange");
    chkShowNoProduct = new controls::CheckBox("Include (No Product) Sales Data", this);
    chkShowNoProduct->setObjectName("chkShowNoProduct");
    // Hidden and left out of the layout, yet its value is still set from the sales data and stored
    // by SaveRecord as type 3.
    chkShowNoProduct->hide();
    chkYTD = new controls::CheckBox("Show Prior Year To Date Column", this);
    chkYTD->setObjectName("chkYTD");
    // Also hidden; it keeps the value read for type 1 and SaveRecord writes that value back
    // unchanged.
    chkYTD->hide();
    cmdPrev = new QPushButton("<< Back", this);
    cmdPrev->setObjectName("cmdPrev");
    OKButton = new QPushButton("Next >>", this);
    OKButton->setObjectName("OKButton");
    for (auto* b : {cmdPrev, OKButton}) b->setAutoDefault(false);

    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel("For Retailer:", this));
    name->addWidget(txtName, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrev);
    buttons->addWidget(OKButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(name);
    layout->addWidget(heading);
    layout->addWidget(chkLastYearQtr);
    layout->addWidget(chkPercentChange);
    layout->addLayout(buttons);
    ui_detail::SizeTwips(txtName, 3000, 315);
    ui_detail::FixClientSize(this, 4800, 2200);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { cmdPrev_Click(); });
    // Ticking "Show Percentage Change", by the user or by the preset, ticks the prior year too.
    connect(chkPercentChange, &QCheckBox::toggled, this, [this](bool on) {
        if (on) chkPercentChange_Click();
    });
}

void fRetailRebateGen5::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        LedgraForm::DisplayColors(*this);
        // While rebates::Later() holds no final step, Next is disabled with a not-available
        // tooltip, and OKButton_Click checks again.
        const bool canGoOn = static_cast<bool>(rebates::Later().showFinal);
        OKButton->setEnabled(canGoOn);
        OKButton->setToolTip(canGoOn ? QString() : QString(rebates::kNotAvailableYet));
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen5_Form_Load]"); }
}

void fRetailRebateGen5::setRetailerRegion(std::shared_ptr<clsRetailerRegion> region) {
    try {
        region_ = std::move(region);
        txtName->setText(region_->RetailerRegionDesc());
        PopulateCheckboxes();
    } catch (...) { basic::Reraise("[fRetailRebateGen5.RetailerRegion]"); }
}

void fRetailRebateGen5::PopulateCheckboxes() {
    try {
        const int32_t id = region_->RetailerRegionID();
        // Type numbers pair each box with its stored option: 1 is prior year to date, 4 is last
        // year quarter and 2 is percentage change; SaveRecord uses the same numbers.
        chkYTD->setValue(gDB().GetRetailRebateVisualOption(id, 1) ? 1 : 0);
        chkLastYearQtr->setValue(gDB().GetRetailRebateVisualOption(id, 4) ? 1 : 0);
        // Set after the last-year-quarter box because ticking it fires the toggled handler, which
        // ticks that box. A stored percentage change without a stored last-year quarter therefore
        // shows both boxes ticked; in the other order, the stored value would untick the box
        // again.
        chkPercentChange->setValue(gDB().GetRetailRebateVisualOption(id, 2) ? 1 : 0);
        const auto& step1 = forms::Default<fRetailRebateGen1>();
        // Not a stored option: the box follows whether step 1's dates hold sales without a product
        // for this region.
        chkShowNoProduct->setValue(gDB().RetailerHasSomeNoProductSalesData(id, step1.StartDate(), step1.EndDate()) ? 1 : 0);
    } catch (...) { basic::Reraise("[fRetailRebateGen5_PopulateCheckboxes]"); }
}

// Only ticks; unticking percentage change leaves the last-year-quarter box as it is.
void fRetailRebateGen5::chkPercentChange_Click() { chkLastYearQtr->setValue(1); }

void fRetailRebateGen5::SaveRecord() {
    try {
        // One option object serves every type: its region stays set while the type is switched
        // before each AddRow or DeleteRow.
        auto option = gDB().CreateRetailerRebateVisualOption();
        option->setRetailerRegionID(region_->RetailerRegionID());
        const std::pair<int32_t, controls::CheckBox*> boxes[] = {
            {1, chkYTD}, {4, chkLastYearQtr}, {2, chkPercentChange}, {3, chkShowNoProduct}};
        for (const auto& [type, box] : boxes) {
            option->setRetailerRebateVisualOptionTypeID(type);
            // A ticked box adds the option row for its type and an unticked one deletes it, so the
            // stored set ends up matching all four boxes.
            if (box->Value() == 1) option->AddRow();
            else option->DeleteRow();
        }
    } catch (...) { basic::Reraise("[fRetailRebateGen5_SaveRecord]"); }
}

void fRetailRebateGen5::OKButton_Click() {
    try {
        // Returns silently without change rights or when no final step has been set.
        if (!rebates::WizardRightsOf(gAppSetting().Permissions().get()).mayChange || !rebates::Later().showFinal) return;
        SaveRecord();
        Hide();
        // The region goes to the final step only after the options are stored and this window is
        // hidden.
        rebates::Later().showFinal(region_);
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen5_OKButton_Click]"); }
}

void fRetailRebateGen5::cmdPrev_Click() {
    try {
        Hide();
        // Back hides this step and shows step 4's default window modally.
        forms::Default<fRetailRebateGen4>().ShowModal();
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen5_cmdPrev_Click]"); }
}

void fRetailRebateGen5::Form_Unload(bool&) {
    // Closing unloads all of the wizard's windows; errors are swallowed so that closing is never
    // blocked.
    try { LedgraForm::RetailRebateUnloadForms(); }
    catch (...) {}
}
