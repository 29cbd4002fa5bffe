/*
 * Reads typed counts and amounts, decides when they are refused, and works out the invoice-line
 * and receipt figures with two-decimal rounding. A count is refused unless it is blank or a
 * non-negative whole number. An amount is refused only when it is numeric but outside the currency
 * range.
 */
#include "areas/sturdon/SturdonRules.h"

#include "common/Numbers.h"
#include "platform/basic/Error.h"
#include "platform/basic/Variant.h"
#include "shell/clsPermission.h"

using basic::Currency;
using basic::Variant;

namespace sturdon {

namespace {
std::string trimmed(const std::string& text) {
    // Only spaces and tabs are trimmed, so an all-blank text gives "".
    const auto first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}
}  // namespace

SturdonRights SturdonRightsFor(const clsPermission& user) { return {user.MayChangeData()}; }

Currency ReadMoney(const std::string& text) { return Numbers::TypedCurrency(Variant(text)).value_or(Currency()); }

int32_t ReadCount(const std::string& text) {
    // Refused text reads as 0. For example, "-3" is refused by RefuseCount and gives 0.
    return RefuseCount(text) ? 0 : Numbers::TypedWholeNumber(Variant(text)).value_or(0);
}

std::optional<std::string> RefuseCount(const std::string& text) {
    if (trimmed(text).empty()) return std::nullopt;
    const auto count = Numbers::TypedWholeNumber(Variant(text));
    // "-1" fails the sign check, and text that is not a whole number fails the parse.
    if (!count || *count < 0) return kCountMessage;
    return std::nullopt;
}

std::optional<std::string> RefuseAmount(const std::string& text) {
    // Non-numeric text is let through. ReadMoney then reads it as 0.
    if (!basic::IsNumeric(Variant(text))) return std::nullopt;   // reads as 0
    if (!Numbers::TypedCurrency(Variant(text))) return kAmountMessage;
    return std::nullopt;
}

std::string MoneyText(Currency value) { return value.toString(); }

LineTotals InvoiceLineTotals(const std::string& type, Currency factor, Currency savings, Currency units,
                             Currency planTotal, Currency allPlans, Currency otherInvoices,
                             Currency otherInvoicesOfPlan, Currency otherLines) {
    LineTotals t;
    // For example, type "P" with factor 0.5, savings 1000 and 3 units gives 1500.
    t.total = (type == "P" ? units * (factor * savings) : units * factor).round(2);
    t.applied = ((otherInvoicesOfPlan + t.total) - planTotal).round(2);
    // With planTotal 2000, otherInvoicesOfPlan 800 gives 300. Had it been 0, the -500 would be
    // clamped to 0.
    if (t.applied < Currency()) t.applied = Currency();
    t.balance = ((allPlans - otherInvoices - otherLines) - t.total).round(2);
    return t;
}

ReceiptTotals ReceiptTotalsFor(Currency amount, Currency otherReceipts, Currency allInvoices) {
    // For example, amount 100, otherReceipts 400 and allInvoices 1000 give total 500 and balance
    // 500.
    return {(otherReceipts + amount).round(2), ((allInvoices - otherReceipts) - amount).round(2)};
}

bool WriteInvoiceLine(bool locked, const std::string& shownSavings, const std::string& savings,
                      const std::string& shownUnits, const std::string& units) {
    if (locked) return false;
    // The values are compared as parsed amounts, not as text, so "12.5" and "12.50" count as
    // unchanged.
    return ReadMoney(shownSavings) != ReadMoney(savings) || ReadMoney(shownUnits) != ReadMoney(units);
}

}  // namespace sturdon
