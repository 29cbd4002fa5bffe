/*
 * Checks the shared helpers: error numbers as text, value conversion by a numeric type code,
 * version and serial stamps read from text or the clock, key lookup in a collection, and two
 * collectors that grow their arrays in steps of twenty.
 */
#include <gtest/gtest.h>

#include "common/Collectors.h"
#include "common/FrameWork.h"

using basic::Variant;
using namespace FrameWork;

TEST(FrameWork, ErrorNumberText) {
    EXPECT_EQ(ErrorNumberText(0), "0");
    EXPECT_EQ(ErrorNumberText(5), "5");
    EXPECT_EQ(ErrorNumberText(2147483647), "2147483647");
    // Negative numbers print as eight upper-case hex digits of their 32-bit pattern, so -1 is
    // 0xFFFFFFFF; the rest print in decimal.
    EXPECT_EQ(ErrorNumberText(-1), "0xFFFFFFFF");
    EXPECT_EQ(ErrorNumberText(-2147217871), "0x80040E31");
    EXPECT_EQ(ErrorNumberText(static_cast<int32_t>(0x80040000u)), "0x80040000");
}

TEST(FrameWork, ConvertTypeTable) {
    struct Case { Variant in; int code; Variant out; };
    // Null, empty and missing inputs become the zero value of the target type, text that cannot
    // convert gives that zero too, codes 0 and 9 give an empty value, and -1 passes the input
    // through. Halves round to even: 2.5 gives 2 and 3.5 gives 4.
    const Case cases[] = {
        {Variant::Null(), 3, int32_t{0}},
        {Variant::Null(), 8, std::string()},
        {Variant::Null(), 11, false},
        {Variant::Null(), 7, basic::Date(0)},
        {Variant::Null(), 12, std::string()},
        {Variant(), 5, 0.0},
        {Variant::Missing(), 8, std::string()},
        {"abc", 6, basic::Currency()},
        {"abc", 8, "abc"},
        {"12", 3, int32_t{12}},
        {2.5, 3, int32_t{2}},
        {3.5, 3, int32_t{4}},
        {"x", 7, basic::Date(0)},
        {"abc", 9, Variant()},
        {"abc", 0, Variant()},
        {int32_t{7}, -1, int32_t{7}},
        {7.25, -1, 7.25},
        {"abc", -1, "abc"},
        {int32_t{0}, 11, false},
        {"-3", 11, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(basic::CStr(c.in.isNull() || c.in.isMissing() ? Variant("<null>") : c.in) + " code " + std::to_string(c.code));
        EXPECT_EQ(ConvertType(c.in, c.code), c.out);
    }
}

TEST(FrameWork, ConvertTypeOverflowCarriesItsTag) {
    try {
        ConvertType(int32_t{40000}, 2);
        FAIL();
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), basic::err::Overflow);
        EXPECT_EQ(e.source().rfind("[FrameWork_ConvertType]", 0), 0u);
    }
    // Both a value above and a value below the range for code 17 raise.
    EXPECT_THROW(ConvertType(int32_t{300}, 17), basic::Error);
    EXPECT_THROW(ConvertType(int32_t{-1}, 17), basic::Error);
}

TEST(FrameWork, VersionStamps) {
    // Each of the first three parts is weighted by 100000, 1000 and 1, so 1.2.3 is 102003; a
    // fourth part and anything after a colon are ignored.
    EXPECT_EQ(GetVersionNumberFromString("1.2.3"), 102003);
    EXPECT_EQ(GetVersionNumberFromString("1.2.3.4"), 102003);
    EXPECT_EQ(GetVersionNumberFromString("1.2.3:2015011647107.50"), 102003);
    EXPECT_EQ(GetVersionNumberFromLong(3, 2, 118), Variant(int32_t{302118}));
    try {
        GetVersionNumberFromString("1.2");
        FAIL();
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), basic::err::SubscriptOutOfRange);
        EXPECT_EQ(e.source().rfind("[FrameWork_GetVersionNumberFromString]", 0), 0u);
    }
    EXPECT_THROW(GetVersionNumberFromString("1.x.3"), basic::Error);
    EXPECT_THROW(GetVersionNumberFromLong(30000, 0, 0), basic::Error);
    EXPECT_EQ(GetSerialNumberFromString("1.2.3"), "");
    EXPECT_EQ(GetSerialNumberFromString("a:b:c"), "b:c");
}

TEST(FrameWork, TimeStampSerialFromTheClock) {
    basic::Date::setClock([] { return basic::Date::fromParts(2015, 1, 16, 13, 5, 7) ; });
    // The stamp is the date as yyyymmdd, then seconds since midnight in five digits, then ".00":
    // 13:05:07 is 47107 and 00:00:01 is 00001.
    EXPECT_EQ(GetTimeStampSerial(), "2015011647107.00");
    basic::Date::setClock([] { return basic::Date::fromParts(2015, 1, 16, 0, 0, 1); });
    EXPECT_EQ(GetTimeStampSerial(), "2015011600001.00");
    // Restores the real clock so later tests do not see the fixed time.
    basic::Date::setClock(nullptr);
}

TEST(FrameWork, CollectionKeyExists) {
    basic::Collection c;
    c.Add(Variant(1), std::string("Key"));
    EXPECT_TRUE(CollectionKeyExists("key", c));
    EXPECT_FALSE(CollectionKeyExists("other", c));
    // Text keys match regardless of case, while an integer counts as a position: 1 exists in a
    // one-item collection and 2 does not.
    EXPECT_TRUE(CollectionKeyExists(int32_t{1}, c));
    EXPECT_FALSE(CollectionKeyExists(int32_t{2}, c));
}

TEST(Collectors, ArrayBuilderGrowsByTwentyAndTrims) {
    clsArrayBuilderLong b;
    EXPECT_EQ(b.ArraySize(), 0);
    // Even an empty builder hands back 21 zero places; the 21st element grows it to 41.
    EXPECT_EQ(b.ResultArray(), std::vector<int32_t>(21, 0));
    for (int i = 1; i <= 20; ++i) b.AddElement(i);
    EXPECT_EQ(b.ResultArray().size(), 21u);
    b.AddElement(21);
    const auto grown = b.ResultArray();
    ASSERT_EQ(grown.size(), 41u);
    for (int i = 0; i < 21; ++i) EXPECT_EQ(grown[i], i + 1);
    b.TrimArray();
    EXPECT_EQ(b.ResultArray().size(), 21u);
    // A trimmed builder has no spare place; appending grows it again and keeps the order.
    b.AddElement(22);
    const auto again = b.ResultArray();
    // After trimming to 21, one more element gives 42 places, with the old order kept and the
    // count at 22.
    ASSERT_EQ(again.size(), 42u);
    EXPECT_EQ(again[20], 21);
    EXPECT_EQ(again[21], 22);
    EXPECT_EQ(b.ArraySize(), 22);

    clsArrayBuilderLong empty;
    // Trimming with nothing added raises and leaves the 21 places as they were.
    EXPECT_THROW(empty.TrimArray(), basic::Error);
    EXPECT_EQ(empty.ResultArray().size(), 21u);
}

TEST(Collectors, MessengerKeepsSpareSlots) {
    clsMessenger m;
    for (const char* s : {"a", "b", "c"}) m.AddMessage(s);
    const auto all = m.Messages();
    EXPECT_EQ(m.MessageCount(), 3);
    // Unused slots come back as empty strings after the three messages.
    ASSERT_EQ(all.size(), 21u);
    EXPECT_EQ(all[2], "c");
    EXPECT_EQ(all[3], "");
}
