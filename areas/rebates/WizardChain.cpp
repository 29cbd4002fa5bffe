// The wizard's entry point and how its steps are joined to the mill allocation steps and to
// the gateway's makers of the workbook's comparison columns.
#include "areas/rebates/MillAllocSteps.h"
#include "areas/rebates/OptionColumns.h"
#include "areas/rebates/RetailRebateGenerator.h"
#include "areas/rebates/RetailRebateWizard.h"
#include "areas/rebates/fRetailRebateGen1.h"
#include "areas/rebates/fRetailRebateGen4.h"
#include "areas/rebates/fRetailRebateGen5.h"
#include "areas/rebates/fRetailRebateGenConfirm.h"
#include "areas/rebates/fRetailRebateGenFinal.h"
#include "data/IRetailRebateOption.h"
#include "platform/forms/Dialogs.h"
#include "ui/LedgraForm.h"
#include "data/clsRetailerRegion.h"

namespace rebates {

void StartRetailerRebateGenerator(const std::shared_ptr<clsRetailerRegion>& region) {
    try {
        // The confirm step stays open beside the other windows until its run is saved, and the
        // wizard's steps are single windows: a second run would take that step over, dropping the
        // first run's workbook and storing its typed adjustments against the second run's payment.
        // The open run is finished first.
        if (auto* open = forms::Find<fRetailRebateGenConfirm>()) {
            forms::MsgBox("The rebate for " + open->txtName->Text() +
                              " is still waiting for its confirmation.\r\nPlease finish it before starting another.",
                          forms::vbInformation, "Rebate Generator", open);
            open->Show();
            return;
        }
        auto& step1 = forms::Default<fRetailRebateGen1>();
        step1.setRetailerRegion(region);
        step1.ShowModal();
    } catch (...) { basic::Reraise("[RetailRebate.StartRetailerRebateGenerator]"); }
}

LaterSteps& Later() {
    static LaterSteps steps;
    return steps;
}

void RegisterRetailRebateWizard() {
    Wizard().showStep4 = [] { forms::Default<fRetailRebateGen4>().ShowModal(); };
    Wizard().showStep5 = [](const std::shared_ptr<clsRetailerRegion>& region) {
        auto& step5 = forms::Default<fRetailRebateGen5>();
        step5.setRetailerRegion(region);
        step5.ShowModal();
    };
    RegisterOptionColumns();
}

void RegisterRetailRebateGeneration() {
    Later().showFinal = [](const std::shared_ptr<clsRetailerRegion>& region) {
        auto& final = forms::Default<fRetailRebateGenFinal>();
        final.setRetailerRegion(region);
        final.ShowModal();
    };
    Later().newGenerator = [] { return std::make_shared<RetailRebateGenerator>(); };
}

bool ReportCreation(clsRetailRebateGenerator& generator, forms::Form* owner) {
    try {
        if (generator.HasErrors()) {
            forms::MsgBox("Done.  Some Errors were encountered during Creation.", forms::vbInformation, "Errors", owner);
            LedgraForm::DisplayErrors(generator.ErrorMessages(), generator.ErrorCount(), false);
        } else {
            forms::MsgBox("Done.", forms::vbInformation, "Spreadsheet Generated", owner);
        }
        if (generator.HasWorkbook()) return true;
        // Nothing to save or confirm: the errors were shown.
        generator.ShutDown();
        LedgraForm::RetailRebateUnloadForms();
        return false;
    } catch (...) { basic::Reraise("[RetailRebate.ReportCreation]"); }
}

void UnregisterRetailRebateWizard() {
    Wizard() = {};
    Later() = {};
    retailrebateoptions::Clear();
}

}  // namespace rebates
