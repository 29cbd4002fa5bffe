#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/basic/Variant.h"
#include "support/Raised.h"

using namespace basic;

namespace {

Variant cur(double v) { return Variant(Currency::fromDouble(v)); }

}  // namespace

TEST(Variant, KindsAndTypeCodes) {
    struct Case { Variant v; VarType type; const char* name; };
    const Case cases[] = {
        {Variant(), vbEmpty, "Empty"}, {Variant::Null(), vbNull, "Null"}, {Variant::Missing(), vbError, "Error"},
        {true, vbBoolean, "Boolean"}, {int16_t{1}, vbInteger, "Integer"}, {1, vbLong, "Long"},
        {uint8_t{1}, vbByte, "Byte"}, {1.5, vbDouble, "Double"}, {cur(1), vbCurrency, "Currency"},
        {Date(1), vbDate, "Date"}, {"x", vbString, "String"}, {int64_t{5}, vbLong, "Long"},
        {int64_t{5000000000}, vbDouble, "Double"}, {ObjectRef(), vbObject, "Nothing"},
        {std::make_shared<Object>(), vbObject, "Object"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.varType(), c.type) << c.name;
        EXPECT_EQ(c.v.typeName(), c.name);
    }
    EXPECT_FALSE(Variant() == Variant::Null());
    EXPECT_FALSE(Variant::Null() == Variant::Missing());
    EXPECT_TRUE(Variant::Null() == Variant::Null());
}

TEST(Variant, ToIntegersRoundHalfToEven) {
    struct Case { Variant in; int32_t out; };
    const Case cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.5000001, 3},
        {"2.5", 2}, {" 12 ", 12}, {"1,234", 1234}, {"1e3", 1000}, {"&H10", 16}, {"&HFFFF", -1},
        {cur(2.5), 2}, {cur(3.5), 4}, {cur(-2.5), -2}, {true, -1}, {false, 0}, {Variant(), 0},
        {Date(40178.75), 40179},
    };
    for (const Case& c : cases) EXPECT_EQ(CLng(c.in), c.out) << CStr(c.in);
    EXPECT_EQ(CInt(32767.4), 32767);
    EXPECT_EQ(CInt(-32768.5), -32768);
    EXPECT_EQ(CByte(254.5), 254);
}

TEST(Variant, ConversionErrors) {
    struct Case { std::function<void()> f; int error; const char* what; };
    const Case cases[] = {
        {[] { CInt(32767.5); }, 6, "CInt overflow"},
        {[] { CInt(-32769); }, 6, "CInt overflow below"},
        {[] { CLng(2147483648.0); }, 6, "CLng overflow"},
        {[] { CByte(-1); }, 6, "CByte below zero"},
        {[] { CCur(1e16); }, 6, "CCur overflow"},
        {[] { CInt("abc"); }, 13, "CInt text"},
        {[] { CDbl(""); }, 13, "CDbl empty text"},
        {[] { CCur("12/31/2009"); }, 13, "CCur date text"},
        {[] { CBool("maybe"); }, 13, "CBool text"},
        {[] { CDate("abc"); }, 13, "CDate text"},
        {[] { CDate(1e8); }, 6, "CDate out of range"},
        {[] { CStr(Variant::Null()); }, 94, "CStr Null"},
        {[] { CLng(Variant::Null()); }, 94, "CLng Null"},
        {[] { CDate(Variant::Null()); }, 94, "CDate Null"},
        {[] { CBool(Variant::Null()); }, 94, "CBool Null"},
        {[] { Variant(1).toObject(); }, 13, "toObject"},
        {[] { CDbl(std::make_shared<Object>()); }, 13, "CDbl object"},
    };
    for (const Case& c : cases) EXPECT_EQ(testsupport::errorNumber(c.f), c.error) << c.what;
}

TEST(Variant, ToStringAsTheRuntimeWritesIt) {
    struct Case { Variant v; const char* text; };
    const Case cases[] = {
        {Variant(), ""}, {true, "True"}, {false, "False"}, {int16_t{-5}, "-5"}, {1234.5, "1234.5"},
        {0.1 + 0.2, "0.3"}, {1.0 / 3.0, "0.333333333333333"}, {1e20, "1E+20"}, {0.00001, "1E-05"},
        {123456789012345.0, "123456789012345"}, {-0.0, "0"}, {cur(1234.5), "1234.5"}, {cur(-0.0001), "-0.0001"},
        {Date(40178), "12/31/2009"}, {Date(40178.5), "12/31/2009 12:00:00 PM"}, {Date(0.25), "6:00:00 AM"},
        {Date(0), "12/30/1899"}, {Date::fromParts(2009, 1, 5, 0, 0, 1), "1/5/2009 12:00:01 AM"},
    };
    for (const Case& c : cases) EXPECT_EQ(CStr(c.v), c.text);
}

TEST(Variant, NumericAndDateTestsOnAwkwardText) {
    struct Case { const char* text; bool numeric; bool date; };
    const Case cases[] = {
        {" 12 ", true, false}, {"1,234", true, false}, {"1e3", true, false}, {"&H10", true, false},
        {"-12.5", true, false}, {"12-", true, false}, {"$1,234.50", true, false}, {"(12)", true, false},
        {".5", true, false}, {"1.", true, false}, {"1d2", true, false},
        {"12/31/99", false, true}, {"12/31/2009", false, true}, {"31-Dec-2009", false, true},
        {"2009-12-31", false, true}, {"Dec 31, 2009", false, true}, {"December 31 2009", false, true},
        {"12/31/2009 1:05 PM", false, true}, {"13:05", false, true}, {"1:05:09 pm", false, true},
        {"2/29/2008", false, true}, {"2/29/2009", false, false}, {"13/13/2009", false, false},
        {"abc", false, false}, {"", false, false}, {"   ", false, false}, {"1.2.3.4", false, false},
        {"12abc", false, false}, {"-", false, false}, {".", false, false}, {"1e", false, false},
        {"&HZZ", false, false}, {"25:00", false, false}, {"Dec", false, false}, {"12", true, false},
        {"12:60", false, false}, {"12:00:60", false, false}, {"12:59:59", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNumeric(c.text), c.numeric) << "IsNumeric(\"" << c.text << "\")";
        EXPECT_EQ(IsDate(c.text), c.date) << "IsDate(\"" << c.text << "\")";
    }
    EXPECT_FALSE(IsNumeric(Variant()));
    EXPECT_TRUE(IsNumeric(false));
    EXPECT_TRUE(IsNumeric(cur(1)));
    EXPECT_FALSE(IsNumeric(Variant::Null()));
    EXPECT_FALSE(IsNumeric(Date(1)));
    EXPECT_TRUE(IsDate(Date(1)));
    EXPECT_FALSE(IsDate(40178));
}

TEST(Variant, CDateReadsDateText) {
    struct Case { const char* text; Date expected; };
    const Case cases[] = {
        {"12/31/99", DateSerial(1999, 12, 31)}, {"1/1/00", DateSerial(2000, 1, 1)},
        {"1/1/29", DateSerial(2029, 1, 1)}, {"1/1/30", DateSerial(1930, 1, 1)},
        {"31-Dec-2009", DateSerial(2009, 12, 31)}, {"2009-12-31", DateSerial(2009, 12, 31)},
        {"2009/1/5", DateSerial(2009, 1, 5)}, {"12-31-2009", DateSerial(2009, 12, 31)},
        {"31/12/2009", DateSerial(2009, 12, 31)}, {"December 2009", DateSerial(2009, 12, 1)},
        {"Thursday, December 31, 2009", DateSerial(2009, 12, 31)},
        {"12/31/2009 23:59:57", Date::fromParts(2009, 12, 31, 23, 59, 57)},
        {"12/31/2009 12:00 AM", DateSerial(2009, 12, 31)},
        {"12/31/2009 12:30 PM", Date::fromParts(2009, 12, 31, 12, 30, 0)},
        {"1 PM", TimeSerial(13, 0, 0)}, {"06:00", Date(0.25)},
        {"40178", Date(40178)},
    };
    for (const Case& c : cases) EXPECT_EQ(CDate(c.text).serial(), c.expected.serial()) << c.text;
    Date::setClock([] { return DateSerial(2011, 6, 15); });
    EXPECT_EQ(CDate("12/31").serial(), DateSerial(2011, 12, 31).serial());
    Date::setClock(nullptr);
}

TEST(Variant, ValReadsTheLeadingNumber) {
    struct Case { const char* text; double value; };
    const Case cases[] = {
        {" 12 ", 12}, {"1,234", 1}, {"1e3", 1000}, {"&H10", 16}, {"&HFFFF", -1}, {"&O17", 15},
        {"abc", 0}, {"", 0}, {"12abc", 12}, {" 1 2 3", 123}, {"-4.5x", -4.5}, {".5", 0.5},
        {"1e", 1}, {"12/31/99", 12}, {"$5", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Val(c.text), c.value) << c.text;
}

TEST(Variant, BooleansAndBoolConversion) {
    EXPECT_TRUE(CBool("True"));
    EXPECT_TRUE(CBool(" true "));
    EXPECT_FALSE(CBool("FALSE"));
    EXPECT_TRUE(CBool("-1"));
    EXPECT_FALSE(CBool("0"));
    EXPECT_TRUE(CBool(0.1));
    EXPECT_FALSE(CBool(Variant()));
    EXPECT_EQ(CDbl(true), -1);
    EXPECT_EQ(CInt(true), -1);
}

TEST(Variant, ArithmeticFollowsTheRuntime) {
    struct Case { Variant got; Variant expected; };
    const Case cases[] = {
        {Add(1, 2), Variant(3)},
        {Add(int16_t{32767}, int16_t{1}), Variant(32768)},                   // Integer overflow widens to Long
        {Add(2147483647, 1), Variant(2147483648.0)},                         // Long overflow widens to Double
        {Add(uint8_t{200}, uint8_t{100}), Variant(int16_t{300})},
        {Add("1", "2"), Variant("12")},                                       // two texts join
        {Add("1", 2), Variant(3.0)},                                          // numeric text joins arithmetic
        {Add(Variant(), Variant()), Variant(int16_t{0})},
        {Add(Variant(), 5), Variant(5)},
        {Add("a", Variant()), Variant("a")},
        {Add(true, true), Variant(int16_t{-2})},
        {Add(cur(0.1), 0.2), cur(0.3)},
        {Add(Variant(DateSerial(2009, 12, 31)), 1), Variant(DateSerial(2010, 1, 1))},
        {Sub(Variant(DateSerial(2010, 1, 1)), Variant(DateSerial(2009, 12, 31))), Variant(1.0)},
        {Sub(Variant(DateSerial(2010, 1, 1)), 1), Variant(DateSerial(2009, 12, 31))},
        {Sub(5, 7), Variant(-2)},
        {Mul(cur(19.99), 3), cur(59.97)},
        {Mul(int16_t{300}, int16_t{300}), Variant(90000)},
        {Div(1, 4), Variant(0.25)},
        {Div(cur(1), 4), Variant(0.25)},
        {Add(Variant::Null(), 1), Variant::Null()},
        {Sub(1, Variant::Null()), Variant::Null()},
        {Mul(Variant::Null(), Variant::Null()), Variant::Null()},
        {Div(Variant::Null(), 0), Variant::Null()},
        {Add("x", Variant::Null()), Variant::Null()},
        {Concat("a", Variant::Null()), Variant("a")},
        {Concat(Variant::Null(), 1), Variant("1")},
        {Concat(Variant::Null(), Variant::Null()), Variant::Null()},
        {Concat(Variant(), 1.5), Variant("1.5")},
        {Concat(true, cur(2)), Variant("True2")},
    };
    int i = 0;
    for (const Case& c : cases) {
        EXPECT_TRUE(c.got == c.expected) << "case " << i << ": got " << c.got.typeName() << " "
                                         << (c.got.isNull() ? "Null" : CStr(c.got));
        ++i;
    }
    EXPECT_EQ(testsupport::errorNumber([] { Add("abc", 1); }), 13);
    EXPECT_EQ(testsupport::errorNumber([] { Div(1, 0); }), 11);
    EXPECT_EQ(testsupport::errorNumber([] { Div(0, 0); }), 6);
    EXPECT_EQ(testsupport::errorNumber([] { Add(cur(900000000000000.0), cur(100000000000000.0)); }), 6);
    EXPECT_EQ(testsupport::errorNumber([] { Add(std::make_shared<Object>(), 1); }), 13);
}

TEST(Variant, CurrencySumsThroughVariantsStayExact) {
    Variant total = cur(0);
    for (int i = 0; i < 100; ++i) total = Add(total, cur(0.01));
    EXPECT_EQ(total.varType(), vbCurrency);
    EXPECT_EQ(CCur(total), Currency::fromInt(1));
    Variant d = 0.0;
    for (int i = 0; i < 100; ++i) d = Add(d, cur(0.01));
    EXPECT_EQ(CCur(d), Currency::fromInt(1));
}

TEST(Variant, CompareWithNullAndMixedKinds) {
    struct Case { Variant a; Variant b; bool text; int expected; };   // 2 means Null
    const Case cases[] = {
        {1, 2, false, -1}, {2.5, int16_t{2}, false, 1}, {cur(1.5), 1.5, false, 0},
        {"a", "B", false, 1}, {"a", "B", true, -1}, {"abc", "ABC", true, 0},
        {"10", 9, false, 1}, {5, "x", false, -1}, {Variant(), 0, false, 0}, {Variant(), "", false, 0},
        {Variant(), "a", false, -1}, {true, -1, false, 0},
        {Variant(DateSerial(2009, 1, 1)), Variant(DateSerial(2009, 1, 2)), false, -1},
        {Variant(DateSerial(2009, 12, 31)), "12/31/2009", false, 0}, {"1/1/2010", Variant(DateSerial(2009, 12, 31)), false, 1},
        {Variant::Null(), 1, false, 2}, {"a", Variant::Null(), false, 2},
    };
    for (const Case& c : cases) {
        Variant r = Compare(c.a, c.b, c.text);
        if (c.expected == 2) EXPECT_TRUE(r.isNull());
        else EXPECT_EQ(CInt(r), c.expected) << CStr(c.a) << " vs " << CStr(c.b);
    }
}

TEST(Variant, RoundFixAndInt) {
    struct Case { double v; int decimals; double expected; };
    const Case cases[] = {
        {2.5, 0, 2}, {3.5, 0, 4}, {-2.5, 0, -2}, {2.675, 2, 2.68}, {0.125, 2, 0.12}, {0.135, 2, 0.14},
        {1.005, 2, 1.0}, {1234.5678, 3, 1234.568}, {12.345, 1, 12.3}, {0, 2, 0}, {1e20, 2, 1e20},
    };
    for (const Case& c : cases) EXPECT_EQ(Round(c.v, c.decimals), c.expected) << c.v << " " << c.decimals;
    EXPECT_TRUE(Fix(-2.5) == Variant(-2.0));
    EXPECT_TRUE(Int(-2.5) == Variant(-3.0));
    EXPECT_TRUE(Int(cur(-2.5)) == cur(-3));
    EXPECT_TRUE(Fix(cur(-2.5)) == cur(-2));
    EXPECT_TRUE(Int(7) == Variant(7));
    EXPECT_TRUE(Int(Variant::Null()).isNull());
}

TEST(Variant, AmountTextReadsBackAsItsAmount) {
    struct Case { const char* text; double amount; };
    const Case cases[] = {
        {"$1,500.00", 1500}, {"($1,500.00)", -1500}, {"-$5.25", -5.25}, {"$-5.25", -5.25}, {" 12.3456 ", 12.3456},
        {"0.00005", 0}, {"0.00015", 0.0002}, {"1,234,567.891", 1234567.891},
    };
    for (const Case& c : cases) EXPECT_EQ(CCur(c.text), Currency::fromDouble(c.amount)) << c.text;
    EXPECT_EQ(CCur(Format(1500, "Currency")), Currency::fromInt(1500));
    EXPECT_EQ(CCur(Format(-1234.5, "Currency")).toString(), "-1234.5");
}
