// The calculator's decisions without its window.
#include <gtest/gtest.h>

#include "areas/buildercalc/BuilderCalcRules.h"

using namespace buildercalc;
using basic::Currency;
using basic::Date;
using basic::Variant;

namespace rulestest {
// This lets expected values be written as doubles and compared as Currency, so rounding is checked
// at Currency precision.
Currency money(double v) { return Currency::fromDouble(v); }
}  // namespace rulestest
using rulestest::money;

// The cases cover a year rollover (Jan 2010 gives Dec 2009), a non-leap February ending on the
// 28th, a leap February ending on the 29th, and a today on the 31st.
TEST(BuilderCalcRules, TheDefaultPeriodIsThePreviousMonth) {
    struct Case { Date today; Date begin, end; };
    const Case cases[] = {
        {Date::fromParts(2010, 1, 15), Date::fromParts(2009, 12, 1), Date::fromParts(2009, 12, 31)},
        {Date::fromParts(2009, 3, 1), Date::fromParts(2009, 2, 1), Date::fromParts(2009, 2, 28)},
        {Date::fromParts(2008, 3, 31), Date::fromParts(2008, 2, 1), Date::fromParts(2008, 2, 29)},
        {Date::fromParts(2009, 7, 4), Date::fromParts(2009, 6, 1), Date::fromParts(2009, 6, 30)},
    };
    for (const Case& c : cases) {
        const Period p = DefaultPeriod(c.today);
        EXPECT_EQ(p.begin, c.begin);
        EXPECT_EQ(p.end, c.end);
    }
}

TEST(BuilderCalcRules, TierCodeAndFactorFromOneTwoOrThreeRecordsOfAType) {
    // The tiered flag is nonzero for a tier record and 0 for a builder's own amount; desc is made
    // from the type so each record is told apart.
    auto record = [](int type, int16_t tiered, double value) {
        BaseRecord r;
        r.baseTypeID = type;
        r.tiered = tiered;
        r.value = money(value);
        r.desc = "Type " + std::to_string(type);
        return r;
    };
    // The builder's own factor is type x 10, so type 4 gives 40, the factor the second case
    // expects instead of its record's 0.5.
    const auto own = [](int32_t type) { return money(type * 10.0); };
    struct Case {
        const char* what;
        std::vector<BaseRecord> records;
        int32_t code;
        double factor;
        bool plain;
    };
    // One tiered record gives code 2 with its value; one own amount gives code 1 with own(4) = 40;
    // two records give code 3 with the second's value; an own amount after a tier gives plain code
    // 1; three records give code 3 and factor 0.
    const Case cases[] = {
        {"one tiered record: its factor", {record(1, 1, 0.05)}, 2, 0.05, false},
        {"one own amount: the builder's own factor", {record(4, 0, 0.5)}, 1, 40, true},
        {"two records: the second's factor", {record(2, 1, 0.1), record(2, 1, 0.2)}, 3, 0.2, false},
        {"an own amount after a tier: plain", {record(2, 1, 0.1), record(2, 0, 0.2)}, 1, 0.2, true},
        {"three records: no factor", {record(3, 1, 0.1), record(3, 1, 0.2), record(3, 1, 0.3)}, 3, 0, false},
    };
    for (const Case& c : cases) {
        // All records of a case share one type, so exactly one line must come back.
        const auto lines = LinesFromRecords(c.records, own);
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].tierCode, c.code) << c.what;
        EXPECT_EQ(lines[0].factor, money(c.factor)) << c.what;
        EXPECT_EQ(IsPlainTierCode(lines[0].tierCode), c.plain) << c.what;
    }
    // Runs of different types make one line each, in the order read.
    const auto lines = LinesFromRecords({record(1, 1, 0.05), record(2, 1, 0.1), record(2, 1, 0.2), record(4, 0, 1)}, own);
    // The four records make three lines because both type-2 records fold into one line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].baseTypeID, 1);
    EXPECT_EQ(lines[1].baseTypeID, 2);
    EXPECT_EQ(lines[2].baseTypeID, 4);
}

TEST(BuilderCalcRules, PlainAndRebateTierCodes) {
    // Plain codes are 0, 1, 5 and 7; codes 2, 3, 4 and 6 are rebate codes.
    for (int code : {0, 1, 5, 7}) EXPECT_TRUE(IsPlainTierCode(code)) << code;
    for (int code : {2, 3, 4, 6}) EXPECT_FALSE(IsPlainTierCode(code)) << code;
    EXPECT_EQ(AtText("Percent %"), "@ %");
    EXPECT_EQ(AtText("Units"), "@ $");
}

TEST(BuilderCalcRules, LineRebates) {
    struct Case { Variant activity, factor; double extra, rebate; };
    // 100 x 0.05 = 5.00; 1 x 0.125 = 0.125 rounds to 0.12 and 3 x 0.125 = 0.375 to 0.38, both half
    // to even; the extra is added after rounding, so 5 + 1.2345 = 6.2345; with no factor, no
    // number or no activity the rebate is 0 and the extra is dropped too.
    const Case cases[] = {
        {Variant("100"), Variant(money(0.05)), 0, 5.00},
        {Variant("1"), Variant(money(0.125)), 0, 0.12},          // half to even
        {Variant("3"), Variant(money(0.125)), 0, 0.38},
        {Variant("100"), Variant(money(0.05)), 1.2345, 6.2345},  // the tiered part unrounded
        {Variant("100"), Variant(""), 3, 0},                     // no factor: nothing
        {Variant("abc"), Variant(money(0.05)), 3, 0},
        {Variant("1e20"), Variant(money(0.05)), 3, 0},           // beyond any amount: no number
        {Variant(), Variant(money(0.05)), 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineRebate(c.activity, c.factor, money(c.extra)), money(c.rebate)) << basic::CStr(c.activity);
}

TEST(BuilderCalcRules, OnlyActivityNotesAndCheckOfRunningProgramsTakeEdits) {
    // The period ends 30 June 2009; a term at noon that same day still counts as running, one
    // ended 15 June locks every column, a null term stays editable and non-date text does not.
    const Date end = Date::fromParts(2009, 6, 30);
    const Variant endsLater(Date::fromParts(2009, 12, 31)), endsOnEnd(Date::fromParts(2009, 6, 30, 12)),
        endedBefore(Date::fromParts(2009, 6, 15));
    struct Case { long column; Variant term; bool editable; };
    const Case cases[] = {
        {colActivity, endsLater, true},   {colNotes, endsLater, true},    {colCheck, endsLater, true},
        {colFactor, endsLater, false},    {colRebate, endsLater, false},  {colActivity, endsOnEnd, true},
        {colActivity, endedBefore, false}, {colNotes, endedBefore, false}, {colActivity, Variant(), true},
        {colActivity, Variant("soon"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ActivityCellEditable(c.column, c.term, end), c.editable) << c.column << " " << basic::CStr(c.term);
}

TEST(BuilderCalcRules, ABottomGridGrowsOnceARowIsComplete) {
    struct Case { bool hasNew; std::vector<std::string> cells; long typeColumn; bool adds; };
    const Case cases[] = {
        {false, {"", "5", ""}, 1, false},        // an adjustment without its note
        {false, {"", "5", "late"}, 1, true},     // no type needed
        {true, {"1", "5", "late"}, 1, false},    // an untouched row is still there
        {false, {"1", "", ""}, 2, false},        // a mill without its amount
        {false, {"1", "", "100"}, 2, true},
    };
    // The expectation depends on hasNew, the row's three cells and typeColumn.
    for (const Case& c : cases) EXPECT_EQ(AddsEmptyRow(c.hasNew, c.cells, c.typeColumn), c.adds);
}

TEST(BuilderCalcRules, MillAmountsAndTheRemainder) {
    // The first argument is the typed text and the second the amount the cell already holds.
    EXPECT_TRUE(MillAmountAccepted("12.5", ""));
    EXPECT_FALSE(MillAmountAccepted("abc", ""));
    EXPECT_FALSE(MillAmountAccepted("1e20", ""));
    EXPECT_TRUE(MillAmountAccepted("", ""));
    EXPECT_FALSE(MillAmountAccepted("", "300"));   // once entered it can be changed, not cleared
    // The remainder left for a mill is 1000 - 300 = 700.
    const Currency allocation = money(1000), others = money(300);
    struct Case { bool picked, zero; std::string amt; std::optional<double> result; };
    // A picked mill with no amount, or with "0", fills the 700; a "0" with the zero flag fills it
    // too; a picked mill with an amount of 5 gets no remainder, and neither does an unpicked row.
    const Case cases[] = {
        {true, false, "", 700}, {false, true, "0", 700}, {true, false, "5", std::nullopt},
        {false, false, "", std::nullopt}, {true, false, "0", 700},
    };
    for (const Case& c : cases) {
        const auto got = MillRemainder(c.picked, c.zero, c.amt, allocation, others);
        ASSERT_EQ(got.has_value(), c.result.has_value()) << c.amt;
        if (got) {
            EXPECT_EQ(*got, money(*c.result));
        }
    }
    // When others already use the whole allocation (300 - 300) the remainder is a zero Currency,
    // not an empty result.
    EXPECT_EQ(*MillRemainder(true, false, "", money(300), money(300)), Currency());
}

TEST(BuilderCalcRules, EveryValidationMessageInItsOrder) {
    // This baseline passes every check; each later case copies it and breaks only the fields it
    // tests.
    SaveCheck ok;
    ok.anyRebate = true;
    ok.note = "June";
    ok.totalDifference = ok.builderDifference = MoneyText(Currency());
    ok.begin = Variant(Date::fromParts(2009, 6, 1));
    ok.end = Variant(Date::fromParts(2009, 6, 30));
    EXPECT_EQ(ValidationMessage(ok), "");

    // Every check is broken at once here to fix the order of the messages: rebate method, note
    // (blanks count as none), adjustments, totals, dates.
    SaveCheck all = ok;
    all.anyRebate = false;
    all.note = "   ";
    // Only row 1 produces messages, its note message before its number message; row 2, with no
    // amount and no note, produces none, and row 3 has both.
    all.adjustments = {{"Harbor Homes", 1, "abc", ""}, {"Harbor Homes", 2, "", ""}, {"Harbor Homes", 3, "5", "ok"}};
    all.totalDifference = MoneyText(money(-0.01));
    all.begin = Variant(Date::fromParts(2009, 7, 1));
    EXPECT_EQ(ValidationMessage(all),
              "Please select at least one rebate method.\r\n"
              "Please provide a note for this rebate.\r\n"
              "Harbor Homes Adjustment Row # 1: A note must accompany each adjustment.\r\n"
              "Harbor Homes Adjustment Row # 1: Adjustment Amount must be a number.\r\n"
              "Total Rebate does not match Total Allocation.\r\n"
              "Begin date must preceed the end date.\r\n");

    // A null begin with an end before it gives only the "must be input" message, and a nonzero
    // builder difference alone is enough for the total mismatch.
    SaveCheck noDate = ok;
    noDate.begin = Variant::Null();
    noDate.end = Variant(Date::fromParts(2009, 5, 1));
    noDate.builderDifference = MoneyText(money(12));
    EXPECT_EQ(ValidationMessage(noDate),
              "Total Rebate does not match Total Allocation.\r\nBegin and end dates must be input.\r\n");
    // A number no amount can hold is no number.
    SaveCheck huge = ok;
    // A note is present, so 1e20 yields only the number message.
    huge.adjustments = {{"Harbor Homes", 1, "1e20", "typo"}};
    EXPECT_EQ(ValidationMessage(huge), "Harbor Homes Adjustment Row # 1: Adjustment Amount must be a number.\r\n");
    // Less than half a cent shows as zero and passes.
    SaveCheck tiny = ok;
    // 0.004 rounds to zero in MoneyText, so the difference reads as zero and passes.
    tiny.totalDifference = MoneyText(money(0.004));
    EXPECT_EQ(ValidationMessage(tiny), "");
}

TEST(BuilderCalcRules, MoneyTextReadsBack) {
    // A zero, a whole, a negative half and a thousands value each read back equal.
    for (double v : {0.0, 5.0, -12.5, 1234.56}) EXPECT_EQ(ReadMoney(MoneyText(money(v))), money(v)) << MoneyText(money(v));
    // Unreadable text reads back as a zero Currency.
    EXPECT_EQ(ReadMoney("abc"), Currency());
}
