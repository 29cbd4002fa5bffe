// The payments window's decisions as tables, without the window.
#include <gtest/gtest.h>

#include "areas/payments/PaymentRules.h"
#include "platform/basic/Date.h"

using basic::Currency;
using basic::Date;
using basic::DateSerial;

namespace {

// Parses the table's amount text with ReadAmount; a text it refuses fails the current test with
// that text in the message, and the test goes on with whatever c then holds.
Currency money(const char* text) {
    Currency c;
    EXPECT_TRUE(payments::ReadAmount(text, c)) << text;
    return c;
}

TEST(PaymentRulesTest, MoneyShowsAsTheTotalsShowIt) {
    // Money shows with a dollar sign, thousands commas and two decimals: zero has no leading 0
    // ($.00), a negative puts its sign before the dollar, and the fourth decimal rounds to the
    // cent, so 974.9999 becomes $975.00 and 0.0001 becomes $.00.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "$.00"}, {"975", "$975.00"}, {"1234.5", "$1,234.50"}, {"-5", "-$5.00"}, {"974.9999", "$975.00"},
        {"0.0001", "$.00"}};
    for (const auto& [amount, shown] : cases) EXPECT_EQ(payments::MoneyText(money(amount)), shown) << amount;
}

TEST(PaymentRulesTest, OkRulesOfTheRetailerAndTheBuilder) {
    const Date ok = DateSerial(2009, 1, 1), early = DateSerial(2002, 12, 31);
    struct Case { const char* payment; const char* allocation; Date begin; const char* retailer; const char* builder; };
    // Empty text means no refusal. The retailer rule lets a difference under a cent pass (100
    // against 99.995 or 100.0099) but refuses a full cent (99.99); the builder rule refuses any
    // difference, even 0.0001. Only the retailer rule takes the period, here ending 2009-03-31.
    const Case cases[] = {
        {"100", "99.995", ok, "", payments::kAmountsDoNotMatch},
        {"100", "99.99", ok, payments::kAmountsDoNotMatch, payments::kAmountsDoNotMatch},
        {"100", "100.0099", ok, "", payments::kAmountsDoNotMatch},
        {"975", "974.9999", ok, "", payments::kAmountsDoNotMatch},
        {"975", "975.0001", ok, "", payments::kAmountsDoNotMatch},
        {"975", "975", ok, "", ""},
        {"0", "0", ok, "", ""},
        // The amounts come first; the period only when they match (the builder checks none).
        {"100", "100", early, payments::kDatesInvalid, ""},
        {"100", "90", early, payments::kAmountsDoNotMatch, payments::kAmountsDoNotMatch},
    };
    for (const auto& c : cases) {
        // Labels each failure with its pair, as "100 / 99.995".
        const std::string what = std::string(c.payment) + " / " + c.allocation;
        EXPECT_EQ(payments::RetailerOkRefusal(money(c.payment), money(c.allocation), c.begin, DateSerial(2009, 3, 31)),
                  c.retailer)
            << what;
        EXPECT_EQ(payments::BuilderOkRefusal(money(c.payment), money(c.allocation)), c.builder) << what;
    }
}

TEST(PaymentRulesTest, AllowanceDateMessages) {
    const Date early = DateSerial(2002, 12, 31), jan = DateSerial(2009, 1, 1), feb = DateSerial(2009, 2, 1);
    const std::string begin = "Please enter a valid beginning date.\r\n", end = "Please enter a valid ending date.\r\n",
                      order = "Ending date cannot be less than, or the same as, the beginning date.\r\n",
                      valid = "Please enter a valid date.\r\n";
    // The begin, end and order messages come in that order, each ending in CRLF; the 2002 date is
    // refused both as a begin and as an end, and an equal pair also breaks the order rule, so
    // early/early gives all three.
    EXPECT_EQ(payments::AllowanceOkDateMessages(jan, feb), "");
    EXPECT_EQ(payments::AllowanceOkDateMessages(early, feb), begin);
    EXPECT_EQ(payments::AllowanceOkDateMessages(early, early), begin + end + order);
    EXPECT_EQ(payments::AllowanceOkDateMessages(feb, jan), order);
    struct Case { int index; Date begin, end; std::string messages; };
    // AllowancePeriodMessages checks the picker its index names: 0 checks the begin date only, and
    // 1 checks the end date and then the order, so an early begin passes under index 1 and an
    // equal pair passes under index 0.
    const Case pickers[] = {
        {0, early, feb, valid}, {1, early, feb, ""}, {1, jan, jan, order}, {0, jan, jan, ""}, {1, jan, early, valid + order}};
    for (const auto& c : pickers)
        EXPECT_EQ(payments::AllowancePeriodMessages(c.index, c.begin, c.end), c.messages) << c.index;
}

TEST(PaymentRulesTest, EntryChecksListEveryFailureInOrder) {
    // Each Validate function returns its failed messages joined in a fixed order, empty when all
    // pass. Money text may carry a dollar sign and commas, a negative adjustment is accepted, a
    // note of spaces counts as none, and a false first argument puts the selection message first.
    EXPECT_EQ(payments::ValidatePayment(""), "Please enter a valid amount.\r\n");
    EXPECT_EQ(payments::ValidatePayment("$1,250.50"), "");
    // The raw value keeps four decimals: 1,250.50 × 10,000 = 12,505,000.
    EXPECT_EQ(money("$1,250.50"), Currency::fromRaw(12505000));
    EXPECT_EQ(payments::ValidateAdjustment(true, "12a", "   "),
              "Please enter a valid amount.\r\nPlease enter an Adjustment Note.\r\n");
    EXPECT_EQ(payments::ValidateAdjustment(false, "12a", "   "),
              "Please select a Payment first.\r\nPlease enter a valid amount.\r\nPlease enter an Adjustment Note.\r\n");
    EXPECT_EQ(payments::ValidateAdjustment(true, "-5", "Short"), "");
    EXPECT_EQ(payments::ValidateAllocation(false, "x"), "Please select a Mill.\r\nPlease enter a valid Amount.\r\n");
    EXPECT_EQ(payments::ValidateAllocation(true, "10"), "");
}

TEST(PaymentRulesTest, RegionTypeCodeOfANewDetail) {
    struct Case { const char* builder; const char* retailer; const char* distributor; const char* code; };
    // The code comes from the first of builder, retailer and distributor that is neither empty nor
    // "0": "25" gives B ahead of the distributor, zeros fall through to D, and three empty texts
    // give an empty code.
    const Case cases[] = {{"25", "", "11", "B"}, {"", "4", "", "R"}, {"0", "0", "11", "D"}, {"", "", "", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(payments::DetailRegionTypeCode(c.builder, c.retailer, c.distributor), c.code) << c.code;
}

TEST(PaymentRulesTest, PeriodsAndTheirText) {
    // PreviousMonth spans the first to the last day of the month before the date, across a year
    // end (2010-01-15 gives December 2009) and into a leap February (2008-03-31 ends on
    // 2008-02-29); CurrentMonth spans the date's own month.
    const auto january = payments::PreviousMonth(DateSerial(2010, 1, 15));
    EXPECT_EQ(january.begin, DateSerial(2009, 12, 1));
    EXPECT_EQ(january.end, DateSerial(2009, 12, 31));
    const auto march = payments::PreviousMonth(DateSerial(2008, 3, 31));
    EXPECT_EQ(march.end, DateSerial(2008, 2, 29));
    const auto current = payments::CurrentMonth(DateSerial(2008, 2, 10));
    EXPECT_EQ(current.begin, DateSerial(2008, 2, 1));
    EXPECT_EQ(current.end, DateSerial(2008, 2, 29));
    EXPECT_EQ(payments::PostedPeriodText(DateSerial(2009, 1, 31)), "01/31/2009");
}

TEST(PaymentRulesTest, VarianceLinesKeepTheQueryOrder) {
    EXPECT_EQ(payments::VarianceText({}), "");
    // One CRLF-ended line per entry in the order given, with the amount texts copied as given; no
    // entries give an empty text.
    EXPECT_EQ(payments::VarianceText({{"6/30/2009", "200", "199.99"}, {"3/31/2009", "100", "0"}}),
              "6/30/2009, Payment: 200, Allocation: 199.99\r\n3/31/2009, Payment: 100, Allocation: 0\r\n");
}

}  // namespace
