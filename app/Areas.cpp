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
#include "areas/admin/fSystem.h"
#include "areas/buildercalc/fBuilderRebateCalc.h"
#include "areas/builders/fBuilderEdit.h"
#include "areas/checkrequests/cfrmCheckRequest.h"
#include "areas/builders/fBuilderRebateAmtAdd.h"
#include "areas/customers/fRetailEdit.h"
#include "areas/distributors/fDistroEdit.h"
#include "areas/distroretail/fDistroRetail.h"
#include "areas/feeds/kpx/fKPXSalesEntry.h"
#include "areas/feeds/tamber/fTamberSalesEntry.h"
#include "areas/payments/cfrmAllowancePaymentEdit.h"
#include "areas/payments/cfrmBuilderPaymentEdit.h"
#include "areas/payments/cfrmDistroRetailPaymentEdit.h"
#include "areas/programs/Programs.h"
#include "areas/programs/fTieredRebateProgram.h"
#include "areas/rebates/RetailRebateWizard.h"
#include "areas/relations/Relations.h"
#include "areas/sturdon/cfrmSturdonPlanSetup.h"
#include "areas/reporting/fReports.h"
#include "reports/ReportRuns.h"
#include "reports/Report_KPXBatch.h"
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

// The feeds' review windows. KPX and Rovell share one, modeless, once per run; the button says
// which feed.
void registerFeeds() {
    auto open = [](const char* code) {
        return [code] {
            auto& window = forms::Default<fKPXSalesEntry>();
            window.Show();
            window.setDataSourceCode(code);
        };
    };
    fMain::RegisterArea("cmdKPX", open("KPX"));
    fMain::RegisterArea("cmdRovell", open("ROV"));
    // The Tamber feed's review window, modeless, once per run, brought forward when open.
    fMain::RegisterArea("cmdTamber", [] {
        auto& window = forms::Default<fTamberSalesEntry>();
        window.Show();
        window.raise();
    });
}

void registerRetailers() {
    fMain::RegisterArea("cmdRetail", [] { forms::Default<fRetailEdit>().Show(); });
}

void registerBuilders() {
    fMain::RegisterArea("cmdBuilder", [] { forms::Default<fBuilderEdit>().Show(); });
    // The rebate program editor's Add Base Type: the New Base Amount dialog for a new type.
    fTieredRebateProgram::Linked().newBaseType = [] { builders::ShowNewBaseType(); };
}

// The builder rebate calculator, from the builder editor's Tools > "Calculate Rebate": a stored
// copy of the builder handed over, shown once modally, then unloaded.
void registerBuilderCalculator() {
    fBuilderEdit::Linked().rebateCalculator = [](const std::shared_ptr<clsBuilderRegion>& builder) {
        auto* window = new fBuilderRebateCalc();
        window->Load();
        window->setBuilderRegion(builder);
        do window->ShowModal();
        while (window->Button_State() == -1);
        window->Unload();
    };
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

// The Sturdon plan set-up from the builder editor's toolbar: a new modeless pair each time,
// which the window keeps alive; it opens the invoicing and receipts windows itself.
void registerSturdon() {
    fBuilderEdit::Linked().sturdon = [] {
        auto plans = std::make_shared<cfrmSturdonPlanSetup>();
        plans->setConnectString(gDB().Connection());
        plans->setRegionTypeCode("B");
    };
}

// Check requests: each click opens a further window with a controller of its own, which its
// window holds; the opener lets go at once.
void registerCheckRequests() {
    fMain::RegisterArea("cmdCheckRequest", [] { std::make_shared<cfrmCheckRequest>()->Open(); });
}

// Customer addresses and relations: the editors' address and relation entries, and the older
// dialogs of the distributor-retailer tree and the distributor editor.
void registerRelations() {
    fRetailEdit::Linked().address = relations::EditAddress;
    fBuilderEdit::Linked().address = relations::EditAddress;
    fDistroEdit::Linked().address = relations::EditAddress;
    fRetailEdit::Linked().distributorRelations = relations::EditRetailerDistributors;
    fRetailEdit::Linked().builderRelations = relations::EditRetailerBuilders;
    fBuilderEdit::Linked().retailerRelations = relations::EditBuilderRetailers;
    fBuilderEdit::Linked().distributorRelations = relations::EditBuilderDistributors;
    fDistroRetail::Linked().distributorRelations = relations::EditDistributorRetailersOlder;
    fDistroRetail::Linked().retailerRelations = relations::EditRetailerDistributorsOlder;
    fDistroEdit::Linked().retailerRelations = relations::EditDistributorRetailersOlder;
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

// System Settings: the administration menu, once per run and modeless; it opens the editors
// of its own area itself.
void registerAdmin() {
    fMain::RegisterArea("cmdSystem", [] { forms::Default<fSystem>().Show(); });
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
    // The builder accrual statements and the incentive request forms of builders and retailers.
    reports::RegisterReportRun(6, reports::RunAccrualBuilder);
    reports::RegisterReportRun(7, [](IReportCriteria& c) { return reports::RunIncentiveRequest(1, c); });
    reports::RegisterReportRun(25, [](IReportCriteria& c) { return reports::RunIncentiveRequest(2, c); });
    // The import batch detail: KPX and Rovell batches from the KPX list, Tamber ones from theirs.
    for (const int option : {23, 28}) {
        reports::RegisterReportRun(option, [](IReportCriteria& c) {
            return Report_KPXBatch().CreateReport(basic::CLng(c.BatchID()), c.TemplateFolder(), c.OwnerWindow());
        });
    }
    reports::RegisterReportRun(27, [](IReportCriteria& c) {
        return Report_KPXBatch().CreateReport(basic::CLng(c.TamberBatchID()), c.TemplateFolder(), c.OwnerWindow(), false);
    });
    registerSalesReports();
}

}  // namespace

void RegisterAreas() {
    UnregisterAreas();
    registerRetailers();
    registerAccruals();
    registerBuilders();
    registerBuilderCalculator();
    registerDistributors();
    registerDistroRetail();
    registerPrograms();
    registerPayments();
    registerSturdon();
    registerCheckRequests();
    registerRelations();
    registerRebates();
    registerReporting();
    registerFeeds();
    registerAdmin();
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
