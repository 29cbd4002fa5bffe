/*
 * Implements the wizard's step decisions as plain functions: the period step's date text, month
 * widening and check, the store-rate grid's sort clause and rate-column tests, the dialogs'
 * message and percentage texts, the comparison columns' year-earlier date and the confirm step's
 * difference test. Each function works only from its arguments and keeps nothing between calls.
 */
#include "areas/rebates/RetailRebateWizard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/Numbers.h"
#include "platform/basic/Strings.h"
#include "platform/basic/Variant.h"
#include "platform/forms/Dialogs.h"
#include "shell/clsPermission.h"

namespace rebates {

const char* const kNotAvailableYet = "This area is not available yet.";

WizardRights WizardRightsOf(const clsPermission* user) {
    WizardRights rights;
    // A null user gets no change right, just as one whose MayChangeData is false.
    rights.mayChange = user && user->MayChangeData();
    return rights;
}

std::string PeriodText(basic::Date date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month(), date.day(), date.year());
    return text;
}

void WidenToMonths(basic::Date start, basic::Date end, basic::Date& first, basic::Date& last) {
    // For instance 02/10/2005 to 04/03/2005 widens to 02/01/2005 to 04/30/2005; the end takes its
    // own month's day count, so a leap February ends on the 29th.
    first = basic::DateSerial(start.year(), start.month(), 1);
    last = basic::DateSerial(end.year(), end.month(), basic::DaysInMonth(end.year(), end.month()));
}

PeriodVerdict CheckPeriod(basic::Date start, basic::Date end, bool programsInForce, bool reportOnly) {
    PeriodVerdict verdict;
    // A negative day difference means the end lies before the start, while equal dates pass; a
    // valid period still fails unless programs are in force or the run is report-only.
    if (basic::DateDiff("d", start, end) < 0) {
        verdict.message = "Start date must be prior to end date.";
        verdict.icon = forms::vbInformation;
    } else if (programsInForce || reportOnly) {
        verdict.ok = true;
    } else {
        verdict.message = "No Rebate Programs were found to be in effect for this time period.";
        verdict.icon = forms::vbCritical;
    }
    return verdict;
}

std::string OrderByClause(const std::vector<std::string>& captions, int sortColumn) {
    static const char* const informational[] = {"Division", "Existing Payments", "Store", "Store Number", "State", "Sales"};
    std::string clause;
    if (sortColumn != kNoSort)
        clause = std::to_string(std::abs(sortColumn)) + (sortColumn < 0 ? " DESC, " : ", ");
    for (size_t i = 0; i < captions.size() && i < 6; ++i) {
        const int position = static_cast<int>(i) + 1;
        if (sortColumn != kNoSort && position == std::abs(sortColumn)) continue;
        // The other captions add their index in the informational list, not their grid position,
        // and only the first six are looked at; the sort position is skipped so it is not
        // repeated. Example: Store, Sales, Division with sortColumn -2 give "2 DESC, 3, 1".
        for (int k = 0; k < 6; ++k)
            if (captions[i] == informational[k]) clause += std::to_string(k + 1) + ", ";
    }
    // With no sort and no informational caption the clause stays empty; otherwise the trailing ",
    // " is cut off.
    if (clause.empty()) return clause;
    clause.resize(clause.size() - 2);
    return " ORDER BY " + basic::Trim(clause);
}

std::string RateColumnRebate(const std::string& caption) {
    const size_t cut = caption.rfind(" (");
    return basic::Trim(cut == std::string::npos ? caption : caption.substr(0, cut));
}

bool RebateAppliesTo(const StoreFlags& flags, int32_t attributes) {
    // The all flag wins; otherwise one store kind that both the attributes carry and the flags
    // name is enough.
    if (flags.all) return true;
    if ((attributes & kHubStore) && flags.hub) return true;
    if ((attributes & kTenloStore) && flags.tenlo) return true;
    return (attributes & kSupportingStore) && flags.supporting;
}

basic::Currency RateShare(basic::Currency rate, basic::Currency sales) { return (rate * sales).round(2); }

bool IsRateColumn(long col, long lastRateColumn) { return col >= kFirstRateColumn && col <= lastRateColumn; }

std::string DuplicateTypeMessage(const std::string& typeText) {
    return "There are multiple Rebate Types named " + typeText +
           ".  Please delete the duplicates and recreate using a unique name.";
}

std::string PercentageQuestion(double fraction) {
    return "Percentage Value is " + basic::Format(basic::Variant(fraction * 100), "0.00") +
           "%, are you sure this is what you meant?";
}

double OtherRebateFraction(const std::string& typed) { return Numbers::ConvertPercentage(typed); }

std::string NewTypeDescription(const std::string& typed) { return basic::Trim(typed); }

std::string OneYearEarlier(const std::string& dateText) {
    const basic::Date date = basic::CDate(basic::Variant(dateText));
    const int year = date.year() - 1;
    // 02/29/2008 gives year 2007, whose February has 28 days, so the day becomes 28: "02/28/2007".
    const int day = std::min(date.day(), basic::DaysInMonth(year, date.month()));
    return PeriodText(basic::DateSerial(year, date.month(), day));
}

basic::Currency Difference(basic::Currency totalRebate, basic::Currency totalMillAllocation) {
    return totalRebate.round(2) - totalMillAllocation.round(2);
}

bool DifferenceNeedsConfirmation(const std::string& differenceText) {
    // Blank or non-numeric text never asks; "0.00" converts to zero and does not ask either.
    if (differenceText.empty() || !basic::IsNumeric(basic::Variant(differenceText))) return false;
    return basic::CCur(basic::Variant(differenceText)) != basic::Currency();
}

}  // namespace rebates
