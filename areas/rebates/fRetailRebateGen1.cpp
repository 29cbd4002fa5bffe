/*
 * Implements step 1 of the retail rebate generator: it shows the region's name, a date range that
 * starts as the current quarter, and a "Report Only" box. Next checks rights, then passes the
 * period to rebates::CheckPeriod together with whether any base amounts are on record for it. It
 * then hides this form and either shows step 2 modally or, with "Report Only" ticked, builds and
 * saves the workbook itself. setRetailerRegion must be called before Next, because validation and
 * the report use region_ without a null check. Unloading, and the end of a report, both unload the
 * wizard's forms.
 */
#include "areas/rebates/fRetailRebateGen1.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "areas/rebates/RetailRebateWizard.h"
#include "areas/rebates/clsRetailRebateGenerator.h"
#include "areas/rebates/fRetailRebateGen2.h"
#include "common/clsDateUtil.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsRetailerRebateVisualOption.h"
#include "data/clsRetailerRegion.h"
#include "platform/basic/Variant.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "reports/ExcelGeneric.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "ui/LedgraForm.h"
#include "ui/ScopedState.h"
#include "ui/WindowLayout.h"

fRetailRebateGen1::fRetailRebateGen1() {
    setObjectName("fRetailRebateGen1");
    setCaption("Rebate Generator - Step 1");
    setMinMaxButtons(false);
    auto* title = new QLabel("Generate Retail Rebate Spreadsheet", this);
    title->setAlignment(Qt::AlignCenter);
    txtName = new controls::TextBox(this);
    txtName->setObjectName("txtName");
    // The name is for display only; the region is changed only through setRetailerRegion.
    txtName->setLocked(true);
    dtStart = new controls::DTPicker(this);
    dtStart->setObjectName("dtStart");
    dtEnd = new controls::DTPicker(this);
    dtEnd->setObjectName("dtEnd");
    for (auto* picker : {dtStart, dtEnd}) picker->setCustomFormat("MM/dd/yyyy");
    chkReportOnly = new controls::CheckBox("Report Only", this);
    chkReportOnly->setObjectName("chkReportOnly");
    OKButton = new QPushButton("Next >>", this);
    OKButton->setObjectName("OKButton");
    // Turning off auto-default keeps Enter in a picker from pressing "Next >>".
    OKButton->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("For Retailer:", this), 0, 0);
    grid->addWidget(txtName, 0, 1, 1, 3);
    grid->addWidget(new QLabel("Select Date Range:", this), 1, 0);
    grid->addWidget(dtStart, 1, 1);
    auto* thru = new QLabel("Thru", this);
    thru->setAlignment(Qt::AlignCenter);
    grid->addWidget(thru, 1, 2);
    grid->addWidget(dtEnd, 1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkReportOnly);
    bottom->addStretch();
    bottom->addWidget(OKButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addLayout(bottom);
    ui_detail::SizeTwips(txtName, 3000, 315);
    ui_detail::FixClientSize(this, 5400, 1800);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
}

void fRetailRebateGen1::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        clsDateUtil dates;
        const basic::Date today = basic::Date::today();
        // Both dates are derived from the same "today" value, so the range is one whole quarter,
        // for example the first to the last day of the quarter that contains today.
        dtStart->setValue(basic::Variant(dates.GetQuarterStart(today)));
        dtEnd->setValue(basic::Variant(dates.GetQuarterEnd(today)));
        LedgraForm::DisplayColors(*this);
        applyRights();
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen1_Form_Load]"); }
}

void fRetailRebateGen1::applyRights() {
    const bool may = rebates::WizardRightsOf(gAppSetting().Permissions().get()).mayChange;
    OKButton->setEnabled(may);
    if (!may) OKButton->setToolTip("You are not permitted to change this data.");
    // The workbook comes from the generation half of the wizard.
    const bool canReport = static_cast<bool>(rebates::Later().newGenerator);
    // Report Only needs a generator factory; without one the box stays disabled, so ReportOnly's
    // call to newGenerator is reached only when the factory is set.
    chkReportOnly->setEnabled(canReport);
    chkReportOnly->setToolTip(canReport ? QString() : QString(rebates::kNotAvailableYet));
}

void fRetailRebateGen1::setRetailerRegion(std::shared_ptr<clsRetailerRegion> region) {
    try {
        region_ = std::move(region);
        // A null region clears the name; setting it again replaces the previous region.
        txtName->setText(region_ ? region_->RetailerRegionDesc() : std::string());
    } catch (...) { basic::Reraise("[fRetailRebateGen1.RetailerRegion]"); }
}

std::string fRetailRebateGen1::StartDate() const { return rebates::PeriodText(dtStart->date()); }
std::string fRetailRebateGen1::EndDate() const { return rebates::PeriodText(dtEnd->date()); }

bool fRetailRebateGen1::ValidateForm(bool reportOnly) {
    try {
        basic::Date first, last;
        // The base-amount lookup uses the range as widened by WidenToMonths, while CheckPeriod
        // still receives the dates exactly as picked.
        rebates::WidenToMonths(dtStart->date(), dtEnd->date(), first, last);
        auto tiers = gDB().GetRetailerRebateBaseAmt_ByType(region_->RetailerRegionID(), 0, rebates::PeriodText(first),
                                                           rebates::PeriodText(last));
        // A recordset that is open but positioned at both BOF and EOF has no rows, so "in force"
        // means at least one base-amount row exists for the period.
        const bool inForce = tiers && !(tiers->BOF() && tiers->EOF_());
        if (tiers) tiers->Close();
        const auto verdict = rebates::CheckPeriod(dtStart->date(), dtEnd->date(), inForce, reportOnly);
        if (!verdict.ok) forms::MsgBox(verdict.message, verdict.icon, "Validation Error", this);
        return verdict.ok;
    } catch (...) { basic::Reraise("[fRetailRebateGen1_ValidateForm]"); }
}

void fRetailRebateGen1::OKButton_Click() {
    try {
        // Returns silently because the button is already disabled for users without rights; this
        // covers calls that bypass the button.
        if (!rebates::WizardRightsOf(gAppSetting().Permissions().get()).mayChange) return;
        const bool reportOnly = chkReportOnly->Value() == 1;
        if (!ValidateForm(reportOnly)) return;
        auto& step2 = forms::Default<fRetailRebateGen2>();
        // Step 2 receives the region even in report-only mode, so its default instance always
        // holds the most recently chosen region.
        step2.setRetailerRegion(region_);
        // This form is hidden before step 2's modal loop starts, so only one wizard step is
        // visible at a time.
        Hide();
        if (reportOnly) ReportOnly();
        else step2.ShowModal();
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen1_OKButton_Click]"); }
}

void fRetailRebateGen1::ReportOnly() {
    try {
        std::shared_ptr<clsRetailRebateGenerator> generator;
        {
            // The busy pointer covers only the data gathering and building inside this block; it
            // is released before any message box appears.
            ui::BusyPointer busy(*this);
            const int32_t regionID = region_->RetailerRegionID();
            auto option = gDB().CreateRetailerRebateVisualOption();
            option->setRetailerRegionID(regionID);
            // Adds one visual option row for the region for each listed type id, before the
            // generator reads the region's visual options back below.
            for (int32_t type : {1, 4, 2}) {
                option->setRetailerRebateVisualOptionTypeID(type);
                option->AddRow();
            }
            generator = rebates::Later().newGenerator();
            generator->setRetailerRegion(region_);
            generator->setRetailerRebateInfo(gDB().GetMostRecentRetailerRegionRebateInfo(regionID));
            generator->setRetailerRebateOther(gDB().GetRetailerRebateOtherCollection(regionID));
            generator->setRetailMillAlloc(gDB().GetRetailMillAllocCollection(regionID));
            generator->setVisualOptions(gDB().GetRetailRebateVisualOptionCollection(regionID));
            generator->setStartDate(StartDate());
            generator->setEndDate(EndDate());
            generator->CreateSpreadsheet(basic::CStr(gAppSetting().TemplateDir()), this, true, basic::Currency());
        }
        // If the creation check fails, the method returns here without saving, shutting down the
        // generator or unloading the forms.
        if (!rebates::ReportCreation(*generator, this)) return;
        std::string fileName;
        while (fileName.empty()) fileName = generator->SaveWorkbook();
        generator->ShutDown();
        if (forms::MsgBox(fileName + " created.\r\nDo you want to open the spreadsheet in Excel?", forms::vbYesNo,
                          "Generation Complete", this) == forms::vbYes)
            ExcelGeneric::LaunchExcel(fileName);
        // Once a report has finished, the whole wizard closes and step 2 is never shown.
        LedgraForm::RetailRebateUnloadForms();
    } catch (...) {
        // The pointer is reset because an exception can skip the BusyPointer's normal release path
        // before the error is reported.
        setMousePointer(forms::vbDefault);
        FrameWork::ReportFatalError("[fRetailRebateGen1_ReportOnly]");
    }
}

void fRetailRebateGen1::Form_Unload(bool&) {
    // Errors during unload are swallowed, so closing the window never raises an error report.
    try { LedgraForm::RetailRebateUnloadForms(); }
    catch (...) {}
}
