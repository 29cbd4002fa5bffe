/*
 * Holds the payments window's rules as functions of plain values, without touching any control.
 * The controllers read values from the window, pass them in and show what comes back, with an
 * empty string meaning nothing to report. The period, variance, entry and unbalanced-detail texts
 * end each line with CR LF. The OK refusals return a single message without one.
 */
#include "areas/payments/PaymentRules.h"

#include <cstdio>

#include "common/Numbers.h"
#include "platform/basic/Strings.h"
#include "platform/basic/Variant.h"
#include "shell/Shell.h"
#include "shell/clsPermission.h"

namespace payments {

namespace {
const char* const kNewLine = "\r\n";
}

PaymentRights PaymentRightsFor(const clsPermission& user) { return {.change = user.MayChangeData()}; }

std::string MoneyText(basic::Currency amount) { return basic::Format(basic::Variant(amount), "$#,###.00"); }

bool AmountsMatch(basic::Currency payment, basic::Currency allocation, Balance rule) {
    // The difference is taken as a magnitude, so the order of the two totals does not matter.
    // 10.00 against 9.995 gives 0.005 either way, which is within a cent but not exact.
    const basic::Currency difference = payment > allocation ? payment - allocation : allocation - payment;
    if (rule == Balance::Exact) return difference == basic::Currency();
    return difference < basic::Currency::fromRaw(100);   // below 0.01
}

std::string RetailerOkRefusal(basic::Currency payment, basic::Currency allocation, basic::Date begin, basic::Date end) {
    // The amounts are tested first, so a mismatch is reported even when the dates are wrong as
    // well.
    if (!AmountsMatch(payment, allocation, Balance::WithinACent)) return kAmountsDoNotMatch;
    if (begin < MinimumValidDate() || end < MinimumValidDate()) return kDatesInvalid;
    return "";
}

std::string BuilderOkRefusal(basic::Currency payment, basic::Currency allocation) {
    return AmountsMatch(payment, allocation, Balance::Exact) ? "" : kAmountsDoNotMatch;
}

std::string AllowanceOkDateMessages(basic::Date begin, basic::Date end) {
    std::string text;
    if (begin < MinimumValidDate()) text += std::string("Please enter a valid beginning date.") + kNewLine;
    if (end < MinimumValidDate()) text += std::string("Please enter a valid ending date.") + kNewLine;
    // This runs even when a date above was already refused. An invalid end date with a valid begin
    // date gives two lines.
    if (end <= begin) text += std::string("Ending date cannot be less than, or the same as, the beginning date.") + kNewLine;
    return text;
}

std::string AllowancePeriodMessages(int index, basic::Date begin, basic::Date end) {
    std::string text;
    // Index 0 checks only the begin picker's date. Any other index checks the end date and also
    // the order, so leaving the begin picker never reports the order.
    if ((index == 0 ? begin : end) < MinimumValidDate()) text += std::string("Please enter a valid date.") + kNewLine;
    if (index != 0 && end <= begin)
        text += std::string("Ending date cannot be less than, or the same as, the beginning date.") + kNewLine;
    return text;
}

std::string VarianceText(const std::vector<VarianceRow>& rows) {
    std::string text;
    for (const auto& row : rows)
        text += row.date + ", Payment: " + row.payment + ", Allocation: " + row.allocation + kNewLine;
    return text;
}

bool ReadAmount(const std::string& text, basic::Currency& amount) {
    const auto typed = Numbers::TypedCurrency(basic::Variant(text));
    if (!typed) return false;   // blank, no number, or beyond the currency range
    amount = *typed;
    return true;
}

std::string ValidatePayment(const std::string& amount) {
    basic::Currency c;
    // The parsed amount is thrown away; only whether the text parses matters here.
    return ReadAmount(amount, c) ? "" : std::string("Please enter a valid amount.") + kNewLine;
}

std::string ValidateAdjustment(bool paymentSelected, const std::string& amount, const std::string& note) {
    std::string text;
    basic::Currency c;
    if (!paymentSelected) text += std::string("Please select a Payment first.") + kNewLine;
    if (!ReadAmount(amount, c)) text += std::string("Please enter a valid amount.") + kNewLine;
    if (basic::Trim(note).empty()) text += std::string("Please enter an Adjustment Note.") + kNewLine;
    return text;
}

std::string ValidateAllocation(bool millSelected, const std::string& amount) {
    std::string text;
    basic::Currency c;
    if (!millSelected) text += std::string("Please select a Mill.") + kNewLine;
    if (!ReadAmount(amount, c)) text += std::string("Please enter a valid Amount.") + kNewLine;
    return text;
}

std::string DetailRegionTypeCode(const std::string& builder, const std::string& retailer, const std::string& distributor) {
    // A cell counts as set when basic::Val of it is not 0, so "" and "0" both count as unset. The
    // builder is tested first: builder "0", retailer "17" and distributor "5" give "R".
    const auto set = [](const std::string& cell) { return basic::Val(cell) != 0; };
    if (set(builder)) return "B";
    if (set(retailer)) return "R";
    if (set(distributor)) return "D";
    return "";
}

Period PreviousMonth(basic::Date today) {
    const basic::Date first = basic::DateSerial(today.year(), today.month() - 1, 1);
    return {first, basic::DateSerial(today.year(), today.month(), 0)};
}

Period CurrentMonth(basic::Date today) {
    const basic::Date first = basic::DateSerial(today.year(), today.month(), 1);
    // The last day is one month after the first, less one day, so DateAdd supplies the month's
    // length, leap years included.
    return {first, basic::DateAdd("d", -1, basic::DateAdd("m", 1, first))};
}

std::string PostedPeriodText(basic::Date date) {
    char text[16];
    // The 16-byte buffer holds the 10 characters and the terminator. snprintf truncates rather
    // than overrun if a field is wider.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month(), date.day(), date.year());
    return text;
}

std::string UnbalancedMessage(const std::vector<UnbalancedDetail>& details) {
    std::string text = "The allowances were not posted: the mill allocations of these details do not add up to "
                       "their amounts.";
    text += kNewLine;
    // Writes one line per detail in the given order, such as "Payment 12, detail 40: amount
    // $100.00, allocated $90.00".
    for (const auto& d : details)
        text += "Payment " + std::to_string(d.payment) + ", detail " + std::to_string(d.detail) + ": amount " +
                MoneyText(d.amount) + ", allocated " + MoneyText(d.allocated) + kNewLine;
    return text;
}

}  // namespace payments
