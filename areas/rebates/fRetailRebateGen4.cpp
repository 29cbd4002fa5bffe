/*
 * Step 4 of the rebate wizard lets the user choose how the region's rebate is split among the
 * mills, then passes the region on to the matching mill window. The percentage option starts
 * checked. The advanced option, its label and the "OR" are built disabled, so the advanced choice
 * is only reached when setRetailerRegion finds the region already stored as advanced.
 * OKButton_Click records the choice in the region's rebate information and drops the stored
 * allocations of the other method. It then hides this window and opens the chosen one modally.
 */
#include "areas/rebates/fRetailRebateGen4.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "areas/rebates/RetailRebateWizard.h"
#include "areas/rebates/fRetailMillAllocAdv.h"
#include "areas/rebates/fRetailMillAllocSimple.h"
#include "areas/rebates/fRetailRebateGen2.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "data/clsRetailerRegionRebateInfo.h"
#include "platform/basic/Variant.h"
#include "platform/controls/Controls.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

fRetailRebateGen4::fRetailRebateGen4() {
    setObjectName("fRetailRebateGen4");
    setCaption("Rebate Generator - Step 4");
    setMinMaxButtons(false);
    auto* heading = new QLabel("Choose a calculation method:", this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    optPercentage = new controls::OptionButton("By % Of Sales", this);
    optPercentage->setObjectName("optPercentage");
    // Checked from the start so that a first region can go on with percentages without a choice;
    // setRetailerRegion may later leave neither option checked.
    optPercentage->setChecked(true);
    auto* explain1 = new QLabel("After the total Rebate is calculated, the Mill will get charged for a % of the total", this);
    auto* explain2 = new QLabel("In addition, you can override the %s, and instead do the calculations manually.", this);
    lblOr = new QLabel("OR", this);
    lblOr->setFont(bold);
    lblOr->setAlignment(Qt::AlignCenter);
    lblOr->setEnabled(false);
    optAdvanced = new controls::OptionButton("Use Advanced Criteria", this);
    optAdvanced->setObjectName("optAdvanced");
    // The user can't pick this option; setRetailerRegion checks it in code only for a region
    // already stored as advanced.
    optAdvanced->setEnabled(false);
    lblAdvanced = new QLabel("Customize the Allocation by Product, State, or Store", this);
    lblAdvanced->setEnabled(false);
    // The group makes the two options exclusive, which is why setRetailerRegion has to lift
    // exclusivity to uncheck the advanced one.
    auto* group = new QButtonGroup(this);
    group->addButton(optPercentage);
    group->addButton(optAdvanced);
    cmdPrev = new QPushButton("<< Back", this);
    cmdPrev->setObjectName("cmdPrev");
    OKButton = new QPushButton("Next >>", this);
    OKButton->setObjectName("OKButton");
    // Neither button becomes the default button when it takes focus.
    for (auto* b : {cmdPrev, OKButton}) b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(optPercentage);
    for (auto* l : {explain1, explain2}) {
        l->setIndent(ui_detail::Px(300));
        layout->addWidget(l);
    }
    layout->addWidget(lblOr);
    layout->addWidget(optAdvanced);
    lblAdvanced->setIndent(ui_detail::Px(300));
    layout->addWidget(lblAdvanced);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrev);
    buttons->addWidget(OKButton);
    layout->addLayout(buttons);
    ui_detail::FixClientSize(this, 6300, 3000);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { cmdPrev_Click(); });
}

void fRetailRebateGen4::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen4_Form_Load]"); }
}

void fRetailRebateGen4::setRetailerRegion(std::shared_ptr<clsRetailerRegion> region) {
    try {
        region_ = std::move(region);
        // The same window is reused for each region the wizard shows, so a previous region's
        // advanced choice must not carry over to this one.
        if (gDB().IsRetailerRebateAdvanced(region_->RetailerRegionID())) {
            optAdvanced->setChecked(true);
        } else if (optAdvanced->isChecked()) {
            // Neither stays selected: the user chooses again.
            optAdvanced->group()->setExclusive(false);
            // An exclusive group will not uncheck its checked button, so exclusivity is lifted for
            // this one call and then restored; OKButton_Click then asks for a type.
            optAdvanced->setChecked(false);
            optAdvanced->group()->setExclusive(true);
        }
    } catch (...) { basic::Reraise("[fRetailRebateGen4.RetailerRegion]"); }
}

void fRetailRebateGen4::OKButton_Click() {
    try {
        // Without change rights the click does nothing and shows no message.
        if (!rebates::WizardRightsOf(gAppSetting().Permissions().get()).mayChange) return;
        const int32_t regionID = region_->RetailerRegionID();
        auto info = gDB().GetRetailerRegionRebateInfo(regionID);
        // No information stored (step 2 stores it first): a row for the region is inserted.
        if (info->RetailerRegionRebateInfoID() == 0) info->setRetailerRegionID(basic::Variant(regionID));
        rebates_detail::MillStepWindow* next = nullptr;
        if (optAdvanced->isChecked()) {
            // Choosing advanced removes the region's simple allocations before the flag is stored,
            // so only one method's criteria remain for the region.
            gDB().DeleteRetailMillAllocSimple(regionID);
            info->setRebateTypeAdvanced(true);
            info->UpdateRow();
            next = &forms::Default<fRetailMillAllocAdv>();
        } else if (!optPercentage->isChecked()) {
            forms::MsgBox("Please select a calculation type.", forms::vbInformation, "Validation Error", this);
            return;
        } else {
            gDB().DeleteRetailMillAllocAdvanced(regionID);
            info->setRebateTypeAdvanced(false);
            info->UpdateRow();
            next = &forms::Default<fRetailMillAllocSimple>();
        }
        // The region is handed over before the window is shown, so the window opens with this
        // region.
        next->setRetailerRegion(region_);
        Hide();
        next->ShowModal();
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen4_OKButton_Click]"); }
}

void fRetailRebateGen4::cmdPrev_Click() {
    try {
        Hide();
        // Back hides this step and shows the default step-2 window modally.
        forms::Default<fRetailRebateGen2>().ShowModal();
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen4_cmdPrev_Click]"); }
}

void fRetailRebateGen4::Form_Unload(bool&) {
    // Closing any step unloads all of the wizard's windows; errors while doing so are swallowed so
    // that closing is never blocked.
    try { LedgraForm::RetailRebateUnloadForms(); }
    catch (...) {}
}
