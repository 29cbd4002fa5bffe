/*
 * Checks the number helpers: percentages read from and written as text, lenient reading to double,
 * and the typed readers that return no value, rather than raising, for text that is not a number
 * of their type.
 */
#include <gtest/gtest.h>

#include "common/Numbers.h"

using basic::Variant;

TEST(Numbers, ConvertPercentage) {
    // Text with a percent sign is always divided by 100. Without one, values of 1 or more are
    // divided ("1" gives 0.01, "150" gives 1.5), and smaller ones are kept as fractions, so "0.5"
    // stays 0.5 and "-5" stays -5. Text that is not a number gives 0.
    const std::pair<const char*, double> cases[] = {
        {"", 0}, {"abc", 0}, {"%", 0}, {"5", 0.05}, {"5%", 0.05}, {"0.05", 0.05}, {"150", 1.5},
        {"0.5", 0.5}, {"0.5%", 0.005}, {"1", 0.01}, {"0.99", 0.99}, {"-5", -5}, {"-5%", -0.05}, {"5%%", 0.05},
    };
    for (const auto& [text, expected] : cases) EXPECT_DOUBLE_EQ(Numbers::ConvertPercentage(text), expected) << text;
}

TEST(Numbers, VarToDoubleAndSanity) {
    EXPECT_EQ(Numbers::VarToDouble(Variant::Null()), 0);
    EXPECT_EQ(Numbers::VarToDouble(Variant()), 0);
    EXPECT_EQ(Numbers::VarToDouble("   "), 0);
    EXPECT_EQ(Numbers::VarToDouble("abc"), 0);
    EXPECT_EQ(Numbers::VarToDouble("12.5"), 12.5);
    // A percentage counts as sane only from 0 to 1, ends included.
    EXPECT_TRUE(Numbers::IsPercentSane(0));
    EXPECT_TRUE(Numbers::IsPercentSane(1));
    EXPECT_FALSE(Numbers::IsPercentSane(1.0001));
    EXPECT_FALSE(Numbers::IsPercentSane(-0.0001));
    EXPECT_FALSE(Numbers::IsPercentSane(Numbers::ConvertPercentage("-5")));
}

TEST(Numbers, DisplayPercentage) {
    // The fraction is shown times 100 with at most nine decimals and no trailing zeros, so
    // 0.123456789012 gives 12.345678901%.
    const std::pair<double, const char*> cases[] = {
        {0.125, "12.5%"}, {0.123456789012, "12.345678901%"}, {0.05, "5%"}, {1, "100%"}, {0, "0%"},
        {-0.05, "-5%"},   {0.005, "0.5%"},
    };
    for (const auto& [fraction, text] : cases) EXPECT_EQ(Numbers::DisplayPercentage(fraction), text) << fraction;
}

// Typed text either reads as a value of its type or is no such number: nothing raises.
TEST(Numbers, TypedValuesAreReadOrRefusedNeverRaised) {
    using basic::Currency;
    struct Case {
        const char* text;
        std::optional<int64_t> currencyRaw;   // ten-thousandths
        std::optional<int32_t> asLong, whole;
    };
    // Currency holds ten-thousandths, so 922337203685477 fits but one more ten-thousandth does
    // not. 2147483648 fits currency but not a long, 13.5 rounds half to even as a long, "(12)"
    // reads as negative, and the whole-number reader refuses any fraction.
    const Case cases[] = {
        {"1e20", {}, {}, {}},
        {"-1e20", {}, {}, {}},
        {"99999999999999999", {}, {}, {}},
        {"922337203685477.5808", {}, {}, {}},
        {"922337203685477", 9223372036854770000, {}, {}},
        {"12,5O", {}, {}, {}},
        {"", {}, {}, {}},
        {"   ", {}, {}, {}},
        {"abc", {}, {}, {}},
        {"1e400", {}, {}, {}},
        {"12.5", 125000, 12, {}},
        {"13.5", 135000, 14, {}},
        {"$1,234", 12340000, 1234, 1234},
        {"(12)", -120000, -12, -12},
        {"2147483647", 21474836470000, 2147483647, 2147483647},
        {"2147483648", 21474836480000, {}, {}},
        {"-2147483648", -21474836480000, -2147483647 - 1, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        const Variant typed(std::string(c.text));
        const auto money = Numbers::TypedCurrency(typed);
        ASSERT_EQ(money.has_value(), c.currencyRaw.has_value()) << c.text;
        if (money) {
            EXPECT_EQ(money->raw(), *c.currencyRaw) << c.text;
        }
        EXPECT_EQ(Numbers::TypedLong(typed), c.asLong) << c.text;
        EXPECT_EQ(Numbers::TypedWholeNumber(typed), c.whole) << c.text;
    }
    EXPECT_FALSE(Numbers::TypedCurrency(Variant::Null()));
    EXPECT_FALSE(Numbers::TypedLong(Variant()));
    // A double takes 1e20 but not 1e400, which is past its range.
    EXPECT_EQ(Numbers::TypedDouble(Variant("1e20")), 1e20);
    EXPECT_FALSE(Numbers::TypedDouble(Variant("1e400")));
    EXPECT_EQ(Numbers::TypedCurrency(Variant(Currency::fromInt(5)))->raw(), 50000);
}

TEST(Numbers, TypedDates) {
    // Dates read as month/day/year; an impossible month or day and a five-digit year are refused.
    EXPECT_EQ(Numbers::TypedDate(Variant("12/31/2009")), basic::DateSerial(2009, 12, 31));
    for (const char* refused : {"", "abc", "13/45/2009", "1e20", "12/31/99999"})
        EXPECT_FALSE(Numbers::TypedDate(Variant(refused))) << refused;
}
