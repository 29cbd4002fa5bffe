/*
 * Shows the period and base rate from step 1 and step 2, the rebate amount and the region's other
 * rebates before a run. "Create!" first checks rights and the workbook template. It then builds a
 * generator from the region, the step-2 rebate info and the region's collections, stores the total
 * rebate and fills the workbook. Depending on the generator's manual-override flag it hands the
 * region and the generator, in that order, either to the modeless confirm form or, after the
 * workbook is saved and launched, to the modal manual confirm form. The other-rebates grid is
 * rebound from the database each time the region is set.
 */
#include "areas/rebates/fRetailRebateGenFinal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "areas/rebates/RetailRebateWizard.h"
#include "areas/rebates/clsRetailRebateGenerator.h"
#include "areas/rebates/fRetailRebateGen1.h"
#include "areas/rebates/fRetailRebateGen2.h"
#include "areas/rebates/fRetailRebateGen5.h"
#include "areas/rebates/fRetailRebateGenConfirm.h"
#include "areas/rebates/fRetailRebateGenConfirmManual.h"
#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "platform/basic/Variant.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "reports/ExcelGeneric.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/LedgraGrid.h"
#include "ui/ScopedState.h"
#include "ui/WindowLayout.h"

namespace {

// A locked text box 315 twips high, used for every value this form only displays.
controls::TextBox* readOnlyBox(QWidget* parent, const char* name, int widthTwips) {
    auto* box = new controls::TextBox(parent);
    box->setObjectName(name);
    box->setLocked(true);
    ui_detail::SizeTwips(box, widthTwips, 315);
    return box;
}

// The amount of the "Rebate Amount:" text: "$1,234.50" reads 1234.5; anything else 0.
basic::Currency amountOfText(const std::string& text) {
    try {
        const basic::Variant value(text);
        // An empty or non-numeric text gives zero, and so does a conversion that throws.
        if (text.empty() || !basic::IsNumeric(value)) return basic::Currency();
        return basic::CCur(FrameWork::ConvertType(value, basic::vbCurrency));
    } catch (...) {
        return basic::Currency();
    }
}

// Shown only in the manual-override branch, before the workbook is saved and launched.
const char* const kManualOverride =
    "You have chosen to calculate Mill Allocations manually.\r\n"
    "After saving the generated workbook, the workbook will be opened in Excel\r\n"
    "so that you can complete the Mill Allocations.\r\n"
    "Once that is complete, you MUST enter the final Mill Allocation values on the next screen.\r\n"
    "\r\n"
    "(Remember to save your changes to the Excel file!)";

}  // namespace

fRetailRebateGenFinal::fRetailRebateGenFinal() {
    setObjectName("fRetailRebateGenFinal");
    setCaption("Rebate Generator");
    auto* heading = new QLabel("Confirm Options", this);
    heading->setAlignment(Qt::AlignCenter);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    heading->setFont(bold);
    txtName = readOnlyBox(this, "txtName", 3600);
    txtStartDate = readOnlyBox(this, "txtStartDate", 1300);
    txtEndDate = readOnlyBox(this, "txtEndDate", 1300);
    txtPercent = readOnlyBox(this, "txtPercent", 1300);
    txtRebateAmount = readOnlyBox(this, "txtRebateAmount", 1600);
    txtRebateAmount->setAlignment(Qt::AlignRight);
    grdOtherRebates = new controls::Grid(this);
    grdOtherRebates->setObjectName("grdOtherRebates");
    grdOtherRebates->setFixedCols(1);
    grdOtherRebates->setFixedRows(1);
    // For review: what the grid shows is read afresh by "Create!".
    grdOtherRebates->setEditable(controls::geNone);
    OKButton = new QPushButton("Create!", this);
    OKButton->setObjectName("OKButton");
    cmdPrev = new QPushButton("<< Back", this);
    cmdPrev->setObjectName("cmdPrev");
    // Neither button becomes the default one when it takes focus.
    for (auto* b : {OKButton, cmdPrev}) b->setAutoDefault(false);

    const auto label = [this](const char* text) {
        auto* l = new QLabel(text, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto* fields = new QGridLayout;
    fields->addWidget(label("For Retailer:"), 0, 0);
    fields->addWidget(txtName, 0, 1, 1, 3, Qt::AlignLeft);
    fields->addWidget(label("Start:"), 1, 0);
    fields->addWidget(txtStartDate, 1, 1, Qt::AlignLeft);
    fields->addWidget(label("End:"), 1, 2);
    fields->addWidget(txtEndDate, 1, 3, Qt::AlignLeft);
    fields->addWidget(label("Base Rebate Percentage:"), 2, 0);
    fields->addWidget(txtPercent, 2, 1, Qt::AlignLeft);
    fields->addWidget(label("Rebate Amount:"), 2, 2);
    fields->addWidget(txtRebateAmount, 2, 3, Qt::AlignLeft);
    // The empty fifth column takes the spare width so the fields stay packed to the left.
    fields->setColumnStretch(4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrev);
    buttons->addWidget(OKButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(fields);
    layout->addWidget(new QLabel("Other Rebates:", this));
    // The grid takes any extra height when the window grows.
    layout->addWidget(grdOtherRebates, 1);
    layout->addLayout(buttons);
    ui_detail::SizeTwips(grdOtherRebates, 7800, 2200);
    resize(ui_detail::Px(8700), ui_detail::Px(5400));

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { cmdPrev_Click(); });
    connect(grdOtherRebates, &controls::Grid::AfterDataRefresh, this, [this] {
        // It runs from a grid event with no caller to rethrow to, so errors are reported.
        try { grdOtherRebates_AfterDataRefresh(); }
        catch (...) { FrameWork::ReportFatalError("[fRetailRebateGenFinal_grdOtherRebates_AfterDataRefresh]"); }
    });
}

void fRetailRebateGenFinal::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        LoadTypes();
        LedgraForm::DisplayColors(*this);
        // The click handler checks the same rights again before acting.
        OKButton->setEnabled(rebates::WizardRightsOf(gAppSetting().Permissions().get()).mayChange);
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGenFinal_Form_Load]"); }
}

void fRetailRebateGenFinal::Form_Resize() {
    // The layout follows the window's size; a window made too small is left as it is.
}

void fRetailRebateGenFinal::LoadTypes() {
    try {
        // Only a bound grid has more than two columns; Form_Load can run before any data is bound,
        // so the data refresh calls this again.
        if (grdOtherRebates->Cols() > 2) {
            LedgraGrid::LoadRetailRebateTypes(*grdOtherRebates, 1);
            grdOtherRebates->setColFormat(2, "##.#%");
        }
    } catch (...) { basic::Reraise("[fRetailRebateGenFinal_LoadTypes]"); }
}

void fRetailRebateGenFinal::setRetailerRegion(std::shared_ptr<clsRetailerRegion> region) {
    try {
        region_ = std::move(region);
        txtName->setText(region_->RetailerRegionDesc());
        PopulateForm();
    } catch (...) { basic::Reraise("[fRetailRebateGenFinal.RetailerRegion]"); }
}

void fRetailRebateGenFinal::PopulateForm() {
    try {
        // Both earlier steps are read through their default instances, so they must still hold the
        // user's entries.
        const auto& step1 = forms::Default<fRetailRebateGen1>();
        const auto& step2 = forms::Default<fRetailRebateGen2>();
        txtStartDate->setText(step1.StartDate());
        txtEndDate->setText(step1.EndDate());
        txtPercent->setText(step2.txtPercent->Text());
        txtRebateAmount->setText(step2.Text1_1->Text());
        PopulateOtherRebates();
    } catch (...) { basic::Reraise("[fRetailRebateGenFinal_PopulateForm]"); }
}

void fRetailRebateGenFinal::PopulateOtherRebates() {
    try {
        grdOtherRebates->setDataSource(gDB().GetRetailerRegionOtherRebateInfo(region_->RetailerRegionID()));
        // Only non-fixed columns are autosized, and only when there are any.
        if (grdOtherRebates->Cols() > grdOtherRebates->FixedCols())
            grdOtherRebates->AutoSize(grdOtherRebates->FixedCols(), grdOtherRebates->Cols() - 1);
    } catch (...) { basic::Reraise("[fRetailRebateGenFinal_PopulateOtherRebates]"); }
}

void fRetailRebateGenFinal::grdOtherRebates_AfterDataRefresh() {
    // The ID column is found by its header text in row 0 and hidden; a negative result means it is
    // not there.
    const int32_t key = GridGeneric::GridFindCol(*grdOtherRebates, 0, "RetailerRegionOtherRebateID");
    if (key >= 0) grdOtherRebates->setColHidden(key, true);
    GridGeneric::GridResize(*grdOtherRebates, 1);
    LoadTypes();
}

void fRetailRebateGenFinal::cmdPrev_Click() {
    try {
        Hide();
        forms::Default<fRetailRebateGen5>().Show();
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGenFinal_cmdPrev_Click]"); }
}

void fRetailRebateGenFinal::OKButton_Click() {
    try {
        // Returns silently without change rights or without a generator factory.
        if (!rebates::WizardRightsOf(gAppSetting().Permissions().get()).mayChange || !rebates::Later().newGenerator) return;
        const std::string folder = basic::CStr(gAppSetting().TemplateDir());
        // Without the workbook's template the run would leave a payment no workbook explains.
        if (!rebates::RebateTemplateOpens(folder)) {
            forms::MsgBox("The rebate workbook's template \"" + std::string(rebates::kRebateTemplate) +
                              "\" cannot be opened from the templates folder (" + folder +
                              ").\r\nNothing was stored; please ask your administrator to install it.",
                          forms::vbCritical, "Rebate Generator", this);
            return;
        }
        const auto& step2 = forms::Default<fRetailRebateGen2>();
        std::shared_ptr<clsRetailRebateGenerator> generator;
        {
            // The busy pointer lasts only for this block, so it is gone before any later message
            // box.
            ui::BusyPointer busy(*this);
            const int32_t regionID = region_->RetailerRegionID();
            generator = rebates::Later().newGenerator();
            generator->setRetailerRegion(region_);
            generator->setRetailerRebateInfo(step2.RetailerRebateInfo());
            generator->setRetailerRebateOther(gDB().GetRetailerRebateOtherCollection(regionID));
            generator->setRetailMillAlloc(gDB().GetRetailMillAllocCollection(regionID));
            generator->setVisualOptions(gDB().GetRetailRebateVisualOptionCollection(regionID));
            generator->setStartDate(txtStartDate->Text());
            generator->setEndDate(txtEndDate->Text());
            // The total payment is stored before the workbook is filled, and both use the amount
            // parsed from the displayed text.
            generator->SaveTotalRebateAmount(amountOfText(txtRebateAmount->Text()), step2.txtNote->Text());
            generator->CreateSpreadsheet(folder, this, false, amountOfText(txtRebateAmount->Text()));
        }
        // A failed creation leaves the user on this form.
        if (!rebates::ReportCreation(*generator, this)) return;
        if (!generator->MillAllocManualOverride()) {
            auto& confirm = forms::Default<fRetailRebateGenConfirm>();
            confirm.setRetailerRegion(region_);
            // The region is set before the generator so the confirm form can show it when it is
            // populated.
            confirm.setRetailRebateGenerator(generator);
            setMousePointer(forms::vbDefault);
            Hide();
            confirm.Show();
            return;
        }
        forms::MsgBox(kManualOverride, forms::vbInformation, "Manual Override", this);
        std::string fileName;
        while (fileName.empty()) fileName = generator->SaveWorkbook();
        // The generator is shut down before the saved file is launched.
        generator->ShutDown();
        ExcelGeneric::LaunchExcel(fileName);
        auto& manual = forms::Default<fRetailRebateGenConfirmManual>();
        manual.setRetailerRegion(region_);
        manual.setRetailRebateGenerator(generator);
        setMousePointer(forms::vbDefault);
        Hide();
        // The manual confirm form cannot be closed by the user until "Done" has saved.
        manual.ShowModal();
    } catch (...) {
        // The pointer is restored here because an exception can skip the restores above.
        setMousePointer(forms::vbDefault);
        FrameWork::ReportFatalError("[fRetailRebateGenFinal_OKButton_Click]");
    }
}

void fRetailRebateGenFinal::Form_Unload(bool&) {
    // Errors from unloading the wizard's forms are swallowed so this unload still goes on.
    try { LedgraForm::RetailRebateUnloadForms(); }
    catch (...) {}
}
