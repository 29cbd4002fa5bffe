#pragma once
// The retail rebate wizard: its entry point, the seams through which the later steps (the
// final "Create!" step and the generator) join it, and the decisions its steps take, as plain
// functions tested without the windows.
//
// The chain: step 1 (period) → step 2 (store rates) → step 4 (mill allocation method) → the
// simple or advanced mill window → step 5 (visual options) → the final step → the confirm
// step. Each step exists once per run, stays loaded while hidden, and shows the next one
// modally from its own "Next >>"; closing any step ends the whole wizard.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/basic/Currency.h"
#include "platform/basic/Date.h"

class clsPermission;
class clsRetailerRegion;
class clsRetailRebateGenerator;
namespace forms { class Form; }

namespace rebates {

// Starts the wizard for a top-level retailer and returns when it has ended.
void StartRetailerRebateGenerator(const std::shared_ptr<clsRetailerRegion>& region);

// Fills the mill steps' seam (back to step 4, on to step 5) and the gateway's makers of the
// workbook's comparison columns. Called once from RegisterAreas().
void RegisterRetailRebateWizard();
void UnregisterRetailRebateWizard();
// Fills Later(): the final step and the generator. Called once from RegisterAreas().
void RegisterRetailRebateGeneration();

// The steps after step 5, which the generation half of the wizard fills: the final step for
// the region, and a new generator for a run. Left empty, step 5's "Next >>" and step 1's
// "Report Only" stay disabled and say so.
struct LaterSteps {
    std::function<void(const std::shared_ptr<clsRetailerRegion>& region)> showFinal;
    std::function<std::shared_ptr<clsRetailRebateGenerator>()> newGenerator;
};
LaterSteps& Later();
extern const char* const kNotAvailableYet;

// What the signed-in user may do in the wizard: store rates, options and adjustments.
struct WizardRights {
    bool mayChange = false;
};
WizardRights WizardRightsOf(const clsPermission* user);

// ---- period (step 1) ----
// The one text form of the wizard's dates, whatever the desktop's locale: "mm/dd/yyyy".
std::string PeriodText(basic::Date date);
// The period widened to whole months: the first of the start's month, the last of the end's.
void WidenToMonths(basic::Date start, basic::Date end, basic::Date& first, basic::Date& last);
// "" when step 1 may go on; otherwise the message and, in `title`/`icon`, how it is shown.
struct PeriodVerdict {
    bool ok = false;
    std::string message;   // empty when ok
    int icon = 0;          // forms::vbInformation or forms::vbCritical
};
PeriodVerdict CheckPeriod(basic::Date start, basic::Date end, bool programsInForce, bool reportOnly);

// ---- store rates (step 2) ----
// The ORDER BY clause of a reload: `captions` are the captions of grid positions 1 to 6 as they
// stand; `sortColumn` a signed grid position, or -999 for none.
std::string OrderByClause(const std::vector<std::string>& captions, int sortColumn);
constexpr int kNoSort = -999;
// The other rebate a rate column stands for: its caption without the " (…)" the fill procedure
// adds, cut at the last " (" so that a description may hold brackets; blanks trimmed.
std::string RateColumnRebate(const std::string& caption);
// Store kinds of the Attributes word.
constexpr int32_t kSupportingStore = 0x10000000, kHubStore = 0x20000000, kTenloStore = 0x40000000;
struct StoreFlags {
    bool all = false, hub = false, tenlo = false, supporting = false;
};
// Whether an other rebate with these flags applies to a store with these attributes.
bool RebateAppliesTo(const StoreFlags& flags, int32_t attributes);
// A rate times the sales, formed in currency and rounded to the cent, halves to even.
basic::Currency RateShare(basic::Currency rate, basic::Currency sales);
// The first and last grid positions "Paste" may write: the rate columns.
constexpr int kFirstRateColumn = 7;
bool IsRateColumn(long col, long lastRateColumn);
// The duplicate-type message of the other-rebate list.
std::string DuplicateTypeMessage(const std::string& typeText);
// "Percentage Value is 150.00%, are you sure this is what you meant?"
std::string PercentageQuestion(double fraction);

// ---- other rebate dialog ----
// The percentage the dialog stores for the typed text (0 refuses it).
double OtherRebateFraction(const std::string& typed);

// ---- retail rebate type dialog ----
// The description OK adds: the text without surrounding blanks; "" adds nothing.
std::string NewTypeDescription(const std::string& typed);

// ---- comparison columns ----
// The same day a year earlier; a day the earlier month lacks becomes its last day (29 Feb →
// 28 Feb). Takes and gives "mm/dd/yyyy" texts (any date text the runtime reads is taken).
std::string OneYearEarlier(const std::string& dateText);

// ---- confirm step ----
// The difference shown under the totals: each total as displayed, to the cent.
basic::Currency Difference(basic::Currency totalRebate, basic::Currency totalMillAllocation);
// Whether "Done" must ask "Confirm Save" for the difference's text.
bool DifferenceNeedsConfirmation(const std::string& differenceText);

// ---- generator and rebate workbook ----
// A month sheet's name: the English three-letter month and the year ("Jan 2005"), whatever
// the desktop's locale, so the name reads back the same everywhere.
std::string MonthSheetName(basic::Date anyDayOfMonth);
// The first and last day of the month a sheet name stands for; false when it names none.
bool MonthOfSheetName(const std::string& name, basic::Date& first, basic::Date& last);
// The month sheets of a period, in calendar order: the start's month through the end's.
std::vector<basic::Date> PeriodMonths(basic::Date start, basic::Date end);
// A mill's fraction as a formula carries it: plain decimal text, up to 15 significant digits.
std::string FractionText(double fraction);
// Whether the mill split is typed by hand after the workbook opened: a region whose rebate is
// not advanced and whose mills (none included) all have the fraction 0.
bool ManualMillAllocation(bool advanced, const std::vector<double>& fractions);
// The TOTAL REBATE cell over the rows from firstLine to the row above totalRow, in column F; 0
// when there is none, so the cell never takes in itself.
std::string TotalRebateFormula(int32_t firstLine, int32_t totalRow);
// The message a failed creation leaves: "Critical Error while Creating Spreadsheet: " with the
// description, the number in signed decimal and the source chain.
std::string CreationErrorMessage(const std::string& description, int32_t number, const std::string& source);
// The name of the rebate workbook's template, opened under the engine's mapping to .xltx.
extern const char* const kRebateTemplate;
// After a creation: "Done." or the errors with their list. False when the run left no workbook:
// the wizard has then ended.
bool ReportCreation(clsRetailRebateGenerator& generator, forms::Form* owner);
// Whether the rebate workbook's template in the folder opens: "Create!" stores nothing
// without it.
bool RebateTemplateOpens(const std::string& templateFolder);

}  // namespace rebates
