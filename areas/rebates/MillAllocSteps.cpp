/*
 * Keeps the mill allocation steps' messages, their hand-off to the wizard's other steps and their
 * checks as plain functions, so the step windows only gather inputs and show the answers.
 */
#include "areas/rebates/MillAllocSteps.h"

#include "platform/basic/Strings.h"
#include "shell/clsPermission.h"

namespace rebates {

const char* const kMayNotChangeData = "You are not permitted to change this data.";
const char* const kNoLongerAvailable = " (no longer available)";

WizardSteps& Wizard() {
    // A function-local static: one shared instance, built on first use.
    static WizardSteps steps;
    return steps;
}

MillStepRights MillStepRightsOf(const clsPermission* user) {
    MillStepRights rights;
    // A null user gets no rights, so storing is refused.
    rights.mayStore = user && user->MayChangeData();
    return rights;
}

bool FractionsAddUp(const std::vector<double>& fractions) {
    double sum = 0;
    for (double f : fractions) sum += f;
    // A hair of tolerance, so that 0.5 + 0.49 counts as the 0.99 it stands for.
    constexpr double hair = 1e-9;
    return sum >= 0.99 - hair && sum <= 1.01 + hair;
}

std::string AdvancedAllocationProblem(const std::vector<bool>& defined) {
    // An empty list is reported before the "Defined?" values are looked at.
    if (defined.empty()) return "Please select at least one mill.";
    for (bool d : defined)
        if (!d) return "Please define all of the mills selected.";
    return "";
}

std::string DefinitionProblems(const CriteriaChoice& products, const CriteriaChoice& states,
                               const CriteriaChoice& stores) {
    // With no criteria ticked, only this one message is returned.
    if (!products.on && !states.on && !stores.on)
        return "You must select at least one set of criteria (Products, States, Retailers).\r\n";
    // Otherwise every ticked kind that has nothing chosen adds its own line, so up to three
    // messages can come back together.
    std::string message;
    if (products.on && !products.chosen) message += "Please select a Product (or remove the Product Checkmark).\r\n";
    if (states.on && !states.chosen) message += "Please select a State (or remove the State Checkmark).\r\n";
    if (stores.on && !stores.chosen) message += "Please select a Store (or remove the Store Checkmark).\r\n";
    return message;
}

bool SameState(const std::string& a, const std::string& b) { return basic::UCase(a) == basic::UCase(b); }

}  // namespace rebates
