/*
 * Tests date functions built on serial days. Day 0 is 30 December 1899, whole numbers count days,
 * and the fraction is the time of day. That fraction also counts forward from the start of a day
 * before day 0, so -1.25 is 29 December at 06:00. The checks cover conversion both ways across
 * leap years over years 100 to 9999, DateSerial's roll-over and two-digit years, parts and names,
 * DateAdd and DateDiff, a clock tests can set, the calendar helpers without a range check, and ISO
 * text.
 */
#include <gtest/gtest.h>

#include "platform/basic/Date.h"
#include "platform/basic/Error.h"
#include "platform/basic/Parse.h"
#include "support/Raised.h"

using namespace basic;

// 1900 counts as a common year, so 1 March 1900 is 61, and one calendar runs from year 100
// (-657434) to 9999 (2958465). Each serial is also turned back into its date.
TEST(Date, SerialsAcrossMonthAndLeapYearEnds) {
    struct Case { int y, m, d; double serial; };
    const Case cases[] = {
        {1899, 12, 30, 0}, {1899, 12, 31, 1}, {1900, 1, 1, 2},
        {1900, 2, 28, 60}, {1900, 3, 1, 61},          // 1900 has no 29 February
        {1899, 12, 29, -1}, {1800, 1, 1, -36522},
        {2000, 2, 29, 36585}, {2000, 3, 1, 36586},    // 2000 is a leap year
        {2009, 12, 31, 40178}, {2010, 1, 1, 40179},
        {2012, 2, 29, 40968}, {2100, 3, 1, 73110},
        {100, 1, 1, -657434}, {9999, 12, 31, 2958465},
    };
    for (const Case& c : cases) {
        Date d = DateSerial(c.y, c.m, c.d);
        EXPECT_EQ(d.serial(), c.serial) << c.y << "-" << c.m << "-" << c.d;
        Date back(c.serial);
        EXPECT_EQ(back.year(), c.y) << c.serial;
        EXPECT_EQ(back.month(), c.m) << c.serial;
        EXPECT_EQ(back.day(), c.d) << c.serial;
    }
}

// Out-of-range parts carry over: month 13 is January of the next year, and day 0 is the last day
// of the month before. Years 0 to 29 are read as 2000 to 2029, and 30 to 99 as 1930 to 1999. Year
// 10000 raises error 5.
TEST(Date, DateSerialRollsOver) {
    struct Case { int y, m, d; int ey, em, ed; };
    const Case cases[] = {
        {1900, 2, 29, 1900, 3, 1}, {2009, 13, 1, 2010, 1, 1}, {2009, 0, 1, 2008, 12, 1},
        {2009, 3, 0, 2009, 2, 28}, {2008, 3, 0, 2008, 2, 29}, {2009, 1, 32, 2009, 2, 1},
        {2009, -11, 1, 2008, 1, 1}, {2009, 12, 0, 2009, 11, 30}, {2009, 1, 366, 2010, 1, 1},
        {99, 12, 31, 1999, 12, 31}, {9, 1, 1, 2009, 1, 1}, {29, 1, 1, 2029, 1, 1}, {30, 1, 1, 1930, 1, 1},
    };
    for (const Case& c : cases) {
        Date d = DateSerial(c.y, c.m, c.d);
        EXPECT_EQ(d.year(), c.ey) << c.y << "/" << c.m << "/" << c.d;
        EXPECT_EQ(d.month(), c.em) << c.y << "/" << c.m << "/" << c.d;
        EXPECT_EQ(d.day(), c.ed) << c.y << "/" << c.m << "/" << c.d;
    }
    EXPECT_EQ(testsupport::errorNumber([] { DateSerial(10000, 1, 1); }), 5);
}

TEST(Date, TimeOfDayParts) {
    Date d = Date::fromParts(2009, 12, 31, 13, 5, 9);
    EXPECT_EQ(d.hour(), 13);
    EXPECT_EQ(d.minute(), 5);
    EXPECT_EQ(d.second(), 9);
    EXPECT_EQ(d.weekday(), 5);   // a Thursday
    EXPECT_EQ(d.datePart().serial(), 40178);
    EXPECT_NEAR(d.timePart(), (13 * 3600 + 5 * 60 + 9) / 86400.0, 1e-12);
    EXPECT_EQ(Date(0.5).hour(), 12);
    // Times roll into the next day.
    Date late = Date::fromParts(2009, 12, 31, 25, 0, 0);
    EXPECT_EQ(late.day(), 1);
    EXPECT_EQ(late.year(), 2010);
    EXPECT_EQ(late.hour(), 1);
    // One second before day 0 is the previous day at 23:59:59, so day -1 plus 86399 seconds,
    // written -1 - 86399/86400.
    EXPECT_EQ(TimeSerial(0, 0, -1).serial(), -1 - 86399 / 86400.0);
    // Before day 0 the fraction still counts forward in the day.
    Date before(-1.25);
    // -1.25 is day -1, 29 December, with a quarter day, 06:00, counted forward.
    EXPECT_EQ(before.day(), 29);
    EXPECT_EQ(before.hour(), 6);
    // A time a hair below the next second reads as that second.
    EXPECT_EQ(Date(40178 + 86399.9999 / 86400).second(), 0);
    EXPECT_EQ(Date(40178 + 86399.9999 / 86400).day(), 1);
    // Before 1900 too: a hair below midnight of 29 Dec 1899 is midnight of 30 Dec.
    const Date nearlyMidnight(-1.99999999999);
    EXPECT_EQ(nearlyMidnight.day(), 30);
    EXPECT_EQ(nearlyMidnight.hour(), 0);
}

// Weekday 1 is Sunday. Week 1 of "ww" is the week holding 1 January, and each Sunday starts the
// next, so 31 December 2009 falls in week 53. Interval letters are read in any case, and an
// unknown one raises error 5.
TEST(Date, WeekdaysAndDatePart) {
    Date d = DateSerial(2009, 12, 31);
    EXPECT_EQ(DatePart("yyyy", d), 2009);
    EXPECT_EQ(DatePart("q", d), 4);
    EXPECT_EQ(DatePart("m", d), 12);
    EXPECT_EQ(DatePart("y", d), 365);
    EXPECT_EQ(DatePart("y", DateSerial(2008, 12, 31)), 366);
    EXPECT_EQ(DatePart("d", d), 31);
    EXPECT_EQ(DatePart("w", d), 5);
    EXPECT_EQ(DatePart("ww", DateSerial(2009, 1, 3)), 1);   // Saturday of the first week
    EXPECT_EQ(DatePart("ww", DateSerial(2009, 1, 4)), 2);   // the next Sunday starts week 2
    EXPECT_EQ(DatePart("ww", d), 53);
    EXPECT_EQ(DatePart("Q", DateSerial(2009, 4, 1)), 2);
    EXPECT_EQ(Date(0).weekday(), 7);   // 30 Dec 1899 was a Saturday
    EXPECT_EQ(testsupport::errorNumber([] { DatePart("x", Date(0)); }), 5);
}

// Month, quarter and year steps keep the day unless the target month is shorter, and then take its
// last day: 31 January plus one month is 28 February, or 29 in 2008. The time of day is kept. "y"
// and "w" step by days, "ww" by weeks.
TEST(Date, DateAddClampsToMonthEnds) {
    struct Case { const char* iv; double n; Date from; Date expected; };
    const Case cases[] = {
        {"m", 1, DateSerial(2009, 1, 31), DateSerial(2009, 2, 28)},
        {"m", 1, DateSerial(2008, 1, 31), DateSerial(2008, 2, 29)},
        {"m", -1, DateSerial(2009, 3, 31), DateSerial(2009, 2, 28)},
        {"m", 13, DateSerial(2009, 1, 15), DateSerial(2010, 2, 15)},
        {"yyyy", 1, DateSerial(2008, 2, 29), DateSerial(2009, 2, 28)},
        {"q", 1, DateSerial(2009, 11, 30), DateSerial(2010, 2, 28)},
        {"d", 1, DateSerial(2009, 12, 31), DateSerial(2010, 1, 1)},
        {"d", -1, DateSerial(2000, 3, 1), DateSerial(2000, 2, 29)},
        {"y", 365, DateSerial(2009, 1, 1), DateSerial(2010, 1, 1)},
        {"w", 7, DateSerial(2009, 1, 1), DateSerial(2009, 1, 8)},
        {"ww", 2, DateSerial(2009, 1, 1), DateSerial(2009, 1, 15)},
        {"h", 25, Date::fromParts(2009, 12, 31, 0, 0, 0), Date::fromParts(2010, 1, 1, 1, 0, 0)},
        {"n", -1, Date::fromParts(2010, 1, 1), Date::fromParts(2009, 12, 31, 23, 59, 0)},
        {"s", 86400, Date::fromParts(2009, 12, 31, 12, 0, 0), Date::fromParts(2010, 1, 1, 12, 0, 0)},
        {"m", 1, Date::fromParts(2009, 1, 31, 8, 30, 0), Date::fromParts(2009, 2, 28, 8, 30, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateAdd(c.iv, c.n, c.from).serial(), c.expected.serial()) << c.iv << " " << c.n << " " << c.from.serial();
    // Going past year 9999 raises error 5.
    EXPECT_EQ(testsupport::errorNumber([] { DateAdd("yyyy", 10000, Date(0)); }), 5);
}

// DateDiff counts boundaries crossed, not time elapsed: 23:00 to 01:00 the next day is one day,
// and 10:59 to 11:00 is one hour. "w" counts whole seven-day spans, so 13 days give 1, while "ww"
// counts Sundays crossed, so Saturday to Sunday gives 1. The sign follows b minus a.
TEST(Date, DateDiffCountsBoundariesCrossed) {
    struct Case { const char* iv; Date a; Date b; int64_t expected; };
    const Case cases[] = {
        {"yyyy", DateSerial(2009, 12, 31), DateSerial(2010, 1, 1), 1},
        {"m", DateSerial(2009, 12, 31), DateSerial(2010, 1, 1), 1},
        {"m", DateSerial(2010, 1, 1), DateSerial(2009, 12, 31), -1},
        {"q", DateSerial(2009, 3, 31), DateSerial(2009, 4, 1), 1},
        {"d", DateSerial(2008, 2, 28), DateSerial(2008, 3, 1), 2},
        {"d", DateSerial(2009, 2, 28), DateSerial(2009, 3, 1), 1},
        {"d", Date::fromParts(2009, 1, 1, 23, 0, 0), Date::fromParts(2009, 1, 2, 1, 0, 0), 1},
        {"w", DateSerial(2009, 1, 1), DateSerial(2009, 1, 14), 1},
        {"ww", DateSerial(2009, 1, 3), DateSerial(2009, 1, 4), 1},   // Saturday to Sunday
        {"h", Date::fromParts(2009, 1, 1, 10, 59, 0), Date::fromParts(2009, 1, 1, 11, 0, 0), 1},
        {"n", Date::fromParts(2009, 1, 1, 10, 0, 0), Date::fromParts(2009, 1, 2, 10, 0, 0), 1440},
        {"s", Date::fromParts(2009, 1, 1), Date::fromParts(2009, 1, 1, 0, 1, 1), 61},
    };
    for (const Case& c : cases) EXPECT_EQ(DateDiff(c.iv, c.a, c.b), c.expected) << c.iv;
}

// setClock replaces the source of now and today, and nullptr brings back the system clock. today
// drops the set clock's time and gives 40178.
TEST(Date, ClockCanBeSetByTests) {
    const Date fixed = Date::fromParts(2009, 12, 31, 13, 5, 9);
    Date::setClock([=] { return fixed; });
    EXPECT_EQ(Date::now().serial(), fixed.serial());
    EXPECT_EQ(Date::today().serial(), 40178);
    Date::setClock(nullptr);
    EXPECT_NE(Date::now().serial(), fixed.serial());   // the system clock again
}

// SerialDayOf and CivilDateOf work on whole days without the 100 to 9999 limit. The loop checks
// that every 997th day from -800000 to 3000000 comes back unchanged.
TEST(Date, CalendarUnderTheSerialsWithoutRangeCheck) {
    struct Case { int64_t y; int m, d; int64_t serialDay; };
    const Case cases[] = {
        {1899, 12, 30, 0}, {1900, 1, 1, 2}, {1900, 3, 1, 61}, {1970, 1, 1, 25569},
        {2000, 2, 29, 36585}, {100, 1, 1, -657434}, {9999, 12, 31, 2958465},
        {1, 1, 1, -693593}, {10000, 1, 1, 2958466},   // beyond what Date functions accept
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SerialDayOf(c.y, c.m, c.d), c.serialDay) << c.y << "-" << c.m << "-" << c.d;
        CivilDate back = CivilDateOf(c.serialDay);
        EXPECT_EQ(back.year, c.y);
        EXPECT_EQ(back.month, c.m);
        EXPECT_EQ(back.day, c.d);
    }
    for (int64_t day = -800000; day <= 3000000; day += 997)
        EXPECT_EQ(SerialDayOf(CivilDateOf(day).year, CivilDateOf(day).month, CivilDateOf(day).day), day);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2009, 4), 30);
    // Before day 0 the time still counts forward in the day.
    EXPECT_EQ(SerialOf(-1, 0.25), -1.25);
    EXPECT_EQ(SerialOf(2, 0.5), 2.5);
}

// A month is known by its full name or by a beginning of it at least three letters long, in any
// case. "Ju" is too short, and a word running past the name, such as "Junee" or "Mayday", matches
// none (0).
TEST(Date, MonthNamesAndTheirBeginnings) {
    struct Case { const char* word; int month; };
    const Case cases[] = {{"Jan", 1}, {"january", 1}, {"SEPT", 9}, {"Sep", 9}, {"december", 12}, {"Ju", 0},
                          {"Jul", 7}, {"Junee", 0}, {"Mayday", 0}, {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(MonthOfName(c.word), c.month) << c.word;
}

// A month or weekday number out of range raises error 5.
TEST(Date, MonthAndWeekdayNames) {
    EXPECT_EQ(MonthName(1), "January");
    EXPECT_EQ(MonthName(9, true), "Sep");
    EXPECT_EQ(MonthName(5, true), "May");
    EXPECT_EQ(WeekdayName(1), "Sunday");
    EXPECT_EQ(WeekdayName(7, true), "Sat");
    EXPECT_EQ(testsupport::errorNumber([] { MonthName(13); }), 5);
    EXPECT_EQ(testsupport::errorNumber([] { WeekdayName(0); }), 5);
}

// Text is rounded to the millisecond, so 1.9999999999 reaches midnight and prints as the next day.
// Parsing allows spaces around the text and a T between date and time. It needs year-month-day
// order with two-digit month and day, and it refuses hour 24 and a dangling colon.
TEST(Date, IsoTextToTheMillisecond) {
    EXPECT_EQ(IsoDateText(Date::fromParts(2009, 12, 31, 23, 59, 57)), "2009-12-31 23:59:57.000");
    EXPECT_EQ(IsoDateText(Date(-1.25)), "1899-12-29 06:00:00.000");
    // A time that rounds up to midnight moves on to the next day, also before day 0.
    EXPECT_EQ(IsoDateText(Date(1.9999999999)), "1900-01-01 00:00:00.000");
    EXPECT_EQ(IsoDateText(Date(-1.9999999999)), "1899-12-30 00:00:00.000");
    EXPECT_NEAR(ParseIsoDateText(" 2009-12-31T23:59:57.25 ")->serial(),
                Date::fromParts(2009, 12, 31, 23, 59, 57).serial() + 0.25 / 86400, 1e-9);
    for (const char* bad : {"", "2009-13-01", "2009-1-01", "12/31/2009", "2009-12-31 24:00", "2009-12-31 10:00:"})
        EXPECT_FALSE(ParseIsoDateText(bad).has_value()) << bad;
}

// AddMonths works on CivilDate without a range check. The day is cut to the length of the target
// month, and one month before January of year 1 is year 0.
TEST(Date, AddMonthsCutsTheDayToTheMonth) {
    struct Case { CivilDate from; int64_t months; CivilDate to; };
    const Case cases[] = {
        {{2009, 1, 31}, 1, {2009, 2, 28}}, {{2008, 2, 29}, 12, {2009, 2, 28}}, {{2008, 3, 31}, -1, {2008, 2, 29}},
        {{2009, 12, 15}, 1, {2010, 1, 15}}, {{1, 1, 15}, -1, {0, 12, 15}},
    };
    for (const Case& c : cases) {
        CivilDate r = AddMonths(c.from, c.months);
        EXPECT_EQ(r.year, c.to.year);
        EXPECT_EQ(r.month, c.to.month);
        EXPECT_EQ(r.day, c.to.day);
    }
}
