// The one list of the program's areas and of the ways one area reaches another. Here, and only
// here, start-up fills:
//   - the main panel's buttons:  fMain::RegisterArea("cmdRetail", [] { forms::Default<fRetailEdit>().Show(); });
//   - the windows one area opens in another, through the opening window's linked entries:
//         fRetailEdit::Linked().payments = [](auto region) { … };
//   - the Reports window's runs, by option number:
//         reports::RegisterReportRun(22, [](IReportCriteria& c) { … });
// A button, command or report whose area is not listed stays disabled and says so.
#include "app/Areas.h"

#include "areas/accruals/cfrmAccrualEdit.h"
#include "areas/accruals/fRegionAccrual.h"
#include "areas/builders/fBuilderEdit.h"
#include "areas/builders/fBuilderRebateAmtAdd.h"
#include "areas/customers/fRetailEdit.h"
#include "areas/distributors/fDistroEdit.h"
#include "areas/distroretail/fDistroRetail.h"
#include "areas/payments/cfrmAllowancePaymentEdit.h"
#include "areas/payments/cfrmBuilderPaymentEdit.h"
#include "areas/payments/cfrmDistroRetailPaymentEdit.h"
#include "areas/programs/Programs.h"
#include "areas/programs/fTieredRebateProgram.h"
#include "areas/rebates/RetailRebateWizard.h"
#include "areas/reporting/fReports.h"
#include "reports/ReportRuns.h"
#include "reports/accruals/AccrualRuns.h"
#include "reports/sales/Report_BuilderSales.h"
#include "reports/sales/Report_RetailSales.h"
#include "data/clsDB.h"
#include "shell/fMain.h"

namespace {

// ---- one function per area: its buttons, the entries it fills in other areas' windows, its
// report runs ----

// The accrual plan editor (modeless, a new pair each time) and the yearly accrual windows
// (modal, unloaded after Done), from the retailer and builder editors.
void registerAccruals() {
    auto plans = [](const std::string& regionTypeCode, int32_t regionID, const std::string& name) {
        auto editor = std::make_shared<cfrmAccrualEdit>();
        editor->setConnectString(gDB().Connection());
        editor->Form_OpenWith(regionTypeCode, regionID, name);
    };
    fRetailEdit::Linked().accrualPlans = plans;
    fBuilderEdit::Linked().accrualPlans = plans;
    fRetailEdit::Linked().yearlyAccruals = [](int32_t regionID) {
        auto* window = new fRetailAccrual();
        window->Load();
        window->setRetailerRegionID(regionID);
        window->ShowModal();
        window->Unload();
    };
    fBuilderEdit::Linked().yearlyAccruals = [](int32_t regionID) {
        auto* window = new fBuilderAccrual();
        window->Load();
        window->setBuilderRegionID(regionID);
        window->ShowModal();
        window->Unload();
    };
}

void registerRetailers() {
    fMain::RegisterArea("cmdRetail", [] { forms::Default<fRetailEdit>().Show(); });
}

void registerBuilders() {
    fMain::RegisterArea("cmdBuilder", [] { forms::Default<fBuilderEdit>().Show(); });
    // The rebate program editor's Add Base Type: the New Base Amount dialog for a new type.
    fTieredRebateProgram::Linked().newBaseType = [] { builders::ShowNewBaseType(); };
}

void registerDistributors() {
    fMain::RegisterArea("cmdDistributor", [] { forms::Default<fDistroEdit>().Show(); });
}

void registerDistroRetail() {
    fMain::RegisterArea("cmdDistroRetail", [] { forms::Default<fDistroRetail>().Show(); });
}

void registerPrograms() {
    fRetailEdit::Linked().rebatePrograms = [](int32_t defaultRegionID, int32_t regionID, const std::string& name) {
        programs::ShowRebatePrograms("R", defaultRegionID, regionID, name);
    };
    fBuilderEdit::Linked().rebatePrograms = [](int32_t defaultRegionID, int32_t regionID, const std::string& name) {
        programs::ShowRebatePrograms("B", defaultRegionID, regionID, name);
    };
}

void registerPayments() {
    // Each opening makes a new controller; once the modal window is hidden the controller is
    // released, which unloads the window.
    const auto regionPayments = [](const std::shared_ptr<clsRetailerRegion>& region) {
        auto payments = std::make_shared<cfrmDistroRetailPaymentEdit>();
        payments->Region(region);
        payments->Release();
    };
    fRetailEdit::Linked().payments = regionPayments;
    fDistroRetail::Linked().payments = regionPayments;
    fBuilderEdit::Linked().payments = [](const std::shared_ptr<clsBuilderRegion>& region) {
        auto payments = std::make_shared<cfrmBuilderPaymentEdit>();
        payments->Region(region);
        payments->Release();
    };
    fMain::RegisterArea("cmdAllowances", [] {
        auto allowances = std::make_shared<cfrmAllowancePaymentEdit>();
        allowances->LoadForm();
        allowances->Release();
    });
}

// The retail rebate wizard: its steps joined to the mill allocation steps, and the workbook's
// comparison columns made by option type.
// The retail rebate wizard, from the retailer editor and the distributor-retailer window (each
// passes the top-level retailer it checked), with its final step and generator.
void registerRebates() {
    rebates::RegisterRetailRebateWizard();
    rebates::RegisterRetailRebateGeneration();
    fRetailEdit::Linked().rebateWizard = [](const std::shared_ptr<clsRetailerRegion>& region) {
        rebates::StartRetailerRebateGenerator(region);
    };
    fDistroRetail::Linked().rebateWizard = [](const std::shared_ptr<clsRetailerRegion>& region) {
        rebates::StartRetailerRebateGenerator(region);
    };
}

// The builder and retailer sales workbooks; each run sets on the window what its option
// implies before the report reads the criteria back.
void registerSalesReports() {
    reports::RegisterReportRun(0, [](IReportCriteria& c) {
        return Report_BuilderSales().CreateReport(c.RegionID(), basic::Variant(c.PeriodStart()),
                                                  basic::Variant(c.PeriodEnd()), c.TemplateFolder(), c);
    });
    auto retailSales = [](IReportCriteria& c) {
        return Report_RetailSales().CreateReport(c.RegionID(), c.DistributorID(), basic::Variant(c.PeriodStart()),
                                                 basic::Variant(c.PeriodEnd()), c.TemplateFolder(), c);
    };
    reports::RegisterReportRun(18, [retailSales](IReportCriteria& c) {
        c.setSortIndex(c.SelectedSortIndex());
        return retailSales(c);
    });
    reports::RegisterReportRun(19, [retailSales](IReportCriteria& c) {
        c.setSummary(1);
        c.setKPXOnly(1);
        return retailSales(c);
    });
    reports::RegisterReportRun(21, [retailSales](IReportCriteria& c) {
        c.setKPXOnly(1);
        c.setSortIndex(4);
        return retailSales(c);
    });
}

void registerReporting() {
    fMain::RegisterArea("cmdReports", [] { forms::Default<fReports>().Show(); });
    // The payment variance workbooks of the builder and the retailer lists.
    for (const auto& [option, regionTypeCode] : {std::pair{1, "B"}, std::pair{22, "R"}}) {
        reports::RegisterReportRun(option, [code = std::string(regionTypeCode)](IReportCriteria& c) {
            return reports::RunPaymentVariance(code, c.PeriodStart(), c.PeriodEnd(), c.TemplateFolder(), c.OwnerWindow());
        });
    }
    // The retailer accrual statements and the mill accrual report.
    reports::RegisterReportRun(24, reports::RunAccrualRetailer);
    reports::RegisterMillAllocationRun(reports::RunAccrualMills);
    registerSalesReports();
}

}  // namespace

void RegisterAreas() {
    UnregisterAreas();
    registerRetailers();
    registerAccruals();
    registerBuilders();
    registerDistributors();
    registerDistroRetail();
    registerPrograms();
    registerPayments();
    registerRebates();
    registerReporting();
}

void UnregisterAreas() {
    fMain::ClearAreas();
    reports::ClearReportRuns();
    // Every set of linked windows.
    fRetailEdit::Linked() = {};
    fBuilderEdit::Linked() = {};
    fDistroEdit::Linked() = {};
    fDistroRetail::Linked() = {};
    fTieredRebateProgram::Linked() = {};
    rebates::UnregisterRetailRebateWizard();
}
