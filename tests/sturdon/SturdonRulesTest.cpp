// The Sturdon windows' decisions as tables: what a box's text reads as and when leaving it is
// refused, the invoice line's totals, the receipt totals and when an invoice line is written.
#include <gtest/gtest.h>

#include "areas/sturdon/SturdonRules.h"

using basic::Currency;
using namespace sturdon;

namespace {
Currency cash(double v) { return Currency::fromDouble(v); }
}  // namespace

// A count is what its message says, a whole number from 0 to 2147483647.
TEST(SturdonRules, CountsTakeWholeNumbersAndAmountsAnyText) {
    const struct { const char* text; bool countRefused; int32_t count; bool amountRefused; double amount; } cases[] = {
        {"", false, 0, false, 0},          {"3", false, 3, false, 3},
        {"2.5", true, 0, false, 2.5},      {"abc", true, 0, false, 0},
        {"3000000000", true, 0, false, 3e9}, {"-2", true, 0, false, -2},
        {"1e20", true, 0, true, 0},        {"0", false, 0, false, 0},
        {"2147483647", false, 2147483647, false, 2147483647}, {"-0", false, 0, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RefuseCount(c.text).has_value(), c.countRefused) << c.text;
        EXPECT_EQ(ReadCount(c.text), c.count) << c.text;
        EXPECT_EQ(RefuseAmount(c.text).has_value(), c.amountRefused) << c.text;
        EXPECT_EQ(ReadMoney(c.text), cash(c.amount)) << c.text;
    }
    EXPECT_EQ(MoneyText(cash(1250)), "1250");
    EXPECT_EQ(MoneyText(cash(12.5)), "12.5");
}

TEST(SturdonRules, InvoiceLineTotals) {
    const struct {
        const char* type; double factor, savings, units, plan, all, others, othersOfPlan, otherLines;
        double total, applied, balance;
    } cases[] = {
        // A percent plan: 3 x (.05 x 1000); a dollars plan: 3 x 250.
        {"P", 0.05, 1000, 3, 2100, 4600, 0, 0, 0, 150, 0, 4450},
        {"D", 250, 0, 3, 2000, 4600, 0, 0, 0, 750, 0, 3850},
        // The same invoice bills 150 on another plan: the balance leaves that out too.
        {"D", 250, 0, 3, 2000, 4600, 0, 0, 150, 750, 0, 3700},
        // Other invoices of the plan already bill its whole amount: all of it goes to others.
        {"D", 250, 0, 3, 2000, 4600, 2000, 2000, 0, 750, 750, 1850},
        // Part of it.
        {"D", 250, 0, 3, 2000, 4600, 1500, 1500, 0, 750, 250, 2350},
        // Beyond every plan: the balance goes negative.
        {"D", 250, 0, 3, 500, 500, 0, 0, 0, 750, 250, -250},
        // Rounded to cents, half to even.
        {"D", 0.125, 0, 1, 0, 0, 0, 0, 0, 0.12, 0.12, -0.12},
    };
    for (const auto& c : cases) {
        const auto t = InvoiceLineTotals(c.type, cash(c.factor), cash(c.savings), cash(c.units), cash(c.plan),
                                         cash(c.all), cash(c.others), cash(c.othersOfPlan), cash(c.otherLines));
        EXPECT_EQ(t.total, cash(c.total)) << c.type << c.factor;
        EXPECT_EQ(t.applied, cash(c.applied)) << c.type << c.factor;
        EXPECT_EQ(t.balance, cash(c.balance)) << c.type << c.factor;
    }
}

TEST(SturdonRules, ReceiptTotals) {
    const auto t = ReceiptTotalsFor(cash(200), cash(300), cash(1000));
    EXPECT_EQ(t.total, cash(500));
    EXPECT_EQ(t.balance, cash(500));
    EXPECT_EQ(ReceiptTotalsFor(cash(900), cash(300), cash(1000)).balance, cash(-200));
}

TEST(SturdonRules, AnInvoiceLineIsWrittenOnlyWhenTheUserChangedIt) {
    const struct { bool locked; const char* shownSavings; const char* savings; const char* shownUnits; const char* units; bool write; }
        cases[] = {
            {false, "1000", "1000", "0", "0", false},   // browsing: the plan's expected savings shown, nothing typed
            {false, "1000", "1000", "0", "3", true},
            {false, "1000", "900", "3", "3", true},
            {false, "1000", "1000.00", "3", "3", false},
            {true, "1000", "900", "3", "4", false},     // an older invoice's line stays as it is
        };
    for (const auto& c : cases)
        EXPECT_EQ(WriteInvoiceLine(c.locked, c.shownSavings, c.savings, c.shownUnits, c.units), c.write)
            << c.locked << c.savings << c.units;
}
