#pragma once
// The retail rebate wizard's mill allocation steps ("Simple Allocation", "Advanced
// Allocation" and the "Mill Rebate Definition" dialog): how they reach the wizard's other
// steps, and the decisions they take, as plain functions.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class clsPermission;
class clsRetailerRegion;

namespace rebates {

// The wizard's steps the mill steps go to. "<< Back" shows step 4 again; "Next >>" shows
// step 5 for the region. The wizard fills them; left empty, the mill step only hides.
struct WizardSteps {
    std::function<void()> showStep4;
    std::function<void(const std::shared_ptr<clsRetailerRegion>& region)> showStep5;
};
WizardSteps& Wizard();

// What the signed-in user may do in the mill steps: store the region's definitions.
struct MillStepRights {
    bool mayStore = false;
};
MillStepRights MillStepRightsOf(const clsPermission* user);
// Told to a user who may not change data when a step would store something.
extern const char* const kMayNotChangeData;

// Simple Allocation: the fractions of the chosen mills add up to 100%, within a point either
// way (0.99 and 1.01 pass).
bool FractionsAddUp(const std::vector<double>& fractions);

// Advanced Allocation: "" when "Next >>" may go on, otherwise the message; `defined` holds the
// "Defined?" value of each chosen mill in grid order.
std::string AdvancedAllocationProblem(const std::vector<bool>& defined);

// Mill Rebate Definition: the messages of a refused OK, each followed by CR LF; "" when the
// choices may be stored. `on` and `chosen`: products, states, stores.
struct CriteriaChoice {
    bool on = false;       // the kind's box is ticked
    bool chosen = false;   // at least one entry of the kind is selected or checked
};
std::string DefinitionProblems(const CriteriaChoice& products, const CriteriaChoice& states,
                               const CriteriaChoice& stores);

// Store states compare without regard to letter case, as the state list finds them.
bool SameState(const std::string& a, const std::string& b);

// The mark of a stored criterion that no entry on screen stands for any more.
extern const char* const kNoLongerAvailable;

}  // namespace rebates
