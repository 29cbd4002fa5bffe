// Every numeric entry of the windows as one table: the check each window applies where typed
// text becomes a currency or a 32-bit integer, fed the same inputs. A number beyond its type is
// refused with the window's message (or refused as a non-number is, where the window says
// nothing), text that is no number gets what the window gives it, and a value that fits is
// taken. Nothing raises: no input can reach the fatal-error report through these checks.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "areas/accruals/AccrualRules.h"
#include "areas/buildercalc/BuilderCalcRules.h"
#include "areas/builders/BuilderRules.h"
#include "areas/distroretail/DistroRetailRules.h"
#include "areas/feeds/SalesEntryForm.h"
#include "areas/feeds/kpx/KPXWindowRules.h"
#include "areas/payments/PaymentRules.h"
#include "areas/rebates/ConfirmSteps.h"
#include "areas/sturdon/SturdonRules.h"
#include "common/Numbers.h"
#include "ui/GridEntry.h"

namespace {

// What an entry's check says of a text: refused (with the message shown, "" where the window
// refuses without one) or taken.
struct Outcome {
    bool refused;
    std::string message;
};
Outcome refused(std::string message) { return {true, std::move(message)}; }
Outcome taken() { return {false, ""}; }
// An empty message means the text was taken and any other text is a refusal that carries it, so ""
// gives taken() and "Please enter a valid amount.\r\n" gives a refusal with that message.
Outcome byMessage(const std::string& message) { return message.empty() ? taken() : refused(message); }
// Only a missing value counts as taken; a present message refuses, even when its text is empty.
Outcome byOptional(const std::optional<std::string>& message) { return message ? refused(*message) : taken(); }

// One numeric field of one window: its check is wrapped so that every rule returns an Outcome,
// next to what the test expects for out-of-range, non-number, empty and fitting text.
struct Entry {
    const char* window;
    const char* field;
    std::function<Outcome(const std::string&)> check;
    const char* refusal;        // the window's message for a number beyond its type
    const char* fits;           // a value that fits
    // These give the refusal expected for "" and for the non-number "12,5O"; false means that
    // window takes such text.
    bool emptyRefused, notANumberRefused;
};

// Each lambda turns its rule's own signature into string -> Outcome by fixing the rule's other
// arguments, so one loop can drive every entry.
const Entry kEntries[] = {
    {"Payments", "Payment Amount", [](const std::string& t) { return byMessage(payments::ValidatePayment(t)); },
     "Please enter a valid amount.\r\n", "1000", true, true},
    {"Payments", "Adjustment Amount",
     [](const std::string& t) { return byMessage(payments::ValidateAdjustment(true, t, "Fee")); },
     "Please enter a valid amount.\r\n", "-100", true, true},
    {"Payments", "Mill Allocation Amount",
     [](const std::string& t) { return byMessage(payments::ValidateAllocation(true, t)); },
     "Please enter a valid Amount.\r\n", "500", true, true},
    {"Payments", "Mill Allocation Adjustment Amount",
     [](const std::string& t) { return byMessage(payments::ValidateAllocation(true, t)); },
     "Please enter a valid Amount.\r\n", "50", true, true},
    {"Rebate wizard, confirm", "Adjustment",
     [](const std::string& t) {
         // AmountEntryFits gives only a bool, so a refusal here has no message and the entry's
         // refusal column is "".
         return rebates::confirm::AmountEntryFits(t, {"$1,000.00"}) ? taken() : refused("");
     },
     "", "25.50", false, true},
    {"Rebate wizard, confirm", "mill column",
     [](const std::string& t) {
         return rebates::confirm::AmountEntryFits(t, {"400", "-10"}) ? taken() : refused("");
     },
     "", "12.5", false, true},
    {"Rebate wizard, confirm (manual)", "mill column",
     [](const std::string& t) {
         // Empty text is refused before AmountEntryFits is asked, which is why this entry refuses
         // "" while the two entries above take it.
         return !t.empty() && rebates::confirm::AmountEntryFits(t, {"400"}) ? taken() : refused("");
     },
     "", "600", true, true},
    {"Accrual plan editor", "Orlin/Pexa:", [](const std::string& t) { return byMessage(accruals::EwpRefusal(t, "")); },
     accruals::kOrlinPexaTooLarge, "1250", false, false},
    {"Accrual plan editor", "LVL:", [](const std::string& t) { return byMessage(accruals::EwpRefusal("", t)); },
     accruals::kLvlTooLarge, "300", false, false},
    {"Yearly accruals", "Amount",
     [](const std::string& t) { return byMessage(accruals::YearlyAddMessages("Builder", false, t)); },
     "Please enter a valid Amount.\r\n", "25000", true, true},
    {"Sturdon invoicing", "Actual Savings / Units Built",
     [](const std::string& t) { return byOptional(sturdon::RefuseAmount(t)); }, sturdon::kAmountMessage, "2.5", false,
     false},
    {"Sturdon plan setup", "base / elevation / option count",
     [](const std::string& t) { return byOptional(sturdon::RefuseCount(t)); }, sturdon::kCountMessage, "12", false,
     true},
    {"Sturdon plan setup", "amounts, savings and factor",
     [](const std::string& t) { return byOptional(sturdon::RefuseAmount(t)); }, sturdon::kAmountMessage, "1000",
     false, false},
    {"Sturdon receipts", "Amount", [](const std::string& t) { return byOptional(sturdon::RefuseAmount(t)); },
     sturdon::kAmountMessage, "300", false, false},
    {"Builder rebate calculator", "amounts", [](const std::string& t) {
         // IsMoney reads a Variant, so the typed text is wrapped in one first.
         return buildercalc::IsMoney(basic::Variant(t)) ? taken() : refused("");
     },
     "", "100", true, true},
    {"Builder rebate amount", "Value",
     [](const std::string& t) { return byMessage(builders::BaseAmountProblems(t, true, false)); },
     "Please enter a valid amount.\r\n", "5000", true, true},
    {"Distro - Retail, new sales", "Amount",
     [](const std::string& t) {
         // NewSalesErrors needs an out-parameter for the amount; only its returned messages are
         // checked.
         basic::Currency amount;
         return byMessage(distroretail::NewSalesErrors(0, t, amount));
     },
     "Please enter a valid amount.\r\n", "750", true, true},
    {"KPX / Tamber, New Sales", "Sales Amount",
     [](const std::string& t) {
         // The two other fields are passed by reference, so they need named strings; the test
         // checks only the returned text.
         std::string majorMinor = "1", shipTo = "2";
         return byMessage(feeds::SalesAddNewErrors(t, majorMinor, shipTo));
     },
     "The Sales Amount is too large.\r\n", "3506.14", true, true},
    {"KPX / Tamber sales entry", "Sales Amount",
     [](const std::string& t) { return byMessage(feeds::LineEditError(feeds::SalesEntryForm::colSalesAmt, t, true)); },
     "The Sales Amount is too large.", "150", true, true},
    {"KPX / Tamber sales entry", "Product ID",
     [](const std::string& t) {
         // This is the same LineEditError as the entry above, pointed at the Product ID column, so
         // a value beyond its type is refused with the Product ID message.
         return byMessage(feeds::LineEditError(feeds::SalesEntryForm::colProductCode, t, true));
     },
     "Please enter a valid Product ID.", "42", true, true},
    {"Retailer volume", "Volume", [](const std::string& t) {
         // WholeNumber only decides; this entry supplies the refusal text itself.
         return ui::WholeNumber(t) ? taken() : refused("Please enter a valid volume.");
     },
     "Please enter a valid volume.", "1200", true, true},
    {"Kestrin points", "Points",
     [](const std::string& t) {
         const std::string problems = builders::KestrinEntryProblems(1, t);
         return byMessage(problems);
     },
     "Points must be a whole number between -2147483648 and 2147483647.\r\n", "40", true, true},
};

// Every entry must refuse each of these texts, whether positive or negative, in exponent form or
// as a long run of digits.
const char* const kBeyond[] = {"1e20", "-1e20", "99999999999999999", "922337203685477.5808"};

}  // namespace

TEST(TypedNumbers, EveryEntryRefusesWhatItsTypeCannotHoldAndTakesWhatFits) {
    for (const auto& e : kEntries) {
        // This prefix names the window and field in every failure message, since one test walks
        // the whole table.
        const std::string where = std::string(e.window) + " / " + e.field + ": ";
        for (const char* text : kBeyond) {
            Outcome o{};
            // A throw ends the test here instead of leaving the Outcome unset.
            ASSERT_NO_THROW(o = e.check(text)) << where << text;
            EXPECT_TRUE(o.refused) << where << text;
            // The message is searched only when the text was refused and the entry names a
            // refusal; find lets the expected text sit inside a longer, multi-line message.
            if (o.refused && *e.refusal) {
                EXPECT_NE(o.message.find(e.refusal), std::string::npos) << where << text << ": " << o.message;
            }
        }
        Outcome o{};
        // "12,5O" ends in the letter O, not a zero, so it is no number; an entry with
        // notANumberRefused false must take it.
        ASSERT_NO_THROW(o = e.check("12,5O")) << where;
        EXPECT_EQ(o.refused, e.notANumberRefused) << where << "12,5O";
        ASSERT_NO_THROW(o = e.check("")) << where;
        EXPECT_EQ(o.refused, e.emptyRefused) << where << "(empty)";
        // The fitting value must be taken; any message it got is printed to explain a failure.
        ASSERT_NO_THROW(o = e.check(e.fits)) << where;
        EXPECT_FALSE(o.refused) << where << e.fits << ": " << o.message;
    }
    // The table's size is printed so the run shows how many entries it covered.
    std::cout << "numeric entries in the table: " << std::size(kEntries) << "\n";
}
