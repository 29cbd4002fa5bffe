#include <gtest/gtest.h>

#include "common/Numbers.h"

using basic::Variant;

TEST(Numbers, ConvertPercentage) {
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
    EXPECT_TRUE(Numbers::IsPercentSane(0));
    EXPECT_TRUE(Numbers::IsPercentSane(1));
    EXPECT_FALSE(Numbers::IsPercentSane(1.0001));
    EXPECT_FALSE(Numbers::IsPercentSane(-0.0001));
    EXPECT_FALSE(Numbers::IsPercentSane(Numbers::ConvertPercentage("-5")));
}

TEST(Numbers, DisplayPercentage) {
    const std::pair<double, const char*> cases[] = {
        {0.125, "12.5%"}, {0.123456789012, "12.345678901%"}, {0.05, "5%"}, {1, "100%"}, {0, "0%"},
        {-0.05, "-5%"},   {0.005, "0.5%"},
    };
    for (const auto& [fraction, text] : cases) EXPECT_EQ(Numbers::DisplayPercentage(fraction), text) << fraction;
}
