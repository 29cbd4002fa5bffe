/*
 * Checks clsDateUtil's calendar helpers against fixed dates. Each case pairs a date with its
 * quarter number and the first and last day of that quarter, followed by the year bounds. Then
 * come the text conversions, which give an MM/DD/YYYY date or that date with an end-of-day time,
 * and return empty text for input that is no date.
 */
#include <gtest/gtest.h>

#include "common/clsDateUtil.h"

using basic::Date;

TEST(clsDateUtil, QuartersAndBounds) {
    clsDateUtil u;
    // Each case gives a date, its quarter and that quarter's bounds. Both ends of quarters are
    // covered, e.g. 31 March is quarter 1 and 1 April is quarter 2.
    struct Case { Date d; int q; Date start, end; };
    const Case cases[] = {
        {Date::fromParts(2008, 3, 31), 1, Date::fromParts(2008, 1, 1), Date::fromParts(2008, 3, 31)},
        {Date::fromParts(2008, 4, 1), 2, Date::fromParts(2008, 4, 1), Date::fromParts(2008, 6, 30)},
        {Date::fromParts(2008, 2, 20), 1, Date::fromParts(2008, 1, 1), Date::fromParts(2008, 3, 31)},
        {Date::fromParts(2008, 5, 15, 17, 45), 2, Date::fromParts(2008, 4, 1), Date::fromParts(2008, 6, 30)},
        {Date::fromParts(2008, 9, 30), 3, Date::fromParts(2008, 7, 1), Date::fromParts(2008, 9, 30)},
        {Date::fromParts(2008, 11, 3), 4, Date::fromParts(2008, 10, 1), Date::fromParts(2008, 12, 31)},
        {Date::fromParts(2008, 12, 31), 4, Date::fromParts(2008, 10, 1), Date::fromParts(2008, 12, 31)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(u.WhichQuarter(c.d), c.q);
        EXPECT_EQ(u.GetQuarterStart(c.d), c.start);
        EXPECT_EQ(u.GetQuarterEnd(c.d), c.end);
    }
    // A time of day does not reach the bounds: 17:45 on 15 May still yields year bounds equal to
    // dates built with no time.
    const Date may = Date::fromParts(2008, 5, 15, 17, 45);
    EXPECT_EQ(u.GetYearStart(may), Date::fromParts(2008, 1, 1));
    EXPECT_EQ(u.GetYearEnd(may), Date::fromParts(2008, 12, 31));
}

TEST(clsDateUtil, RangeTexts) {
    clsDateUtil u;
    EXPECT_EQ(u.ToDate("2008-05-15"), "05/15/2008");
    EXPECT_EQ(u.ToDate("5/15/2008 10:00:00"), "05/15/2008");
    EXPECT_EQ(u.ToDate("not a date"), "");
    EXPECT_EQ(u.ToDate(""), "");
    // The end text carries 23:59:57, not 23:59:59, as the expected string fixes.
    EXPECT_EQ(u.ToEndDate("5/15/2008"), "05/15/2008 23:59:57");
    EXPECT_EQ(u.ToEndDate("x"), "");
}
