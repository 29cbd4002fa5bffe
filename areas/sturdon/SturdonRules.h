#pragma once
// The Sturdon windows' decisions, apart from the widgets: what a typed count or amount reads
// as and when it is refused, the invoice line's totals and the receipt totals, and what the
// user may do.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/basic/Currency.h"

class clsPermission;

namespace sturdon {

// A user who may change data may store and delete plans, invoices and receipts.
struct SturdonRights {
    bool change = false;
};
SturdonRights SturdonRightsFor(const clsPermission& user);

inline constexpr const char* kCountMessage = "Please enter a whole number of units (0 to 2147483647).";
inline constexpr const char* kAmountMessage = "This amount is too large.";

// A box's amount: its number, 0 for a text that is no number (or beyond the currency range).
basic::Currency ReadMoney(const std::string& text);
// A count box's whole number, 0 for anything else.
int32_t ReadCount(const std::string& text);
// Why leaving a box with this text is refused, or nothing: a count takes a whole number from 0
// to 2147483647 only (an empty box reads 0); an amount any text, but a number beyond the
// currency range is refused. A refused entry is never stored: closing stops with the message.
std::optional<std::string> RefuseCount(const std::string& text);
std::optional<std::string> RefuseAmount(const std::string& text);
// A value as its box shows it: plain decimal text ("1250", "12.5", "0").
std::string MoneyText(basic::Currency value);

// The figures of an invoice line.
struct LineTotals {
    basic::Currency total;     // the line's amount
    basic::Currency applied;   // the part beyond what is left of the plan's amount; never negative
    basic::Currency balance;   // what remains due over all plans; may be negative
};
// type "P": units x (factor x savings); any other type: units x factor. planTotal is this plan's
// amount, allPlans every plan's, otherInvoices the line amounts of the builder's other invoices,
// otherInvoicesOfPlan those of this plan, and otherLines the amounts of this invoice's lines
// for the other plans: what is due over all plans is what every line billed leaves, whichever
// plan of the invoice is shown.
LineTotals InvoiceLineTotals(const std::string& type, basic::Currency factor, basic::Currency savings,
                             basic::Currency units, basic::Currency planTotal, basic::Currency allPlans,
                             basic::Currency otherInvoices, basic::Currency otherInvoicesOfPlan,
                             basic::Currency otherLines);

// The receipts window's "Total:" (every receipt of the builder with the one shown) and
// "Balance Due:" (every invoice less every receipt).
struct ReceiptTotals {
    basic::Currency total;
    basic::Currency balance;
};
ReceiptTotals ReceiptTotalsFor(basic::Currency amount, basic::Currency otherReceipts, basic::Currency allInvoices);

// The line of an invoice the window writes: only what the user changed (savings or units
// compared with what the window showed), and nothing of an invoice that is locked.
bool WriteInvoiceLine(bool locked, const std::string& shownSavings, const std::string& savings,
                      const std::string& shownUnits, const std::string& units);

}  // namespace sturdon
