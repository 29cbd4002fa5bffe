#include "areas/sturdon/SturdonRules.h"

#include "platform/basic/Error.h"
#include "platform/basic/Variant.h"
#include "shell/clsPermission.h"

using basic::Currency;
using basic::Variant;

namespace sturdon {

namespace {
constexpr const char* kCountMessage = "Please enter a whole number of units (0 to 2147483647).";
constexpr const char* kAmountMessage = "This amount is too large.";

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}
}  // namespace

SturdonRights SturdonRightsFor(const clsPermission& user) { return {user.MayChangeData()}; }

Currency ReadMoney(const std::string& text) {
    if (!basic::IsNumeric(Variant(text))) return {};
    try {
        return basic::CCur(Variant(text));
    } catch (const basic::Error&) { return {}; }
}

int32_t ReadCount(const std::string& text) { return RefuseCount(text) ? 0 : basic::CLng(Variant(trimmed(text).empty() ? "0" : text)); }

std::optional<std::string> RefuseCount(const std::string& text) {
    const std::string t = trimmed(text);
    if (t.empty()) return std::nullopt;
    if (!basic::IsNumeric(Variant(t))) return kCountMessage;
    const double value = basic::CDbl(Variant(t));
    if (value != static_cast<double>(static_cast<int64_t>(value)) || value < -2147483648.0 || value > 2147483647.0)
        return kCountMessage;
    return std::nullopt;
}

std::optional<std::string> RefuseAmount(const std::string& text) {
    if (!basic::IsNumeric(Variant(text))) return std::nullopt;
    try {
        (void)basic::CCur(Variant(text));
    } catch (const basic::Error&) { return kAmountMessage; }
    return std::nullopt;
}

std::string MoneyText(Currency value) { return value.toString(); }

LineTotals InvoiceLineTotals(const std::string& type, Currency factor, Currency savings, Currency units,
                             Currency planTotal, Currency allPlans, Currency otherInvoices,
                             Currency otherInvoicesOfPlan, Currency otherLines) {
    LineTotals t;
    t.total = (type == "P" ? units * (factor * savings) : units * factor).round(2);
    t.applied = ((otherInvoicesOfPlan + t.total) - planTotal).round(2);
    if (t.applied < Currency()) t.applied = Currency();
    t.balance = ((allPlans - otherInvoices - otherLines) - t.total).round(2);
    return t;
}

ReceiptTotals ReceiptTotalsFor(Currency amount, Currency otherReceipts, Currency allInvoices) {
    return {(otherReceipts + amount).round(2), ((allInvoices - otherReceipts) - amount).round(2)};
}

bool WriteInvoiceLine(bool locked, const std::string& shownSavings, const std::string& savings,
                      const std::string& shownUnits, const std::string& units) {
    if (locked) return false;
    return ReadMoney(shownSavings) != ReadMoney(savings) || ReadMoney(shownUnits) != ReadMoney(units);
}

}  // namespace sturdon
