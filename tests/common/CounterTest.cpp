/*
 * Checks how the counter encodes its value as text: digits up to the width's limit, then letters,
 * then what happens at the end when letters or wrap-around are off.
 */
#include <gtest/gtest.h>

#include "common/clsCounter.h"
#include "platform/basic/Error.h"

TEST(clsCounter, DecimalThenLetters) {
    clsCounter c;
    EXPECT_EQ(c.GetCurrent(), "000");
    EXPECT_EQ(c.GetNext(), "001");
    c.setCounterVal(998);
    EXPECT_EQ(c.GetNext(), "999");
    // Past 999 the value less 999 is written in base 26 with A as zero: 1000 gives AAB, 1025 (26)
    // gives ABA, 18574 (17575) gives ZZZ; at width two, 100 less 99 gives AB.
    EXPECT_EQ(c.GetNext(), "AAB");
    c.setCounterVal(1000);
    EXPECT_EQ(c.GetNext(), "AAC");
    c.setCounterVal(1025);
    EXPECT_EQ(c.GetCurrent(), "ABA");
    c.setCounterVal(18574);
    EXPECT_EQ(c.GetCurrent(), "ZZZ");
    clsCounter two;
    two.setCounterWidth(2);
    two.setCounterVal(100);
    EXPECT_EQ(two.GetCurrent(), "AB");
}

TEST(clsCounter, RollOverAndOverflow) {
    clsCounter roll;
    roll.setAllowAlpha(false);
    roll.setCounterVal(999);
    EXPECT_EQ(roll.GetNext(), "000");
    EXPECT_EQ(roll.CounterVal(), 0);

    clsCounter strict;
    strict.setAllowAlpha(false);
    strict.setAllowRollOver(false);
    strict.setCounterVal(999);
    try {
        strict.GetNext();
        FAIL();
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), clsCounter::ErrCounter);
        EXPECT_EQ(e.source(), "[clsCounter_GetNext][clsCounter.GetNext]");
        EXPECT_EQ(e.description(), "Overflow with Rollover = false");
    }
    // The GetNext that raised has still moved the value to 1000, which three digits cannot hold.
    EXPECT_EQ(strict.CounterVal(), 1000);
    try {
        strict.GetCurrent();
        FAIL();
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.source(), "[clsCounter_GetCurrent][clsCounter_Encode][clsCounter.Encode]");
        EXPECT_EQ(e.description(), "Counter can't encode further without using Alphas.");
    }
}
