/*
 * Tests Currency, a fixed-point amount held as a 64-bit count of ten-thousandths (raw 25000 is
 * 2.5). Conversion from Double, products, quotients and round all break ties to the even digit,
 * and sums of cents stay exact. A result past the range raises error 6, division by zero error 11,
 * and a round to more than four decimals error 5.
 */
#include <gtest/gtest.h>

#include "platform/basic/Currency.h"
#include "platform/basic/Error.h"
#include "support/Raised.h"

using namespace basic;

// A tie is decided by the last raw digit: 1.23455 is 12345.5 ten-thousandths and becomes 12346,
// while 1.23445 becomes 12344. For large amounts the Double's whole value counts, so
// 1234567890123.4567 ends in 4568, as the Double holds it.
TEST(Currency, FromDoubleRoundsHalfToEvenAtFourDecimals) {
    struct Case { double in; int64_t raw; };
    const Case cases[] = {
        {1.23455, 12346}, {1.23445, 12344}, {0.00005, 0}, {0.00015, 2}, {-0.00005, 0}, {-0.00015, -2},
        {2.5, 25000}, {0.1, 1000}, {1234567.8912, 12345678912}, {-1.99999, -20000},
        // Large amounts keep every digit the Double holds, not the first fifteen.
        {123456789012.3456, 1234567890123456}, {549755813887.9999, 5497558138879999},
        {1234567890123.4567, 12345678901234568}, {-1234567890123.4567, -12345678901234568},
        {900000000000000.0, 9000000000000000000},
    };
    for (const Case& c : cases) EXPECT_EQ(Currency::fromDouble(c.in).raw(), c.raw) << c.in;
}

TEST(Currency, SumsOfCentsAreExact) {
    Currency sum;
    for (int i = 0; i < 1000; ++i) sum += Currency::fromDouble(0.1);
    EXPECT_EQ(sum, Currency::fromInt(100));
    Currency a = Currency::fromDouble(0.0001);
    Currency total;
    for (int i = 0; i < 10000; ++i) total += a;
    EXPECT_EQ(total.raw(), 10000);
    EXPECT_EQ((Currency::fromDouble(19.99) * Currency::fromInt(3)).toString(), "59.97");
}

// 1 / -3 gives -3333: the quotient takes the divisor's sign. 0.33333… rounds down to 3333, while
// 2/3 rounds up to 6667.
TEST(Currency, MultiplyAndDivideRoundHalfToEven) {
    struct Case { Currency a; char op; Currency b; int64_t raw; };
    const Case cases[] = {
        {Currency::fromRaw(1), '*', Currency::fromDouble(0.5), 0},   // 0.00005 -> even 0
        {Currency::fromRaw(3), '*', Currency::fromDouble(0.5), 2},   // 0.00015 -> 0.0002
        {Currency::fromInt(1), '/', Currency::fromInt(3), 3333},
        {Currency::fromInt(2), '/', Currency::fromInt(3), 6667},
        {Currency::fromInt(-2), '/', Currency::fromInt(3), -6667},
        {Currency::fromInt(1), '/', Currency::fromInt(-3), -3333},   // the divisor's sign moves to the quotient
        {Currency::fromRaw(1), '/', Currency::fromInt(2), 0},        // 0.00005 -> even 0
        {Currency::fromRaw(3), '/', Currency::fromInt(2), 2},        // 0.00015 -> 0.0002
    };
    for (const Case& c : cases) {
        Currency result = c.op == '*' ? c.a * c.b : c.a / c.b;
        EXPECT_EQ(result.raw(), c.raw) << c.a.toString() << " " << c.op << " " << c.b.toString();
    }
}

// round works on the exact raw value. 2.345 is 23450 ten-thousandths, a tie at two decimals, so it
// goes to the even 2.34, while 2.355 goes to 2.36.
TEST(Currency, RoundToFewerDecimals) {
    EXPECT_EQ(Currency::fromDouble(2.345).round(2).toString(), "2.34");
    EXPECT_EQ(Currency::fromDouble(2.355).round(2).toString(), "2.36");
    EXPECT_EQ(Currency::fromDouble(-2.5).round(0).toString(), "-2");
    EXPECT_EQ(Currency::fromDouble(3.5).round(0).toString(), "4");
    EXPECT_EQ(testsupport::errorNumber([] { (void)Currency::fromInt(1).round(5); }), 5);
}

TEST(Currency, ToStringDropsTrailingZeros) {
    EXPECT_EQ(Currency::fromDouble(1234.5).toString(), "1234.5");
    EXPECT_EQ(Currency::fromDouble(-0.25).toString(), "-0.25");
    EXPECT_EQ(Currency().toString(), "0");
    // INT64_MIN prints in full as -922337203685477.5808. It is the one value whose negation,
    // checked below, overflows.
    EXPECT_EQ(Currency::fromRaw(INT64_MIN).toString(), "-922337203685477.5808");
}

TEST(Currency, OverflowAndDivisionByZeroRaise) {
    EXPECT_EQ(testsupport::errorNumber([] { (void)Currency::fromDouble(1e15); }), 6);
    EXPECT_EQ(testsupport::errorNumber([] { (void)Currency::fromInt(1000000000000000LL); }), 6);
    EXPECT_EQ(testsupport::errorNumber([] { (void)(Currency::fromRaw(INT64_MAX) + Currency::fromRaw(1)); }), 6);
    EXPECT_EQ(testsupport::errorNumber([] { (void)(-Currency::fromRaw(INT64_MIN)); }), 6);
    EXPECT_EQ(testsupport::errorNumber([] { (void)(Currency::fromInt(100000000) * Currency::fromInt(100000000)); }), 6);
    EXPECT_EQ(testsupport::errorNumber([] { (void)(Currency::fromInt(1) / Currency()); }), 11);
    // 922337203685477.0 is below the largest amount, 922337203685477.5807, so it converts without
    // error (errorNumber 0).
    EXPECT_EQ(testsupport::errorNumber([] { (void)Currency::fromDouble(922337203685477.0); }), 0);
}
